#pragma once

#include <string_view>

namespace Quillfen {

// Handle of a timing context. No context is ever opened, so every handle is none.
class OvistatContext {
public:
    constexpr OvistatContext() noexcept = default;

    constexpr bool IsNone() const noexcept { return true; }
    constexpr explicit operator bool() const noexcept { return false; }
    friend constexpr bool operator==(OvistatContext, OvistatContext) noexcept { return true; }
};

// Timing hooks around lifecycle steps. They sit on hot paths and do nothing, so that
// call sites keep a fixed interface at no cost.
struct Ovistat {
    static constexpr OvistatContext OpenNewTimerContext(std::string_view /*key*/, bool /*clearExisting*/ = false,
                                                        bool /*ignoreSettingNewParent*/ = false,
                                                        OvistatContext /*explicitParentKey*/ = {},
                                                        bool /*ignoreCountInstance*/ = false,
                                                        bool /*forceNoMutation*/ = false,
                                                        bool /*onlyOpenInChildContext*/ = false,
                                                        bool /*ignoreCloseImproperlyLogging*/ = false) noexcept {
        return {};
    }
    static constexpr void CloseTimerContext(std::string_view /*key*/) noexcept {}
    static constexpr void CloseTimerContext(OvistatContext /*context*/) noexcept {}
    static constexpr void CountInstance(std::string_view /*key*/,
                                        std::string_view /*overrideParentKey*/ = {}) noexcept {}
};

} // namespace Quillfen

#pragma once

// A part of the character creator's grid: the part's icon and the part itself on a small
// skeleton graphic, only its own region shown. A tap raises ButtonCallback with the part.
//
//     button->SetCharacterPartButton(part, [](CharacterPartData* chosen) { ... });

#include "engine/assets/wired_event.h"
#include "engine/core/component.h"

#include <array>
#include <functional>
#include <span>
#include <string_view>

namespace Engine {
class Button;
class Image;
class SkeletonGraphic;
} // namespace Engine

namespace Veltra {
class CharacterPartData;
enum class CharacterPartType : std::int32_t;
} // namespace Veltra

namespace Veltra::UI {

class CharacterPartButton : public Engine::Component {
public:
    // The skeleton slots shown for each part type; a Full part shows none.
    static constexpr std::array<std::string_view, 9> HeadSlots{"head", "eyes-open", "nose",        "mouth", "glasses",
                                                               "hair", "face-decals", "ears", "hat"};
    static constexpr std::array<std::string_view, 2> BodySlots{"shirt", "jacket"};
    static constexpr std::array<std::string_view, 6> LegsSlots{"pants",     "pants-left", "pants-right",
                                                               "shoe-left", "shoe-right", "tail"};
    static std::span<const std::string_view> SlotsShownFor(CharacterPartType type);

    // Set in the editor.
    Engine::Weak<Engine::Button> button;
    Engine::Weak<Engine::Image> icon;
    Engine::Weak<Engine::SkeletonGraphic> characterSkeleton;

    CharacterPartData* PartData() const { return _partData.Get(); }
    Engine::WiredEvent<CharacterPartData*>& ButtonCallback() { return _buttonCallback; }

    // Shows `data` and makes `callback` the only listener of ButtonCallback.
    void SetCharacterPartButton(CharacterPartData* data, std::function<void(CharacterPartData*)> callback);
    // Bound to `button`.
    void OnClicked();

private:
    void SetupSkeletonGraphic();
    void PositionSkeletonGraphic();

    Engine::Weak<CharacterPartData> _partData;
    Engine::WiredEvent<CharacterPartData*> _buttonCallback;
};

} // namespace Veltra::UI

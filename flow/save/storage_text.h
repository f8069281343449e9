#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Veltra {

// A key, text value or id of the save tree in 16 bytes. Up to 15 bytes live in place, the
// common case; a longer text lives in one heap block that copies share, so that a factory key
// or GUID repeated by every actor of a slot can be held once.
//     StorageText key("position");
//     std::string_view view = key;   // and std::string, by conversion
class StorageText {
public:
    static constexpr std::size_t kInlineCapacity = 15;

    StorageText() noexcept = default;
    StorageText(std::string_view text);
    StorageText(const std::string& text) : StorageText(std::string_view(text)) {}
    StorageText(const char* text) : StorageText(std::string_view(text)) {}
    StorageText(const StorageText& other) noexcept;
    StorageText(StorageText&& other) noexcept;
    StorageText& operator=(const StorageText& other) noexcept;
    StorageText& operator=(StorageText&& other) noexcept;
    ~StorageText() { Release(); }

    std::string_view view() const {
        if (IsShared()) return {SharedBlock()->Data(), SharedBlock()->size};
        return {_bytes, std::uint8_t(_bytes[kMarker])};
    }
    operator std::string_view() const { return view(); }
    operator std::string() const { return std::string(view()); }
    std::size_t size() const { return view().size(); }
    bool empty() const { return size() == 0; }
    // Whether copies share this text's bytes (texts longer than kInlineCapacity).
    bool IsShared() const { return std::uint8_t(_bytes[kMarker]) == kSharedMarker; }

    friend bool operator==(const StorageText& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const StorageText& a, const StorageText& b) { return a.view() == b.view(); }

private:
    struct Block {
        std::atomic<std::uint32_t> references;
        std::size_t size;
        char* Data() { return reinterpret_cast<char*>(this + 1); }
    };
    static constexpr std::size_t kMarker = 15;
    static constexpr std::uint8_t kSharedMarker = 0xff;

    Block* SharedBlock() const {
        Block* block;
        static_assert(sizeof block <= kMarker);
        __builtin_memcpy(&block, _bytes, sizeof block);
        return block;
    }
    void Release() noexcept;

    // In place: the bytes, then at kMarker their count. Shared: the block's address, then
    // kSharedMarker at kMarker.
    alignas(8) char _bytes[16] = {};
};

static_assert(sizeof(StorageText) == 16);

} // namespace Veltra

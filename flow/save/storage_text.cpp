/*
 * Builds, copies and releases 16-byte texts whose last byte tells the two forms apart: a count of
 * 0 to 15 for bytes held in place, or the shared marker for a block address. Copies of a long text
 * raise the block's reference count, moves hand the reference over, and the last release frees the
 * block.
 */
#include "flow/save/storage_text.h"

#include <cstring>
#include <new>
#include <utility>

namespace Veltra {

StorageText::StorageText(std::string_view text) {
    if (text.size() <= kInlineCapacity) {
        if (!text.empty()) std::memcpy(_bytes, text.data(), text.size());
        // A 15-byte text fills bytes 0-14 with its count in byte 15, so there is no room for a
        // terminator; read it by size.
        _bytes[kMarker] = static_cast<char>(text.size());
        return;
    }
    auto* block = static_cast<Block*>(::operator new(sizeof(Block) + text.size()));
    new (block) Block{{1}, text.size()};
    std::memcpy(block->Data(), text.data(), text.size());
    std::memcpy(_bytes, &block, sizeof block);
    _bytes[kMarker] = static_cast<char>(kSharedMarker);
}

StorageText::StorageText(const StorageText& other) noexcept {
    std::memcpy(_bytes, other._bytes, sizeof _bytes);
    // Relaxed order is enough, as the other text's own reference keeps the block alive meanwhile.
    if (IsShared()) SharedBlock()->references.fetch_add(1, std::memory_order_relaxed);
}

StorageText::StorageText(StorageText&& other) noexcept {
    std::memcpy(_bytes, other._bytes, sizeof _bytes);
    // All zeros is the empty in-place text, so the source no longer owns a reference to release.
    std::memset(other._bytes, 0, sizeof other._bytes);
}

StorageText& StorageText::operator=(const StorageText& other) noexcept {
    if (this != &other) {
        if (other.IsShared()) other.SharedBlock()->references.fetch_add(1, std::memory_order_relaxed);
        Release();
        std::memcpy(_bytes, other._bytes, sizeof _bytes);
    }
    return *this;
}

StorageText& StorageText::operator=(StorageText&& other) noexcept {
    if (this != &other) {
        Release();
        std::memcpy(_bytes, other._bytes, sizeof _bytes);
        std::memset(other._bytes, 0, sizeof other._bytes);
    }
    return *this;
}

void StorageText::Release() noexcept {
    if (!IsShared()) return;
    Block* block = SharedBlock();
    // fetch_sub gives the count before the decrement, so 1 means this was the last holder. The
    // bytes still name the block afterwards, so callers must overwrite them or be ending the
    // object.
    if (block->references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        block->~Block();
        ::operator delete(block);
    }
}

} // namespace Veltra

/*
 * Moves slot image data between memory and typed values, and shares repeated long texts. The
 * writer keeps its vector larger than the data and tracks the true end by pointer, so the vector's
 * size means nothing until Finish trims it. The reader advances one position through a fixed span
 * and reports each failure by exception. The text pool pairs a list of texts with a key index over
 * their places.
 */
#include "flow/save/storage_stream.h"

#include "flow/save/storage_chunk.h"

#include "engine/core/format.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

namespace Veltra::internal {

StorageWriter::StorageWriter(std::vector<std::uint8_t>& out) : _out(out) {
    const std::size_t used = out.size();
    // Bytes already in the vector are kept and written after. Using its whole capacity lets a
    // caller's reserve spare later reallocations.
    out.resize(std::max(out.capacity(), used + 4096));
    _at = out.data() + used;
    _end = out.data() + out.size();
}

void StorageWriter::Grow(std::size_t size) {
    const std::size_t used = static_cast<std::size_t>(_at - _out.data());
    // Doubling keeps regrowth rare; the second term covers a single text larger than that. The
    // resize may move the buffer, so both pointers are rebuilt from the offset.
    _out.resize(std::max(2 * _out.size(), used + size));
    _at = _out.data() + used;
    _end = _out.data() + _out.size();
}

void StorageWriter::Finish() {
    _out.resize(static_cast<std::size_t>(_at - _out.data()));
    // With no room left, a later write goes through Grow, and a second Finish changes nothing.
    _at = _end = _out.data() + _out.size();
}

void StorageWriter::WriteLongString(std::string_view text) {
    // Texts longer than 2 GiB cannot be read back, so they are never produced.
    if (text.size() > 0x7fffffffu) throw StorageIOError("Storage text is too long to save");
    auto length = static_cast<std::uint32_t>(text.size());
    // A length below 2^31 needs at most five groups of 7 bits. Short texts also come here when the
    // buffer is nearly full.
    std::uint8_t* at = Room(5 + text.size());
    while (length >= 0x80) {
        *at++ = static_cast<std::uint8_t>(length | 0x80);
        // Low groups go first: 300 is written as 0xAC, 0x02.
        length >>= 7;
    }
    *at++ = static_cast<std::uint8_t>(length);
    if (!text.empty()) std::memcpy(at, text.data(), text.size());
    // The length took fewer than the five bytes made room for.
    _at = at + text.size();
}

void StorageReader::Fail(std::string_view what) const {
    // Take fails before it advances, so for a short read this is the offset where that read began.
    throw StorageIOError(Engine::format("Storage stream {} at byte {}", what, _position));
}

std::uint32_t StorageReader::ReadLength() {
    std::uint32_t length = 0;
    for (int group = 0; group < 5; ++group) {
        const std::uint8_t byte = *Take(1);
        // The fifth byte may only carry the top bits of a non-negative 32-bit length.
        if (group == 4 && byte > 0x07) Fail("has an overlong text length");
        // 0xAC, 0x02 gives 0x2C + (2 << 7) = 300. A fifth byte that passed the check has no
        // continuation bit, so the loop always returns from within.
        length |= std::uint32_t(byte & 0x7f) << (7 * group);
        if ((byte & 0x80) == 0) return length;
    }
    return length;
}

std::string StorageReader::ReadString() {
    std::string text;
    ReadString(text);
    return text;
}

void StorageReader::ReadString(std::string& text) { text.assign(ReadText()); }

std::string_view StorageReader::ReadText() {
    const std::uint32_t length = ReadLength();
    if (length > Remaining()) Fail("has a text longer than the bytes left");
    return {reinterpret_cast<const char*>(Take(length)), length};
}

std::int32_t StorageReader::ReadCount(std::size_t minItemSize) {
    const std::int32_t count = ReadInt32();
    if (count < 0) Fail("has a negative count");
    // Checked before a caller sizes anything by the count: with 100 bytes left and items of 9, 11
    // pass and 12 fail. The product is 64-bit so that it cannot wrap.
    if (static_cast<std::uint64_t>(count) * minItemSize > Remaining()) Fail("announces more items than it holds");
    return count;
}

StorageText StorageTextPool::Text(std::string_view text) {
    if (text.size() <= StorageText::kInlineCapacity) return StorageText(text);
    const auto textAt = [this](std::uint32_t place) -> std::string_view { return _texts[place].view(); };
    // Once full, the pool still shares the texts it holds but adds none, which bounds its memory.
    if (_texts.size() >= _limit) {
        const std::ptrdiff_t found = _index.Find(text, textAt);
        return found >= 0 ? _texts[static_cast<std::size_t>(found)] : StorageText(text);
    }
    const auto place = static_cast<std::uint32_t>(_texts.size());
    // The slot is taken for the text appended next, before any other lookup.
    if (const std::ptrdiff_t found = _index.Insert(text, place, textAt); found >= 0)
        return _texts[static_cast<std::size_t>(found)];
    return _texts.emplace_back(text);
}

} // namespace Veltra::internal

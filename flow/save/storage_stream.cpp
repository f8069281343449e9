#include "flow/save/storage_stream.h"

#include "flow/save/storage_chunk.h"

#include "engine/core/format.h"

#include <bit>

namespace Veltra::internal {

void StorageWriter::WriteInt32(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    std::uint8_t bytes[4];
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    _out.insert(_out.end(), bytes, bytes + 4);
}

void StorageWriter::WriteInt64(std::int64_t value) {
    const auto bits = static_cast<std::uint64_t>(value);
    std::uint8_t bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    _out.insert(_out.end(), bytes, bytes + 8);
}

void StorageWriter::WriteFloat(float value) { WriteInt32(std::bit_cast<std::int32_t>(value)); }

void StorageWriter::WriteString(std::string_view text) {
    // Texts longer than 2 GiB cannot be read back, so they are never produced.
    if (text.size() > 0x7fffffffu) throw StorageIOError("Storage text is too long to save");
    auto length = static_cast<std::uint32_t>(text.size());
    while (length >= 0x80) {
        _out.push_back(static_cast<std::uint8_t>(length | 0x80));
        length >>= 7;
    }
    _out.push_back(static_cast<std::uint8_t>(length));
    _out.insert(_out.end(), text.begin(), text.end());
}

void StorageReader::Fail(std::string_view what) const {
    throw StorageIOError(Engine::format("Storage stream {} at byte {}", what, _position));
}

const std::uint8_t* StorageReader::Take(std::size_t size) {
    if (size > Remaining()) Fail("ends early");
    const std::uint8_t* data = _bytes.data() + _position;
    _position += size;
    return data;
}

std::int32_t StorageReader::ReadInt32() {
    const std::uint8_t* data = Take(4);
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= std::uint32_t(data[i]) << (8 * i);
    return static_cast<std::int32_t>(bits);
}

std::int64_t StorageReader::ReadInt64() {
    const std::uint8_t* data = Take(8);
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= std::uint64_t(data[i]) << (8 * i);
    return static_cast<std::int64_t>(bits);
}

float StorageReader::ReadFloat() { return std::bit_cast<float>(ReadInt32()); }

bool StorageReader::ReadBool() { return *Take(1) != 0; }

std::uint32_t StorageReader::ReadLength() {
    std::uint32_t length = 0;
    for (int group = 0; group < 5; ++group) {
        const std::uint8_t byte = *Take(1);
        // The fifth byte may only carry the top bits of a non-negative 32-bit length.
        if (group == 4 && byte > 0x07) Fail("has an overlong text length");
        length |= std::uint32_t(byte & 0x7f) << (7 * group);
        if ((byte & 0x80) == 0) return length;
    }
    return length;
}

std::string StorageReader::ReadString() {
    const std::uint32_t length = ReadLength();
    if (length > Remaining()) Fail("has a text longer than the bytes left");
    if (length == 0) return {};
    const auto* data = reinterpret_cast<const char*>(Take(length));
    return std::string(data, length);
}

std::int32_t StorageReader::ReadCount(std::size_t minItemSize) {
    const std::int32_t count = ReadInt32();
    if (count < 0) Fail("has a negative count");
    if (static_cast<std::uint64_t>(count) * minItemSize > Remaining()) Fail("announces more items than it holds");
    return count;
}

} // namespace Veltra::internal

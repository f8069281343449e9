#pragma once

#include "flow/save/storage_key_index.h"
#include "flow/save/storage_text.h"

#include <bit>
#include <cstdint>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Byte-level reading and writing of slot images: little-endian integers and floats, and text
// prefixed by its byte length as a 7-bit varint. Shared by the chunk and the container only.
namespace Veltra::internal {

// Deepest chunk nesting that is written or read; a top-level chunk is at depth 1.
inline constexpr int kMaxChunkDepth = 256;
// The smallest value entry on file is a tag and an empty key; the smallest chunk an empty id
// and two zero counts.
inline constexpr std::size_t kMinValueEntrySize = 4 + 1;
inline constexpr std::size_t kMinChunkSize = 1 + 4 + 4;

// Appends to a byte buffer. The buffer is grown ahead in large steps and written through a
// pointer; it holds exactly the bytes written once Finish is called or the writer is gone.
class StorageWriter {
public:
    explicit StorageWriter(std::vector<std::uint8_t>& out);
    ~StorageWriter() { Finish(); }
    StorageWriter(const StorageWriter&) = delete;
    StorageWriter& operator=(const StorageWriter&) = delete;

    void WriteInt32(std::int32_t value) { StoreLittleEndian(Room(4), static_cast<std::uint32_t>(value)); }
    void WriteInt64(std::int64_t value) { StoreLittleEndian(Room(8), static_cast<std::uint64_t>(value)); }
    void WriteFloat(float value) { WriteInt32(std::bit_cast<std::int32_t>(value)); }
    void WriteBool(bool value) { *Room(1) = value ? 1 : 0; }
    void WriteString(std::string_view text) {
        // Nearly every key, id and text is shorter than 128 bytes: a length of one byte.
        if (text.size() < 0x80 && static_cast<std::size_t>(_end - _at) > text.size()) {
            *_at = static_cast<std::uint8_t>(text.size());
            CopyShort(_at + 1, text.data(), text.size());
            _at += 1 + text.size();
            return;
        }
        WriteLongString(text);
    }
    void Finish();

private:
    template <typename U> static void StoreLittleEndian(std::uint8_t* at, U bits) {
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(at, &bits, sizeof bits);
        } else {
            for (std::size_t i = 0; i < sizeof bits; ++i) at[i] = static_cast<std::uint8_t>(bits >> (8 * i));
        }
    }
    // Without a call for the short copies that most texts need.
    static void CopyShort(std::uint8_t* to, const char* from, std::size_t size) {
        if (size >= 16) {
            std::memcpy(to, from, size);
        } else if (size >= 8) {
            std::memcpy(to, from, 8);
            std::memcpy(to + size - 8, from + size - 8, 8);
        } else if (size >= 4) {
            std::memcpy(to, from, 4);
            std::memcpy(to + size - 4, from + size - 4, 4);
        } else {
            for (std::size_t i = 0; i < size; ++i) to[i] = static_cast<std::uint8_t>(from[i]);
        }
    }
    void WriteLongString(std::string_view text);
    std::uint8_t* Room(std::size_t size) {
        if (static_cast<std::size_t>(_end - _at) < size) Grow(size);
        std::uint8_t* at = _at;
        _at += size;
        return at;
    }
    void Grow(std::size_t size);

    std::vector<std::uint8_t>& _out;
    std::uint8_t* _at = nullptr;
    std::uint8_t* _end = nullptr;
};

// Every read checks the bytes that remain and throws StorageIOError when they run short, so a
// damaged image can never make a reader run past its end or allocate more than it holds.
class StorageReader {
public:
    explicit StorageReader(std::span<const std::uint8_t> bytes) : _bytes(bytes) {}

    std::int32_t ReadInt32() { return static_cast<std::int32_t>(LoadLittleEndian<std::uint32_t>(Take(4))); }
    std::int64_t ReadInt64() { return static_cast<std::int64_t>(LoadLittleEndian<std::uint64_t>(Take(8))); }
    float ReadFloat() { return std::bit_cast<float>(ReadInt32()); }
    bool ReadBool() { return *Take(1) != 0; }
    std::string ReadString();
    // Into text, reusing its room.
    void ReadString(std::string& text);
    // The bytes of a text, valid as long as the image read.
    std::string_view ReadText();
    // A count of items that each take at least minItemSize bytes: refuses negative counts and
    // counts the remaining bytes cannot hold.
    std::int32_t ReadCount(std::size_t minItemSize);

    std::size_t Remaining() const { return _bytes.size() - _position; }
    std::size_t Position() const { return _position; }
    [[noreturn]] void Fail(std::string_view what) const;

private:
    template <typename U> static U LoadLittleEndian(const std::uint8_t* at) {
        U bits = 0;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&bits, at, sizeof bits);
        } else {
            for (std::size_t i = 0; i < sizeof bits; ++i) bits |= U(at[i]) << (8 * i);
        }
        return bits;
    }
    const std::uint8_t* Take(std::size_t size) {
        if (size > Remaining()) Fail("ends early");
        const std::uint8_t* data = _bytes.data() + _position;
        _position += size;
        return data;
    }
    std::uint32_t ReadLength();

    std::span<const std::uint8_t> _bytes;
    std::size_t _position = 0;
};

// Long texts handed out so far, so that equal ones share one copy. Holds a reference to each
// until it is gone; past `limit` texts, new ones are handed out unshared.
class StorageTextPool {
public:
    explicit StorageTextPool(std::size_t limit = SIZE_MAX) : _limit(limit) {}

    // The text, sharing the copy of an equal long text handed out before.
    StorageText Text(std::string_view text);

private:
    std::vector<StorageText> _texts;
    StorageKeyIndex _index;
    std::size_t _limit;
};

// What reading one image reuses from chunk to chunk: room for finding repeated keys, and the
// long texts read so far, so that a factory key or id repeated through the image is held once.
class StorageReadScratch {
public:
    StorageKeyIndex seen;
    StorageTextPool texts;
};

} // namespace Veltra::internal

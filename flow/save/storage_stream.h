#pragma once

#include <cstdint>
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

class StorageWriter {
public:
    explicit StorageWriter(std::vector<std::uint8_t>& out) : _out(out) {}

    void WriteInt32(std::int32_t value);
    void WriteInt64(std::int64_t value);
    void WriteFloat(float value);
    void WriteBool(bool value) { _out.push_back(value ? 1 : 0); }
    void WriteString(std::string_view text);

private:
    std::vector<std::uint8_t>& _out;
};

// Every read checks the bytes that remain and throws StorageIOError when they run short, so a
// damaged image can never make a reader run past its end or allocate more than it holds.
class StorageReader {
public:
    explicit StorageReader(std::span<const std::uint8_t> bytes) : _bytes(bytes) {}

    std::int32_t ReadInt32();
    std::int64_t ReadInt64();
    float ReadFloat();
    bool ReadBool();
    std::string ReadString();
    // A count of items that each take at least minItemSize bytes: refuses negative counts and
    // counts the remaining bytes cannot hold.
    std::int32_t ReadCount(std::size_t minItemSize);

    std::size_t Remaining() const { return _bytes.size() - _position; }
    std::size_t Position() const { return _position; }
    [[noreturn]] void Fail(std::string_view what) const;

private:
    const std::uint8_t* Take(std::size_t size);
    std::uint32_t ReadLength();

    std::span<const std::uint8_t> _bytes;
    std::size_t _position = 0;
};

} // namespace Veltra::internal

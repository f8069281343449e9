#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

// Whole-file reads of files the program did not necessarily write: whatever sits at the path
// (a FIFO, a device, a link to one, a huge file) never blocks the caller and never makes it
// allocate more than maxSize bytes.
struct WholeFile {
    enum class Status {
        Read,
        Missing,     // nothing at the path
        NotRegular,  // a folder, FIFO, device or socket, or a link to one; never opened
        TooLarge,    // more than maxSize bytes
        CannotOpen,  // there, but not ours to open (permissions, a loop of links, ...)
        ReadFailed,  // opened, but the bytes could not all be read
    };

    // The file's bytes, or a status other than Read with the reason in `error` (without the
    // path) and bytes empty.
    static Status Read(const std::string& path, std::size_t maxSize, std::vector<std::uint8_t>& bytes,
                       std::string& error);
};

} // namespace Engine

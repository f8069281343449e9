#include "engine/io/whole_file.h"

#include "engine/core/format.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine {
namespace {

using Status = WholeFile::Status;

Status Refuse(Status status, std::string error, std::string& out, std::vector<std::uint8_t>& bytes) {
    out = std::move(error);
    bytes.clear();
    bytes.shrink_to_fit();
    return status;
}

Status CheckKind(const struct stat& info, std::size_t maxSize, std::string& error,
                 std::vector<std::uint8_t>& bytes) {
    if (!S_ISREG(info.st_mode))
        return Refuse(Status::NotRegular, "not a regular file", error, bytes);
    if (static_cast<std::uint64_t>(info.st_size) > maxSize)
        return Refuse(Status::TooLarge,
                      format("{} bytes, more than the {} such a file may hold", info.st_size, maxSize),
                      error, bytes);
    return Status::Read;
}

struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// The size is only a start: the file may grow while it is read (or report 0, as some system
// files do), so the reads stop at maxSize whatever the size said.
Status ReadAll(int fd, std::size_t maxSize, std::size_t size, std::vector<std::uint8_t>& bytes,
               std::string& error) {
    bytes.reserve(size);
    std::uint8_t buffer[1 << 16];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof(buffer));
        if (count == 0) return Status::Read;
        if (count < 0) {
            if (errno == EINTR) continue;
            return Refuse(Status::ReadFailed, std::strerror(errno), error,
                          bytes);
        }
        const auto length = static_cast<std::size_t>(count);
        if (length > maxSize - bytes.size())
            return Refuse(Status::TooLarge, format("grew past the {} bytes such a file may hold", maxSize),
                          error, bytes);
        if (bytes.size() + length > bytes.capacity())
            bytes.reserve(std::min(maxSize, std::max(bytes.size() + length, 2 * bytes.capacity())));
        bytes.insert(bytes.end(), buffer, buffer + length);
    }
}

} // namespace

WholeFile::Status WholeFile::Read(const std::string& path, std::size_t maxSize, std::vector<std::uint8_t>& bytes,
                                  std::string& error) {
    bytes.clear();
    // Looked at before opening: opening a FIFO waits for a writer, and opening a device may
    // have effects of its own.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return Refuse(Status::Missing, "no such file", error, bytes);
        return Refuse(Status::CannotOpen, std::strerror(errno), error, bytes);
    }
    if (const Status kind = CheckKind(info, maxSize, error, bytes); kind != Status::Read) return kind;

    // Without blocking, and checked again, in case the path was replaced since it was looked at.
    const Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) {
        if (errno == ENOENT) return Refuse(Status::Missing, "no such file", error, bytes);
        return Refuse(Status::CannotOpen, std::strerror(errno), error, bytes);
    }
    if (::fstat(file.fd, &info) != 0)
        return Refuse(Status::ReadFailed, std::strerror(errno), error, bytes);
    if (const Status kind = CheckKind(info, maxSize, error, bytes); kind != Status::Read) return kind;

    try {
        return ReadAll(file.fd, maxSize, static_cast<std::size_t>(info.st_size), bytes, error);
    } catch (const std::bad_alloc&) {
        return Refuse(Status::ReadFailed, "not enough memory", error, bytes);
    }
}

} // namespace Engine

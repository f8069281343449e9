#include "engine/io/whole_file.h"

#include "engine/core/format.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

Status CheckKind(const std::string& path, const struct stat& info, std::size_t maxSize, std::string& error,
                 std::vector<std::uint8_t>& bytes) {
    if (!S_ISREG(info.st_mode))
        return Refuse(Status::NotRegular, format("{} is not a regular file", path), error, bytes);
    if (static_cast<std::uint64_t>(info.st_size) > maxSize)
        return Refuse(Status::TooLarge,
                      format("{} is {} bytes, more than the {} such a file may hold", path, info.st_size, maxSize),
                      error, bytes);
    return Status::Read;
}

struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

} // namespace

WholeFile::Status WholeFile::Read(const std::string& path, std::size_t maxSize, std::vector<std::uint8_t>& bytes,
                                  std::string& error) {
    bytes.clear();
    // Looked at before opening: opening a FIFO waits for a writer, and opening a device may
    // have effects of its own.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return Refuse(Status::Missing, format("{} does not exist", path), error, bytes);
        return Refuse(Status::CannotOpen, format("could not open {}: {}", path, std::strerror(errno)), error, bytes);
    }
    if (const Status kind = CheckKind(path, info, maxSize, error, bytes); kind != Status::Read) return kind;

    // Without blocking, and checked again, in case the path was replaced since it was looked at.
    const Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) {
        if (errno == ENOENT) return Refuse(Status::Missing, format("{} does not exist", path), error, bytes);
        return Refuse(Status::CannotOpen, format("could not open {}: {}", path, std::strerror(errno)), error, bytes);
    }
    if (::fstat(file.fd, &info) != 0)
        return Refuse(Status::ReadFailed, format("could not read {}: {}", path, std::strerror(errno)), error, bytes);
    if (const Status kind = CheckKind(path, info, maxSize, error, bytes); kind != Status::Read) return kind;

    // The size is only a start: the file may grow while it is read (or report 0, as some
    // system files do), so the reads stop at maxSize whatever the size said.
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t buffer[1 << 16];
    for (;;) {
        const ssize_t count = ::read(file.fd, buffer, sizeof(buffer));
        if (count == 0) break;
        if (count < 0) {
            if (errno == EINTR) continue;
            return Refuse(Status::ReadFailed, format("could not read {}: {}", path, std::strerror(errno)), error,
                          bytes);
        }
        const auto length = static_cast<std::size_t>(count);
        if (length > maxSize - bytes.size())
            return Refuse(Status::TooLarge, format("{} grew past the {} bytes such a file may hold", path, maxSize),
                          error, bytes);
        if (bytes.size() + length > bytes.capacity())
            bytes.reserve(std::min(maxSize, std::max(bytes.size() + length, 2 * bytes.capacity())));
        bytes.insert(bytes.end(), buffer, buffer + length);
    }
    return Status::Read;
}

} // namespace Engine

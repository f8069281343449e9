#include "engine/io/atomic_file.h"

#include "engine/core/format.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine {
namespace {

std::string ParentFolder(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t result = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (result < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (result == 0) {
            errno = EIO;
            return false;
        }
        written += static_cast<std::size_t>(result);
    }
    return true;
}

} // namespace

bool AtomicFile::Write(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error) {
    const std::string tempPath = path + ".tmp";
    // Each step names the file it failed on.
    auto fail = [&](std::string_view step, const std::string& file, int code, bool removeTemp) {
        error = format("{} of {} failed: {}", step, file, std::strerror(code));
        if (removeTemp) ::unlink(tempPath.c_str());
        return false;
    };

    // Whatever sits at the temporary name is not ours to write through: a link there would send
    // the bytes outside the folder, a FIFO would block, a hard link would truncate its other
    // name. It is removed (the name only) and a new file made, refusing anything that appears
    // there meanwhile.
    if (::unlink(tempPath.c_str()) != 0 && errno != ENOENT && errno != EISDIR && errno != EPERM)
        return fail("remove", tempPath, errno, false);
    const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return fail("open", tempPath, errno, false);
    if (!WriteAll(fd, bytes)) {
        const int code = errno;
        ::close(fd);
        return fail("write", tempPath, code, true);
    }
    if (::fsync(fd) != 0) {
        const int code = errno;
        ::close(fd);
        return fail("fsync", tempPath, code, true);
    }
    if (::close(fd) != 0) return fail("close", tempPath, errno, true);
    if (::rename(tempPath.c_str(), path.c_str()) != 0) return fail("rename", tempPath + " to " + path, errno, true);

    // The rename is only durable once the folder itself is flushed; the new file is in place either way.
    const std::string folderPath = ParentFolder(path);
    const int folder = ::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return fail("open folder", folderPath, errno, false);
    const bool synced = ::fsync(folder) == 0 || errno == EINVAL;
    const int code = errno;
    ::close(folder);
    if (!synced) return fail("fsync folder", folderPath, code, false);
    return true;
}

} // namespace Engine

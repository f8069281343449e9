#include "engine/app/user_folders.h"

#include "engine/io/whole_file.h"

#include <cstdlib>
#include <sstream>
#include <string_view>
#include <vector>

namespace Engine {

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// The value of XDG_VIDEOS_DIR in the file's shell syntax ("$HOME/Videos" or an absolute path);
// empty when the file does not name one the desktop would use.
std::string VideosEntry(const std::string& file, const std::string& home) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    // A small settings file; anything larger or not a regular file is not one.
    if (WholeFile::Read(file, 64 * 1024, bytes, error) != WholeFile::Status::Read) return {};
    std::istringstream lines(std::string(bytes.begin(), bytes.end()));
    std::string line;
    std::string found;
    constexpr std::string_view key = "XDG_VIDEOS_DIR=\"";
    while (std::getline(lines, line)) {
        if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        found = value;
    }
    // Relative values are not allowed, and the home folder itself means "switched off".
    if (found.empty() || found.front() != '/' || WithoutTrailingSlashes(found) == WithoutTrailingSlashes(home)) return {};
    return found;
}

} // namespace

std::string UserFolders::Videos() {
    const std::string home = Environment("HOME");
    if (home.empty() || home.front() != '/') return {};
    std::string config = Environment("XDG_CONFIG_HOME");
    if (config.empty() || config.front() != '/') config = home + "/.config";
    std::string videos = VideosEntry(config + "/user-dirs.dirs", home);
    if (videos.empty()) videos = home + "/Videos";
    return videos;
}

} // namespace Engine

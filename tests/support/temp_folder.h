/*
 * Gives a test a directory of its own, and reads and writes whole files as raw bytes.
 */
#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace Farmyard::Testing {

// A fresh folder under the system's temp folder, removed with the object.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix) {
        static std::atomic<int> counter = 0;
        // The process id keeps parallel test programs apart, the counter the folders of one
        // program: prefix "farm" in process 42 gives farm_42_0, then farm_42_1.
        _path = std::filesystem::temp_directory_path() /
                (prefix + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        // Process ids come round again, so a killed run may have left a folder of this name.
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~TempFolder() {
        // With an error_code the removal reports failure without throwing, since an exception
        // leaving a destructor ends the program.
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    // A copy's destructor would delete the folder while the original still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::string PathOf(const std::string& name) const { return (_path / name).string(); }

private:
    std::filesystem::path _path;
};

// A file that cannot be opened reads as an empty string.
inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::string& path, const std::string& contents) {
    std::ofstream(path, std::ios::binary) << contents;
}

} // namespace Farmyard::Testing

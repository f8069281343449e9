/*
 * Checks WholeFile::Read, which loads a file into a byte vector up to a size limit and answers
 * with a status and an error text. A table puts different things at the path, from plain files to
 * a FIFO and links, and compares status, message and buffer. Two more tests cover binary contents
 * and a file that may not be read.
 */
#include "engine/io/whole_file.h"

#include "support/temp_folder.h"
#include "support/unprivileged.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace Engine {
namespace {

namespace fs = std::filesystem;
using Farmyard::Testing::WriteFile;
using Status = WholeFile::Status;

// Kept small so that a file one byte too long is cheap to make: 17 bytes against 16 gives the
// TooLarge message in the table.
constexpr std::size_t kLimit = 16;

struct Case {
    const char* what;
    std::function<void(const std::string& path)> make;
    Status status;
    // Only a fragment that the error must contain, so the system's own wording around it may
    // differ.
    const char* errorPart;
};

// Each kind of thing that may sit at the path; none may block, throw or read past the limit.
TEST(WholeFile, WhateverIsAtThePathGivesAStatus) {
    // Opening a FIFO for reading normally waits for a writer, and /dev/zero never reaches an end,
    // so both must be turned down by their kind. Links are followed: one to a missing file counts
    // as Missing, while one that points to itself cannot be opened.
    const std::vector<Case> cases = {
        {"nothing", [](const std::string&) {}, Status::Missing, "no such file"},
        {"an empty file", [](const std::string& path) { WriteFile(path, ""); }, Status::Read, ""},
        {"a file at the limit", [](const std::string& path) { WriteFile(path, std::string(kLimit, 'x')); },
         Status::Read, ""},
        {"a file past the limit", [](const std::string& path) { WriteFile(path, std::string(kLimit + 1, 'x')); },
         Status::TooLarge, "17 bytes, more than the 16"},
        {"a folder", [](const std::string& path) { fs::create_directory(path); }, Status::NotRegular,
         "not a regular file"},
        {"a FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }, Status::NotRegular,
         "not a regular file"},
        {"a link to an endless device", [](const std::string& path) { fs::create_symlink("/dev/zero", path); },
         Status::NotRegular, "not a regular file"},
        {"a link to a missing file", [](const std::string& path) { fs::create_symlink(path + ".gone", path); },
         Status::Missing, "no such file"},
        {"a loop of links", [](const std::string& path) { fs::create_symlink(path, path); }, Status::CannotOpen,
         "Too many levels of symbolic links"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Farmyard::Testing::TempFolder folder("farmyard_whole_file");
        const std::string path = folder.PathOf("file");
        c.make(path);
        // Starts with three bytes so that a failed read has something to clear; stale contents
        // would otherwise pass for file data.
        std::vector<std::uint8_t> bytes{1, 2, 3};
        std::string error;
        EXPECT_EQ(WholeFile::Read(path, kLimit, bytes, error), c.status);
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        if (c.status != Status::Read) {
            EXPECT_TRUE(bytes.empty());
        }
        // Capacity shows what was allocated, not just what was kept, so a buffer sized for the
        // 17-byte file would fail here.
        EXPECT_LE(bytes.capacity(), kLimit);
    }
}

TEST(WholeFile, ReadsTheBytesAsTheyAre) {
    Farmyard::Testing::TempFolder folder("farmyard_whole_file");
    const std::string path = folder.PathOf("file");
    // The length is given because the text holds a zero byte: 'a', 0, 'b', 0xff and a newline make
    // 5. Built from the literal alone, the string would end after 'a'.
    const std::string contents("a\0b\xff\n", 5);
    WriteFile(path, contents);
    std::vector<std::uint8_t> bytes;
    std::string error;
    ASSERT_EQ(WholeFile::Read(path, kLimit, bytes, error), Status::Read);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), contents);
}

TEST(WholeFile, AFileWithoutReadPermissionCannotBeOpened) {
    Farmyard::Testing::TempFolder folder("farmyard_whole_file");
    const std::string path = folder.PathOf("file");
    WriteFile(path, "kept");
    fs::permissions(path, fs::perms::none);
    std::vector<std::uint8_t> bytes;
    std::string error;
    // Declared after the folder, so it ends before the folder is cleaned up. Without it a
    // superuser could read the file despite its empty permissions.
    Farmyard::Testing::Unprivileged unprivileged;
    EXPECT_EQ(WholeFile::Read(path, kLimit, bytes, error), Status::CannotOpen);
    EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
}

} // namespace
} // namespace Engine

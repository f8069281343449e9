/*
 * Checks that AtomicFile::Write replaces a file through a temporary name, the path plus ".tmp",
 * whatever already sits there. A table of cases plants something at that name, writes, and then
 * looks at the target, a file in another folder and the temporary name. A second test takes away
 * the right to create files in the folder. In both, a failed write must leave the old contents in
 * place and name the temporary file in its error.
 */
#include "engine/io/atomic_file.h"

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
using Farmyard::Testing::ReadFile;
using Farmyard::Testing::WriteFile;

// Passes the string's own bytes on as a span, without a copy. The length comes from the string, so
// a zero byte would not cut the data short.
bool Write(const std::string& path, const std::string& contents, std::string& error) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(contents.data());
    return AtomicFile::Write(path, std::span<const std::uint8_t>(bytes, contents.size()), error);
}

struct Case {
    const char* what;
    // Puts something at the temporary name; `outside` is a file beyond the data folder.
    std::function<void(const std::string& temp, const std::string& outside)> make;
    // Serves as the expected result and also decides whether the target must hold "after" or still
    // "before".
    bool written;
    const char* errorPart; // when not written
};

// Whatever was left or planted at the temporary name is never written through and never
// blocks: the write makes a file of its own, or fails naming the temporary file.
TEST(AtomicFile, WhateverIsAtTheTemporaryNameIsNeverWrittenThrough) {
    // Only the folder is expected to stop the write. A hard link shares its data with the outside
    // file, so opening and truncating the planted name would destroy "precious".
    const std::vector<Case> cases = {
        {"nothing", [](const std::string&, const std::string&) {}, true, ""},
        {"a leftover of an earlier write", [](const std::string& temp, const std::string&) { WriteFile(temp, "old"); },
         true, ""},
        {"a link to a file outside",
         [](const std::string& temp, const std::string& outside) { fs::create_symlink(outside, temp); }, true, ""},
        {"a link to a missing file outside",
         [](const std::string& temp, const std::string& outside) { fs::create_symlink(outside + ".new", temp); }, true,
         ""},
        {"a hard link to a file outside",
         [](const std::string& temp, const std::string& outside) { fs::create_hard_link(outside, temp); }, true, ""},
        {"a FIFO", [](const std::string& temp, const std::string&) { ASSERT_EQ(::mkfifo(temp.c_str(), 0644), 0); },
         true, ""},
        {"a folder", [](const std::string& temp, const std::string&) { fs::create_directory(temp); }, false,
         "open of {temp} failed: File exists"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both folders are made inside the loop, so nothing planted by one case reaches the next.
        Farmyard::Testing::TempFolder outsideFolder("farmyard_atomic_outside");
        Farmyard::Testing::TempFolder folder("farmyard_atomic");
        const std::string path = folder.PathOf("slot0.dat"), temp = path + ".tmp";
        const std::string outside = outsideFolder.PathOf("precious.txt");
        WriteFile(outside, "precious");
        WriteFile(path, "before");
        c.make(temp, outside);
        std::string error;
        EXPECT_EQ(Write(path, "after", error), c.written) << error;
        EXPECT_EQ(ReadFile(outside), "precious");
        // Writing through the dangling link would have created this file outside the folder.
        EXPECT_FALSE(fs::exists(outside + ".new"));
        EXPECT_EQ(ReadFile(path), c.written ? "after" : "before");
        if (c.written) {
            // symlink_status does not follow links, so a link moved onto the path is not taken for
            // a regular file, and below even a dangling link left at the temporary name would be
            // noticed.
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
            EXPECT_FALSE(fs::exists(fs::symlink_status(temp)));
        } else {
            std::string expected = c.errorPart;
            // Replaces the six characters of "{temp}". A failing case must contain that
            // placeholder, since otherwise find returns npos and replace throws.
            expected.replace(expected.find("{temp}"), 6, temp);
            EXPECT_EQ(error, expected);
        }
    }
}

TEST(AtomicFile, AFolderOneMayNotWriteInNamesTheTemporaryFile) {
    Farmyard::Testing::TempFolder folder("farmyard_atomic");
    const std::string path = folder.PathOf("slot0.dat");
    WriteFile(path, "before");
    // Without the write bit the existing file can still be reached, but no new entry can be made
    // beside it. The bits for others matter when the write runs as a user who does not own the
    // folder.
    fs::permissions(folder.Path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                       fs::perms::others_exec);
    std::string error;
    bool written = false;
    {
        // A superuser is not held back by permission bits, so the write runs under this guard. The
        // block ends it before the folder's permissions are restored.
        Farmyard::Testing::Unprivileged nobody;
        written = Write(path, "after", error);
    }
    fs::permissions(folder.Path(), fs::perms::owner_all);
    EXPECT_FALSE(written);
    EXPECT_EQ(error, "open of " + path + ".tmp failed: Permission denied");
    EXPECT_EQ(ReadFile(path), "before");
}

} // namespace
} // namespace Engine

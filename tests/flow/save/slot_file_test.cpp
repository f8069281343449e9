/*
 * Checks what reading, writing and removing a slot file do to both the container in memory and the
 * files on disk. Each test puts something at the slot path, calls SlotFile, then compares the
 * result code, the container, the log and the neighbouring ".unreadable-N" names. Those names,
 * counted up from 1, are where bytes that could not be used are preserved. Besides the container
 * and the disk, state is carried by the container's restore-failed flag and by the run's memory of
 * files it could not open, which a new Runtime resets.
 */
#include "flow/save/slot_file.h"

#include "flow/save/storage_container.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include "support/temp_folder.h"
#include "support/unprivileged.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace Veltra {
namespace {

namespace fs = std::filesystem;
using Farmyard::Testing::ReadFile;
using Farmyard::Testing::WriteFile;
using Engine::LogCapture;
using Engine::LogLevel;
using ReadResult = SlotFile::ReadResult;

// Looks at the entry itself and does not follow links, so a link counts as taken whatever it
// points to. The error code overload keeps a failed lookup from throwing; a failure other than
// "not found" also counts as taken.
bool Taken(const std::string& path) {
    std::error_code ignored;
    return fs::symlink_status(path, ignored).type() != fs::file_type::not_found;
}

class SlotFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        _path = (_folder / "slot0.dat").string();
    }

    // Held files are remembered for one engine run.
    Engine::Runtime _runtime;
    Farmyard::Testing::TempFolder _temp{"farmyard_slot"};
    // Refers into _temp, so _temp has to be declared before it.
    const fs::path& _folder = _temp.Path();
    std::string _path;
    std::shared_ptr<StorageContainer> _container = std::make_shared<StorageContainer>();
    LogCapture _log;
};

TEST_F(SlotFileTest, MissingFileChangesNothing) {
    // An empty marker chunk: if a missing file cleared the container, this would be gone.
    _container->GetChunk("kept");
    EXPECT_EQ(SlotFile::Read(*_container, _path), ReadResult::Missing);
    EXPECT_TRUE(_container->HasChunk("kept"));
    EXPECT_EQ(_log.Entries().size(), 0u);
}

TEST_F(SlotFileTest, ReadableFileReplacesTheContents) {
    auto saved = std::make_shared<StorageContainer>();
    saved->GetChunk("__game_mode")->SetString("version", "1.0");
    saved->Save(_path);
    _container->GetChunk("earlier");

    EXPECT_EQ(SlotFile::Read(*_container, _path), ReadResult::Loaded);
    EXPECT_FALSE(_container->HasChunk("earlier"));
    EXPECT_EQ(_container->GetChunk("__game_mode")->GetString("version"), "1.0");
    EXPECT_TRUE(fs::exists(_path));
}

TEST_F(SlotFileTest, DamagedFilesAreKeptAsideAndNeverOverwritten) {
    auto saved = std::make_shared<StorageContainer>();
    saved->GetChunk("__game_mode")->SetString("version", "1.0");
    const auto image = saved->Save();
    // Dropping the last three bytes gives a file that begins like a valid image but ends too
    // early.
    const std::string truncated(image.begin(), image.end() - 3);
    WriteFile(_path, truncated);
    _container->GetChunk("earlier");

    EXPECT_EQ(SlotFile::Read(*_container, _path), ReadResult::Unreadable);
    // A failed read still empties the container, so "earlier" does not survive to be mixed with a
    // new game.
    EXPECT_EQ(_container->ChunkCount(), 0);
    EXPECT_TRUE(_log.Contains("[SlotFile] Could not read " + _path, LogLevel::Error));
    EXPECT_TRUE(_log.Contains("kept it as " + _path + ".unreadable-1", LogLevel::Error));
    EXPECT_FALSE(fs::exists(_path));
    EXPECT_EQ(ReadFile(_path + ".unreadable-1"), truncated);

    // A later save writes a fresh slot file; a second damaged file takes the next free name.
    _container->GetChunk("__game_mode")->SetString("version", "2.0");
    _container->Save(_path);
    EXPECT_EQ(ReadFile(_path + ".unreadable-1"), truncated);
    WriteFile(_path, "garbage");
    EXPECT_EQ(SlotFile::Read(*_container, _path), ReadResult::Unreadable);
    EXPECT_EQ(ReadFile(_path + ".unreadable-1"), truncated);
    EXPECT_EQ(ReadFile(_path + ".unreadable-2"), "garbage");
    // The damaged file was moved, not copied, so the slot path is free again and a further read
    // finds nothing.
    EXPECT_EQ(SlotFile::Read(*_container, _path), ReadResult::Missing);
}

// A file whose restore failed part-way is copied aside once, by the first write after it,
// under the next free name; later writes replace the slot as usual.
TEST_F(SlotFileTest, AFileARestoreFailedOnIsKeptAsideByTheNextWrite) {
    // Occupies the first name, so the copy made later has to go to ".unreadable-2" and leave this
    // one as it is.
    WriteFile(_path + ".unreadable-1", "older damage");
    auto saved = std::make_shared<StorageContainer>();
    saved->GetChunk("area:farm")->SetInt("scene_actor_count", 3);
    saved->Save(_path);
    const std::string original = ReadFile(_path);
    ASSERT_EQ(SlotFile::Read(*_container, _path), ReadResult::Loaded);

    // The read succeeded, so only this flag tells the next Write that the bytes on disk are worth
    // keeping. Write makes the copy, then clears the flag, which is why the second Write below
    // creates no ".unreadable-3".
    _container->MarkRestoreFailed();
    _container->GetChunk("area:farm")->SetInt("scene_actor_count", 0);
    EXPECT_TRUE(SlotFile::Write(*_container, _path));
    EXPECT_EQ(ReadFile(_path + ".unreadable-2"), original);
    EXPECT_TRUE(_log.Contains("kept the file as " + _path + ".unreadable-2", LogLevel::Error));
    EXPECT_FALSE(_container->RestoreFailed());

    EXPECT_TRUE(SlotFile::Write(*_container, _path));
    EXPECT_FALSE(Taken(_path + ".unreadable-3"));
    EXPECT_EQ(ReadFile(_path + ".unreadable-1"), "older damage");
}

// Whatever is not a slot file is moved aside like damaged bytes, without blocking or reading
// more than a slot may hold.
TEST_F(SlotFileTest, WhatCannotBeASlotIsKeptAside) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"a folder", [](const std::string& path) { fs::create_directories(path); }, "not a regular file"},
        {"a FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }, "not a regular file"},
        {"a link to an endless device", [](const std::string& path) { fs::create_symlink("/dev/zero", path); },
         "not a regular file"},
        {"a file over the size limit",
         [](const std::string& path) {
             WriteFile(path, "");
             // Growing an empty file to one byte past the limit tests the boundary without writing
             // that much data.
             fs::resize_file(path, SlotFile::MaxFileSize + 1);
         },
         "more than the"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make(_path);
        _container->GetChunk("earlier");
        EXPECT_EQ(SlotFile::Read(*_container, _path), ReadResult::Unreadable);
        EXPECT_EQ(_container->ChunkCount(), 0);
        EXPECT_TRUE(_log.Contains(c.reason, LogLevel::Error));
        EXPECT_TRUE(Taken(_path + ".unreadable-1"));
        EXPECT_FALSE(Taken(_path));
        // Frees the name, so that the next case also lands on ".unreadable-1". remove_all is
        // needed for the folder case, and on a link it deletes the link and not its target.
        fs::remove_all(_path + ".unreadable-1");
        // Three cases expect the same reason, so an entry left from one would let the next pass
        // wrongly.
        _log.Clear();
    }
}

// A good save the program may not open now is left in place, and nothing in this run writes
// over it or removes it; the next run tries again.
TEST_F(SlotFileTest, AFileThatCannotBeOpenedIsLeftAloneForTheRun) {
    auto saved = std::make_shared<StorageContainer>();
    saved->GetChunk("area:farm")->SetInt("cows", 3);
    saved->Save(_path);
    const std::string original = ReadFile(_path);
    // Only the owner may open the file, so the open fails once the guard below is in force,
    // although the contents are good.
    fs::permissions(_path, fs::perms::owner_read | fs::perms::owner_write);
    // A folder anyone may write to, so that moving or replacing the file would succeed.
    fs::permissions(_folder, fs::perms::all);
    {
        // The guard covers just this block; the original bytes are compared after it has ended.
        Farmyard::Testing::Unprivileged unprivileged;
        _container->GetChunk("earlier");
        EXPECT_EQ(SlotFile::Read(*_container, _path), ReadResult::Inaccessible);
        EXPECT_EQ(_container->ChunkCount(), 0);
        EXPECT_TRUE(_log.Contains("[SlotFile] Could not read " + _path, LogLevel::Error));

        _container->GetChunk("area:farm")->SetInt("cows", 0);
        // The container now holds cows 0, as a new game might after a failed load. Writing it
        // would destroy the saved 3, so Write and Remove both refuse this path.
        EXPECT_FALSE(SlotFile::Write(*_container, _path));
        EXPECT_TRUE(_log.Contains("[SlotFile] Did not save " + _path, LogLevel::Error));
        EXPECT_FALSE(SlotFile::Remove(_path));
        // Another slot is not held.
        EXPECT_TRUE(SlotFile::Write(*_container, (_folder / "slot1.dat").string()));
    }
    EXPECT_EQ(ReadFile(_path), original);
    EXPECT_FALSE(Taken(_path + ".unreadable-1"));

    // Starting another runtime forgets the held path, so the same Write that was refused above now
    // succeeds.
    Engine::Runtime nextRun;
    EXPECT_TRUE(SlotFile::Write(*_container, _path));
}

} // namespace
} // namespace Veltra

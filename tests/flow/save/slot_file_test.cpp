#include "flow/save/slot_file.h"

#include "flow/save/storage_container.h"

#include "engine/core/log.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>

namespace Veltra {
namespace {

namespace fs = std::filesystem;
using Farmyard::Testing::ReadFile;
using Farmyard::Testing::WriteFile;
using Engine::LogCapture;
using Engine::LogLevel;
using ReadResult = SlotFile::ReadResult;

class SlotFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        _path = (_folder / "slot0.dat").string();
    }

    Farmyard::Testing::TempFolder _temp{"farmyard_slot"};
    const fs::path& _folder = _temp.Path();
    std::string _path;
    std::shared_ptr<StorageContainer> _container = std::make_shared<StorageContainer>();
    LogCapture _log;
};

TEST_F(SlotFileTest, MissingFileChangesNothing) {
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
    const std::string truncated(image.begin(), image.end() - 3);
    WriteFile(_path, truncated);
    _container->GetChunk("earlier");

    EXPECT_EQ(SlotFile::Read(*_container, _path), ReadResult::Unreadable);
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
    EXPECT_EQ(SlotFile::Read(*_container, _path), ReadResult::Missing);
}

TEST_F(SlotFileTest, AFolderInPlaceOfTheFileIsUnreadable) {
    fs::create_directories(_path);
    _container->GetChunk("earlier");
    EXPECT_EQ(SlotFile::Read(*_container, _path), ReadResult::Unreadable);
    EXPECT_EQ(_container->ChunkCount(), 0);
    EXPECT_TRUE(fs::is_directory(_path + ".unreadable-1"));
}

} // namespace
} // namespace Veltra

/*
 * Checks a store that keeps ints, floats and strings by key and saves them to one file. Most tests
 * save from one store and load into a second on the same path, so the values must have come from
 * disk. Load drops what was in memory first, and a file it cannot use leaves the store empty with
 * a warning. Save writes a temporary file beside the target and renames it into place. The last
 * tests cover the static facade and a Runtime that saves on its own.
 */
#include "engine/app/preferences.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include "support/temp_folder.h"
#include "support/unprivileged.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <utility>

namespace Engine {
namespace {

namespace fs = std::filesystem;
using Farmyard::Testing::ReadFile;
using Farmyard::Testing::WriteFile;

class PreferenceStoreTest : public ::testing::Test {
protected:
    std::string PathOf(const std::string& name) const { return (_folder / name).string(); }

    // Must stay above _folder, which refers to the path held in here; members are built in the
    // order they are declared.
    Farmyard::Testing::TempFolder _temp{"farmyard_prefs"};
    const fs::path& _folder = _temp.Path();
};

// The length is passed because the text would otherwise end at its zero byte, after 12 characters.
// Newline, '=' and bytes that are not valid UTF-8 show that no character is reserved in a key.
const std::string kAwkwardKey = std::string("level=2\nname\0\xff\xfe", 15);
const std::string kAwkwardText = std::string("line one\nline=two\n\0end \xc3\xa9\r\n", 27);

TEST_F(PreferenceStoreTest, EveryKindSurvivesAFile) {
    PreferenceStore store(PathOf("prefs"));
    store.SetInt("lowest", INT_MIN);
    store.SetInt("highest", INT_MAX);
    store.SetFloat("volume", 0.1f);
    // Below the smallest normal float, about 1.2e-38, so it is lost if the text form or its parser
    // rounds such values to zero.
    store.SetFloat("tiny", 1e-42f);
    store.SetFloat("negative", -12345.678f);
    store.SetString("empty", "");
    store.SetString(kAwkwardKey, kAwkwardText);
    store.SetString("", "empty key");
    ASSERT_TRUE(store.Save());

    PreferenceStore loaded(PathOf("prefs"));
    LogCapture log;
    loaded.Load();
    EXPECT_EQ(log.Entries().size(), 0u);
    EXPECT_EQ(loaded.GetInt("lowest"), INT_MIN);
    EXPECT_EQ(loaded.GetInt("highest"), INT_MAX);
    EXPECT_EQ(loaded.GetFloat("volume"), 0.1f);
    EXPECT_EQ(loaded.GetFloat("tiny"), 1e-42f);
    EXPECT_EQ(loaded.GetFloat("negative"), -12345.678f);
    EXPECT_TRUE(loaded.HasKey("empty"));
    // A stored empty string is a value, so the default is not used.
    EXPECT_EQ(loaded.GetString("empty", "default"), "");
    EXPECT_EQ(loaded.GetString(kAwkwardKey), kAwkwardText);
    EXPECT_EQ(loaded.GetString(""), "empty key");
    EXPECT_FALSE(fs::exists(PathOf("prefs.tmp")));
}

TEST_F(PreferenceStoreTest, SameContentsGiveTheSameFile) {
    // Both stores get the same three entries in a different order, so the file's order cannot
    // depend on the order of the calls.
    PreferenceStore first(PathOf("a")), second(PathOf("b"));
    first.SetInt("b", 1), first.SetString("a", "x"), first.SetFloat("c", 2.5f);
    second.SetFloat("c", 2.5f), second.SetInt("b", 1), second.SetString("a", "x");
    ASSERT_TRUE(first.Save() && second.Save());
    EXPECT_EQ(ReadFile(PathOf("a")), ReadFile(PathOf("b")));
}

TEST_F(PreferenceStoreTest, AKeyHoldsOneKind) {
    PreferenceStore store(PathOf("prefs"));
    store.SetFloat("speed", 2.5f);
    // Asking for another kind gives the default; 2.5 is not converted to 2.
    EXPECT_EQ(store.GetInt("speed", -1), -1);
    EXPECT_EQ(store.GetString("speed", "none"), "none");
    EXPECT_EQ(store.GetFloat("speed"), 2.5f);
    // Setting a key with another kind replaces both value and kind, so the old float cannot be
    // read any more.
    store.SetString("speed", "fast");
    EXPECT_EQ(store.GetFloat("speed", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("speed"), "fast");
    store.SetInt("speed", 3);
    EXPECT_EQ(store.GetInt("speed"), 3);
    EXPECT_EQ(store.GetInt("missing", 7), 7);

    store.DeleteKey("speed");
    EXPECT_FALSE(store.HasKey("speed"));
    store.SetInt("a", 1), store.SetInt("b", 2);
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("a") || store.HasKey("b"));
}

TEST_F(PreferenceStoreTest, MissingFileIsAnEmptyStoreWithoutComplaint) {
    PreferenceStore store(PathOf("never_saved"));
    // Set before loading, to show that a missing file empties the store too and does not just
    // leave it alone.
    store.SetInt("stale", 1);
    LogCapture log;
    store.Load();
    EXPECT_FALSE(store.HasKey("stale"));
    EXPECT_EQ(log.Entries().size(), 0u);
}

TEST_F(PreferenceStoreTest, DamagedFilesLoadEmptyWithAWarning) {
    PreferenceStore good(PathOf("good"));
    good.SetInt("coins", 12);
    good.SetString("name", "Pip");
    ASSERT_TRUE(good.Save());
    const std::string valid = ReadFile(PathOf("good"));
    // The cuts below rely on this ending: taking 9 characters off removes the 4 of the end line
    // and 5 of the last entry.
    ASSERT_EQ(valid.substr(valid.size() - 4), "end\n");

    // A file is a version line, the entries and an end line. An entry gives its kind, key length
    // and value length, then key and value run together: "i 1 1" followed by "k1" is key k with
    // the int 1. Each case breaks one rule of this layout.
    const std::pair<const char*, std::string> damaged[] = {
        {"empty", ""},
        {"garbage", "\x89PNG\r\n\x1a\n binary stuff"},
        {"other version", "FarmyardPrefs 2\nend\n"},
        {"cut before the end line", valid.substr(0, valid.size() - 4)},
        {"cut inside an entry", valid.substr(0, valid.size() - 9)},
        {"length past the end", "FarmyardPrefs 1\ns 1 99999999999\nkv\nend\n"},
        {"length overflows", "FarmyardPrefs 1\ns 1 999999999999999999999999\nkv\nend\n"},
        {"negative length", "FarmyardPrefs 1\ns -1 1\nkv\nend\n"},
        {"int with junk", "FarmyardPrefs 1\ni 1 3\nk12x\nend\n"},
        {"int out of range", "FarmyardPrefs 1\ni 1 10\nk9999999999\nend\n"},
        {"float with junk", "FarmyardPrefs 1\nf 1 4\nk1.5f\nend\n"},
        {"unknown kind", "FarmyardPrefs 1\nq 1 1\nkv\nend\n"},
        {"repeated key", "FarmyardPrefs 1\ni 1 1\nk1\ni 1 1\nk2\nend\n"},
        {"data after the end", valid + "i 1 1\nk1\n"},
    };
    for (const auto& [what, contents] : damaged) {
        SCOPED_TRACE(what);
        WriteFile(PathOf("prefs"), contents);
        PreferenceStore store(PathOf("prefs"));
        store.SetInt("before", 1);
        LogCapture log;
        store.Load();
        EXPECT_FALSE(store.HasKey("before"));
        // Loading is all or nothing: in the last case the coins entry is intact and comes before
        // the damage, yet it is not kept.
        EXPECT_FALSE(store.HasKey("k") || store.HasKey("coins"));
        EXPECT_TRUE(log.Contains("[PreferenceStore] could not read " + PathOf("prefs"), LogLevel::Warning));
    }
}

TEST_F(PreferenceStoreTest, WhatIsNoFileLoadsEmptyWithAWarningAndNeverBlocks) {
    // Opening a FIFO for reading normally waits for a writer, and /dev/zero has no end, so a
    // careless read would hang the test instead of failing it.
    const std::pair<const char*, std::function<void(const std::string&)>> cases[] = {
        {"a folder", [](const std::string& path) { fs::create_directory(path); }},
        {"a FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }},
        {"a link to an endless device", [](const std::string& path) { fs::create_symlink("/dev/zero", path); }},
    };
    for (const auto& [what, make] : cases) {
        SCOPED_TRACE(what);
        const std::string path = PathOf(what);
        make(path);
        PreferenceStore store(path);
        store.SetInt("before", 1);
        LogCapture log;
        store.Load();
        EXPECT_FALSE(store.HasKey("before"));
        EXPECT_TRUE(log.Contains("[PreferenceStore] could not read " + path + ": not a regular file", LogLevel::Warning));
    }
}

// Preferences the program may not read now are there next time: the store never replaces them.
TEST_F(PreferenceStoreTest, AFileThatCannotBeOpenedIsNeverWrittenOver) {
    PreferenceStore good(PathOf("prefs"));
    good.SetInt("volume", 7);
    ASSERT_TRUE(good.Save());
    const std::string original = ReadFile(PathOf("prefs"));
    // Others may not read the file but may create and rename in the folder. The system would
    // therefore let a save replace the file, and only the store's own refusal keeps it.
    fs::permissions(PathOf("prefs"), fs::perms::owner_read | fs::perms::owner_write);
    fs::permissions(_folder, fs::perms::all);
    {
        // The block limits the reduced rights: they end with it, so the file can be read again for
        // the final comparison.
        Farmyard::Testing::Unprivileged unprivileged;
        PreferenceStore store(PathOf("prefs"));
        LogCapture log;
        store.Load();
        EXPECT_TRUE(log.Contains("[PreferenceStore] could not read " + PathOf("prefs") + ": Permission denied",
                                 LogLevel::Warning));
        store.SetInt("volume", 1);
        // The failed load is remembered: a new value does not make the store willing to save.
        EXPECT_FALSE(store.Save());
        EXPECT_TRUE(log.Contains("[PreferenceStore] did not save", LogLevel::Warning));
    }
    EXPECT_EQ(ReadFile(PathOf("prefs")), original);
}

// A link planted at the temporary name is not followed: the file outside keeps its bytes.
TEST_F(PreferenceStoreTest, SavingNeverWritesThroughALinkAtTheTemporaryName) {
    Farmyard::Testing::TempFolder outside("farmyard_prefs_outside");
    WriteFile(outside.PathOf("precious"), "precious");
    fs::create_symlink(outside.PathOf("precious"), PathOf("prefs.tmp"));
    PreferenceStore store(PathOf("prefs"));
    store.SetInt("volume", 7);
    // The link is no reason to fail: the save succeeds and the value can be loaded from the real
    // path.
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(ReadFile(outside.PathOf("precious")), "precious");
    PreferenceStore loaded(PathOf("prefs"));
    loaded.Load();
    EXPECT_EQ(loaded.GetInt("volume"), 7);
}

TEST_F(PreferenceStoreTest, SaveIntoMissingFolderFailsAndLeavesNothing) {
    // Save does not create missing folders, and the failed attempt leaves no temporary file behind
    // either.
    const std::string path = PathOf("no_such_folder/prefs");
    PreferenceStore store(path);
    store.SetInt("coins", 3);
    LogCapture log;
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(log.Contains("[PreferenceStore] could not save", LogLevel::Warning));
    EXPECT_FALSE(fs::exists(PathOf("no_such_folder")));
    EXPECT_TRUE(fs::is_empty(_folder));
}

TEST_F(PreferenceStoreTest, FailedReplaceRemovesTheTempFile) {
    // A folder where the file should be: the temp file is written, but renaming over it fails.
    fs::create_directory(PathOf("prefs"));
    fs::create_directory(PathOf("prefs/inside"));
    PreferenceStore store(PathOf("prefs"));
    store.SetInt("coins", 3);
    LogCapture log;
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(fs::exists(PathOf("prefs.tmp")));
    // The folder in the way keeps its contents; it is not cleared to make room.
    EXPECT_TRUE(fs::exists(PathOf("prefs/inside")));
}

TEST_F(PreferenceStoreTest, SaveReplacesTheOldFile) {
    PreferenceStore store(PathOf("prefs"));
    store.SetInt("coins", 1);
    store.SetString("hat", "red");
    ASSERT_TRUE(store.Save());
    // The second save writes the whole store anew, so a deleted key is gone from the file and not
    // merged back in.
    store.DeleteKey("hat");
    store.SetInt("coins", 2);
    ASSERT_TRUE(store.Save());

    PreferenceStore loaded(PathOf("prefs"));
    loaded.Load();
    EXPECT_EQ(loaded.GetInt("coins"), 2);
    EXPECT_FALSE(loaded.HasKey("hat"));
}

TEST_F(PreferenceStoreTest, FacadeForwardsToTheBoundStore) {
    PreferenceStore store(PathOf("prefs"));
    // The facade works on this very store, so values set through one side are visible from the
    // other.
    Preferences::Bind(&store);
    Preferences::SetInt("coins", 5);
    Preferences::SetFloat("volume", 0.5f);
    Preferences::SetString("name", "Pip");
    EXPECT_EQ(store.GetInt("coins"), 5);
    EXPECT_EQ(Preferences::GetFloat("volume"), 0.5f);
    EXPECT_EQ(Preferences::GetString("name"), "Pip");
    EXPECT_TRUE(Preferences::Save());
    Preferences::DeleteKey("coins");
    EXPECT_FALSE(Preferences::HasKey("coins"));
    Preferences::DeleteAll();
    EXPECT_FALSE(store.HasKey("name"));
    // The binding is static and would outlast the local store, so it is dropped before the store
    // is destroyed.
    Preferences::Bind(nullptr);
}

TEST(Preferences, UnboundActsAsAnEmptyStore) {
    // Removes a binding another test may have left.
    Preferences::Bind(nullptr);
    LogCapture log;
    // Without a store, changes are dropped with a warning and reads give the caller's default.
    Preferences::SetInt("coins", 5);
    Preferences::SetString("name", "Pip");
    Preferences::DeleteKey("coins");
    Preferences::DeleteAll();
    EXPECT_FALSE(Preferences::Save());
    EXPECT_EQ(Preferences::GetInt("coins", 9), 9);
    EXPECT_EQ(Preferences::GetFloat("volume", 0.25f), 0.25f);
    EXPECT_EQ(Preferences::GetString("name", "nobody"), "nobody");
    EXPECT_FALSE(Preferences::HasKey("coins"));
    EXPECT_TRUE(log.Contains("[Preferences] no store bound", LogLevel::Warning));
}

// A run writes what changed at the end of the frame (at most once a second) and what is left
// when it quits; values set to what they already were are no change.
TEST_F(PreferenceStoreTest, ARunWritesChangesAndWhatIsLeftOnQuit) {
    const std::string path = PathOf("preferences.dat");
    RuntimeSettings settings;
    settings.dataPath = _folder.string();
    Runtime runtime(settings);
    // Reads the file through a separate store, so it sees what was written and not what is in
    // memory. A missing key or file gives -1.
    auto stored = [&](std::string_view key) {
        PreferenceStore reread(path);
        reread.Load();
        return reread.GetInt(key, -1);
    };

    // Nothing has been set, so no file may appear.
    runtime.Step();
    EXPECT_FALSE(fs::exists(path));
    Preferences::SetInt("volume", 3);
    runtime.Step();
    EXPECT_EQ(stored("volume"), 3);

    Preferences::SetInt("volume", 4);
    // This frame falls within a second of the last write, so the file still holds 3 while memory
    // holds 4.
    runtime.Step();
    EXPECT_EQ(stored("volume"), 3);
    runtime.StepSeconds(1.0);
    EXPECT_EQ(stored("volume"), 4);

    // With the file gone, any write would bring it back. Setting 4 over 4 is no change, so it
    // stays away even after more than a second.
    fs::remove(path);
    Preferences::SetInt("volume", 4);
    runtime.StepSeconds(1.5);
    EXPECT_FALSE(fs::exists(path));

    Preferences::SetInt("music", 1);
    // No frame is stepped after the change, so the write has to come from quitting.
    runtime.Quit();
    EXPECT_EQ(stored("music"), 1);
}

} // namespace
} // namespace Engine

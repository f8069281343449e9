/*
 * Runs the start-up done by SaveManagerLoader against a prepared world and checks the chosen
 * language, the version upgrade and the handling of failures. FirstStart registers the assets,
 * writes the slot file if one is wanted and creates the loader last; Run then steps frames until
 * the loader has removed itself. The tests vary the slot's content, the device language and the
 * presence of the save manager, and judge the outcome by the log, the selected locale and the
 * active slot.
 */
#include "flow/startup/save_manager_loader.h"

#include "engine/app/application.h"
#include "engine/assets/addressables.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/localization/localization.h"
#include "flow/save/save_manager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

using namespace Engine;
using namespace Veltra;

// One first start of version 2.0.0: the save manager's template and the character library
// registered as content has them, the slot file as `slotFile` writes it (none when empty).
struct FirstStart {
    // The order matters: the runtime comes up in the initializer list before any asset or object
    // is made, and the loader comes last, so that the assets and the slot file are in place before
    // its first frame.
    explicit FirstStart(std::function<void(StorageContainer&)> slotFile, bool withSaveManager = true,
                        SystemLanguage device = SystemLanguage::English)
        : runtime(Settings()) {
        Localization::SetHeadlessSystemLanguage(device);
        library = Assets::Create<CharacterDataLibrary>("Characters");
        Addressables::RegisterAsset("data/characters", library);
        if (withSaveManager)
            Addressables::RegisterAsset("templates/save_manager",
                                        ObjectTemplate::Create("SaveManager",
                                                               [](GameObject& root) {
                                                                   // The path is the address under which the library is
                                                                   // registered above; the upgrade test relies on the
                                                                   // two matching.
                                                                   root.AddComponent<SaveManager>()
                                                                       ->characterLibraryAddressablePath =
                                                                       "data/characters";
                                                               }),
                                        {"savemanager"});
        if (slotFile) {
            auto container = std::make_shared<StorageContainer>();
            slotFile(*container);
            // Written to the path of slot 0, the slot that becomes active at the start.
            container->Save(SaveManager::GetStaticPersistentDataPath(0));
        }
        // The label must equal the one given to the template, since the loader finds the save
        // manager through it.
        GameObject::Create("SaveManagerLoader")->AddComponent<SaveManagerLoader>()->savemanagerLabel = "savemanager";
    }

    // Static because it is called while the members are still being constructed. Stored versions
    // are compared with this 2.0.0.
    static RuntimeSettings Settings() {
        RuntimeSettings settings;
        settings.version = "2.0.0";
        return settings;
    }

    // Frames until the loader has gone; false when it never does.
    bool Run() {
        // The cap turns a loader that never ends into a failed test instead of an endless loop.
        for (int frame = 0; frame < 120; ++frame) {
            runtime.Step();
            if (!FindObjectOfType<SaveManagerLoader>()) {
                framesTaken = frame + 1;
                return true;
            }
        }
        return false;
    }

    // Use only while a save manager with an active slot exists, as nothing is checked before the
    // dereferences.
    StorageContainer& Slot() { return *SaveManager::Instance()->ActiveSlot()->Storage(); }
    std::string Selected() const {
        auto locale = Localization::SelectedLocale();
        return locale ? locale->cultureCode : "none";
    }

    // Declared first, so it is built before the other members and destroyed after them.
    Runtime runtime;
    LogCapture log;
    CharacterDataLibrary* library = nullptr;
    int framesTaken = 0;
};

void Version(StorageContainer& slot, const char* version) { slot.GetChunk("__game_mode")->SetString("version", version); }

TEST(SaveManagerLoaderTest, TheLanguageComesFromTheSaveElseTheDeviceElseTheFirstLocale) {
    struct Case {
        const char* name;
        int saved; // -1: none stored
        SystemLanguage device;
        std::string selected;
    };
    // A saved index of 2 picks "de" over the French device. An index of 12 is past the locales and
    // is treated as if none were saved, so the Spanish device decides. Japanese has no locale,
    // which leaves the first one, "en".
    const Case cases[] = {
        {"saved index", 2, SystemLanguage::French, "de"},
        {"device language", -1, SystemLanguage::French, "fr"},
        {"device language without a locale", -1, SystemLanguage::Japanese, "en"},
        {"saved index past the locales", 12, SystemLanguage::Spanish, "es"},
    };
    for (const Case& c : cases) {
        FirstStart start(
            [&](StorageContainer& slot) {
                Version(slot, "2.0.0");
                if (c.saved >= 0) slot.GetChunk("LocaleSelector:LanguageTitle")->SetInt("LOCALE_KEY", c.saved);
            },
            true, c.device);
        ASSERT_TRUE(start.Run()) << c.name;
        EXPECT_EQ(start.Selected(), c.selected) << c.name;
        // Only the row with 2 has a usable index; the row with 12 also stores one but must take
        // the device path.
        EXPECT_EQ(start.log.Contains("set language from save"), c.saved == 2) << c.name;
        EXPECT_EQ(start.log.Contains("Detected system language is"), c.saved != 2) << c.name;
        EXPECT_EQ(start.log.Contains("No matching language"), c.selected == "en") << c.name;
        EXPECT_EQ(start.log.CountLevel(LogLevel::Error), 0) << c.name;
    }
}

TEST(SaveManagerLoaderTest, AnOlderOrMissingVersionUpgradesTheSave) {
    struct Case {
        const char* name;
        const char* storedVersion; // none: no slot file at all
        bool upgraded;
    };
    for (Case c : {Case{"same version", "2.0.0", false}, Case{"older version", "1.4.0", true},
                   Case{"no slot file", nullptr, true}}) {
        // Stays empty when there is no stored version, and FirstStart then writes no file.
        std::function<void(StorageContainer&)> slotFile;
        if (c.storedVersion)
            slotFile = [&](StorageContainer& slot) {
                Version(slot, c.storedVersion);
                slot.GetChunk("area:farm")->SetInt("cows", 3);
            };
        FirstStart start(slotFile);
        ASSERT_TRUE(start.Run()) << c.name;
        ASSERT_NE(SaveManager::Instance(), nullptr);
        EXPECT_EQ(SaveManager::Instance()->ActiveSlotIndex(), 0) << c.name;
        EXPECT_EQ(SaveManager::Instance()->characterLibrary.Get(), start.library) << c.name;
        EXPECT_EQ(start.log.Contains("UpgradeSaveFile"), c.upgraded) << c.name;
        // Without a slot file the version in the message is empty, so only the fixed part is
        // looked for.
        EXPECT_TRUE(start.log.Contains(std::string("save file version ") + (c.storedVersion ? c.storedVersion : "")))
            << c.name;
        // Whatever was stored before, the slot ends up with the running version, so the next start
        // sees the same version.
        EXPECT_EQ(start.Slot().GetChunk("__game_mode")->GetString("version"), "2.0.0") << c.name;
        // The upgrade keeps only the game mode and custom characters; the same version keeps it all.
        EXPECT_EQ(start.Slot().HasChunk("area:farm"), c.storedVersion && !c.upgraded) << c.name;
    }
}

TEST(SaveManagerLoaderTest, WithoutASaveManagerItLogsAndEnds) {
    // The slot file is valid and the template is left unregistered, so the missing save manager is
    // the only reason to fail.
    FirstStart start([](StorageContainer& slot) { Version(slot, "2.0.0"); }, false);
    ASSERT_TRUE(start.Run());
    EXPECT_TRUE(start.log.Contains("[Bootstrap] failed to initialize SaveManager", LogLevel::Error));
    EXPECT_FALSE(start.log.Contains("Load Character Library"));
    // The loading state must be cleared on the failure path as well.
    EXPECT_FALSE(SaveManagerLoader::IsAnyLoading());
}

TEST(SaveManagerLoaderTest, ASaveManagerGoneBeforeTheLibraryEndsTheLoader) {
    // Version 1.0.0 would call for an upgrade, so the absence of its log line shows that the
    // loader stopped before that step.
    FirstStart start([](StorageContainer& slot) { Version(slot, "1.0.0"); });
    // Steps just far enough for the slot to be loaded while the loader is still at work; the limit
    // of 60 frames keeps the loop finite.
    for (int i = 0; i < 60 && !start.log.Contains("[Bootstrap] loaded active slot from"); ++i) start.runtime.Step();
    ASSERT_NE(SaveManager::Instance(), nullptr);
    // Destroyed at once and not at the end of a frame, so the loader finds the manager gone when
    // it next runs.
    Object::DestroyImmediate(SaveManager::Instance()->GetGameObject());
    ASSERT_TRUE(start.Run());
    EXPECT_TRUE(start.log.Contains("[SaveManagerLoader] no SaveManager with an active slot any more", LogLevel::Error));
    EXPECT_FALSE(start.log.Contains("UpgradeSaveFile"));
}

// The slot is said to be loaded only when it was: a damaged file is reported as such, and the
// start goes on with an empty slot.
TEST(SaveManagerLoaderTest, OnlyASlotFileThatWasReadIsReportedLoaded) {
    struct Case {
        const char* name;
        bool damaged;
    };
    for (Case c : {Case{"whole file", false}, Case{"damaged file", true}}) {
        FirstStart start([](StorageContainer& slot) { Version(slot, "2.0.0"); });
        if (c.damaged) {
            // FirstStart has already written a whole file, and this replaces it before any frame
            // has run, in time for the loader to read the damaged one.
            std::FILE* file = std::fopen(SaveManager::GetStaticPersistentDataPath(0).c_str(), "wb");
            ASSERT_NE(file, nullptr);
            std::fputs("not a slot file", file);
            std::fclose(file);
        }
        // The loader has to finish in both cases, as a damaged file must not stop the start.
        ASSERT_TRUE(start.Run()) << c.name;
        EXPECT_EQ(start.log.Contains("[Bootstrap] loaded active slot from"), !c.damaged) << c.name;
        EXPECT_EQ(start.log.Contains("[SlotFile] Could not read", LogLevel::Error), c.damaged) << c.name;
    }
}

} // namespace

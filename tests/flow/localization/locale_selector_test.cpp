/*
 * Checks which language the selector applies and stores: the saved index if it is usable, else the
 * device's language, else the first locale. World holds a runtime and a save manager with an
 * active slot; tests put a saved value in the slot's chunk before the selector's first frame and
 * read the chunk again afterwards. A change is applied some frames after it is asked for, so the
 * tests step a few before they look.
 */
#include "flow/localization/locale_selector.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/localization/localization.h"
#include "flow/loading/loading_ui.h"
#include "flow/save/save_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace Engine;
using namespace Veltra;

// The default locales: English, French, German, Spanish, Dutch.
constexpr int kLocales = 5;

struct World {
    Runtime runtime;
    LogCapture log;
    // Must stay below the runtime: members are initialised in the order they are declared, and
    // this one creates an object.
    SaveManager* saveManager = GameObject::Create("SaveManager")->AddComponent<SaveManager>();

    World() { saveManager->SetActiveSlot(0); }
    // Needs a living manager with an active slot, which the constructor provides. A test that
    // destroys the manager cannot call this afterwards.
    StorageChunk& Chunk() { return *saveManager->ActiveSlot()->Storage()->GetChunk(LocaleSelector::StorageChunkId); }
    LocaleSelector* Selector(int totalLanguages = kLocales) {
        auto* selector = GameObject::Create("Languages")->AddComponent<LocaleSelector>();
        // Set after the component is added but before a frame is stepped, so Start finds the
        // test's number.
        selector->totalLanguages = totalLanguages;
        return selector;
    }
    std::string Selected() const {
        auto locale = Localization::SelectedLocale();
        // A locale may be missing altogether; "none" lets a test compare that case like a culture
        // code.
        return locale ? locale->cultureCode : "none";
    }
};

TEST(LocaleSelectorTest, StartAppliesTheSavedLanguageElseTheDevicesElseTheFirst) {
    struct Case {
        const char* name;
        // Empty when nothing is saved; the chunk is then left as it is.
        std::function<void(StorageChunk&)> saved;
        SystemLanguage device;
        std::string selected;
        int stored;
        // Whether the selector had to fall back on the device's language, seen from its log line.
        bool askedDevice;
    };
    // The usable indices are 0 to 4. A saved 7 is past them, so the device decides: Spanish gives
    // "es", index 3, and that replaces the 7. Japanese has no locale here, so index 0 is taken.
    const Case cases[] = {
        {"saved index", [](StorageChunk& c) { c.SetInt("LOCALE_KEY", 2); }, SystemLanguage::French, "de", 2, false},
        {"device language", nullptr, SystemLanguage::French, "fr", 1, true},
        {"device language without a locale", nullptr, SystemLanguage::Japanese, "en", 0, true},
        {"saved index past the locales", [](StorageChunk& c) { c.SetInt("LOCALE_KEY", 7); }, SystemLanguage::Spanish,
         "es", 3, true},
        {"negative saved index", [](StorageChunk& c) { c.SetInt("LOCALE_KEY", -1); }, SystemLanguage::Japanese, "en",
         0, true},
        {"saved value of another kind", [](StorageChunk& c) { c.SetString("LOCALE_KEY", "2"); },
         SystemLanguage::Dutch, "nl", 4, true},
    };
    for (const Case& c : cases) {
        // A new world for each case, so no saved value or log line carries over to the next.
        World world;
        Localization::SetHeadlessSystemLanguage(c.device);
        // Calling an empty std::function would throw, hence the check.
        if (c.saved) c.saved(world.Chunk());
        world.Selector();
        world.runtime.StepFrames(3);
        EXPECT_EQ(world.Selected(), c.selected) << c.name;
        // The type is checked as well as the value: a saved string "2" must have been replaced by
        // an integer.
        EXPECT_EQ(world.Chunk().GetPropertyType("LOCALE_KEY"), StorageChunk::PropertyType::Int) << c.name;
        EXPECT_EQ(world.Chunk().GetInt("LOCALE_KEY"), c.stored) << c.name;
        EXPECT_EQ(world.log.Count("Current language is " + std::to_string(c.stored) + " out of 5"), 1) << c.name;
        EXPECT_EQ(world.log.Contains("Detected system language is"), c.askedDevice) << c.name;
        EXPECT_TRUE(Loading::LoadingUI::Instance()->HasLanguage) << c.name;
    }
}

TEST(LocaleSelectorTest, NextAndPreviousWrapAtTheLanguagesThereAre) {
    World world;
    world.Chunk().SetInt("LOCALE_KEY", 4);
    // More languages set than the package offers: the wrap is at the locales there are.
    LocaleSelector* selector = world.Selector(7);
    world.runtime.StepFrames(3);
    // From index 4, the last of five, the next is 0. A wrap at the seven set above would have gone
    // on to 5.
    selector->NextLocale();
    world.runtime.StepFrames(2);
    EXPECT_EQ(selector->currLanguage, 0);
    EXPECT_EQ(world.Selected(), "en");
    selector->PreviousLocale();
    world.runtime.StepFrames(2);
    EXPECT_EQ(selector->currLanguage, kLocales - 1);
    EXPECT_EQ(world.Chunk().GetInt("LOCALE_KEY"), kLocales - 1);
}

TEST(LocaleSelectorTest, TwoPressesBeforeThePackageIsReadyApplyOnce) {
    World world;
    world.Chunk().SetInt("LOCALE_KEY", 1);
    LocaleSelector* selector = world.Selector();
    world.runtime.Step();
    // Start's own change still waits for the package; both presses see language 1.
    selector->NextLocale();
    selector->NextLocale();
    world.runtime.StepFrames(3);
    // Each press asks for 1 + 1 = 2. Had the second built on the first, this would be 3.
    EXPECT_EQ(selector->currLanguage, 2);
    EXPECT_EQ(world.Chunk().GetInt("LOCALE_KEY"), 2);
    // One line for three requests: Start's own and the two presses end in a single change.
    EXPECT_EQ(world.log.Count("Current language is"), 1);
}

TEST(LocaleSelectorTest, WithoutASlotNothingIsAppliedOrStored) {
    World world;
    // Destroyed before the selector exists, so Start already finds no manager.
    Object::DestroyImmediate(world.saveManager->GetGameObject());
    LocaleSelector* selector = world.Selector();
    world.runtime.StepFrames(3);
    EXPECT_TRUE(world.log.Contains("[LocaleSelector] Either the SaveManager does not exist", LogLevel::Warning));
    selector->NextLocale();
    selector->PreviousLocale();
    world.runtime.StepFrames(3);
    // Neither press moves the index, so it does not drift away from what is applied.
    EXPECT_EQ(selector->currLanguage, 0);
    EXPECT_EQ(world.Selected(), "none");
    EXPECT_FALSE(world.log.Contains("Current language is"));
}

} // namespace

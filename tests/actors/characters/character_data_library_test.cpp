/*
 * Checks how a character library finds characters and parts, decides which custom characters still
 * have to be set up, and lists the parts that are unlocked. The tests fill one library through the
 * fixture's helpers and write flags into the save slot's storage, which the library reads back
 * through the current save manager. The answer about a custom character therefore rests on shared
 * state: the library's list, the active slot, and the chunk named after the character's id. Part
 * lists depend on unlock keys instead.
 */
#include "actors/characters/character_data_library.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "flow/save/save_manager.h"
#include "flow/save/unlock_utils.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Engine;
using namespace Veltra;

class CharacterDataLibraryTest : public ::testing::Test {
protected:
    // Runs after the member initialisers, so the library and the manager already exist. The key
    // set here is the one the cases write into chunks, and a manager without an active slot would
    // give Storage() a null pointer to follow.
    CharacterDataLibraryTest() {
        library->_isCharacterCustomizedKey = std::string("customized");
        saveManager->SetActiveSlot(0);
    }

    // Appends without looking for an equal id, so a test can add duplicates and sets the library
    // order by its order of calls.
    CharacterData* Character(const char* id, bool custom) {
        auto* data = Assets::Create<CharacterData>(id);
        data->id = std::string(id);
        data->isCustom = custom;
        library->characters.emplace_back(data);
        return data;
    }
    // A part is locked only when a key is given; the same key is later passed to UnlockUtils to
    // free it.
    CharacterPartData* Part(const char* name, CharacterPartType type, const char* unlockKey = nullptr) {
        auto* part = Assets::Create<CharacterPartData>(name);
        part->name = name;
        part->partType = type;
        if (unlockKey) {
            part->isLocked = true;
            part->unlockKey = TextReference::Fixed(unlockKey);
        }
        library->characterParts.emplace_back(part);
        return part;
    }
    // Needs a live manager with an active slot. Nothing is checked here, so a test that destroys
    // the manager must not call this afterwards.
    StorageContainer& Storage() { return *saveManager->ActiveSlot()->Storage(); }

    // Declared first because members are initialised in this order: the manager and the library
    // below are created by their initialisers and need the runtime to be there.
    Runtime runtime;
    LogCapture log;
    SaveManager* saveManager = GameObject::Create("SaveManager")->AddComponent<SaveManager>();
    CharacterDataLibrary* library = Assets::Create<CharacterDataLibrary>("Characters");
};

TEST_F(CharacterDataLibraryTest, SearchesAreExactAndTheFirstMatchWins) {
    CharacterData* farmer = Character("farmer", false);
    Character("farmer", true);
    CharacterPartData* hat = Part("straw_hat", CharacterPartType::Head);
    // The part type plays no role in the search: the Body part shares the name and loses only
    // because it was added later.
    Part("straw_hat", CharacterPartType::Body);

    EXPECT_EQ(library->FindCharacter("farmer"), farmer);
    EXPECT_EQ(library->FindCharacter("Farmer"), nullptr);
    EXPECT_EQ(library->FindCharacter("farmer "), nullptr);
    EXPECT_EQ(library->FindPartData("straw_hat"), hat);
    EXPECT_EQ(library->FindPartData("Straw_hat"), nullptr);
    // A part nobody has named yet answers to the old default name.
    CharacterPartData* unnamed = Assets::Create<CharacterPartData>();
    library->characterParts.emplace_back(unnamed);
    EXPECT_EQ(library->FindPartData("defult"), unnamed);
}

TEST_F(CharacterDataLibraryTest, ACustomCharacterIsUninitialisedUntilItsChunkSaysCustomized) {
    struct Case {
        const char* name;
        bool custom;
        std::function<void(StorageChunk&)> chunk; // none: no chunk at all
        bool uninitialised;
    };
    // Only a custom character can be uninitialised, and only a bool that is true clears it: the
    // string "true" under the same key does not count.
    const Case cases[] = {
        {"plain character, no chunk", false, nullptr, false},
        {"plain character, flag false", false, [](StorageChunk& c) { c.SetBool("customized", false); }, false},
        {"custom, no chunk", true, nullptr, true},
        {"custom, chunk without the flag", true, [](StorageChunk& c) { c.SetInt("x", 1); }, true},
        {"custom, flag false", true, [](StorageChunk& c) { c.SetBool("customized", false); }, true},
        {"custom, flag true", true, [](StorageChunk& c) { c.SetBool("customized", true); }, false},
        {"custom, flag of another kind", true, [](StorageChunk& c) { c.SetString("customized", "true"); }, true},
    };
    for (const Case& c : cases) {
        // Chunks and characters are both emptied for each case, so the count can only be 0 or 1
        // and no flag survives from the case before.
        Storage().ClearChunks();
        library->characters.clear();
        CharacterData* character = Character("maker", c.custom);
        // GetChunk makes the chunk when it is absent, so the cases without one must not reach it.
        // The name is "actor:" followed by the character's id.
        if (c.chunk) c.chunk(*Storage().GetChunk("actor:maker"));
        EXPECT_EQ(character->IsCustomAndUninitialized(saveManager->ActiveSlot(), "customized"), c.uninitialised)
            << c.name;
        EXPECT_EQ(library->GetUnitializedCustomCharacterCount(), c.uninitialised ? 1 : 0) << c.name;
        EXPECT_EQ(library->GetFirstUninitializedCharacter(), c.uninitialised ? character : nullptr) << c.name;
    }
    // Asking about a custom character that was never saved leaves its empty chunk behind.
    Storage().ClearChunks();
    Character("inventor", true);
    EXPECT_FALSE(Storage().HasChunk("actor:inventor"));
    // Two: the maker left in the library by the last case, whose chunk was just cleared, and the
    // inventor. HasChunk above only looks; it is this count that creates the inventor's chunk.
    EXPECT_EQ(library->GetUnitializedCustomCharacterCount(), 2);
    ASSERT_TRUE(Storage().HasChunk("actor:inventor"));
    EXPECT_EQ(Storage().GetChunk("actor:inventor")->Values().size(), 0u);
}

TEST_F(CharacterDataLibraryTest, FirstUninitialisedFollowsLibraryOrder) {
    Character("farmer", false);
    CharacterData* first = Character("maker_1", true);
    CharacterData* second = Character("maker_2", true);
    EXPECT_EQ(library->GetFirstUninitializedCharacter(), first);
    // The library itself does not change here. The answer moves on to maker_2 because the flag is
    // read from storage again at each call.
    Storage().GetChunk("actor:maker_1")->SetBool("customized", true);
    EXPECT_EQ(library->GetFirstUninitializedCharacter(), second);
    EXPECT_EQ(library->GetUnitializedCustomCharacterCount(), 1);
}

TEST_F(CharacterDataLibraryTest, WithoutASaveManagerSearchesWarnAndFindNothing) {
    Character("maker", true);
    // Destroyed at once, so no manager is left when the next line runs. With one, the maker would
    // count as 1.
    Object::DestroyImmediate(saveManager->GetGameObject());
    EXPECT_EQ(library->GetFirstUninitializedCharacter(), nullptr);
    EXPECT_EQ(library->GetUnitializedCustomCharacterCount(), 0);
    // One warning for each of the two calls above; the text has to keep the spelling of the logged
    // message.
    EXPECT_EQ(log.Count("SaveManager does not exist, cannot get unitialized characters"), 2);
}

TEST_F(CharacterDataLibraryTest, WithoutAnActiveSlotNoCustomCharacterIsUninitialised) {
    CharacterData* maker = Character("maker", true);
    // A null slot gives false even for a custom character, as there is no storage to judge it by.
    EXPECT_FALSE(maker->IsCustomAndUninitialized(nullptr, "customized"));
    Object::DestroyImmediate(saveManager->GetGameObject());
    // The fixture's manager has slot 0 active, so it gives way to one on which no slot was ever
    // set. The asserts make sure that the zeros below come from the missing slot and not from a
    // missing manager.
    SaveManager* withoutSlot = GameObject::Create("Empty")->AddComponent<SaveManager>();
    ASSERT_EQ(SaveManager::Instance(), withoutSlot);
    ASSERT_EQ(withoutSlot->ActiveSlot(), nullptr);
    EXPECT_EQ(library->GetUnitializedCustomCharacterCount(), 0);
    EXPECT_EQ(library->GetFirstUninitializedCharacter(), nullptr);
}

TEST_F(CharacterDataLibraryTest, PartListsHoldOnlyUnlockedPartsInLibraryOrder) {
    CharacterPartData* cap = Part("cap", CharacterPartType::Head);
    // Locked and placed between the two free head parts, so its later position tells library order
    // from order of unlocking.
    CharacterPartData* crown = Part("crown", CharacterPartType::Head, "unlocks.crown");
    Part("overalls", CharacterPartType::Body);
    CharacterPartData* helmet = Part("helmet", CharacterPartType::Head);
    Part("costume", CharacterPartType::Full);

    EXPECT_EQ(library->GetCharacterParts(CharacterPartType::Head), (std::vector<CharacterPartData*>{cap, helmet}));
    UnlockUtils::SetUnlocked("unlocks.crown");
    EXPECT_EQ(library->GetCharacterParts(CharacterPartType::Head),
              (std::vector<CharacterPartData*>{cap, crown, helmet}));

    // Appends to what the list holds and counts only what it added.
    std::vector<CharacterPartData*> list{helmet};
    EXPECT_EQ(library->GetCharacterParts(CharacterPartType::Legs, list), 0);
    // Returns 3 although the list then holds 4. The helmet ends up in it twice, because entries
    // already there are not compared with the new ones.
    EXPECT_EQ(library->GetCharacterParts(CharacterPartType::Head, list), 3);
    EXPECT_EQ(list, (std::vector<CharacterPartData*>{helmet, cap, crown, helmet}));
}

} // namespace

/*
 * Checks what a character writes to its storage chunk and how it is restored from one. Save() and
 * Load() start the area's asynchronous calls and step frames until the promises settle; in
 * between, the tests read or write the raw keys. The chunks live in a container in memory, apart
 * from the game objects, so they outlast a destroyed character. A load first looks for held
 * objects in the area and turns to the factory for those it does not find. Each object keeps its
 * own state in its own chunk, while the character's chunk only lists what it holds.
 */
#include "actors/characters/draggable_2d_character.h"

#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "tests/actors/characters/character_world.h"
#include "tests/support/actor_world.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;
using Farmyard::Testing::CharacterWorld;
using Farmyard::Testing::StepUntil;

// Adds a storage container and a factory for the area to the character world, and has one
// character ready in each test.
class CharacterStorageTest : public CharacterWorld {
protected:
    CharacterStorageTest() {
        Ground(-8, 8, -3);
        // Without a factory, a load could only pick up held objects that are still in the area.
        GiveAreaAFactory();
        character = Character("farmer");
        character->UpdateSkeletonSkin();
    }

    // The chunk for "farmer" is "actor:farmer". Asking again for the same id gives the same
    // contents, and tests may write to a chunk before anything was saved in it.
    std::shared_ptr<StorageChunk> Chunk(const std::string& id) { return storage->GetChunk("actor:" + id); }

    // Starts all the saves before waiting, then steps frames until none is pending. A failed
    // ASSERT leaves only this function, so the calling test runs on to its own checks.
    void Save(std::initializer_list<Base2DActor*> actors) {
        std::vector<Promise<void>> saves;
        for (Base2DActor* actor : actors) saves.push_back(area->SaveActor(Chunk(actor->ID()), actor));
        ASSERT_TRUE(StepUntil(runtime, [&saves] {
            return std::none_of(saves.begin(), saves.end(), [](const Promise<void>& p) { return p.IsPending(); });
        }));
    }

    // The character of that id, found in the area or made again, restored from its chunk.
    Draggable2DCharacter* Load(const std::string& id) {
        Promise<Base2DActor*> loaded = area->LoadActor(Chunk(id), false);
        // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros return without a value and
        // cannot be used in a function that returns one.
        EXPECT_TRUE(StepUntil(runtime, [&loaded] { return !loaded.IsPending(); }));
        runtime.Step();
        // The value is read only from a resolved promise. A failed load, or an actor of another
        // type, gives null, which the tests' comparison with the character catches.
        return loaded.IsResolved() ? dynamic_cast<Draggable2DCharacter*>(loaded.Value()) : nullptr;
    }

    // Counts the area's actors by the display name of their kind, skipping empty entries and
    // actors without a kind. It reveals an object that was made a second time.
    int Count(const std::string& kindName) {
        int count = 0;
        for (const auto& actor : area->Actors())
            if (actor && actor->Template() && actor->Template()->displayName == kindName) ++count;
        return count;
    }

    std::shared_ptr<StorageContainer> storage = std::make_shared<StorageContainer>();
    Draggable2DCharacter* character = nullptr;
};

TEST_F(CharacterStorageTest, ACharacterWithAnAppleInHandAndAHatOnLoadsBackTheSameInAnotherScene) {
    Draggable2DObject* apple = Held("apple", "apple-1", {-5, -3, 0});
    Draggable2DObject* hat = Held("hat", "so:hat", {5, -3, 0});
    runtime.Step();
    character->SetActiveParts({curls});
    character->Place(apple, ObjectPlacement::Right, true);
    character->Place(hat, ObjectPlacement::Head, true);
    // Read after Place(), since being taken has replaced "so:hat" by a fresh id.
    const std::string hatId = hat->ID();
    // The apple and the hat are saved as well, because they are to be made again from their own
    // chunks.
    Save({character, apple, hat});

    std::shared_ptr<StorageChunk> saved = Chunk("farmer");
    EXPECT_EQ(saved->GetString("held_left"), "");
    // An empty hand writes an empty id and no previous scene id.
    EXPECT_FALSE(saved->HasKey("held_left_previous_scene_id"));
    EXPECT_EQ(saved->GetString("held_right"), "apple-1");
    EXPECT_EQ(saved->GetString("held_right_previous_scene_id"), "");
    EXPECT_EQ(saved->GetString("held_head"), hatId);
    // The head has no such key even though the hat came from the scene, so the loaded hat's
    // PreviousSceneId is empty further down.
    EXPECT_FALSE(saved->HasKey("held_head_previous_scene_id"));
    EXPECT_EQ(saved->GetInt("held_object_count"), 2);
    // The list begins at 0 with the apple from the hand; the hat on the head comes after it.
    EXPECT_EQ(saved->GetString("held_object_factory_key_1"), "actors/hat");
    EXPECT_EQ(saved->GetInt("active_part_count"), 1);
    EXPECT_EQ(saved->GetString("active_part_0"), "curls");
    EXPECT_TRUE(saved->GetBool("is_character"));
    EXPECT_FALSE(saved->GetBool("customized")); // the farmer is not a custom character

    // Nothing of it is in the next scene: a bare character takes the chunk, its objects come
    // from their own chunks.
    // What it holds goes with it.
    Object::DestroyImmediate(character->GetGameObject());
    ASSERT_EQ(area->FindActor("apple-1", true), nullptr);
    // The new character has the same id, so the load fills this one instead of making another.
    character = Character("farmer");
    runtime.Step();
    Draggable2DCharacter* loaded = Load("farmer");
    ASSERT_EQ(loaded, character);
    ASSERT_NE(loaded->HeldObjectRight(), nullptr);
    EXPECT_EQ(loaded->HeldObjectRight()->ID(), "apple-1");
    EXPECT_EQ(loaded->HeldObjectRight()->HoldingCharacter(), loaded);
    ASSERT_NE(loaded->HeldObjectHead(), nullptr);
    EXPECT_EQ(loaded->HeldObjectHead()->ID(), hatId);
    EXPECT_EQ(loaded->HeldObjectHead()->PreviousSceneId, "");
    EXPECT_EQ(loaded->HeldObjectLeft(), nullptr);
    // The default head would show "farmer_head", so this picture proves that the saved part was
    // put on again.
    EXPECT_EQ(Picture(loaded->SkeletonAnimation(), "head"), "curls_face");
    EXPECT_EQ(Count("apple"), 1);
    EXPECT_EQ(log.Count("failed to find held actor"), 0);
}

TEST_F(CharacterStorageTest, ATrayOfApplesIsListedTrayFirstAndAFoundObjectIsNotMadeTwice) {
    // The tray has to come first in the list, ahead of the apples on it, which follow in the order
    // they were put on.
    Draggable2DObject* tray = Held("tray", "tray", {-5, -3, 0});
    tray->_dropSnapCollider = tray->GetComponent<BoxCollider2D>();
    tray->_tagQueryForObjectsToPlaceOnToThis = Query("TrayTakes", {"Thing.apple"});
    Draggable2DObject* first = Held("apple", "apple-1", {-5.1f, -2.6f, 0});
    Draggable2DObject* second = Held("apple", "apple-2", {-4.9f, -2.6f, 0});
    runtime.Step();
    tray->BeginHold(first, true, true, true);
    tray->BeginHold(second, true, true, true);
    character->Place(tray, ObjectPlacement::Left, true);
    // Saving the character alone is enough here, as the tray and the apples stay in the area and
    // need no chunk to come back from.
    Save({character});

    std::shared_ptr<StorageChunk> saved = Chunk("farmer");
    ASSERT_EQ(saved->GetInt("held_object_count"), 3);
    EXPECT_EQ(saved->GetString("held_object_0"), "tray");
    EXPECT_EQ(saved->GetString("held_object_1"), "apple-1");
    EXPECT_EQ(saved->GetString("held_object_2"), "apple-2");
    // The hand names only the tray; the apples appear in the list alone.
    EXPECT_EQ(saved->GetString("held_left"), "tray");

    // Everything is still in the area: found, not made again.
    character->Drop(tray);
    // The tray was let go just before, so only the load can have put it back in the hand.
    ASSERT_EQ(Load("farmer"), character);
    EXPECT_EQ(character->HeldObjectLeft(), tray);
    EXPECT_EQ(Count("apple"), 2);
    EXPECT_EQ(Count("tray"), 1);
}

TEST_F(CharacterStorageTest, WithHeldObjectsSwitchedOffOnlyPartsFlagsAndTheIndexAreKept) {
    Draggable2DObject* apple = Held("apple", "apple-1", {-5, -3, 0});
    runtime.Step();
    character->Place(apple, ObjectPlacement::Left, true);
    // Applies both ways: the save below leaves the held keys untouched, and the load later ignores
    // them.
    character->_disableLoadingHeldActors = true;
    character->Draggable()->SelectionIndex = 4;
    // A value the save would overwrite if it wrote held objects at all.
    Chunk("farmer")->SetString("held_left", "from an earlier save");
    Save({character});
    std::shared_ptr<StorageChunk> saved = Chunk("farmer");
    EXPECT_EQ(saved->GetString("held_left"), "from an earlier save");
    EXPECT_FALSE(saved->HasKey("held_object_count"));
    EXPECT_EQ(saved->GetInt("selection_index"), 4);
    // The default head, shirt and trousers do not count as active parts.
    EXPECT_EQ(saved->GetInt("active_part_count"), 0);

    character->Drop(apple);
    // Differs from the saved 4, so the last check can only pass if the load restores the index.
    character->Draggable()->SelectionIndex = 100;
    // Lists an apple that is in the area and could be found, yet the hand has to stay empty.
    saved->SetInt("held_object_count", 1);
    saved->SetString("held_object_0", "apple-1");
    ASSERT_EQ(Load("farmer"), character);
    EXPECT_EQ(character->HeldObjectLeft(), nullptr);
    EXPECT_EQ(character->Draggable()->SelectionIndex, 4);
}

// What a damaged or hand-made chunk holds is bounded by the keys present and resolved through
// the asset catalogue only.
TEST_F(CharacterStorageTest, CountsAndKeysFromTheChunkAreBoundedAndOnlyCatalogueKeysMakeActors) {
    struct Case {
        const char* name;
        std::function<void(StorageChunk&)> write;
        int parts;
        const char* leftId; // "": nothing in the left hand
    };
    // A count is an upper limit, not a promise: two billion with one key present gives one part,
    // and a negative count or one stored as text gives none. An unknown part is skipped and the
    // next one still taken. A factory key has to equal a registered one; "actors/apple" makes an
    // apple with the listed id even though it has no saved state.
    const Case cases[] = {
        {"a huge part count with one part", [](StorageChunk& c) {
             c.SetInt("active_part_count", 2'000'000'000);
             c.SetString("active_part_0", "curls");
         }, 1, ""},
        {"a negative held count", [](StorageChunk& c) {
             c.SetInt("held_object_count", -7);
             c.SetString("held_object_0", "apple-9");
         }, 0, ""},
        {"a count of another kind", [](StorageChunk& c) {
             c.SetString("active_part_count", "3");
             c.SetString("active_part_0", "curls");
         }, 0, ""},
        {"an unknown part and a known one", [](StorageChunk& c) {
             c.SetInt("active_part_count", 2);
             c.SetString("active_part_0", "wings");
             c.SetString("active_part_1", "costume");
         }, 1, ""},
        {"a factory key that is a path", [](StorageChunk& c) {
             c.SetInt("held_object_count", 1);
             c.SetString("held_object_0", "apple-9");
             c.SetString("held_object_factory_key_0", "../../actors/apple");
             c.SetString("held_left", "apple-9");
         }, 0, ""},
        {"a catalogue key for an object never saved", [](StorageChunk& c) {
             c.SetInt("held_object_count", 1);
             c.SetString("held_object_0", "apple-9");
             c.SetString("held_object_factory_key_0", "actors/apple");
             c.SetString("held_left", "apple-9");
         }, 0, "apple-9"},
    };
    // Registers "actors/apple" without making an object, so the last case has a template to find.
    HeldKind("apple");
    for (const Case& c : cases) {
        // Keeps the keys of one case out of the next. The character itself is reused, so a load
        // also has to replace the parts left by the case before.
        storage->ClearChunks();
        Chunk("farmer")->SetString("id", "farmer");
        c.write(*Chunk("farmer"));
        ASSERT_EQ(Load("farmer"), character) << c.name;
        EXPECT_EQ(static_cast<int>(character->ActiveParts().size()), c.parts) << c.name;
        Base2DActor* left = character->HeldObjectLeft();
        EXPECT_EQ(left ? left->ID() : std::string(), c.leftId) << c.name;
        if (left) {
            // Removes the apple that the last case made, so the final count of apples is 0.
            character->Drop(left);
            Object::DestroyImmediate(left->GetGameObject());
        }
    }
    // The log covers all the cases together: one line for "wings" and one for the object whose
    // factory key is a path.
    EXPECT_EQ(log.Count("[Draggable2DCharacter] failed to find character part data wings"), 1);
    EXPECT_EQ(log.Count("[Draggable2DCharacter] failed to find held actor apple-9"), 1);
    EXPECT_EQ(Count("apple"), 0);
}

} // namespace

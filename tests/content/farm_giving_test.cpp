// What a child gives the farm's characters, played as `--input` sessions on the real farm: it is
// held in the scene, and after a restart it is held again, once, and named so in the slot file.

#include "abilities/spawners/spawn_item_in_time.h"
#include "actors/actor_template.h"
#include "actors/characters/draggable_2d_character.h"
#include "content/content.h"
#include "engine/assets/addressables.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "tests/support/session_run.h"
#include "tests/support/temp_folder.h"

#include "tests/content/farm_world.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;
using Farmyard::Testing::ReadFile;
using Farmyard::Testing::ReadSlot;
using Farmyard::Testing::TempFolder;

// The mouse carries what is at `from` to `to` (world units) over half a second and lets go.
struct Move {
    Vector2 from, to;
};

constexpr int kFirstMoveFrame = Farmyard::Testing::kSessionFarmFrame;
constexpr int kFramesPerMove = 100;

Vector2 Screen(Vector2 world) { return Farmyard::Testing::FarmScreen(world); }

// To the farm, then each move in turn.
std::string Session(const std::vector<Move>& moves) {
    std::string text = Farmyard::Testing::kSessionToTheFarm;
    int frame = kFirstMoveFrame;
    for (const Move& move : moves) {
        const auto touch = [&text](int at, const char* phase, Vector2 world) {
            const Vector2 p = Screen(world);
            text += std::to_string(at) + " touch 0 " + phase + " " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
        };
        touch(frame, "began", move.from);
        for (int i = 1; i <= 30; ++i) touch(frame + i, "moved", Vector2::Lerp(move.from, move.to, i / 30.0f));
        touch(frame + 40, "ended", move.to);
        frame += kFramesPerMove;
    }
    return text;
}

int FramesFor(const std::vector<Move>& moves) {
    return kFirstMoveFrame + kFramesPerMove * static_cast<int>(moves.size()) + 120;
}

// One run of the program on `dataDir`, as `farmyard --headless --input` runs it: `session` is fed
// frame by frame, `look` sees the farm after the last frame, then the program quits and saves.
// The log of the run.
std::string Play(const TempFolder& dataDir, const std::string& session, int frames,
                 const std::function<void()>& look = {}) {
    Farmyard::Testing::SessionRun run(session, dataDir);
    run.runtime.StepFrames(frames);
    EXPECT_EQ(Scenes::GetActive().Name(), "Farm");
    if (look) look();
    run.QuitAndSave();
    return run.LogText();
}

Base2DActor* Held(const char* character, ObjectPlacement slot) {
    GameObject* object = GameObject::Find(character);
    auto* holder = object ? object->GetComponent<Draggable2DCharacter>() : nullptr;
    if (!holder) return nullptr;
    return slot == ObjectPlacement::Head ? holder->HeldObjectHead()
           : slot == ObjectPlacement::Left ? holder->HeldObjectLeft()
                                          : holder->HeldObjectRight();
}

std::string KindOf(const Base2DActor* actor) {
    return actor && actor->Template() ? actor->Template()->displayName : std::string("nothing");
}

int CountOfKind(const std::string& kind) {
    int count = 0;
    // The apples that start on the plate and on the table, and those the apple tree grows, are
    // others of the kind, never the one given.
    std::vector<const GameObject*> onTheTree;
    if (const GameObject* tree = GameObject::Find("AppleTree"))
        for (const auto& slot : tree->GetComponent<Veltra::SpawnItemInTime>()->spawnedItemList)
            onTheTree.push_back(slot.spawnedItem.Get());
    for (Base2DActor* actor : FindObjectsOfType<Base2DActor>()) {
        const std::string& name = actor->GetGameObject()->GetName();
        const bool fromTheTree = std::find(onTheTree.begin(), onTheTree.end(), actor->GetGameObject()) != onTheTree.end();
        if (KindOf(actor) == kind && name != "PlateApple" && name != "TableApple" && !fromTheTree)
            ++count;
    }
    return count;
}

const char* SlotKey(ObjectPlacement slot) {
    return slot == ObjectPlacement::Head ? "held_head" : slot == ObjectPlacement::Left ? "held_left" : "held_right";
}

// Where things start: the apple on the ground, the straw hat on the table's left end, the farmer's
// right hand 0.38 right of him and 0.6 up, the vet's head anchor 1.5 up.
const Move kAppleToTheFarmer{{-1.2f, -2.75f}, {5.43f, -2.4f}};
const Move kHatToTheVet{{-7.4f, -1.5f}, {6.6f, -1.45f}};

struct GivingCase {
    const char* name;
    std::vector<Move> moves;
    const char* character;
    ObjectPlacement slot;
    const char* kind;
    const char* standsOn = nullptr; // what the character was put on first
};

void PrintTo(const GivingCase& given, std::ostream* out) { *out << given.name; }

class FarmGivingTest : public ::testing::TestWithParam<GivingCase> {};

TEST_P(FarmGivingTest, WhatACharacterIsGivenIsHeldAgainAfterARestart) {
    const GivingCase& given = GetParam();
    TempFolder dataDir("farm_giving");
    std::string heldId;
    Play(dataDir, Session(given.moves), FramesFor(given.moves), [&] {
        Base2DActor* held = Held(given.character, given.slot);
        ASSERT_EQ(KindOf(held), given.kind) << "held by " << given.character << " when given";
        heldId = held->ID();
        if (given.standsOn) {
            auto* holder = GameObject::Find(given.standsOn)->GetComponent<Base2DActor>();
            EXPECT_EQ(GameObject::Find(given.character)->GetComponent<Base2DActor>()->HoldingObject(),
                      static_cast<IHoldObject*>(holder));
        }
    });

    // The restart: to the farm, and nothing more.
    std::string restoredId;
    const std::string log = Play(dataDir, Session({}), FramesFor({}), [&] {
        Base2DActor* held = Held(given.character, given.slot);
        ASSERT_EQ(KindOf(held), given.kind) << "held by " << given.character << " after the restart";
        restoredId = held->ID();
        EXPECT_EQ(CountOfKind(given.kind), 1) << "the scene's and a made one";
    });
    EXPECT_EQ(restoredId, heldId);
    EXPECT_EQ(log.find("that has no save data entry"), std::string::npos) << log;
    EXPECT_EQ(log.find("does not have a Template with an AddressableLocation"), std::string::npos) << log;

    const std::unique_ptr<StorageContainer> slot = ReadSlot(dataDir);
    std::shared_ptr<StorageChunk> character = slot->GetChunk(std::string("actor:so:") + given.character);
    EXPECT_EQ(character->GetString(SlotKey(given.slot)), heldId);
    EXPECT_FALSE(slot->GetChunk("actor:" + heldId)->GetString("factory_key").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Farm, FarmGivingTest,
    ::testing::Values(
        GivingCase{"AppleToTheFarmersHand", {kAppleToTheFarmer}, "farmer", ObjectPlacement::Right, "Apple"},
        GivingCase{"StrawHatOnTheVetsHead", {kHatToTheVet}, "vet", ObjectPlacement::Head, "StrawHat"},
        // The crate's top is at -2, the table's at -1.65: the farmer stands there, his hand higher.
        GivingCase{"AppleToTheFarmerOnTheCrate",
                   {{{5, -2.15f}, {3, -0.9f}}, {{-1.2f, -2.75f}, {3.43f, -1.4f}}},
                   "farmer",
                   ObjectPlacement::Right,
                   "Apple",
                   "Crate"},
        GivingCase{"AppleToTheFarmerOnTheTable",
                   {{{5, -2.15f}, {-5.6f, -0.6f}}, {{-1.2f, -2.75f}, {-5.17f, -1.05f}}},
                   "farmer",
                   ObjectPlacement::Right,
                   "Apple",
                   "Table"},
        // The scene put the pear on the table; the vet's right hand is over the fruit crate.
        GivingCase{"PearFromTheTableToTheVetsLeftHand", {{{-6.8f, -1.35f}, {6.17f, -2.4f}}}, "vet", ObjectPlacement::Left, "Pear"}),
    [](const ::testing::TestParamInfo<GivingCase>& info) { return std::string(info.param.name); });

// Whatever a character may carry off can be made again where it goes: every kind on the farm
// names an entry of the asset catalogue.
TEST(FarmKindsTest, EveryKindOnTheFarmHasAFactoryKeyInTheCatalogue) {
    TempFolder dataDir("farm_kinds");
    Play(dataDir, Session({}), FramesFor({}), [] {
        const std::vector<Base2DActor*> actors = FindObjectsOfType<Base2DActor>();
        EXPECT_GE(actors.size(), 11u);
        for (Base2DActor* actor : actors) {
            const ActorTemplate* kind = actor->Template();
            ASSERT_NE(kind, nullptr) << actor->GetGameObject()->GetName();
            EXPECT_TRUE(Addressables::HasKey(kind->addressableLocation)) << actor->GetGameObject()->GetName();
        }
    });
}

// Two runs of one session that gives things to characters write the same slot file; a run
// after them makes ids of its own: the hat given at the frame the apple was given earlier is
// not saved over the apple.
TEST(FarmGivingRunsTest, TwoRunsOfOneSessionWriteTheSameSlotAndALaterRunNewIds) {
    const std::string session = Session({kAppleToTheFarmer});
    TempFolder first("farm_giving_a");
    TempFolder second("farm_giving_b");
    Play(first, session, FramesFor({kAppleToTheFarmer}));
    Play(second, session, FramesFor({kAppleToTheFarmer}));
    const std::string bytes = ReadFile(first.PathOf("slot0.dat"));
    ASSERT_FALSE(bytes.empty());
    EXPECT_TRUE(bytes == ReadFile(second.PathOf("slot0.dat"))) << "the slot files differ";

    Play(first, Session({kHatToTheVet}), FramesFor({kHatToTheVet}));
    Play(first, Session({}), FramesFor({}), [] {
        EXPECT_EQ(KindOf(Held("farmer", ObjectPlacement::Right)), "Apple");
        EXPECT_EQ(KindOf(Held("vet", ObjectPlacement::Head)), "StrawHat");
        Base2DActor* apple = Held("farmer", ObjectPlacement::Right);
        Base2DActor* hat = Held("vet", ObjectPlacement::Head);
        if (apple && hat) {
            EXPECT_NE(apple->ID(), hat->ID());
        }
    });
}

} // namespace

// The farm's character tray and stored-actor tray as a child plays them: `--input` sessions on
// the real farm, and the slot file of the next run.
#include "actors/characters/draggable_2d_character.h"
#include "actors/drag/hoistel.h"
#include "content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "flow/areas/play_area.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "tests/content/farm_world.h"
#include "tests/support/session_run.h"
#include "tests/support/temp_folder.h"
#include "ui/easing/ui_base_transition.h"
#include "ui/selection/location_hud_ui.h"
#include "ui/selection/object_selection.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;
using Farmyard::Testing::FarmScreen;
using Farmyard::Testing::ReadSlot;
using Farmyard::Testing::SeedSession;
using Farmyard::Testing::SessionRun;
using Farmyard::Testing::TempFolder;
using Veltra::UI::CharacterSelection;
using Veltra::UI::InventorySelection;

const char* const kToTheFarm = Farmyard::Testing::kSessionToTheFarm;

// One run of the program on `dataDir` as `farmyard --headless --input` runs it; `look` sees the
// farm after the last frame, then the program quits and saves.
void Play(const TempFolder& dataDir, const std::string& session, int frames, const std::function<void()>& look) {
    SessionRun run(session, dataDir);
    run.runtime.StepFrames(frames);
    ASSERT_EQ(Scenes::GetActive().Name(), "Farm");
    look();
    run.QuitAndSave();
    EXPECT_EQ(run.log.CountLevel(LogLevel::Error), 0);
}

// Open or closed.
template <typename T> T* Tray() { return FindObjectOfType<T>(true); }

std::vector<std::string> Row(UI::ObjectSelection* tray) {
    std::vector<std::string> ids;
    for (const auto& item : tray->TrayItems()) ids.push_back(item->ID());
    return ids;
}

PlayArea* Farm() { return FindObjectOfType<PlayArea>(); }

// Open the character tray, fling the row, take the miller out and back between the second and
// third, leave the shepherd on the farm; open the stored-actor tray and leave the apple on it; the
// next run finds all of it so, with both trays closed.
TEST(FarmTraysTest, WhatTheChildMovesBetweenTraysAndFarmIsThereNextRun) {
    TempFolder data("farmyard_trays");
    Vector3 shepherdLeft;
    Play(data, SeedSession("trays.txt"), 1280, [&] {
        EXPECT_FALSE(Tray<CharacterSelection>()->GetGameObject()->ActiveSelf()) << "closed by the other tray's button";
        EXPECT_TRUE(Tray<InventorySelection>()->GetGameObject()->ActiveSelf());
        EXPECT_EQ(Row(Tray<CharacterSelection>()), (std::vector<std::string>{"baker", "gardener", "miller", "fisher"}));
        EXPECT_EQ(Row(Tray<InventorySelection>()), std::vector<std::string>{"so:test_area.Apple"});
        Base2DActor* shepherd = Farm()->FindActor("shepherd", true);
        ASSERT_NE(shepherd, nullptr) << "the shepherd is the farm's";
        EXPECT_FALSE(shepherd->Draggable()->IsInSelection());
        shepherdLeft = shepherd->GetTransform()->Position();
        EXPECT_NEAR(shepherdLeft.y, -3, 0.05f) << "it stands on the ground";
        EXPECT_EQ(Farm()->FindActor("so:test_area.Apple", true), nullptr) << "the apple is the tray's";
    });

    const std::unique_ptr<StorageContainer> slot = ReadSlot(data);
    for (auto [id, index] : {std::pair{"baker", 0}, std::pair{"gardener", 1}, std::pair{"miller", 2}, std::pair{"fisher", 3}}) {
        const std::shared_ptr<StorageChunk> chunk = slot->GetChunk(std::string("actor:") + id);
        EXPECT_TRUE(chunk->GetBool("in_selection")) << id;
        EXPECT_EQ(chunk->GetInt("selection_index"), index) << id;
    }
    EXPECT_FALSE(slot->GetChunk("actor:shepherd")->GetBool("in_selection"));
    const std::shared_ptr<StorageChunk> stored = slot->GetChunk(InventorySelection::ChunkName);
    EXPECT_EQ(stored->GetInt(InventorySelection::CountKey), 1);
    EXPECT_EQ(stored->GetChunk("inventory_item:0")->GetString("id"), "so:test_area.Apple");

    Play(data, kToTheFarm, 850, [&] {
        EXPECT_FALSE(Tray<CharacterSelection>()->GetGameObject()->ActiveSelf());
        EXPECT_FALSE(Tray<InventorySelection>()->GetGameObject()->ActiveSelf());
        EXPECT_EQ(Row(Tray<CharacterSelection>()), (std::vector<std::string>{"baker", "gardener", "miller", "fisher"}));
        EXPECT_EQ(Row(Tray<InventorySelection>()), std::vector<std::string>{"so:test_area.Apple"});
        Base2DActor* shepherd = Farm()->FindActor("shepherd", true);
        ASSERT_NE(shepherd, nullptr);
        EXPECT_NEAR(shepherd->GetTransform()->Position().x, shepherdLeft.x, 0.05f);
        EXPECT_NEAR(shepherd->GetTransform()->Position().y, shepherdLeft.y, 0.05f);
        // One of each: the apple is on the tray only, the shepherd on the farm only.
        int apples = 0;
        for (Base2DActor* actor : FindObjectsOfType<Base2DActor>(true))
            if (actor->ID() == "so:test_area.Apple") ++apples;
        EXPECT_EQ(apples, 1);
        // Find sees only what is awake: the tray's characters while it is open.
        FindObjectOfType<UI::LocationHUDUI>(true)->OnShowCharacterSelection();
        EXPECT_EQ(GameObject::Find("character_shepherd"), nullptr);
    });
}

// The HUD's buttons as the child presses them: the character tray slides up and down, hiding the
// vehicle button while it is up, and the stored-actor tray opens and closes at once with its
// button's face.
TEST(FarmTraysTest, TheHUDsButtonsOpenAndCloseTheTrays) {
    TempFolder data("farmyard_hud_trays");
    SessionRun run(SeedSession("hud_trays.txt"), data);
    struct Seen {
        int frame;
        bool characters;
        bool stored;
    };
    const Seen seen[] = {{745, false, false}, {800, true, false}, {860, false, false},
                         {900, false, true},  {960, false, false}, {1060, true, false}};
    int at = 0;
    for (const Seen& expected : seen) {
        SCOPED_TRACE(expected.frame);
        run.runtime.StepFrames(expected.frame - at);
        at = expected.frame;
        ASSERT_EQ(Scenes::GetActive().Name(), "Farm");
        auto* hud = FindObjectOfType<UI::LocationHUDUI>(true);
        EXPECT_EQ(Tray<CharacterSelection>()->GetGameObject()->ActiveSelf(), expected.characters);
        EXPECT_EQ(Tray<InventorySelection>()->GetGameObject()->ActiveSelf(), expected.stored);
        EXPECT_EQ(hud->HiddenWhileInventoryOpen->ActiveSelf(), !expected.stored);
        EXPECT_EQ(hud->_vehicleSelectionButtonObject->ActiveSelf(), !expected.characters);
    }
    EXPECT_FLOAT_EQ(Tray<CharacterSelection>()->Transition->Value(), 1) << "slid all the way up";
    run.QuitAndSave();
    EXPECT_EQ(run.log.CountLevel(LogLevel::Error), 0);
}

// The program quits while the child holds a character taken from the tray over the farm: it is
// kept where the finger took it, in the tray, in its place.
TEST(FarmTraysTest, QuittingMidDragKeepsTheCharacterInTheTray) {
    TempFolder data("farmyard_trays_quit");
    const Vector2 baker = FarmScreen({-8.0f, -4.05f});
    std::string session = kToTheFarm;
    // The character tray's button, then the baker once the tray has slid up.
    session += "750 touch 0 began 80 52\n752 touch 0 ended 80 52\n";
    session += "780 touch 0 began " + std::to_string(baker.x) + " " + std::to_string(baker.y) + "\n";
    session += "781 touch 0 moved " + std::to_string(baker.x) + " " + std::to_string(baker.y + 4) + "\n";
    session += "782 touch 0 moved " + std::to_string(baker.x) + " " + std::to_string(baker.y + 14) + "\n";
    session += "810 touch 0 moved 640 420\n";
    Play(data, session, 850, [] {
        Base2DActor* held = Tray<CharacterSelection>()->TrayItems().front().Get();
        EXPECT_EQ(held->ID(), "baker");
        EXPECT_TRUE(held->Draggable()->Grabbed()) << "still in the child's hand";
    });
    const std::unique_ptr<StorageContainer> slot = ReadSlot(data);
    EXPECT_TRUE(slot->GetChunk("actor:baker")->GetBool("in_selection"));
    EXPECT_EQ(slot->GetChunk("actor:baker")->GetInt("selection_index"), 0);

    Play(data, kToTheFarm, 850, [] {
        EXPECT_EQ(Row(Tray<CharacterSelection>()),
                  (std::vector<std::string>{"baker", "gardener", "fisher", "miller", "shepherd"}));
        EXPECT_EQ(Farm()->FindActor("baker", true), nullptr);
    });
}

// Out of the tray into the farm and back, then to the menu and to the farm again: the tray keeps
// its row and the farm what was left on it.
class FarmTraysWorld : public Farmyard::Testing::FarmWorld {};

TEST_F(FarmTraysWorld, ACharacterOutOnTheFarmStaysThereAfterLeaving) {
    ASSERT_TRUE(InFarm());
    auto* characters = Tray<CharacterSelection>();
    EXPECT_FALSE(characters->GetGameObject()->ActiveSelf()) << "closed until its button opens it";
    Farmyard::Testing::TapAt(runtime, Farmyard::Testing::kCharactersButton);
    runtime.StepFrames(30);
    ASSERT_TRUE(characters->GetGameObject()->ActiveSelf());
    ASSERT_EQ(Row(characters), (std::vector<std::string>{"baker", "gardener", "fisher", "miller", "shepherd"}));
    Base2DActor* gardener = characters->TrayItems()[1].Get();
    Carry(gardener, {1.5f, -2});
    EXPECT_EQ(Row(characters), (std::vector<std::string>{"baker", "fisher", "miller", "shepherd"}));
    EXPECT_EQ(Farm()->FindActor("gardener", true), gardener);
    EXPECT_NEAR(gardener->GetTransform()->Position().y, -3, 0.05f);

    // Back onto the tray right of all, then out again for good.
    Carry(gardener, {-3.6f, -3.7f});
    EXPECT_EQ(Row(characters), (std::vector<std::string>{"baker", "fisher", "miller", "shepherd", "gardener"}));
    EXPECT_EQ(Farm()->FindActor("gardener", true), nullptr);
    Carry(characters->TrayItems()[0].Get(), {2.5f, -2});

    ASSERT_TRUE(Farmyard::Testing::FromTheFarmToTheMap(runtime));
    Farmyard::Testing::TapAt(runtime, Farmyard::Testing::kMapFarm);
    ASSERT_TRUE(Farmyard::Testing::ArriveIn(runtime, "Farm"));
    runtime.StepFrames(30);
    characters = Tray<CharacterSelection>();
    EXPECT_EQ(Row(characters), (std::vector<std::string>{"fisher", "miller", "shepherd", "gardener"}));
    Base2DActor* baker = Farm()->FindActor("baker", true);
    ASSERT_NE(baker, nullptr);
    EXPECT_NEAR(baker->GetTransform()->Position().x, 2.5f, 0.3f);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

} // namespace

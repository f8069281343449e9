// The characters showroom, reached by C on the main menu: its swipe, its remembered selection,
// its delete after the question and its way to the creator.
#include "actors/characters/character_outline.h"
#include "actors/characters/draggable_2d_character.h"
#include "content/showrooms.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input_injector.h"
#include "engine/render/mesh_renderer.h"
#include "flow/areas/load_area.h"
#include "flow/areas/play_area.h"
#include "flow/save/save_slot_ref.h"
#include "flow/save/slot_file.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "tests/support/content_run.h"
#include "tests/support/session_run.h"
#include "tests/support/temp_folder.h"
#include "actors/vehicles/vehicle_outline.h"
#include "ui/menus/characters_menu_ui.h"
#include "ui/menus/vehicles_menu_ui.h"
#include "ui/selection/object_selection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Engine;
using Farmyard::Testing::ArriveIn;
using Farmyard::Testing::NextStart;
using Farmyard::Testing::ReadSlot;
using Farmyard::Testing::SeedSession;
using Farmyard::Testing::SessionRun;
using Farmyard::Testing::TapAt;
using Farmyard::Testing::TempFolder;
using Veltra::UI::CharactersMenuUI;

// A slot in which the child has made the custom characters named.
void SeedMade(const TempFolder& data, const std::vector<std::string>& made) {
    auto slot = std::make_shared<Veltra::StorageContainer>();
    slot->GetChunk("__game_mode")->SetString("version", "1.0.0");
    for (const std::string& id : made) {
        const std::shared_ptr<Veltra::StorageChunk> chunk = slot->GetChunk("actor:" + id);
        chunk->SetBool("is_customized", true);
        chunk->SetBool("in_selection", true);
        chunk->SetInt("active_part_count", 1);
        chunk->SetString("active_part_0", "crown");
    }
    ASSERT_TRUE(Veltra::SlotFile::Write(*slot, data.PathOf("slot0.dat")));
}

void StepTo(Runtime& runtime, int frame) {
    while (static_cast<int>(Time::FrameCount()) < frame) runtime.Step();
}

// Nothing of the character is kept: asking whether a custom character is made leaves an empty
// chunk of its name behind, as it does for one never made.
bool Forgotten(Veltra::StorageContainer& slot, const std::string& id) {
    return !slot.HasChunk("actor:" + id) || slot.GetChunk("actor:" + id)->Values().empty();
}

CharactersMenuUI* Menu() { return FindObjectOfType<CharactersMenuUI>(); }

std::vector<std::string> Row() {
    std::vector<std::string> ids;
    CharactersMenuUI* menu = Menu();
    for (int i = 0; menu && i < menu->GetElementCount(); ++i) ids.push_back(menu->GetIDOfElement(i));
    return ids;
}

float CameraX() { return GameObject::Find("Main Camera")->GetTransform()->Position().x; }

bool Shown(const char* button) {
    const GameObject* object = GameObject::Find(button);
    return object && object->ActiveInHierarchy();
}

// From the main menu, once it is up, to the showroom by its key.
bool ToTheShowroom(Runtime& runtime) {
    InputInjector::KeyDown(KeyCode::C);
    runtime.Step();
    InputInjector::KeyUp(KeyCode::C);
    return ArriveIn(runtime, "CharactersShowroom");
}

const std::vector<std::string> kPresets{"farmer", "vet", "baker", "gardener", "fisher", "miller", "shepherd"};

TEST(ShowroomsTest, ASwipeSnapsToACharacterAndAMadeOneIsDeletedAfterTheQuestion) {
    TempFolder data("farmyard_showroom");
    SeedMade(data, {"custom_1"});
    SessionRun program(SeedSession("showroom.txt"), data);
    StepTo(program.runtime, 700);
    ASSERT_EQ(Scenes::GetActive().Name(), "CharactersShowroom");
    CharactersMenuUI* menu = Menu();
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> all = kPresets;
    all.push_back("custom_1");
    EXPECT_EQ(Row(), all);
    EXPECT_EQ(menu->_currentSelection, 0);
    // A preset is not the child's to change; custom_2 is still free.
    EXPECT_FALSE(Shown("DeleteCharacter"));
    EXPECT_TRUE(Shown("AddCharacter"));
    EXPECT_FALSE(Shown("MakeACharacter"));

    // The swipe's glide ends between two characters: the camera comes to rest on one of them.
    StepTo(program.runtime, 900);
    const int swiped = menu->_currentSelection;
    EXPECT_GT(swiped, 0);
    EXPECT_NEAR(CameraX(), menu->GetXPositionOfElement(swiped), 0.01f);

    // The tap on the made character selects it; its delete shows.
    StepTo(program.runtime, 1060);
    EXPECT_EQ(menu->GetIDOfElement(menu->_currentSelection), "custom_1");
    EXPECT_TRUE(Shown("DeleteCharacter"));

    StepTo(program.runtime, 1200);
    EXPECT_EQ(Row(), kPresets);
    EXPECT_EQ(GameObject::Find("character_custom_1"), nullptr);
    for (const auto& actor : FindObjectOfType<Veltra::PlayArea>()->Actors())
        EXPECT_NE(actor->ID(), "custom_1");
    EXPECT_TRUE(Forgotten(*Veltra::SaveSlotRef::Active()->Storage(), "custom_1"));
    // Both custom characters are free again.
    EXPECT_TRUE(Shown("AddCharacter"));

    StepTo(program.runtime, 1500);
    EXPECT_EQ(Scenes::GetActive().Name(), "MainMenu");
    EXPECT_EQ(program.log.CountLevel(LogLevel::Error), 0) << program.LogText();
    const auto slot = ReadSlot(data);
    EXPECT_TRUE(Forgotten(*slot, "custom_1"));
    EXPECT_TRUE(slot->HasChunk("actor:farmer"));
}

TEST(ShowroomsTest, TheSelectionIsRememberedAndTheShowroomReopensOnIt) {
    TempFolder data("farmyard_showroom_memory");
    NextStart program(data.Path().string());
    ASSERT_TRUE(ArriveIn(program.runtime, "MainMenu"));
    ASSERT_TRUE(ToTheShowroom(program.runtime));
    CharactersMenuUI* menu = Menu();
    ASSERT_NE(menu, nullptr);
    // The baker, two places right of the farmer: a tap selects it and the camera slides there.
    TapAt(program.runtime, {640 + 72 * 2 * Farmyard::Content::kShowroomSpacing, 300});
    EXPECT_EQ(menu->GetIDOfElement(menu->_currentSelection), "baker");
    program.runtime.StepSeconds(2);
    EXPECT_NEAR(CameraX(), 2 * Farmyard::Content::kShowroomSpacing, 0.01f);
    // Only the selected character's outline is drawn.
    int outlined = 0;
    for (const Veltra::CharacterOutline* outline : FindObjectsOfType<Veltra::CharacterOutline>())
        if (outline->Renderer() && outline->Renderer()->IsEnabled()) ++outlined;
    EXPECT_EQ(outlined, 1);

    InputInjector::KeyDown(KeyCode::Escape);
    program.runtime.Step();
    InputInjector::KeyUp(KeyCode::Escape);
    ASSERT_TRUE(ArriveIn(program.runtime, "MainMenu"));
    ASSERT_TRUE(ToTheShowroom(program.runtime));
    menu = Menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetIDOfElement(menu->_currentSelection), "baker");
    EXPECT_NEAR(CameraX(), 2 * Farmyard::Content::kShowroomSpacing, 0.01f);
    EXPECT_EQ(program.log.CountLevel(LogLevel::Error), 0);
}

TEST(ShowroomsTest, CreatingWritesTheNextFreeCharacterAndWithNoneLeftDoesNothing) {
    {
        TempFolder data("farmyard_showroom_create");
        SeedMade(data, {"custom_1"});
        NextStart program(data.Path().string());
        ASSERT_TRUE(ArriveIn(program.runtime, "MainMenu"));
        ASSERT_TRUE(ToTheShowroom(program.runtime));
        Menu()->GoToCreateCharacter();
        const std::shared_ptr<Veltra::StorageChunk> memory =
            Veltra::SaveSlotRef::Active()->Storage()->GetChunk("character_maker_memory");
        EXPECT_EQ(memory->GetString("last_selected_character"), "custom_2");
        EXPECT_TRUE(memory->GetBool("in_selection"));
        // The showroom is left for the character maker.
        program.runtime.StepFrames(120);
        EXPECT_NE(Scenes::GetActive().Name(), "CharactersShowroom");
    }
    TempFolder data("farmyard_showroom_all_made");
    SeedMade(data, {"custom_1", "custom_2"});
    NextStart program(data.Path().string());
    ASSERT_TRUE(ArriveIn(program.runtime, "MainMenu"));
    ASSERT_TRUE(ToTheShowroom(program.runtime));
    EXPECT_FALSE(Shown("AddCharacter"));
    EXPECT_FALSE(Shown("MakeACharacter"));
    Menu()->GoToCreateCharacter();
    EXPECT_FALSE(Veltra::SaveSlotRef::Active()->Storage()->GetChunk("character_maker_memory")->HasKey("last_selected_character"));
    EXPECT_EQ(program.log.Count("[CharactersMenuUI] no custom character is left to create"), 1);
    program.runtime.StepFrames(120);
    EXPECT_EQ(Scenes::GetActive().Name(), "CharactersShowroom");
}

TEST(ShowroomsTest, WithNoCharacterInTheRowOnlyTheLargeCreateButtonShows) {
    TempFolder data("farmyard_showroom_empty");
    auto slot = std::make_shared<Veltra::StorageContainer>();
    slot->GetChunk("__game_mode")->SetString("version", "1.0.0");
    // Every preset is out on a farm, none in the row.
    for (const std::string& id : kPresets) slot->GetChunk("actor:" + id)->SetBool("in_selection", false);
    ASSERT_TRUE(Veltra::SlotFile::Write(*slot, data.PathOf("slot0.dat")));
    NextStart program(data.Path().string());
    ASSERT_TRUE(ArriveIn(program.runtime, "MainMenu"));
    ASSERT_TRUE(ToTheShowroom(program.runtime));
    EXPECT_TRUE(Row().empty());
    EXPECT_TRUE(Shown("MakeACharacter"));
    for (const char* button : {"AddCharacter", "EditCharacter", "EditCharacterSmall", "DeleteCharacter"})
        EXPECT_FALSE(Shown(button)) << button;
    // A release anywhere selects the empty spot's index 0 within the limits -2 .. 2.
    TapAt(program.runtime, {900, 600});
    EXPECT_EQ(Menu()->_currentSelection, 0);
    auto* area = FindObjectOfType<Veltra::PlayArea>();
    EXPECT_FLOAT_EQ(area->MinCameraPosition().x, -2);
    EXPECT_FLOAT_EQ(area->MaxCameraPosition().x, 2);
    EXPECT_EQ(program.log.CountLevel(LogLevel::Error), 0);
}

TEST(ShowroomsTest, TheOneVehicleIsOutlinedAndASwipeAwayComesBackToIt) {
    TempFolder data("farmyard_showroom_vehicles");
    NextStart program(data.Path().string());
    ASSERT_TRUE(ArriveIn(program.runtime, "MainMenu"));
    InputInjector::KeyDown(KeyCode::W);
    program.runtime.Step();
    InputInjector::KeyUp(KeyCode::W);
    ASSERT_TRUE(ArriveIn(program.runtime, "VehiclesShowroom"));
    auto* menu = FindObjectOfType<Veltra::UI::VehiclesMenuUI>();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetElementCount(), 1);
    EXPECT_EQ(menu->GetIDOfElement(0), "farm.tractor");
    EXPECT_TRUE(Shown("DriveVehicle"));
    const std::vector<Veltra::VehicleOutline*> outlines = FindObjectsOfType<Veltra::VehicleOutline>();
    ASSERT_FALSE(outlines.empty());
    for (const Veltra::VehicleOutline* outline : outlines) EXPECT_FLOAT_EQ(outline->OutlineThickness(), 10);

    // A swipe on the sky drags the view off the one vehicle; let go, it slides back and the
    // vehicle is remembered for the drive scene.
    InputInjector::TouchDown(0, {900, 600});
    for (int x = 900; x >= 500; x -= 25) {
        program.runtime.Step();
        InputInjector::TouchMove(0, {static_cast<float>(x), 600});
    }
    program.runtime.Step();
    EXPECT_GT(CameraX(), 0.5f);
    InputInjector::TouchUp(0, {500, 600});
    program.runtime.StepSeconds(3);
    EXPECT_EQ(menu->_currentSelection, 0);
    EXPECT_NEAR(CameraX(), 0, 0.01f);
    EXPECT_EQ(Veltra::SaveSlotRef::Active()->Storage()->GetString("VehicleSelection.lastSelectedVehicle", ""),
              "farm.tractor");
    EXPECT_EQ(program.log.CountLevel(LogLevel::Error), 0);
}

} // namespace

// The farm's tools: the sickle carried over the ripe carrots counts them into the game mode's
// inventory with a floating marker; the seed bag carried over the empty east field plants it,
// once. The signpost shows the farm's right end, and the crate shakes when it lands. A session
// taps the signpost and carries both tools; its slot holds the planted field and the carrots.

#include "tests/content/farm_world.h"

#include "actors/presentation/harvest_notification.h"
#include "content/actor_building.h"
#include "actors/states/actor_state_machine.h"
#include "core/state_machines/state.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "flow/areas/play_area.h"
#include "flow/game_modes/base_game_mode.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "items/farming/field.h"
#include "items/farming/planted_2d_object.h"
#include "tests/support/session_run.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;
using Farmyard::Testing::FarmWorld;

constexpr float kGrowSeconds = 5;
// Over the carrot field and over the east field, a little above the soil.
constexpr Vector2 kOverCarrots{11.5f, -2.7f};
constexpr Vector2 kOverEastField{17.5f, -2.7f};

std::string StateOf(const Actor* actor) {
    const ActorStateMachine* machine = actor ? actor->StateMachine() : nullptr;
    const StateMachines::State* current = machine ? machine->CurrentState() : nullptr;
    return current ? current->ID() : std::string();
}

std::vector<std::string> MarkerCounts() {
    std::vector<std::string> counts;
    for (HarvestNotification* marker : FindObjectsOfType<HarvestNotification>())
        counts.push_back(marker->CountText() ? marker->CountText()->GetText() : std::string("?"));
    return counts;
}

int Carrots() {
    auto* mode = dynamic_cast<BaseGameMode*>(GameMode::CurrentGameMode());
    return mode ? mode->GetInventoryStat("carrot", -1) : -1;
}

class FarmToolsTest : public FarmWorld {
protected:
    FarmToolsTest() {
        EXPECT_TRUE(InFarm());
        // The view at the farm's right end: both fields in sight.
        Transform* camera = Camera::Main()->GetTransform();
        const Vector3 at = camera->Position();
        camera->SetPosition({11, at.y, at.z});
    }
    static Vector2 OnScreen(Vector2 world) {
        const Vector3 at = Camera::Main()->WorldToScreenPoint({world.x, world.y, 0});
        return {at.x, at.y};
    }
    // The mouse carries `tool` by its centre over `over`, holds it there for `frames` and carries
    // it back to where it was.
    void Sweep(Base2DActor* tool, Vector2 over, int frames = 10) {
        const Vector2 from = tool->Center();
        InputInjector::MouseMove(OnScreen(from));
        runtime.Step();
        InputInjector::MouseDown(0, OnScreen(from));
        runtime.Step();
        for (int i = 1; i <= 20; ++i) {
            InputInjector::MouseMove(OnScreen(Vector2::Lerp(from, over, i / 20.0f)));
            runtime.Step();
        }
        runtime.StepFrames(frames);
        for (int i = 1; i <= 20; ++i) {
            InputInjector::MouseMove(OnScreen(Vector2::Lerp(over, from, i / 20.0f)));
            runtime.Step();
        }
        InputInjector::MouseUp(0, OnScreen(from));
        runtime.StepFrames(3);
    }
};

TEST_F(FarmToolsTest, TheSickleCountsTheRipeCarrotsAndTheFieldEmpties) {
    auto* field = Find<Field>("Field");
    Weak<Planted2DObject> plant = field->PlantedActor();
    ASSERT_TRUE(plant);
    const int before = Carrots();
    ASSERT_GE(before, 0);
    Sweep(Find("Sickle"), kOverCarrots);
    EXPECT_EQ(Carrots(), before) << "nothing ripe yet: nothing counted";
    EXPECT_TRUE(MarkerCounts().empty());
    EXPECT_TRUE(plant);

    runtime.StepSeconds(kGrowSeconds + 0.5);
    ASSERT_EQ(plant->SpawnedCropCount(), 2);
    std::vector<Weak<Base2DActor>> crops{plant->GetSpawnedActor(0), plant->GetSpawnedActor(1)};
    Sweep(Find("Sickle"), kOverCarrots);
    EXPECT_EQ(Carrots(), before + 2);
    EXPECT_EQ(MarkerCounts(), std::vector<std::string>{"2"});
    EXPECT_FALSE(crops[0] || crops[1]) << "the counted carrots go";
    EXPECT_FALSE(plant) << "the emptied plant goes";
    EXPECT_EQ(field->PlantedActor(), nullptr);
    EXPECT_EQ(StateOf(field), "field.empty");
    runtime.StepSeconds(3.5);
    EXPECT_TRUE(MarkerCounts().empty()) << "the marker floats away";
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(FarmToolsTest, TheSeedBagPlantsAnEmptyFieldOnceWithAMarker) {
    auto* east = Find<Field>("EastField");
    ASSERT_EQ(StateOf(east), "field.empty");
    ASSERT_EQ(east->PlantedActor(), nullptr);
    // A field that stays in its start state once planted must still be planted only once.
    east->_plantedStateID = std::string("field.empty");
    Sweep(Find("SeedBag"), kOverEastField, 30);
    Planted2DObject* planted = east->PlantedActor();
    ASSERT_NE(planted, nullptr);
    int plants = 0;
    for (Planted2DObject* plant : FindObjectsOfType<Planted2DObject>())
        if (plant->GetTransform()->Parent() == east->GetTransform()) ++plants;
    EXPECT_EQ(plants, 1);
    EXPECT_NEAR(planted->GetTransform()->Position().x, 17.5f, 0.05f) << "it dropped into the field";
    EXPECT_EQ(MarkerCounts(), std::vector<std::string>{"1"});

    // The new plant grows like the farm's own.
    runtime.StepSeconds(kGrowSeconds + 0.5);
    EXPECT_EQ(planted->SpawnedCropCount(), 2);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(FarmToolsTest, APlantedFieldIsNotPlantedAgain) {
    auto* field = Find<Field>("Field");
    Planted2DObject* plant = field->PlantedActor();
    ASSERT_NE(plant, nullptr);
    const std::size_t plants = FindObjectsOfType<Planted2DObject>().size();
    Sweep(Find("SeedBag"), kOverCarrots);
    EXPECT_EQ(field->PlantedActor(), plant);
    EXPECT_EQ(FindObjectsOfType<Planted2DObject>().size(), plants);
    EXPECT_TRUE(MarkerCounts().empty());
}

TEST_F(FarmWorld, TheSignpostShowsTheFarmsRightEndWithinItsLimits) {
    Tap(Screen({5.5f, -2.3f}));
    const float shown = Camera::Main()->GetTransform()->Position().x;
    EXPECT_NEAR(shown, Farmyard::Content::kFarmEastEnd - 640.0f / 72, 0.01f);
    auto* farm = Find<PlayArea>("Farm");
    EXPECT_EQ(farm->MinCameraPosition().x, Farmyard::Content::kFarmWestEnd);
    EXPECT_EQ(farm->MaxCameraPosition().x, Farmyard::Content::kFarmEastEnd);
    // The view can still be dragged back.
    InputInjector::TouchDown(0, {300, 600});
    for (int i = 1; i <= 40; ++i) {
        InputInjector::TouchMove(0, {300.0f + 10 * i, 600});
        runtime.Step();
    }
    InputInjector::TouchUp(0, {700, 600});
    runtime.StepFrames(30);
    EXPECT_LT(Camera::Main()->GetTransform()->Position().x, shown - 5);
}

// The crate let go high above the ground falls, and its picture shakes as it lands.
class FarmCrateTest : public FarmWorld {};

TEST_F(FarmCrateTest, TheCrateShakesWhenItLandsFromHigh) {
    Base2DActor* crate = Find("Crate");
    Transform* picture = crate->GetTransform()->Find("Picture");
    ASSERT_NE(picture, nullptr);
    const Vector2 from = crate->Center(), high{from.x, from.y + 3};
    InputInjector::MouseMove(Screen(from));
    runtime.Step();
    InputInjector::MouseDown(0, Screen(from));
    for (int i = 1; i <= 20; ++i) {
        InputInjector::MouseMove(Screen(Vector2::Lerp(from, high, i / 20.0f)));
        runtime.Step();
    }
    InputInjector::MouseUp(0, Screen(high));
    float furthest = 0;
    for (int i = 0; i < 90; ++i) {
        runtime.Step();
        furthest = std::max(furthest, picture->LocalPosition().Magnitude());
    }
    EXPECT_GT(furthest, 0.01f) << "it shook";
    EXPECT_NEAR(picture->LocalPosition().Magnitude(), 0, 1e-3f) << "and came to rest in place";
    EXPECT_NEAR(crate->GetTransform()->Position().y, -3, 0.05f);
}

TEST(FarmToolsSessionTest, TheSlotHoldsThePlantedFieldAndTheHarvestedCarrots) {
    // The seed session taps the signpost and carries the sickle, then the seed bag.
    const std::string session = Farmyard::Testing::SeedSession("farm_tools.txt");
    Farmyard::Testing::TempFolder played("farm_tools_played");
    {
        Farmyard::Testing::SessionRun run(session, played);
        run.runtime.StepFrames(1300);
        EXPECT_TRUE(run.QuitAndSave());
        EXPECT_EQ(run.log.CountLevel(LogLevel::Error), 0) << run.LogText();
    }
    std::unique_ptr<StorageContainer> slot = Farmyard::Testing::ReadSlot(played);
    ASSERT_TRUE(slot->GetChunk("actor:so:farm.field.east"));
    EXPECT_NE(slot->GetChunk("actor:so:farm.field.east")->GetString("planted_actor"), "");
    EXPECT_EQ(slot->GetChunk("actor:so:farm.field")->GetString("planted_actor"), "");
    EXPECT_EQ(slot->GetChunk("__game_mode")->GetInt("carrot"), 5) << "the three a new game starts with and the two harvested";

    // The next run finds the east field planted and the carrots counted.
    Farmyard::Testing::NextStart nextStart(played.Path().string());
    Runtime& next = nextStart.runtime;
    const LogCapture& log = nextStart.log;
    ASSERT_TRUE(Farmyard::Testing::StartAndGoToTheFarm(next));
    next.StepSeconds(1.5);
    auto* east = GameObject::Find("EastField")->GetComponent<Field>();
    ASSERT_NE(east->PlantedActor(), nullptr);
    EXPECT_EQ(east->PlantedActor()->GetTransform()->Parent(), east->GetTransform());
    EXPECT_EQ(StateOf(east), "field.planted");
    EXPECT_EQ(GameObject::Find("Field")->GetComponent<Field>()->PlantedActor(), nullptr);
    EXPECT_EQ(Carrots(), 5);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

} // namespace

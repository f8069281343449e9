// The barn, the lamp, the radio, the toy car and the brush at the farm's east end, played by
// taps: a tap on the signpost takes the view there, the toy car drives off and back, the lamp
// is switched on, and the brush is carried west in hops (the view dragged west on the sky
// after each) to the muddy tractor, scrubbed over it until it is clean, and put down again. The
// slot keeps the lamp on; the next run finds it on, switched during the loading screen without
// its click. Props tapped in the farm itself: the door swings open and the radio plays.

#include "abilities/props/smooth_door_animator.h"
#include "abilities/props/toggle_sm_script.h"
#include "abilities/props/toy_car_ability.h"
#include "abilities/props/vehicle_dirt_spot.h"
#include "actors/states/actor_state_machine.h"
#include "actors/vehicles/vehicle.h"
#include "content/farm_props.h"
#include "core/state_machines/state.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/frame_drawer.h"
#include "engine/render/sprite_renderer.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "flow/sound/sound_manager.h"
#include "tests/content/farm_world.h"
#include "tests/support/session_run.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;
using Veltra::Abilities::VehicleDirtSpot;

std::string StateOf(const char* name) {
    const Actor* actor = GameObject::Find(name)->GetComponent<Actor>();
    const StateMachines::State* current = actor->StateMachine() ? actor->StateMachine()->CurrentState() : nullptr;
    return current ? current->ID() : std::string();
}

std::vector<VehicleDirtSpot*> Mud() {
    std::vector<VehicleDirtSpot*> spots;
    Transform* holder = GameObject::Find("Tractor")->GetComponent<Vehicle>()->cleanSpotHolder.Get();
    if (holder) holder->GetGameObject()->GetComponentsInChildren(spots);
    return spots;
}

// How many of the tractor's mud patches the window shows in their mud colour at their middles.
int MuddyPixels() {
    FrameDrawer drawer(1280, 720);
    if (!drawer.IsValid()) return -1;
    drawer.Draw();
    int muddy = 0;
    for (const VehicleDirtSpot* spot : Mud()) {
        const Vector3 at = Camera::Main()->WorldToScreenPoint(spot->GetTransform()->Position());
        muddy += drawer.GetPixel(static_cast<int>(at.x), static_cast<int>(at.y)) == Color32(0x6b, 0x4a, 0x2b);
    }
    return muddy;
}

TEST(FarmPropsSessionTest, TheToyCarDrivesTheLampGoesOnAndTheTractorIsScrubbedClean) {
    Farmyard::Testing::TempFolder data("farm_props");
    {
        Farmyard::Testing::SessionRun run(Farmyard::Testing::SeedSession("farm_props.txt"), data);
        run.runtime.StepFrames(930);
        auto* car = GameObject::Find("ToyCar")->GetComponent<Abilities::ToyCarAbility>();
        EXPECT_TRUE(car->IsAnimating()) << "the tap drives it off";
        const float driven = GameObject::Find("ToyCar")->GetTransform()->Find("Body")->LocalPosition().x;
        EXPECT_GT(driven, 0.3f);
        EXPECT_LT(driven, 1);
        run.runtime.StepFrames(100);
        EXPECT_EQ(StateOf("Lamp"), "toggle.on");
        EXPECT_TRUE(GameObject::Find("Lamp")->GetTransform()->Find("Light")->GetGameObject()->ActiveSelf());
        EXPECT_FALSE(car->IsAnimating()) << "and back";
        EXPECT_NEAR(GameObject::Find("ToyCar")->GetTransform()->Find("Body")->LocalPosition().x, 0, 1e-3f);

        run.runtime.StepFrames(770); // the view over the tractor, the brush beside it
        ASSERT_EQ(Mud().size(), 3u);
        EXPECT_EQ(MuddyPixels(), 3) << "the view over the muddy tractor";
        run.runtime.StepFrames(350); // scrubbed back and forth
        for (const VehicleDirtSpot* spot : Mud()) EXPECT_FLOAT_EQ(spot->currentCleanProgress, 1) << run.LogText();
        EXPECT_EQ(MuddyPixels(), 0) << "scrubbed clean";
        run.runtime.StepFrames(80);
        for (const VehicleDirtSpot* spot : Mud()) EXPECT_FALSE(spot->BeingCleaned()) << "the brush was put down";
        EXPECT_NEAR(GameObject::Find("Brush")->GetTransform()->Position().y, -3, 0.05f);

        ASSERT_TRUE(run.QuitAndSave());
        EXPECT_EQ(run.log.CountLevel(LogLevel::Error), 0) << run.LogText();
    }
    auto slot = Farmyard::Testing::ReadSlot(data);
    ASSERT_TRUE(slot->HasChunk("actor:so:farm.lamp"));
    EXPECT_EQ(slot->GetChunk("actor:so:farm.lamp")->GetString("current_state"), "toggle.on");
    EXPECT_EQ(slot->GetChunk("actor:so:farm.radio")->GetString("current_state"), "toggle.off");

    Farmyard::Testing::SessionRun next(Farmyard::Testing::kSessionToTheFarm, data);
    next.runtime.StepFrames(900);
    EXPECT_EQ(StateOf("Lamp"), "toggle.on");
    EXPECT_TRUE(GameObject::Find("Lamp")->GetTransform()->Find("Light")->GetGameObject()->ActiveSelf());
    const auto* toggle = GameObject::Find("Lamp")->GetComponent<ToggleSM_Script>();
    EXPECT_FALSE(toggle->CurrAudioSource()) << "switched on behind the loading screen, without its click";
    EXPECT_EQ(next.log.CountLevel(LogLevel::Error), 0) << next.LogText();
}

class FarmPropsTest : public Farmyard::Testing::FarmWorld {
protected:
    FarmPropsTest() {
        EXPECT_TRUE(InFarm());
        runtime.StepSeconds(2);
        // The view over the props.
        Transform* camera = Camera::Main()->GetTransform();
        const Vector3 at = camera->Position();
        camera->SetPosition({23, at.y, at.z});
    }
    static Vector2 OnScreen(Vector2 world) {
        const Vector3 at = Camera::Main()->WorldToScreenPoint({world.x, world.y, 0});
        return {at.x, at.y};
    }
};

// A tap opens the barn door, which swings its panel past edge-on to its open side; another
// closes it. A tap switches the radio on, which plays its tune until it is switched off.
TEST_F(FarmPropsTest, TheBarnDoorSwingsAndTheRadioPlaysWithATap) {
    auto* door = GameObject::Find("BarnDoor")->GetTransform()->Find("Door")->GetGameObject()->GetComponent<SmoothDoorAnimator>();
    Tap(OnScreen({Farmyard::Content::kFarmBarnX, -2.4f}));
    EXPECT_EQ(StateOf("BarnDoor"), "barndoor.open");
    EXPECT_TRUE(door->open);
    runtime.StepSeconds(1.5);
    EXPECT_FLOAT_EQ(door->t, door->openDuration);
    Tap(OnScreen({Farmyard::Content::kFarmBarnX + 0.3f, -2.4f}));
    EXPECT_EQ(StateOf("BarnDoor"), "barndoor.closed");
    runtime.StepSeconds(1.5);
    EXPECT_FLOAT_EQ(door->t, 0);

    auto* radio = GameObject::Find("Radio")->GetComponent<ToggleSM_Script>();
    Tap(OnScreen({Farmyard::Content::kFarmRadioX, -2.7f}));
    EXPECT_EQ(StateOf("Radio"), "toggle.on");
    runtime.StepSeconds(3);
    const SoundHandle tune = radio->CurrAudioSource();
    EXPECT_TRUE(tune) << "the tune loops";
    EXPECT_TRUE(GameObject::Find("Radio")->GetTransform()->Find("Waves")->GetGameObject()->ActiveSelf());
    Tap(OnScreen({Farmyard::Content::kFarmRadioX, -2.7f}));
    runtime.Step();
    EXPECT_EQ(StateOf("Radio"), "toggle.off");
    EXPECT_FALSE(tune) << "stopped by the switch";
    EXPECT_FALSE(GameObject::Find("Radio")->GetTransform()->Find("Waves")->GetGameObject()->ActiveSelf());
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

} // namespace

// The door and the switch follow their actor's machine through its state-changed game event:
// the door swings with its panel's materials and depth, the switch shows and hides its objects
// after its delays and plays its sounds through handles it may keep after they end.

#include "abilities/props/smooth_door_animator.h"
#include "abilities/props/toggle_sm_script.h"
#include "actors/states/actor_state.h"
#include "actors/states/actor_state_machine.h"
#include "engine/assets/game_event.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/scene.h"
#include "engine/render/material.h"
#include "engine/render/material_property_block.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_2d.h"
#include "flow/sound/sound_manager.h"
#include "flow/sound/sound_set.h"
#include "tests/actors/actor_2d_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;

// Props whose machines know "toggle.on", "toggle.off", "door.open" and "door.closed" and
// raise one state-changed game event.
class PropWorld : public Farmyard::Testing::Actor2DWorld {
protected:
    PropWorld() {
        changed = Assets::Create<ObjectGameEvent>("OnActorStateChanged");
        std::vector<StateMachines::State*> states;
        for (const char* id : {"toggle.off", "toggle.on", "door.closed", "door.open", "broken"}) {
            auto* state = Assets::Create<ActorState>(id);
            state->SetID(id);
            states.push_back(state);
        }
        auto* machine = Assets::Create<ActorStateMachine>("PropMachine");
        machine->SetDefaultStates(states);
        machine->SetOnActorStateChanged(changed);
        propKind = Kind("prop");
        propKind->stateMachine = machine;
        propKind->defaultState = states[0];
    }

    Base2DActor* Prop(const std::string& name, float x) { return Actor(name, {x, 0, 0}, {1, 1}, nullptr, propKind); }

    // The editor's wiring: a listener of the game event on the prop, calling `react`.
    template <typename F> void Listen(Base2DActor* prop, F react) {
        auto* listener = prop->GetGameObject()->AddComponent<GameEventListener<Object*>>();
        listener->SetEnabled(false);
        listener->gameEvent = changed;
        listener->response.Add([react](Object* const& machine) { react(machine); });
        listener->SetEnabled(true);
    }

    SoundSet* Sound(const std::string& name, float seconds) {
        auto* set = Assets::Create<SoundSet>(name);
        set->clips.emplace_back(AudioClip::Create(name, std::vector<float>(static_cast<std::size_t>(seconds * 100), 0.2f), 1, 100));
        return set;
    }

    ObjectGameEvent* changed = nullptr;
    ActorTemplate* propKind = nullptr;
};

class SwitchTest : public PropWorld {
protected:
    SwitchTest() {
        lamp = Prop("lamp", 0);
        light = GameObject::Create("Light", lamp->GetTransform());
        dark = GameObject::Create("Dark", lamp->GetTransform());
        light->SetActive(false);
        toggle = lamp->GetGameObject()->AddComponent<ToggleSM_Script>();
        toggle->OnObjects = {light};
        toggle->OffObjects = {dark};
        toggle->OnSoundSet = Sound("click_on", 0.1f);
        toggle->OffSoundSet = Sound("click_off", 0.5f);
        Listen(lamp, [this](Object* machine) { toggle->OnActorStateChanged(machine); });
        runtime.Step();
    }

    bool On() const { return light->ActiveSelf() && !dark->ActiveSelf(); }
    bool Off() const { return !light->ActiveSelf() && dark->ActiveSelf(); }

    Base2DActor* lamp = nullptr;
    GameObject* light = nullptr;
    GameObject* dark = nullptr;
    ToggleSM_Script* toggle = nullptr;
};

// With a one-second delay, "toggle.on" and half a second later "toggle.off" leave only the
// switch-off, which ends a second after the second change; another prop's changes and other
// states do nothing.
TEST_F(SwitchTest, AChangeDuringTheDelayCancelsThePendingSwitch) {
    toggle->DelayBeforeOn = 1;
    toggle->DelayBeforeOff = 1;
    Base2DActor* radio = Prop("radio", 3);
    runtime.Step();

    lamp->ChangeState("toggle.on");
    EXPECT_TRUE(toggle->InBetweenStates());
    runtime.StepSeconds(0.5);
    lamp->ChangeState("toggle.off");
    runtime.StepSeconds(0.7);
    EXPECT_TRUE(Off()) << "the switch-on was cancelled";
    radio->ChangeState("toggle.on");
    runtime.StepSeconds(0.4);
    EXPECT_TRUE(Off());
    EXPECT_FALSE(toggle->InBetweenStates());
    EXPECT_TRUE(toggle->CurrAudioSource()) << "the switch-off's sound";

    lamp->ChangeState("toggle.on");
    runtime.StepSeconds(1.1);
    EXPECT_TRUE(On());
    lamp->ChangeState("broken");
    runtime.StepSeconds(1.1);
    EXPECT_TRUE(On()) << "a state that is neither leaves the objects";
    EXPECT_FALSE(toggle->CurrentCoroutine().IsRunning());
}

// The switch keeps the handle of its last sound. Once that sound ended and its source went to
// another sound, the next switch stops nothing of the other's.
TEST_F(SwitchTest, TheNextSwitchLeavesASourceThePoolGaveAway) {
    lamp->ChangeState("toggle.on");
    runtime.Step();
    ASSERT_TRUE(On());
    const SoundHandle click = toggle->CurrAudioSource();
    ASSERT_TRUE(click);
    runtime.StepSeconds(0.5);
    ASSERT_FALSE(click) << "ended and swept back into the pool";
    const SoundHandle moo = SoundManager::PlaySound(Sound("moo", 5)->GetClip(), true, 1);
    ASSERT_TRUE(moo);

    lamp->ChangeState("toggle.off");
    runtime.Step();
    EXPECT_TRUE(Off());
    EXPECT_TRUE(moo);
    EXPECT_TRUE(toggle->CurrAudioSource());
    EXPECT_NE(toggle->CurrAudioSource(), moo);
}

// A door panel with a one-second opening, swung between a closed and an open picture of one
// texture.
class DoorTest : public PropWorld {
protected:
    DoorTest() {
        barn = Prop("barn", 0);
        texture = Assets::Create<Texture2D>("doors", 200, 100);
        closedPicture = Sprite::Create(texture, Rect(0, 0, 100, 100));
        openPicture = Sprite::Create(texture, Rect(100, 0, 100, 100));
        doorMaterial = Assets::Create<Material>("DoorMaterial", Material::DoorShaderName);
        door = Panel("Door");
        runtime.Step();
    }

    SmoothDoorAnimator* Panel(const std::string& name) {
        GameObject* panel = GameObject::Create(name, barn->GetTransform());
        panel->GetTransform()->SetLocalPosition({-0.5f, 0, 0});
        panel->AddComponent<SpriteRenderer>()->SetSprite(closedPicture);
        auto* made = panel->AddComponent<SmoothDoorAnimator>();
        made->actorParent = barn;
        made->openState = "door.open";
        made->closedState = "door.closed";
        made->closedSprite = closedPicture;
        made->openSprite = openPicture;
        made->flipOpenSprite = true;
        made->doorDirA = {1, 0, 0};
        made->doorDirB = {0, 0.4f, 0};
        made->doorMat = doorMaterial;
        made->onStartOpening.Add([this] { ++openings; });
        made->onStartClosing.Add([this] { ++closings; });
        Listen(barn, [made](Object* machine) { made->ToggleOpen(machine); });
        return made;
    }

    Vector4 Block(const char* property) const {
        MaterialPropertyBlock block;
        door->GetGameObject()->GetComponent<SpriteRenderer>()->GetPropertyBlock(block);
        return block.GetVector(property);
    }
    float Flip() const {
        MaterialPropertyBlock block;
        door->GetGameObject()->GetComponent<SpriteRenderer>()->GetPropertyBlock(block);
        return block.GetFloat(SmoothDoorAnimator::FlipXProperty);
    }
    Material* Shown() const { return door->GetGameObject()->GetComponent<SpriteRenderer>()->SharedMaterial(); }
    float Z() const { return door->GetTransform()->Position().z; }

    Base2DActor* barn = nullptr;
    Texture2D* texture = nullptr;
    Sprite* closedPicture = nullptr;
    Sprite* openPicture = nullptr;
    Material* doorMaterial = nullptr;
    SmoothDoorAnimator* door = nullptr;
    int openings = 0, closings = 0;
};

// Opening swings the panel from its closed direction to its open one and moves it to the open
// depth at once; notified again with the open state, or with another state, it does nothing.
// The closed side shows until half-way, the open side (mirrored) from there on.
TEST_F(DoorTest, OpensWithTheOpenSideFromHalfWay) {
    const float startZ = Z();
    EXPECT_FLOAT_EQ(Block(SmoothDoorAnimator::HoriDirProperty).x, 1) << "closed at start";
    EXPECT_EQ(Shown(), door->ClosedMaterial());

    barn->ChangeState("door.open");
    EXPECT_EQ(openings, 1);
    EXPECT_FLOAT_EQ(Z(), door->openZ);
    bool sawClosedSide = false;
    for (int frame = 0; frame < 80; ++frame) {
        // The panel a frame shows is drawn for the time before that frame's step.
        const float shown = door->t;
        runtime.Step();
        if (!door->IsAnimating() || std::abs(shown - door->openSpritePoint) < 1e-3f) continue;
        const bool openSide = shown / door->openDuration >= door->openSpritePoint;
        EXPECT_EQ(Shown(), openSide ? door->OpenMaterial() : door->ClosedMaterial()) << "t " << shown;
        EXPECT_FLOAT_EQ(Flip(), openSide ? 1 : 0);
        sawClosedSide = sawClosedSide || (!openSide && shown > 0.3f);
    }
    EXPECT_TRUE(sawClosedSide);
    EXPECT_FALSE(door->IsAnimating());
    EXPECT_FLOAT_EQ(door->t, 1);
    // Drawn past the picture, the panel keeps the box it was given.
    const Bounds drawn = door->GetGameObject()->GetComponent<SpriteRenderer>()->GetBounds();
    EXPECT_NEAR(drawn.Min().x, barn->GetTransform()->Position().x - 0.5f - 0.5f, 1e-4f);
    const Vector4 open = Block(SmoothDoorAnimator::HoriDirProperty);
    EXPECT_NEAR(open.x, 0, 1e-4f);
    EXPECT_NEAR(open.y, 0.4f, 1e-4f);

    barn->ChangeState("broken");
    barn->ChangeState("door.open");
    EXPECT_EQ(openings, 1);
    EXPECT_FALSE(door->IsAnimating());
    door->CloseDoor();
    EXPECT_EQ(closings, 1);
    EXPECT_FLOAT_EQ(Z(), startZ);
}

// Closed half-way through its opening, the panel turns back from where it is, without a jump,
// and is back at its starting depth at once.
TEST_F(DoorTest, ClosingHalfWayTurnsBackFromWhereItIs) {
    const float startZ = Z();
    barn->ChangeState("door.open");
    runtime.StepSeconds(0.5);
    const float reached = door->t;
    ASSERT_GT(reached, 0.3f);
    ASSERT_LT(reached, 0.7f);
    barn->ChangeState("door.closed");
    EXPECT_FLOAT_EQ(Z(), startZ);
    float last = reached;
    while (door->IsAnimating()) {
        runtime.Step();
        EXPECT_LE(door->t, last + 1e-6f);
        EXPECT_GE(door->t, last - 0.02f) << "no jump";
        last = door->t;
    }
    EXPECT_FLOAT_EQ(door->t, 0);
    EXPECT_FLOAT_EQ(Block(SmoothDoorAnimator::HoriDirProperty).x, 1);
}

// Doors showing one picture share its material, which carries the picture's texture and its
// place in it; after a change of scene a door gets a fresh one.
TEST_F(DoorTest, DoorsShareAMaterialPerPictureUntilTheSceneChanges) {
    SmoothDoorAnimator* other = Panel("OtherDoor");
    runtime.Step();
    EXPECT_EQ(other->ClosedMaterial(), door->ClosedMaterial());
    EXPECT_NE(door->OpenMaterial(), door->ClosedMaterial());
    const Material* open = door->OpenMaterial();
    EXPECT_EQ(open->GetTexture(SmoothDoorAnimator::MainTexProperty), texture);
    const Vector4 atlas = open->GetVector(SmoothDoorAnimator::TexAtlasCoordsProperty);
    EXPECT_FLOAT_EQ(atlas.x, 0.5f);
    EXPECT_FLOAT_EQ(atlas.y, 1);
    EXPECT_FLOAT_EQ(atlas.z, 0.5f);
    EXPECT_FLOAT_EQ(atlas.w, 0);

    const Weak<Material> before = door->ClosedMaterial();
    Scenes::SetActive(Scenes::CreateScene("Elsewhere"));
    runtime.Step();
    EXPECT_FALSE(before);
    Material* fresh = SmoothDoorAnimator::MaterialFor(doorMaterial, closedPicture);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(SmoothDoorAnimator::MaterialFor(doorMaterial, closedPicture), fresh);
}

} // namespace

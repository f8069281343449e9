// A vehicle seats one driver, mounts one attachment on the root its tag names, turns its wheels
// and its engine loop with the drag, faces the way it is dragged, and starts or stops its
// engine with a tap.

#include "abilities/character_abilities/character_ability.h"
#include "abilities/character_abilities/character_ability_manager.h"
#include "abilities/character_abilities/vehicle_attachment_harvest_ability.h"
#include "abilities/character_abilities/vehicle_attachment_overlap_abilities.h"
#include "actors/presentation/wheel_rotation_movement_animator.h"
#include "actors/vehicles/harvester_header_animator.h"
#include "actors/vehicles/vehicle.h"
#include "actors/vehicles/vehicle_attachment.h"
#include "actors/vehicles/vehicle_data_library.h"
#include "actors/vehicles/vehicle_with_holder.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "core/id/unique_id.h"
#include "engine/assets/object_template.h"
#include "engine/core/object.h"
#include "flow/camera/main_camera_collection.h"
#include "flow/save/save_manager.h"
#include "flow/save/unlock_utils.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/tween/rotate_around_axis.h"
#include "flow/sound/sound_set.h"
#include "tests/actors/characters/character_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;
using Farmyard::Testing::CharacterWorld;
using Studio::Brackwell::Hoistel::Components::Hoistel;
using Studio::Brackwell::Hoistel::Data::HoistelConfig;

// The clip takes the set's own name, so a test can ask by that name whether the set is sounding.
// It holds 44100 samples at a rate of 44100, one second of sound, so a set that doesn't loop falls
// silent by itself and only a looping one has to be stopped.
SoundSet* Sounds(const std::string& name, bool looping = false) {
    auto* set = Assets::Create<SoundSet>(name);
    set->clips.emplace_back(AudioClip::Create(name, std::vector<float>(44100, 0.1f), 1, 44100));
    set->looping = looping;
    return set;
}

// The clips the sound service plays now.
std::vector<std::string> Playing() {
    // Sources that are idle or have no clip are left out, so the clip's name is read only where
    // there is a clip. A clip played by two sources is listed twice.
    std::vector<std::string> names;
    for (AudioSource* source : FindObjectsOfType<AudioSource>())
        if (source->IsPlaying() && source->GetClip()) names.push_back(source->GetClip()->GetName());
    return names;
}

bool IsPlaying(const std::string& clip) {
    // The list is kept in a local because both iterators must come from the same vector; two calls
    // to Playing() would give iterators into two different ones.
    const std::vector<std::string> names = Playing();
    return std::find(names.begin(), names.end(), clip) != names.end();
}

// An ability that runs until it is cancelled, or that refuses to start.
class Harvesting : public CharacterAbility {
public:
    bool refuses = false;
    // Goes up once per cancellation and is not reset here, so a test compares it with a count
    // taken earlier rather than with 1.
    int cancels = 0;

    bool CanActivateAbility(CharacterAbilityManager*) override { return !refuses; }
    void AbilityCanceled() override { ++cancels; }

protected:
    // The ability hands itself over as a weak handle, so the routine doesn't rely on the component
    // outliving it.
    Routine RunAbility(Weak<CharacterAbilityManager>, CharacterAbilityArgs) override { return Run(this); }

private:
    // Static, so that the coroutine frame keeps the weak handle and no bare this. The handle is
    // tested again after each frame, and the loop ends once the ability is destroyed. Nothing here
    // looks for a cancel, so that has to come from whoever runs the routine.
    static Routine Run(Weak<Harvesting> self) {
        while (self) co_await NextFrame();
    }
};

ObjectTemplate* HarvestingTemplate(const std::string& id, Tags::TagContainer* tags, bool refuses) {
    // The builder below captures by value, so this makes it keep a weak handle instead of the
    // caller's raw pointer. Null is allowed and gives an ability without tags.
    Weak<Tags::TagContainer> shared = tags;
    return ObjectTemplate::Create(id, [=](GameObject& root) {
        auto* ability = root.AddComponent<Harvesting>();
        ability->_id = id;
        // Unlike the shared kind made by AbilityTemplate, this one is instanced per object.
        ability->_instanceType = CharacterAbilityInstanceType::InstancedPerObject;
        ability->_tagContainer = shared;
        ability->refuses = refuses;
    });
}

// An action ability that counts its passes, one a frame, stopping by itself after `stopAfter`
// of them when that is set.
class Working : public BaseActionAbility {
public:
    // The total over all runs of this instance: a new run goes on counting from where the last one
    // ended.
    int passes = 0;
    // Compared with the total in passes, not with the passes of the current run, so a test that
    // wants two more passes sets it to passes + 2. Zero means no limit.
    int stopAfter = 0;

protected:
    Routine RunActionAbility(Weak<CharacterAbilityManager>, CharacterAbilityArgs) override { return Work(this); }

private:
    static Routine Work(Weak<Working> self) {
        while (self) {
            // Counting comes before the limit check, so the pass that reaches the limit is
            // included. With passes at 3 and stopAfter at 5, the run counts 4, waits a frame,
            // counts 5 and returns without waiting again.
            ++self->passes;
            if (self->stopAfter > 0 && self->passes >= self->stopAfter) co_return;
            co_await NextFrame();
        }
    }
};

// Kind has to be a component with the _id and _instanceType fields of an ability.
template <typename Kind>
ObjectTemplate* AbilityTemplate(const std::string& id) {
    return ObjectTemplate::Create(id, [=](GameObject& root) {
        auto* ability = root.AddComponent<Kind>();
        ability->_id = id;
        // One instance serves every manager the template is given to, so its fields carry over
        // from one manager's run to the next.
        ability->_instanceType = CharacterAbilityInstanceType::NonInstanced;
    });
}

// Gives each test a fresh tractor at the origin's x, with one turning wheel, a window pair, a
// seat, two attachment roots and listeners that record who got in or out. Tests add characters,
// parts or other vehicles and move time on through runtime.
class VehicleTest : public CharacterWorld {
protected:
    VehicleTest() {
        // The ground is at y -3, the height at which the tests expect dropped things to come to
        // rest.
        Ground(-20, 20, -3);
        {
            // The tractor's fields are filled in while this scope is open, so they are set before
            // the vehicle's first frame.
            BuildScope build;
            tractor = Actor<Vehicle>("tractor", {0, -3, 0}, {3, 1.5f});
            Transform* root = tractor->GetTransform();
            // The seat and both attachment roots hang under this point, so mirroring it when the
            // tractor turns carries them to the other side. The windows and the wheel hang on the
            // root itself and are not mirrored with it.
            tractor->_flipPoint = Anchor(root, "Flip", {0, 0, 0});
            tractor->_driverRoot = Anchor(tractor->_flipPoint.Get(), "Seat", {-0.5f, 0.8f, 0});
            tractor->_driverHeadOffset = {0.1f, -0.2f, 0};
            tractor->_driverTorsoOffset = {0, -0.4f, 0};
            tractor->_driverHeadZRotation = 10;
            tractor->_windowRolledUp = GameObject::Create("WindowUp", root);
            tractor->_windowRolledDown = GameObject::Create("WindowDown", root);
            // Starts as the opposite of the rolled up window, so that seating a driver has to swap
            // the two.
            tractor->_windowRolledDown->SetActive(false);
            tractor->_frontAttachmentRoot = Anchor(tractor->_flipPoint.Get(), "Front", {1.8f, 0.2f, 0});
            tractor->_backAttachmentRoot = Anchor(tractor->_flipPoint.Get(), "Back", {-1.8f, 0.2f, 0});
            tractor->_attachmentFrontTag = Tags::Tag::CreateTag("Thing.loader");
            tractor->_attachmentBackTag = Tags::Tag::CreateTag("Thing.plough");
            // Takes the rake as well, although neither root's tag names it, so that a part can
            // pass the filter and still match no root. Kinds not listed here are turned away.
            tractor->_attachmentFilterQuery = Query("TractorTakes", {"Thing.loader", "Thing.plough", "Thing.rake"});
            tractor->_driverPlacedSoundSet = Sounds("seated");
            tractor->_driverDroppedSoundSet = Sounds("got_out");
            tractor->lowRPMDrivingSoundSet = Sounds("low", true);
            tractor->highRPMDrivingSoundSet = Sounds("high", true);
            tractor->_onCharacterPlaced = Assets::Create<ObjectGameEvent>("placed");
            tractor->_onCharacterDropped = Assets::Create<ObjectGameEvent>("dropped");
            GameObject* wheelObject = GameObject::Create("Wheel", root);
            wheel = wheelObject->AddComponent<RotateAroundAxis>();
            auto* animator = wheelObject->AddComponent<WheelRotationMovementAnimator>();
            animator->RotatingObject = wheel;
            // The vehicle reaches its wheel through this list; without the entry the wheel would
            // not follow the wheel speed.
            tractor->movementAnimators.emplace_back(animator);
        }
        // Both events are recorded in one list, so a test can check their order against each other
        // as well as their contents.
        for (auto [event, name] : {std::pair{tractor->_onCharacterPlaced.Get(), "placed"},
                                   std::pair{tractor->_onCharacterDropped.Get(), "dropped"}})
            event->AddListener([this, name = std::string(name)](Object* const& value, Object* source) {
                // Gives entries such as "placed farmer by tractor", with "none" standing in for a
                // missing value or source.
                events.push_back(name + " " + (value ? value->GetName() : "none") + " by " + (source ? source->GetName() : "none"));
            });
        // The tractor's first frame is over before a test body starts, so what it does only then
        // can't mix with what the test measures.
        runtime.Step();
    }

    Vehicle* tractor = nullptr;
    RotateAroundAxis* wheel = nullptr;
    std::vector<std::string> events;
};

TEST_F(VehicleTest, ASeatedDriverSitsInTheSeatWithTheWindowDownAndASecondOneReplacesIt) {
    Draggable2DCharacter* farmer = Character("farmer", {-4, -3, 0});
    Draggable2DCharacter* vet = Character("vet", {4, -3, 0});
    runtime.Step();

    Carry(farmer, tractor->Center().x, tractor->Center().y);
    // The wait is shorter than the one second clip, so the "seated" sound can still be heard when
    // it is checked below.
    runtime.StepSeconds(0.5);
    ASSERT_EQ(tractor->HeldCharacter(), farmer);
    EXPECT_EQ(farmer->HoldingVehicle(), tractor);
    EXPECT_EQ(farmer->GetTransform()->Parent(), tractor->DriverRoot());
    // Only the distance matters here, with a small tolerance for rounding in the transforms.
    EXPECT_NEAR((At(farmer) - tractor->DriverRoot()->Position()).Magnitude(), 0, 1e-3f);
    Transform* head = farmer->HeadSkeletonAnimation()->GetTransform();
    Transform* torso = farmer->TorsoSkeletonAnimation()->GetTransform();
    EXPECT_EQ(head->LocalPosition(), Vector3(0.1f, -0.2f, 0));
    EXPECT_NEAR(head->LocalRotation().EulerAngles().z, 10, 1e-3f);
    // The torso offset was given as z 0, so the 0.001 is added by the seating. The head gets no
    // such step.
    EXPECT_EQ(torso->LocalPosition(), Vector3(0, -0.4f, 0.001f));
    EXPECT_TRUE(head->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(tractor->_windowRolledDown->ActiveSelf());
    EXPECT_FALSE(tractor->_windowRolledUp->ActiveSelf());
    EXPECT_TRUE(IsPlaying("seated"));
    // Comparing the whole list also proves that the event came once and that nobody was reported
    // as dropped.
    EXPECT_EQ(events, (std::vector<std::string>{"placed farmer by tractor"}));

    // Seating the vet lets the farmer out first, under the tractor's parent and onto the ground.
    events.clear();
    tractor->Place(vet);
    // Longer than the first wait, because the farmer has to fall from the seat to the ground as
    // well.
    runtime.StepSeconds(1.5);
    // The order matters: the old driver is reported out before the new one is reported in, so a
    // listener never sees two drivers at once.
    EXPECT_EQ(events, (std::vector<std::string>{"dropped farmer by tractor", "placed vet by tractor"}));
    EXPECT_EQ(tractor->HeldCharacter(), vet);
    EXPECT_EQ(farmer->HoldingVehicle(), nullptr);
    // Looks through the whole tree above the farmer, so being left under the seat or the flip
    // point would fail too.
    EXPECT_FALSE(farmer->GetTransform()->IsChildOf(tractor->GetTransform()));
    EXPECT_NEAR(At(farmer).y, -3, 1e-3f);
    EXPECT_TRUE(farmer->SkeletonAnimation()->GetGameObject()->ActiveSelf());
    // Letting the farmer out must not leave the window up once the vet has taken the seat.
    EXPECT_TRUE(tractor->_windowRolledDown->ActiveSelf());

    // The vet grabbed out: the window goes up again.
    Carry(vet, 6, -2);
    runtime.StepSeconds(1);
    EXPECT_EQ(tractor->HeldCharacter(), nullptr);
    EXPECT_FALSE(tractor->_windowRolledDown->ActiveSelf());
    EXPECT_TRUE(tractor->_windowRolledUp->ActiveSelf());
}

// The drive menu's way: a stationary vehicle's wheels follow only what it is told.
TEST_F(VehicleTest, TheWheelSpeedFollowsASteadyDragUpToItsCap) {
    struct Case {
        const char* name;
        // Passed to ManageWheels on each frame. A positive movement gives a negative stored speed.
        float totalMovement;
        int frames;
        float speed; // the stored, signed speed afterwards
        VehicleSpeedLevel level;
        // The clip of the engine loop that should be sounding, or null where there should be none.
        const char* loop;
    };
    // The first two cases are measured while still driven and the third after braking. The target
    // is 5000 times the movement, so 0.05 aims at 250, which a gain of 1000 a second reaches in a
    // quarter of the second it gets.
    const Case cases[] = {
        // 0.2 aims at 1000; 1000 a second for a second reaches the cap of 500.
        {"a steady drag", 0.2f, 60, -500, VehicleSpeedLevel::Fast, "high"},
        // 0.05 aims at 250, under three quarters of the cap.
        {"a slow drag", 0.05f, 60, -250, VehicleSpeedLevel::Slow, "low"},
        // Half a second after 8 frames at 1000 a second: 133 - 400.
        {"a short push let go", 0.2f, 8, 0, VehicleSpeedLevel::Stopped, nullptr},
    };
    tractor->Draggable()->isStationery = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < c.frames; ++i) {
            tractor->ManageWheels(c.totalMovement);
            runtime.Step();
        }
        // The push leaves about 133, which a loss of 800 a second uses up in some 10 of these 30
        // frames. The rest show that the speed stops at 0 and doesn't run on past it.
        if (c.level == VehicleSpeedLevel::Stopped)
            for (int i = 0; i < 30; ++i) {
                tractor->ManageWheels(0);
                runtime.Step();
            }
        EXPECT_NEAR(tractor->CurrentWheelSpeed(), c.speed, 1e-2f);
        EXPECT_EQ(tractor->CurrentSpeedLevel(), c.level);
        // The wheel knows only turning or standing here: it is set to Slow for any speed but 0,
        // even when the vehicle's own level is Fast.
        EXPECT_EQ(wheel->speed, c.speed == 0 ? RotateAroundAxis::RotationSpeed::Stopped : RotateAroundAxis::RotationSpeed::Slow);
        if (c.loop) {
            // An assertion that ends the test, because the next line reads the source through this
            // handle.
            ASSERT_TRUE(tractor->CurrentLoopingSoundSet());
            EXPECT_EQ(tractor->CurrentLoopingSoundSet().Source()->GetClip()->GetName(), c.loop);
        } else {
            EXPECT_FALSE(tractor->CurrentLoopingSoundSet());
            EXPECT_FALSE(IsPlaying("low") || IsPlaying("high"));
        }
        // From rest for the next case.
        while (tractor->CurrentWheelSpeed() != 0) {
            // A zero movement has to be passed on each frame for the speed to fall. From 500 that
            // takes about 38 frames, and the loop relies on the speed landing on exactly 0.
            tractor->ManageWheels(0);
            runtime.Step();
        }
    }
}

TEST_F(VehicleTest, DraggedItTurnsItsWheelsAndFacesItsWayAndSlowsToRestOnceLetGo) {
    // Taken before the grab, so the drag positions are measured from a fixed point and not from
    // the moving tractor.
    const Vector2 from = tractor->Center();
    Grab(tractor);
    for (int i = 1; i <= 40; ++i) {
        // Moves the pointer 0.1 to the left on each frame, 4 units in all. The world position goes
        // through Screen because the selection is given in screen coordinates.
        tractor->Draggable()->UpdateSelection(0, Screen(from.x - 0.1f * i, from.y), true, false, ::DragState::Held);
        runtime.Step();
    }
    EXPECT_EQ(tractor->Direction(), -1);
    EXPECT_EQ(tractor->_flipPoint->LocalScale().x, -1);
    EXPECT_GT(tractor->CurrentWheelSpeed(), 0) << "positive while it faces left";
    EXPECT_EQ(wheel->speed, RotateAroundAxis::RotationSpeed::Slow);
    // A copy of the rotation from before the step, so the check below proves that the wheel object
    // really turns and not just that its speed was set.
    const Quaternion turned = wheel->GetTransform()->LocalRotation();
    runtime.Step();
    EXPECT_NE(wheel->GetTransform()->LocalRotation(), turned);

    for (int i = 1; i <= 60; ++i) {
        // Carries on from where the first drag ended, at 4 units left, and comes back to 2 units
        // right of the start, so the tractor turns round within one unbroken grab.
        tractor->Draggable()->UpdateSelection(0, Screen(from.x - 4 + 0.1f * i, from.y), true, false, ::DragState::Held);
        runtime.Step();
    }
    EXPECT_EQ(tractor->Direction(), 1);
    EXPECT_EQ(tractor->_flipPoint->LocalScale().x, 1);
    EXPECT_NEAR(tractor->CurrentWheelSpeed(), -500, 1e-2f) << "negative while it faces right";
    EXPECT_TRUE(IsPlaying("high"));

    Release(tractor);
    runtime.StepSeconds(0.5);
    // From 500, half a second of slowing takes 400 off and leaves 100. The margin of 15 covers one
    // frame more or less, which is about 13.
    EXPECT_NEAR(tractor->CurrentWheelSpeed(), -100, 15) << "800 a second slower";
    runtime.StepSeconds(0.2);
    // Another 0.2 seconds is worth 160, more than what was left, so the speed has to be exactly 0
    // and needs no tolerance.
    EXPECT_EQ(tractor->CurrentWheelSpeed(), 0);
    EXPECT_EQ(tractor->CurrentSpeedLevel(), VehicleSpeedLevel::Stopped);
    EXPECT_EQ(wheel->speed, RotateAroundAxis::RotationSpeed::Stopped);
    EXPECT_FALSE(IsPlaying("low") || IsPlaying("high"));
}

TEST_F(VehicleTest, ADestroyedVehicleLeavesNoEngineLoopPlaying) {
    tractor->Draggable()->isStationery = true;
    // A second at this movement reaches the cap, which brings in the high loop.
    for (int i = 0; i < 60; ++i) {
        tractor->ManageWheels(0.2f);
        runtime.Step();
    }
    ASSERT_TRUE(IsPlaying("high"));
    Object::Destroy(tractor->GetGameObject());
    runtime.StepFrames(2);
    // The clip belongs to a looping set and would not run out by itself, so silence here means the
    // vehicle's end stopped it.
    EXPECT_FALSE(IsPlaying("high"));
}

// A tap starts and stops the engine; a vehicle with no steam to show ignores it.
TEST_F(VehicleTest, ATapTogglesTheEngineAndOneWithoutSteamIgnoresIt) {
    // Not yet given to the tractor as its steam, so the first tap finds a vehicle without any.
    GameObject* exhaust = GameObject::Create("Exhaust", tractor->GetTransform());
    GameObject* shaking = GameObject::Create("Shaking", tractor->GetTransform());
    exhaust->SetActive(false);
    shaking->SetActive(false);
    tractor->runningObjects = {shaking};
    tractor->runningSpatialAudioSource = tractor->GetGameObject()->AddComponent<AudioSource>();
    tractor->touchSounds = Sounds("idle", true);
    // A touch that starts and ends without moving, with a frame after each half so the tractor can
    // act on it.
    const auto tap = [this] {
        tractor->Draggable()->StartTouch();
        runtime.Step();
        tractor->Draggable()->EndTouch();
        runtime.Step();
    };

    tap();
    EXPECT_FALSE(shaking->ActiveSelf()) << "no steam: no engine either";
    EXPECT_FALSE(tractor->runningSpatialAudioSource->IsPlaying());

    // From here the same tap switches the steam, the running objects and the idle sound together.
    tractor->steam = exhaust;
    tap();
    EXPECT_TRUE(exhaust->ActiveSelf());
    EXPECT_TRUE(shaking->ActiveSelf());
    EXPECT_TRUE(tractor->runningSpatialAudioSource->IsPlaying());
    // The loop flag comes from the touch sound set, which was made looping.
    EXPECT_TRUE(tractor->runningSpatialAudioSource->Loop());
    tap();
    EXPECT_FALSE(exhaust->ActiveSelf());
    EXPECT_FALSE(shaking->ActiveSelf());
    EXPECT_FALSE(tractor->runningSpatialAudioSource->IsPlaying());

    // The steam field still refers to the exhaust, but the object is gone. That has to count as
    // having no steam, and the tap must not log an error.
    Object::Destroy(exhaust);
    runtime.Step();
    tap();
    EXPECT_FALSE(shaking->ActiveSelf());
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(VehicleTest, AnAttachmentGoesOnTheRootItsTagNames) {
    struct Case {
        const char* kind;
        const char* root;
        bool warned;
    };
    // The loader and the plough each match one root's tag. The rake passes the filter but matches
    // neither, so it goes to the front with a warning.
    const Case cases[] = {{"loader", "Front", false}, {"plough", "Back", false}, {"rake", "Front", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Keeps messages of an earlier case from answering this one's check for the warning.
        log.Clear();
        auto* part = Actor(c.kind, {6, -3, 0}, {0.8f, 0.5f});
        part->VehicleAttachmentOffset = {0.3f, 0.1f, 0};
        runtime.Step();
        Carry(part, tractor->Center().x, tractor->Center().y);
        runtime.StepSeconds(0.5);
        ASSERT_EQ(tractor->HeldAttachment(), part);
        EXPECT_EQ(part->HoldingVehicle(), tractor);
        EXPECT_EQ(part->GetTransform()->Parent()->GetGameObject()->GetName(), c.root);
        // The root's own world position is the base, so the check covers the part's offset alone.
        const Vector3 root = part->GetTransform()->Parent()->Position();
        EXPECT_NEAR(At(part).x, root.x + 0.3f, 1e-3f);
        EXPECT_NEAR(At(part).y, root.y + 0.1f, 1e-3f);
        // Its bounds take the attachment in.
        float left = 0, right = 0, partLeft = 0, partRight = 0;
        // The front root is at x 1.8 and the offset adds 0.3, which puts a loader at about 2.1.
        // The tractor's bounds have to stretch to reach its far edge.
        tractor->GetLeftAndRightBounds(left, right);
        part->GetLeftAndRightBounds(partLeft, partRight);
        EXPECT_LE(left, partLeft);
        EXPECT_GE(right, partRight);
        // Compared with a flag, so a warning that appears for the loader or the plough fails just
        // as a missing one for the rake does.
        EXPECT_EQ(log.Contains("[Vehicle] Attachment " + std::string(c.kind) +
                               " does not have either Thing.loader nor Thing.plough, defaulting to front attachment"),
                  c.warned);
        // Taken away by hand, it is the tractor's no longer.
        Carry(part, -8, -2);
        runtime.StepSeconds(1);
        EXPECT_EQ(tractor->HeldAttachment(), nullptr);
        EXPECT_EQ(part->HoldingVehicle(), nullptr);
        EXPECT_NEAR(At(part).y, -3, 1e-3f);
        // Removed before the next case, so that one starts with an empty tractor and no other part
        // lying about.
        Object::Destroy(part->GetGameObject());
        runtime.Step();
    }

    // Anything else is not taken, and nothing falls onto a vehicle.
    auto* stone = Actor("stone", {6, -3, 0}, {0.4f, 0.4f});
    runtime.Step();
    // Let go one unit above the tractor's centre, so it would come to rest on the tractor if the
    // vehicle took falling things.
    Carry(stone, tractor->Center().x, tractor->Center().y + 1);
    runtime.StepSeconds(1.5);
    EXPECT_EQ(tractor->HeldAttachment(), nullptr);
    EXPECT_NEAR(At(stone).y, -3, 1e-3f);

    // Without the root its tag names, nothing is attached.
    tractor->_backAttachmentRoot = nullptr;
    // Uses the actor template already held by the assets under this name.
    auto* plough = Actor("plough", {-6, -3, 0}, {0.8f, 0.5f}, nullptr, Assets::Find<ActorTemplate>("ploughKind"));
    tractor->Place(plough, true);
    EXPECT_EQ(tractor->HeldAttachment(), nullptr);
    EXPECT_TRUE(log.Contains("[Vehicle] Could not apply attachment because the attachment root was null."));
}

// While the vehicle is dragged its attachment runs its abilities with the dragging tag; a
// refused one is reported and leaves the others running; the release or disabling the vehicle
// cancels them.
TEST_F(VehicleTest, WhileDraggedItRunsItsAttachmentsDraggingAbilities) {
    Tags::Tag* dragging = Tags::Tag::CreateTag("Ability.WhileDriven");
    // The tractor picks the abilities to run by this tag; they live in the manager on the loader,
    // not on the tractor.
    tractor->_draggingAbilityTag = dragging;
    auto* whileDriven = Assets::Create<Tags::TagContainer>("WhileDriven", std::vector<Tags::Tag*>{dragging});
    auto* loader = Actor("loader", {6, -3, 0}, {0.8f, 0.5f});
    auto* abilities = loader->GetGameObject()->AddComponent<CharacterAbilityManager>();
    // One ability for each outcome: "harvest" has the tag and starts, "plough" has the tag and
    // refuses, and "honk" has no tag and must not be tried.
    abilities->GiveAbility(HarvestingTemplate("harvest", whileDriven, false));
    abilities->GiveAbility(HarvestingTemplate("plough", whileDriven, true));
    abilities->GiveAbility(HarvestingTemplate("honk", nullptr, false));
    runtime.Step();
    tractor->Place(loader, true);

    // Both ways of ending a drag run against the same loader and the same abilities, so the second
    // round also shows that the first left nothing running.
    for (const bool byDisabling : {false, true}) {
        SCOPED_TRACE(byDisabling ? "disabled" : "released");
        log.Clear();
        Grab(tractor);
        runtime.Step();
        EXPECT_TRUE(abilities->IsAbilityActive("harvest"));
        EXPECT_FALSE(abilities->IsAbilityActive("plough"));
        EXPECT_FALSE(abilities->IsAbilityActive("honk"));
        EXPECT_TRUE(log.Contains("[Vehicle] failed to run ability plough; code = ActivationFailed"));
        // The refused ability is not counted, so the tractor has just one to cancel later.
        EXPECT_EQ(tractor->RunningAbilityCount(), 1u);
        // Used to get hold of the running instance, whose fields the test needs.
        auto* harvest = dynamic_cast<Harvesting*>(abilities->TryActivateAbility("harvest").ability.Get());
        ASSERT_NE(harvest, nullptr);
        // Read after the activation above and after any earlier round, so only what the release or
        // the disabling adds is measured.
        const int cancelled = harvest->cancels;

        if (byDisabling)
            tractor->SetEnabled(false);
        else
            Release(tractor);
        runtime.Step();
        EXPECT_FALSE(harvest->IsRunning());
        // Exactly one more: ending the drag cancels the ability once, not twice.
        EXPECT_EQ(harvest->cancels, cancelled + 1);
        EXPECT_EQ(tractor->RunningAbilityCount(), 0u);
        if (byDisabling) {
            // Disabling left the grab itself unfinished, so the vehicle is enabled again and then
            // released.
            tractor->SetEnabled(true);
            Release(tractor);
        }
        runtime.StepSeconds(1);
    }
}

// Movable parts placed on the vehicle are mounted in turn at its first frame, the last one
// staying; its cargo container is made then too, without an id of its own.
TEST_F(VehicleTest, AtItsFirstFrameItMountsItsPartsAndMakesItsCargoContainer) {
    Vehicle* truck = nullptr;
    Draggable2DObject* parts[2] = {};
    // A local copy, because a lambda can't capture a member of the fixture by name without
    // capturing this.
    Weak<HoistelConfig> dragConfig = config;
    auto* cargo = ObjectTemplate::Create("Cargo", [dragConfig](GameObject& root) {
        // The template carries an id, so the check at the end shows that the container made from
        // it lost that id.
        root.AddComponent<ID::UniqueID>()->SetID("cargo");
        root.AddComponent<Hoistel>()->_config = dragConfig;
        root.AddComponent<Draggable2DObject>();
    });
    {
        BuildScope build;
        truck = Actor<Vehicle>("truck", {-10, -3, 0}, {3, 1.5f});
        truck->_cargoContainerRoot = Anchor(truck->GetTransform(), "Bed", {-0.8f, 1, 0});
        truck->_cargoContainerTemplate = cargo;
        truck->_frontAttachmentRoot = Anchor(truck->GetTransform(), "Front", {1.8f, 0.2f, 0});
        truck->_attachmentFrontTag = Tags::Tag::CreateTag("Thing.loader");
        for (int i = 0; i < 2; ++i) {
            parts[i] = Actor("loader", {-14.0f - i, -3, 0}, {0.8f, 0.5f});
            auto* attachment = truck->GetGameObject()->AddComponent<VehicleAttachment>();
            attachment->_draggableObjectInScene = parts[i];
            // Both parts are given the same root, so mounting the second has to push out the
            // first.
            attachment->_draggableObjectRoot = truck->_frontAttachmentRoot;
            truck->_vehicleAttachments.emplace_back(attachment);
        }
    }
    runtime.StepSeconds(1);
    EXPECT_EQ(truck->HeldAttachment(), parts[1]);
    EXPECT_EQ(parts[1]->GetTransform()->Parent(), truck->FrontAttachmentRoot());
    EXPECT_EQ(parts[0]->HoldingVehicle(), nullptr);
    // The first part must be off the truck's tree altogether, not just forgotten as its
    // attachment.
    EXPECT_FALSE(parts[0]->GetTransform()->IsChildOf(truck->GetTransform()));

    Transform* bed = truck->GetTransform()->Find("Bed");
    // Exactly one child: the container is made once, though the truck has run for a second. The
    // assertion also guards the GetChild below.
    ASSERT_EQ(bed->ChildCount(), 1);
    auto* container = bed->GetChild(0)->GetComponent<Draggable2DObject>();
    EXPECT_EQ(container->ID(), "");
    EXPECT_FALSE(container->Draggable()->PositionUpdatesEnabled());
}

// A locked vehicle unlocks itself at its first frame when its data says so, else once its
// centre is across the screen, whatever its height; its badge shows until it is first grabbed.
TEST_F(VehicleTest, ALockedVehicleUnlocksWhenLoadedOrWhenFirstSeen) {
    auto* cameras = Assets::Create<MainCameraCollection>("Cameras");
    cameras->Add(GameObject::FindWithTag("MainCamera")->AddComponent<MainCamera>());
    GameObject::Create("SaveManager")->AddComponent<SaveManager>()->SetActiveSlot(0);
    auto* library = Assets::Create<VehicleDataLibrary>("Vehicles");
    for (const bool whenLoaded : {true, false}) {
        SCOPED_TRACE(whenLoaded ? "when loaded" : "when seen");
        const std::string id = whenLoaded ? "truck" : "van";
        auto* data = Assets::Create<VehicleData>(id + "Data");
        data->id = id;
        data->isLocked = true;
        data->unlockWhenLoaded = whenLoaded;
        // Each vehicle has its own key, so unlocking the truck in the first round can't make the
        // van look unlocked in the second.
        data->unlockKey = TextReference::Fixed("vehicles." + id);
        library->vehicles.emplace_back(data);
        Vehicle* vehicle = nullptr;
        {
            BuildScope build;
            vehicle = Actor<Vehicle>(id, {30, 40, 0}, {2, 1}); // right of the screen, far above it
            // The object's id is "so:truck" while its data is listed as "truck". The library
            // matches ids exactly, so the vehicle has to look up the part after the prefix.
            vehicle->GetGameObject()->AddComponent<ID::UniqueID>()->SetID("so:" + id);
            vehicle->_vehicleLibrary = library;
            vehicle->_mainCameras = cameras;
            vehicle->_newVehicleUnlockedGraphic = GameObject::Create("New", vehicle->GetTransform());
            vehicle->_newVehicleUnlockedGraphic->SetActive(false);
        }
        runtime.StepFrames(3);
        EXPECT_EQ(vehicle->VehicleData(), data);
        // Still off screen: the truck is unlocked by its data alone, while the van stays locked
        // and shows no badge.
        EXPECT_EQ(UnlockUtils::IsUnlocked(*data), whenLoaded);
        EXPECT_EQ(vehicle->_newVehicleUnlockedGraphic->ActiveSelf(), whenLoaded);

        // Only x is brought onto the screen; y stays at 40, far above it, and the van has to
        // unlock all the same.
        vehicle->GetTransform()->SetPosition({2, 40, 0});
        runtime.StepFrames(2);
        EXPECT_TRUE(UnlockUtils::IsUnlocked(*data));
        EXPECT_TRUE(vehicle->_newVehicleUnlockedGraphic->ActiveSelf());

        // Brought down to the ground so that it can be grabbed.
        vehicle->GetTransform()->SetPosition({2, -3, 0});
        runtime.Step();
        Grab(vehicle);
        runtime.Step();
        EXPECT_FALSE(vehicle->_newVehicleUnlockedGraphic->ActiveSelf());
        Release(vehicle);
        runtime.StepSeconds(1);
    }
}

// A vehicle with a holder carries a thing on it and still seats a driver; the thing grabbed
// away is let go as any holder lets go.
TEST_F(VehicleTest, AVehicleWithAHolderCarriesAThingOnItsHolder) {
    VehicleWithHolder* cart = nullptr;
    {
        BuildScope build;
        cart = Actor<VehicleWithHolder>("cart", {-10, -3, 0}, {3, 1.5f});
        cart->_holderTransform = Anchor(cart->GetTransform(), "Holder", {1, 1.5f, 0});
        cart->_driverRoot = Anchor(cart->GetTransform(), "Seat", {-0.5f, 0.8f, 0});
    }
    auto* trunk = Actor("trunk", {-14, -3, 0}, {1.5f, 0.4f});
    // Taken over as the local rotation on the holder, which is the 90 degrees checked below.
    trunk->_dropRotationOffset = {0, 0, 90};
    Draggable2DCharacter* farmer = Character("farmer", {-6, -3, 0});
    runtime.Step();

    // The trunk and the farmer go in through the same call, and the cart sorts them: the character
    // to the seat, the other thing to the holder.
    cart->BeginHold(trunk, true, true, false);
    cart->BeginHold(farmer, true, true, false);
    runtime.StepSeconds(0.5);
    EXPECT_EQ(trunk->GetTransform()->Parent(), cart->HolderTransform());
    EXPECT_EQ(trunk->HoldingObject(), cart);
    EXPECT_NEAR((At(trunk) - cart->HolderTransform()->Position()).Magnitude(), 0, 1e-3f);
    EXPECT_NEAR(trunk->GetTransform()->LocalRotation().EulerAngles().z, 90, 1e-2f);
    EXPECT_EQ(cart->HeldCharacter(), farmer);
    // The trunk is carried but doesn't count as an attachment.
    EXPECT_EQ(cart->HeldAttachment(), nullptr);

    Carry(trunk, -16, -2);
    runtime.StepSeconds(1.5);
    EXPECT_EQ(trunk->HoldingObject(), nullptr);
    EXPECT_NEAR(At(trunk).y, -3, 1e-3f);
    EXPECT_EQ(cart->HeldActors().size(), 0u);
}

TEST(VehicleDataLibraryTest, FindsAVehicleByItsExactId) {
    Runtime runtime;
    auto* library = Assets::Create<VehicleDataLibrary>("Vehicles");
    // The two ids differ only in the case of one letter. A search that ignored case would return
    // the first entry for both.
    for (const char* id : {"tractor", "Tractor"}) {
        auto* data = Assets::Create<VehicleData>(std::string("data.") + id);
        data->id = std::string(id);
        library->vehicles.emplace_back(data);
    }
    // Asks for the second entry first, which fails if the search stops at "tractor".
    EXPECT_EQ(library->FindVehicle("Tractor"), library->vehicles[1].Get());
    EXPECT_EQ(library->FindVehicle("tractor"), library->vehicles[0].Get());
    EXPECT_EQ(library->FindVehicle("TRACTOR"), nullptr);
}

// An attachment's ability works only while its actor rides a vehicle; the actor is taken anew
// at each run (one shared instance serves every loader), and a run with nothing to do, or whose
// work stops by itself, ends the ability.
// The overlap kinds are the same wrapper over their reactions.
static_assert(std::is_base_of_v<VehicleAttachmentAbility<NotifyStateOverlap2DAbility>,
                                VehicleAttachementNotifyStateOverlap2DAbility>);
static_assert(std::is_base_of_v<VehicleAttachmentAbility<ChangeStateOverlap2DAbility>,
                                Abilities::VehicleAttachmentChangeStateOverlap2DAbility>);

TEST_F(VehicleTest, AnAttachmentAbilityWorksOnlyOnAVehicleAndEndsWhenItsRunStops) {
    ObjectTemplate* work = AbilityTemplate<VehicleAttachmentAbility<Working>>("work");
    ObjectTemplate* harvest = AbilityTemplate<Abilities::VehicleAttachmentHarvestAbility>("harvest_mounted");
    CharacterAbilityManager* managers[2] = {};
    Draggable2DObject* loaders[2] = {};
    // Both managers get the same two templates, so they share the instances, while only the first
    // loader will ride the tractor.
    for (int i = 0; i < 2; ++i) {
        loaders[i] = Actor("loader", {6.0f + 2 * i, -3, 0}, {0.8f, 0.5f});
        managers[i] = loaders[i]->GetGameObject()->AddComponent<CharacterAbilityManager>();
        managers[i]->GiveAbility(work);
        managers[i]->GiveAbility(harvest);
    }
    runtime.Step();
    tractor->Place(loaders[0], true);
    // The activation has to succeed even for a loader on no vehicle; there the run just ends
    // early. Three frames pass before the ability is handed back, so callers see what the run came
    // to.
    const auto run = [this](CharacterAbilityManager* manager, const char* id) {
        CharacterAbilityRunResult result = manager->TryActivateAbility(id);
        EXPECT_EQ(result.returnCode, CharacterAbilityReturnCode::Success);
        runtime.StepFrames(3);
        return result.ability.Get();
    };

    auto* mounted = dynamic_cast<VehicleAttachmentAbility<Working>*>(run(managers[0], "work"));
    ASSERT_NE(mounted, nullptr);
    EXPECT_EQ(mounted->AttachmentActor(), loaders[0]);
    EXPECT_TRUE(mounted->IsRunning());
    EXPECT_GE(mounted->passes, 3);
    // Ends the first loader's run before the shared instance is started for the second.
    mounted->TryCancelAbility();
    runtime.Step();

    // Kept because the shared instance doesn't start again from 0.
    const int passes = mounted->passes;
    EXPECT_EQ(run(managers[1], "work"), mounted) << "one instance for every manager";
    EXPECT_EQ(mounted->AttachmentActor(), loaders[1]) << "it tests the loader it runs for now";
    EXPECT_EQ(mounted->passes, passes) << "that loader is on no vehicle";
    EXPECT_FALSE(mounted->IsRunning());

    // Two passes are allowed out of the three frames the run is given, so the work has to end by
    // itself before the frames are up.
    mounted->stopAfter = passes + 2;
    run(managers[0], "work");
    EXPECT_EQ(mounted->passes, passes + 2);
    EXPECT_FALSE(mounted->IsRunning()) << "its work stopped, so it ended";

    // The harvesting kind: dragged on its own, a loader harvests nothing and asks for no game mode.
    log.Clear();
    CharacterAbility* harvesting = run(managers[1], "harvest_mounted");
    ASSERT_NE(harvesting, nullptr);
    // The activation succeeded, but a loader on no vehicle has nothing to do, so the run is
    // already over.
    EXPECT_FALSE(harvesting->IsRunning());
    EXPECT_EQ(log.Count("[HarvestAbility]"), 0);
}

// A harvester's header spins against the way it faces: facing left its slow rate is +speed,
// facing right -speed, reversed the frame after the vehicle turns; it stops while disabled.
TEST_F(VehicleTest, TheHarvesterHeaderSpinsWithTheWayTheVehicleFaces) {
    RotateAroundAxis* spinning = nullptr;
    HarvesterHeaderAnimator* header = nullptr;
    {
        BuildScope build;
        GameObject* object = GameObject::Create("Header", tractor->GetTransform());
        spinning = object->AddComponent<RotateAroundAxis>();
        header = object->AddComponent<HarvesterHeaderAnimator>();
        header->RotatingObject = spinning;
        header->speed = 90;
        // The header reads the way to face from this vehicle, so it turns with the tractor
        // although it has no drag of its own.
        header->vehicle = tractor;
    }
    // No frame has run since the scope closed, so the header starts spinning as soon as it is
    // built.
    EXPECT_EQ(spinning->speed, RotateAroundAxis::RotationSpeed::Slow);
    // Starts left, turns right and turns back, so the sign has to change both ways.
    for (const bool right : {false, true, false}) {
        tractor->Orientate(right);
        runtime.Step();
        EXPECT_FLOAT_EQ(spinning->slowRotationRate, right ? -90 : 90);
    }
    header->SetEnabled(false);
    // Checked without a step between: disabling stops the header at once.
    EXPECT_EQ(spinning->speed, RotateAroundAxis::RotationSpeed::Stopped);
}

} // namespace

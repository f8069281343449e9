/*
 * Checks how a character takes, shows and lets go of objects, and how it unlocks and sits in a
 * vehicle. Objects reach it either by a simulated drag, which needs frames to settle, or directly
 * through Place(), which the tests check at once. Holding is a link with two ends, the character's
 * slot and the object's HoldingCharacter(), and several tests check both. The tests that use held
 * objects step a frame after making them and before acting on them. Animations change over time,
 * so those checks wait for the fades and durations in the skeleton text.
 */
#include "actors/characters/draggable_2d_character.h"

#include "actors/characters/character_data.h"
#include "actors/vehicles/vehicle.h"
#include "engine/skeleton/skeleton_render_separator.h"
#include "flow/camera/main_camera.h"
#include "flow/camera/main_camera_collection.h"
#include "flow/save/save_manager.h"
#include "flow/save/unlock_utils.h"
#include "tests/actors/characters/character_world.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Engine;
using namespace Veltra;
using Farmyard::Testing::CharacterWorld;

// The character stands at (0, -3) on ground whose top is at -3: its hands are at (-0.6, -1.8)
// and (0.6, -1.8), its head anchor at (0, -0.9).
class CharacterHoldingTest : public CharacterWorld {
protected:
    // The base class has made the assets by now, so the character can be built here. The ground's
    // top is at the character's feet, which is also where dropped objects come to rest.
    CharacterHoldingTest() {
        Ground(-8, 8, -3);
        character = Character("farmer");
        // Dresses the skeleton at once, before the test steps its first frame.
        character->UpdateSkeletonSkin();
    }

    // Compares addresses only, which is why the first test can still ask about an object it has
    // just destroyed.
    static const char* SlotOf(Draggable2DCharacter* character, const Base2DActor* actor) {
        if (character->HeldObjectLeft() == actor) return "left";
        if (character->HeldObjectRight() == actor) return "right";
        if (character->HeldObjectHead() == actor) return "head";
        return "none";
    }

    Draggable2DCharacter* character = nullptr;
};

// Drags one object per case to a release point and checks the slot it ends in. The tag queries and
// the override limit the slots first; distance only chooses among those that are left.
TEST_F(CharacterHoldingTest, ADroppedObjectGoesToTheNearestSlotItIsAllowedIn) {
    struct Case {
        const char* name;
        const char* kind;
        Vector2 releasedAt; // the object's centre
        bool headOverride;
        const char* slot;
    };
    // Measured from the release point, the first apple is about 0.45 from the left hand and 0.82
    // from the right, the second about 0.78 and 0.49. The third is exactly on the head anchor, but
    // an apple may not go there; both hands are about 1.08 away and the tie goes to the left. The
    // last two are released 0.2 and 0.1 from the right hand and still go to the head.
    const Case cases[] = {
        {"an apple nearer the left hand", "apple", {-0.2f, -1.6f}, false, "left"},
        {"an apple nearer the right hand", "apple", {0.15f, -1.6f}, false, "right"},
        {"an apple over the head goes to a hand all the same", "apple", {0, -0.9f}, false, "left"},
        {"an apple made for the head", "apple", {0.4f, -1.8f}, true, "head"},
        {"a hat by the right hand", "hat", {0.5f, -1.8f}, false, "head"},
    };
    // Gives each object an id of its own, "held-1" to "held-5".
    int made = 0;
    for (const Case& c : cases) {
        Draggable2DObject* held = Held(c.kind, "held-" + std::to_string(++made), {-5, -3, 0});
        held->overrideObjPlacement = c.headOverride;
        // Set in every case, but it counts only with overrideObjPlacement on; the plain apples
        // still end up in a hand.
        held->placementOverride = ObjectPlacement::Head;
        runtime.Step();
        Carry(held, c.releasedAt.x, c.releasedAt.y);
        // The release is settled over a few frames, so the slot is read only after them.
        runtime.StepFrames(10);
        EXPECT_STREQ(SlotOf(character, held), c.slot) << c.name;
        EXPECT_EQ(held->HoldingCharacter(), character) << c.name;
        // Also leaves the character empty-handed for the next case.
        Object::DestroyImmediate(held->GetGameObject());
        EXPECT_STREQ(SlotOf(character, held), "none") << c.name; // a destroyed object empties its slot
    }
}

TEST_F(CharacterHoldingTest, ABothHandsObjectLetsGoOfBothHandsAndAHatReplacesAHat) {
    Draggable2DObject* apple = Held("apple", "apple", {-5, -3, 0});
    Draggable2DObject* carrot = Held("carrot", "carrot", {-4, -3, 0});
    Draggable2DObject* bucket = Held("bucket", "bucket", {-3, -3, 0});
    Draggable2DObject* hat = Held("hat", "hat", {3, -3, 0});
    Draggable2DObject* cap = Held("cap", "cap", {4, -3, 0});
    // Set on this object alone; being held in both hands is not a property of its kind here.
    bucket->isHeldInBothHands = true;
    runtime.Step();
    // All three slots are filled first, so that what the bucket and the cap push out can be seen.
    character->Place(apple, ObjectPlacement::Left, true);
    character->Place(carrot, ObjectPlacement::Right, true);
    character->Place(hat, ObjectPlacement::Head, true);

    character->Place(bucket, ObjectPlacement::Right, true);
    // An object held in both hands is reported by the slot it was placed in only; the other hand
    // reads as empty, though the carrot and the apple both had to go.
    EXPECT_EQ(character->HeldObjectRight(), bucket);
    EXPECT_EQ(character->HeldObjectLeft(), nullptr);
    EXPECT_EQ(apple->HoldingCharacter(), nullptr);
    EXPECT_EQ(carrot->HoldingCharacter(), nullptr);

    int falls = 0;
    // Added once the hat is on, so the count covers only the fall caused by the cap.
    hat->onStartedFalling.Add([&falls] { ++falls; });
    character->Place(cap, ObjectPlacement::Head, true);
    EXPECT_EQ(character->HeldObjectHead(), cap);
    EXPECT_EQ(hat->HoldingCharacter(), nullptr);
    EXPECT_EQ(falls, 1);
    // Time enough for the hat to drop the 2.1 units from the head anchor at -0.9 to the ground at
    // -3.
    runtime.StepSeconds(2);
    EXPECT_NEAR(hat->GetTransform()->Position().y, -3, 1e-3f);
}

TEST_F(CharacterHoldingTest, WithHoldingSwitchedOffEverythingIsLetGoAndNothingTaken) {
    Draggable2DObject* apple = Held("apple", "apple", {-5, -3, 0});
    Draggable2DObject* hat = Held("hat", "hat", {3, -3, 0});
    runtime.Step();
    character->Place(apple, ObjectPlacement::Auto, true);
    character->Place(hat, ObjectPlacement::Auto, true);
    // Shows that the apple is acceptable while holding is on, so the refusals below can only come
    // from the switch.
    ASSERT_TRUE(character->CanPlace(apple));

    character->SetHeldObjectsEnabled(false);
    EXPECT_FALSE(character->CanPlace(apple));
    EXPECT_FALSE(character->CanPlace(hat));
    EXPECT_STREQ(SlotOf(character, apple), "none");
    EXPECT_STREQ(SlotOf(character, hat), "none");
    EXPECT_EQ(apple->HoldingCharacter(), nullptr);
    // Switching holding on again does not bring back what was let go.
    character->SetHeldObjectsEnabled(true);
    EXPECT_STREQ(SlotOf(character, apple), "none");
}

// Objects whose id starts with "so:" change it when taken, while "apple-7" keeps its own. The
// object placed in the hand remembers the old id; the carrot riding on the tray gets a new one but
// records nothing.
TEST_F(CharacterHoldingTest, ATakenSceneObjectTravelsUnderAFreshIdAndKeepsItsOldOne) {
    Draggable2DObject* tray = Held("tray", "so:tray", {-5, -3, 0});
    // The tray needs a surface to snap to and a query that admits carrots before it can hold one.
    // The carrot starts at y -2.6, the top of the tray's box: -3 plus 0.4.
    tray->_dropSnapCollider = tray->GetComponent<BoxCollider2D>();
    tray->_tagQueryForObjectsToPlaceOnToThis = Query("TrayTakes", {"Thing.carrot"});
    Draggable2DObject* carrot = Held("carrot", "so:carrot", {-5, -2.6f, 0});
    Draggable2DObject* apple = Held("apple", "apple-7", {3, -3, 0});
    runtime.Step();
    tray->BeginHold(carrot, true, true, true);
    ASSERT_EQ(carrot->HoldingObject(), static_cast<IHoldObject*>(tray));

    character->Place(tray, ObjectPlacement::Left, true);
    character->Place(apple, ObjectPlacement::Right, true);
    EXPECT_EQ(tray->PreviousSceneId, "so:tray");
    // The fresh id is not known beforehand, so its length is checked; "so:tray" has only 7
    // characters.
    EXPECT_EQ(tray->ID().size(), 36u);
    EXPECT_EQ(carrot->ID().size(), 36u);
    EXPECT_TRUE(carrot->PreviousSceneId.empty());
    EXPECT_EQ(apple->ID(), "apple-7");
    EXPECT_TRUE(apple->PreviousSceneId.empty());
    // The area has to find the tray under the new id, or a save that refers to it would lead
    // nowhere.
    EXPECT_EQ(area->FindActor(tray->ID()), tray);
}

TEST_F(CharacterHoldingTest, AnObjectDraggedOverTheCharacterRaisesTheArmThatWouldTakeIt) {
    Draggable2DObject* apple = Held("apple", "apple", {-5, -3, 0});
    runtime.Step();
    const auto pose = [this](int track) {
        const TrackEntry* entry = character->SkeletonAnimation()->GetAnimationState()->GetCurrent(track);
        return entry ? entry->AnimationName() : std::string();
    };
    // The touch controller reports the finger every frame; the last report finds what is below.
    const auto hoverAt = [this, apple](float x, float y) {
        // The move comes first, so that the report below is made with the apple already at the new
        // place.
        DragTo(apple, x, y);
        apple->Draggable()->UpdateSelection(0, Screen(x, y), true, false, ::DragState::Held);
        runtime.Step();
    };
    Grab(apple);
    // About 0.22 from the left hand and 1.0 from the right, so the left arm is the one to rise.
    hoverAt(-0.4f, -1.7f);
    EXPECT_EQ(character->draggingAnimationStateFlag, HoldingAnimationState::Left);
    runtime.StepSeconds(0.3); // the pose fades in over 0.25 s
    EXPECT_EQ(pose(Draggable2DCharacter::_holdingLeftAnimationTrackIndex), "hold_left");
    EXPECT_EQ(pose(Draggable2DCharacter::_holdingRightAnimationTrackIndex), "");

    // Five units to the left of a character one unit wide, so nothing is below the finger any
    // more.
    hoverAt(-5, 0);
    EXPECT_EQ(character->draggingAnimationStateFlag, HoldingAnimationState::None);
    EXPECT_EQ(character->curHoldingAnimationState, HoldingAnimationState::None);
    // The flags clear at once but the track does not: hold_left lasts 1 s and the fade 0.25 s,
    // together less than 1.5 s.
    runtime.StepSeconds(1.5); // the pose plays out once, then fades
    EXPECT_EQ(pose(Draggable2DCharacter::_holdingLeftAnimationTrackIndex), "");
}

TEST_F(CharacterHoldingTest, ASpecialObjectPlaysItsOwnAnimationBetweenTheCharactersParts) {
    auto* separator = character->SkeletonAnimation()->GetGameObject()->AddComponent<SkeletonRenderSeparator>();
    // Starts switched off, so finding it on later shows that placing the bell did it.
    separator->SetEnabled(false);
    character->_skeletonRenderSeparator = separator;
    Draggable2DObject* apple = Held("apple", "apple", {-5, -3, 0});
    // Of the bucket kind, so the hands' query admits it; only the animation name set below makes
    // it special.
    Draggable2DObject* bell = Held("bucket", "bell", {-4, -3, 0});
    bell->EditExtras().specialHeldAnimation = "ring_bell";
    runtime.Step();
    AnimationState* state = character->SkeletonAnimation()->GetAnimationState();
    character->Place(apple, ObjectPlacement::Left, true);
    runtime.StepSeconds(0.5);
    // Track 5 carries the left arm's pose and track 7 the special animation.
    ASSERT_EQ(state->GetCurrent(5)->AnimationName(), "hold_left");

    character->Place(bell, ObjectPlacement::Right, true);
    // The state is a set of flags, so the one bit is tested rather than the whole value compared.
    EXPECT_TRUE(HasFlag(character->curHoldingAnimationState, HoldingAnimationState::Special));
    EXPECT_TRUE(separator->IsEnabled());
    EXPECT_FALSE(state->GetCurrent(5)->GetLoop()); // the arm pose fades
    runtime.StepSeconds(0.5);
    EXPECT_EQ(state->GetCurrent(7)->AnimationName(), "ring_bell");
    EXPECT_TRUE(state->GetCurrent(7)->GetLoop());

    character->Drop(bell);
    EXPECT_FALSE(HasFlag(character->curHoldingAnimationState, HoldingAnimationState::Special));
    EXPECT_FALSE(separator->IsEnabled());
    // Dropping the bell clears the flag and the separator immediately, while ring_bell, 1 s long,
    // needs this time to leave its track.
    runtime.StepSeconds(1.5);
    EXPECT_EQ(state->GetCurrent(7), nullptr);
}

// Locked after its first frame, which would have unlocked it at once.
TEST_F(CharacterHoldingTest, ALockedCharacterUnlocksOnceItsCentreIsAcrossTheScreen) {
    runtime.Step();
    auto* cameras = Assets::Create<MainCameraCollection>("Cameras");
    // Added to a camera that exists already: it joins the collection by hand.
    cameras->Add(GameObject::FindWithTag("MainCamera")->AddComponent<MainCamera>());
    // The unlocked state is read and kept through the save, so a save slot has to be active before
    // the first query.
    GameObject::Create("SaveManager")->AddComponent<SaveManager>()->SetActiveSlot(0);
    farmer->isLocked = true;
    farmer->unlockWhenLoaded = true;
    farmer->unlockKey = TextReference::Fixed("characters.farmer");
    character->_mainCameras = cameras;
    character->GetTransform()->SetPosition({20, 40, 0}); // right of the screen, far above it
    runtime.StepFrames(3);
    EXPECT_FALSE(UnlockUtils::IsUnlocked(*farmer));

    // Only x has changed and the character is still far above the screen, so the horizontal
    // position alone decides.
    character->GetTransform()->SetPosition({2, 40, 0});
    runtime.StepFrames(2);

    EXPECT_TRUE(UnlockUtils::IsUnlocked(*farmer));
}

TEST_F(CharacterHoldingTest, SeatedInAVehicleItShowsItsSeatedSkeletonsAndLeavesOnlyAMovableOne) {
    auto* tractor = Actor<Vehicle>("tractor", {4, -3, 0}, {2, 1});
    Draggable2DObject* hat = Held("hat", "hat", {3, -3, 0});
    runtime.Step();
    character->Place(hat, ObjectPlacement::Head, true);

    // The order matters: the checks after the loop expect a character that has left its seat,
    // which only the pass with the movable tractor brings about.
    for (bool stationary : {true, false}) {
        tractor->Draggable()->isStationery = stationary;
        tractor->Place(character);
        ASSERT_TRUE(character->IsInVehicle());
        // Seated, the head and torso skeletons stand in for the full body, and the hat moves to
        // the lower head anchor.
        EXPECT_TRUE(character->HeadSkeletonAnimation()->GetGameObject()->ActiveSelf());
        EXPECT_TRUE(character->TorsoSkeletonAnimation()->GetGameObject()->ActiveSelf());
        EXPECT_FALSE(character->SkeletonAnimation()->GetGameObject()->ActiveSelf());
        EXPECT_EQ(hat->GetTransform()->Parent(), character->HeadHeldObjectTransformWhileInVehicle());
        EXPECT_FALSE(character->FilterForThisObjectToBePlacedOnThings(tractor->Draggable()));

        Grab(character);
        // Grabbing lifts the character out of a movable tractor and leaves it seated in a
        // stationary one.
        EXPECT_EQ(character->IsInVehicle(), stationary);
        // Let go away from the tractor, which would seat it again.
        DragTo(character, 0, -2);
        Release(character);
        runtime.StepSeconds(1);
    }
    EXPECT_TRUE(character->SkeletonAnimation()->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(character->HeadSkeletonAnimation()->GetGameObject()->ActiveSelf());
    EXPECT_EQ(hat->GetTransform()->Parent(), character->HeadHeldObjectTransform());
    EXPECT_EQ(character->HeldObjectHead(), hat);
}

} // namespace

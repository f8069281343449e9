#include "actors/drag/hoistel.h"

#include "actors/presentation/temporary_z_modifier.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/time.h"
#include "engine/input/input_injector.h"
#include "flow/sound/sound_manager.h"
#include "flow/sound/sound_set.h"
#include "tests/actors/drag/hoistel_test_world.h"

#include <cmath>

namespace {

using namespace Engine;
using Farmyard::Testing::HoistelTestWorld;
using Studio::Brackwell::Hoistel::Components::Hoistel;
using Studio::Brackwell::Hoistel::Data::DragType;

using Strings = std::vector<std::string>;

class HoistelTest : public HoistelTestWorld {};

// The touch controller's calling order for whole touches, one engine frame per step, on a
// chick at (0, 0) and a crate at (3, 0) that takes what is dropped on it.
TEST_F(HoistelTest, ATouchControllerDrivesTapGrabDragPlaceAndReset) {
    Hoistel* chick = Draggable("chick", {0, 0, 0}, nullptr, true);
    Hoistel* crate = Draggable("crate", {3, 0, 0});
    crate->isDropOnly = true;
    runtime.Step();
    const Vector3 start = Screen(0, 0);

    // The touch begins: touched once however many frames it lasts.
    chick->StartTouch();
    runtime.Step();
    chick->StartTouch();
    EXPECT_EQ(TakeEvents(), (Strings{"chick touch"}));

    // The grab threshold accepts: the first TryGrab fails (not yet selected) and the
    // UpdateSelection selects; the TryGrab of the next accepting frame grabs, and its
    // UpdateSelection drags once from where the touch began.
    EXPECT_FALSE(chick->TryGrab(start));
    EXPECT_EQ(chick->FingerID(), -1);
    EXPECT_TRUE(chick->UpdateSelection(0, start, true, false, DragState::Held));
    runtime.Step();
    EXPECT_TRUE(chick->TryGrab(start));
    EXPECT_TRUE(chick->Grabbed());
    chick->UpdateSelection(0, start, true, false, DragState::Held);
    EXPECT_EQ(TakeEvents(),
              (Strings{"chick select", "chick global select", "chick grab", "chick global grab", "chick drag"}));

    // Held frames: the first call of the touch (down) does nothing, every later one drags.
    EXPECT_FALSE(chick->UpdateSelection(0, Screen(1, 0), true, true, DragState::Held));
    for (float x : {1.0f, 2.0f, 3.0f}) {
        runtime.Step();
        chick->UpdateSelection(0, Screen(x, 0), true, false, DragState::Held);
    }
    EXPECT_EQ(TakeEvents(), (Strings{"chick drag", "chick drag", "chick drag"}));
    EXPECT_EQ(chick->DesiredPosition(), Vector2(3, 0));
    ASSERT_EQ(chick->DraggedHistory().size(), 4u);
    EXPECT_EQ(chick->DraggedHistory().front().PreviousMousePosition(), start);
    EXPECT_EQ(chick->DraggedHistory().back().PreviousMousePosition(), Screen(2, 0));

    // The touch ends over the crate: released, then placed on it.
    chick->EndTouch();
    EXPECT_TRUE(chick->UpdateSelection(0, Screen(3, 0), false, false, DragState::Released));
    // The release listener places it before the global release goes out.
    EXPECT_EQ(TakeEvents(), (Strings{"chick end touch", "chick release", "chick place", "chick global place on crate",
                                     "chick global release"}));
    EXPECT_FALSE(chick->Grabbed());
    EXPECT_TRUE(chick->Selected()); // a release leaves it selected
    EXPECT_EQ(chick->Parent(), crate->GetTransform());
    EXPECT_TRUE(chick->Placed());

    // A later touch that ends without a grab is a tap: it deselects.
    runtime.StepSeconds(0.3);
    chick->StartTouch();
    chick->EndTouch();
    EXPECT_FALSE(chick->UpdateSelection(0, Screen(3, 0), false, false, DragState::Released));
    EXPECT_EQ(TakeEvents(), (Strings{"chick touch", "chick end touch", "chick deselect", "chick global deselect"}));

    // Grabbed again and let go over empty ground: it goes back where the grab began.
    chick->UpdateSelection(0, Screen(3, 0), true, false, DragState::Held);
    chick->TryGrab(Screen(3, 0));
    chick->UpdateSelection(0, Screen(-2, 2), true, false, DragState::Held);
    chick->UpdateSelection(0, Screen(-2, 2), false, false, DragState::Released);
    EXPECT_EQ(TakeEvents(), (Strings{"chick select", "chick global select", "chick grab", "chick global grab",
                                     "chick drag", "chick release", "chick reset", "chick global release"}));
    EXPECT_EQ(chick->Parent(), crate->GetTransform());
    EXPECT_EQ(chick->DesiredPosition(), Vector2(3, 0));
    runtime.StepFrames(30);
    EXPECT_NEAR(chick->WorldPosition().x, 3, 1e-4);
    EXPECT_NEAR(chick->WorldPosition().y, 0, 1e-4);
}

TEST_F(HoistelTest, DebounceAfterReleaseAndDragSteps) {
    Hoistel* chick = Draggable("chick", {0, 0, 0});
    runtime.Step();
    chick->UpdateSelection(0, Screen(0, 0), true, false, DragState::Held);
    ASSERT_TRUE(chick->TryGrab(Screen(0, 0)));
    chick->UpdateSelection(0, Screen(0, 0), false, false, DragState::Released);
    ASSERT_FALSE(chick->Grabbed());
    EXPECT_FLOAT_EQ(chick->GrabTimer(), static_cast<float>(Time::TimeSinceStart()) + 0.25f);
    chick->TryDeselect(Screen(0, 0));
    EXPECT_FALSE(chick->CanSelect());
    runtime.Step(0.2);
    EXPECT_FALSE(chick->TrySelect(Screen(0, 0)));
    runtime.Step(0.1);
    EXPECT_TRUE(chick->TrySelect(Screen(0, 0)));
    EXPECT_TRUE(chick->CanGrab());
    // Game time: a stopped clock never ends the debounce.
    chick->TryGrab(Screen(0, 0));
    chick->TryDrag(Screen(1, 0)); // pushes the debounce forward
    chick->TryRelease(Screen(1, 0));
    Time::SetTimeScale(0);
    runtime.StepSeconds(1);
    chick->TryDeselect(Screen(1, 0));
    EXPECT_FALSE(chick->CanSelect());
}

TEST_F(HoistelTest, WhatCanNeverBeSelectedOrGrabbed) {
    Hoistel* box = Draggable("box", {0, 0, 0});
    Hoistel* lid = Draggable("lid", {0, 1, 0}, box);
    Hoistel* post = Draggable("post", {-3, 0, 0});
    Hoistel* trough = Draggable("trough", {3, 0, 0});
    post->isStationery = true;
    trough->isDropOnly = true;
    runtime.Step();

    EXPECT_FALSE(post->TrySelect(Screen(-3, 0)));
    EXPECT_TRUE(trough->TrySelect(Screen(3, 0)));
    EXPECT_FALSE(trough->TryGrab(Screen(3, 0)));
    EXPECT_FALSE(box->TryGrab(Screen(0, 0))); // not selected
    EXPECT_EQ(box->FingerID(), -1);

    box->TrySelect(Screen(0, 0));
    ASSERT_TRUE(box->TryGrab(Screen(0, 0)));
    lid->TrySelect(Screen(0, 1));
    EXPECT_TRUE(lid->Held()); // its holder is grabbed
    EXPECT_FALSE(lid->TryGrab(Screen(0, 1)));
    EXPECT_FALSE(box->TryDeselect(Screen(0, 0)));

    // Set to move far away, stationary and drop-only components stay where they are.
    for (Hoistel* still : {post, trough}) still->SetDesiredPosition({9, 9});
    runtime.StepFrames(10);
    EXPECT_EQ(post->WorldPosition(), Vector3(-3, 0, 0));
    EXPECT_EQ(trough->WorldPosition(), Vector3(3, 0, 0));
}

TEST_F(HoistelTest, DepthFromPositionHolderAndModifiers) {
    Hoistel* free = Draggable("free", {10, 5, 0});
    Hoistel* crate = Draggable("crate", {5, 5, 0});
    Hoistel* egg = Draggable("egg", {5, 5.5f, 0}, crate);
    runtime.Step();
    EXPECT_FLOAT_EQ(Hoistel::GetTargetLocalZValue(free), 0.8f);
    EXPECT_FLOAT_EQ(Hoistel::GetTargetLocalZValue(free, Vector2(0, 1)), 0.2f);
    EXPECT_FLOAT_EQ(Hoistel::GetTargetLocalZValue(egg), 0.0f); // at its holder's depth
    runtime.StepFrames(2);
    EXPECT_FLOAT_EQ(crate->WorldPosition().z, 0.9f);
    EXPECT_FLOAT_EQ(egg->WorldPosition().z, 0.9f); // plus the holder's world z

    auto* preferred = free->GetGameObject()->AddComponent<Veltra::PreferredZModifier>();
    preferred->ZModifier = 0.3f;
    preferred->SetToValue = true;
    EXPECT_FLOAT_EQ(Hoistel::GetTargetLocalZValue(free), 0.3f);
    preferred->SetToValue = false;
    EXPECT_FLOAT_EQ(Hoistel::GetTargetLocalZValue(free), 1.1f);
    Object::DestroyImmediate(preferred);

    auto* once = free->GetGameObject()->AddComponent<Veltra::TemporaryZModifier>();
    once->ZModifier = 0.1f;
    EXPECT_FLOAT_EQ(Hoistel::GetTargetLocalZValue(free), 0.9f);
    EXPECT_EQ(free->GetGameObject()->GetComponent<Veltra::PreferredZModifier>(), nullptr);
    EXPECT_FLOAT_EQ(Hoistel::GetTargetLocalZValue(free), 0.8f);
}

TEST_F(HoistelTest, SlidingThresholdsSnapsAndJumps) {
    config->_distanceThreshold = 0.05f;
    Hoistel* hen = Draggable("hen", {0, 0, 0});
    runtime.Step();
    EXPECT_EQ(hen->TransformHistory().size(), 1u);

    hen->SetDesiredPosition({1e-6f, 0}); // too small a change to count
    EXPECT_EQ(hen->DesiredPosition(), Vector2(0, 0));
    hen->SetDesiredPosition({0.04f, 0});
    runtime.Step();
    EXPECT_EQ(hen->WorldPosition().x, 0); // within the threshold
    hen->MoveToDesiredPositionNextUpdate = true;
    runtime.Step();
    EXPECT_FLOAT_EQ(hen->WorldPosition().x, 0.04f);

    // Released sliding: 20 units a second; 1/60 s frames.
    hen->SetDesiredPosition({2, 0});
    runtime.Step();
    EXPECT_NEAR(hen->WorldPosition().x, 0.04f + 20.0f / 60, 1e-4);

    // Snapping: 20 units a second to the point, then the history restarts there.
    hen->ImmediatelyUpdatePosition({0, 3});
    EXPECT_EQ(hen->WorldPosition(), Vector3(0, 3, 0.6f));
    hen->MovingToSnapSurface = true;
    hen->SetDesiredPosition({0, 1});
    runtime.StepFrames(7); // 2 units at 1/3 unit a frame: there on the 6th, arrival seen on the 7th
    EXPECT_FALSE(hen->MovingToSnapSurface);
    ASSERT_EQ(hen->TransformHistory().size(), 1u);
    EXPECT_EQ(hen->TransformHistory()[0].WorldPosition(), Vector3(0, 1, 0.2f));
}

TEST_F(HoistelTest, PlacementGoesUpTheChainAndRefusesTheImpossible) {
    Hoistel* cart = Draggable("cart", {0, 0, 0});
    Hoistel* basket = Draggable("basket", {0, 1, 0}, cart);
    Hoistel* apple = Draggable("apple", {4, 0, 0}, nullptr, true);
    auto* thud = Assets::Create<Veltra::SoundSet>("thud");
    thud->clips.emplace_back(AudioClip::Create("thud", std::vector<float>(100, 0.1f), 1, 100));
    cart->_placedSounds = thud;
    runtime.Step();

    EXPECT_TRUE(basket->TryPlace(Screen(0, 1), apple, true));
    EXPECT_EQ(TakeEvents(), (Strings{"apple place", "apple global place on cart"}));
    EXPECT_EQ(apple->Parent(), cart->GetTransform());
    EXPECT_EQ(Veltra::SoundManager::ActiveSourceCount(), 1); // placed sounds play even when muted

    basket->sendPlaceToParent = false;
    apple->_placedEvent = nullptr;
    EXPECT_TRUE(basket->TryPlace(Screen(0, 1), apple, false));
    EXPECT_TRUE(log.Contains("Object apple is trying to be held by basket, but does not have a _placedEvent",
                             LogLevel::Warning));
    EXPECT_FALSE(apple->TryPlace(Screen(0, 0), apple, false));
    EXPECT_TRUE(log.Contains("ERROR: Hoistel component tried to place itself on itself. apple", LogLevel::Error));
    EXPECT_FALSE(cart->TryPlace(Screen(0, 0), nullptr, false));
    EXPECT_TRUE(log.Contains("[Hoistel] Attempted to hold an object, but it was null.", LogLevel::Warning));

    EXPECT_EQ(cart->GetChildIndex(apple), 1);
    EXPECT_EQ(basket->GetChildIndex(cart), -1);
    EXPECT_TRUE(log.Contains("[Container2DObject] Draggable cart was asking what child index", LogLevel::Warning));
}

TEST_F(HoistelTest, SelectionTrayFlagAndHistoryLength) {
    Hoistel* goat = Draggable("goat", {0, 0, 0}, nullptr, true);
    runtime.Step();
    goat->SetIsInSelection(true);
    goat->SetIsInSelection(true);
    goat->SetIsInSelection(false);
    EXPECT_EQ(TakeEvents(), (Strings{"goat selection change", "goat selection change"}));

    goat->TrySelect(Screen(0, 0));
    goat->TryGrab(Screen(0, 0));
    for (int i = 0; i < 8; ++i) goat->TryDrag(Screen(0.1f * i, 0));
    ASSERT_EQ(goat->DraggedHistory().size(), 5u);
    EXPECT_EQ(goat->DraggedHistory().front().CurrentMousePosition(), Screen(0.3f, 0));
    EXPECT_EQ(goat->DraggedHistory().back().CurrentMousePosition(), Screen(0.7f, 0));
}

// Self-driven: the configuration lets each component follow the mouse (a touch stands in for
// the left button on the desktop), grabbing on the frame the button goes down.
TEST_F(HoistelTest, ADraggableFollowsTheMouseByItself) {
    config->_selectionUpdatesEnabled = true;
    Hoistel* chick = Draggable("chick", {0, 0, 0}, nullptr, true);
    Hoistel* crate = Draggable("crate", {3, -2, 0});
    crate->isDropOnly = true;
    runtime.Step(); // nothing under the pointer: deselected every frame
    TakeEvents();

    InputInjector::MouseDown(0, {Screen(0, 0).x, Screen(0, 0).y});
    runtime.Step();
    EXPECT_TRUE(chick->Grabbed());
    for (int i = 1; i <= 30; ++i) {
        InputInjector::MouseMove({Screen(0.1f * i, -2.0f * i / 30).x, Screen(0.1f * i, -2.0f * i / 30).y});
        runtime.Step();
    }
    EXPECT_NEAR(chick->WorldPosition().x, 3, 0.05);
    EXPECT_NEAR(chick->WorldPosition().y, -2, 0.05);
    // A collider that was off stays off once the release has looked for a target below.
    auto* beak = chick->GetGameObject()->AddComponent<BoxCollider2D>();
    beak->SetEnabled(false);
    InputInjector::MouseUp(0, {Screen(3, -2).x, Screen(3, -2).y});
    runtime.Step();
    EXPECT_EQ(chick->Parent(), crate->GetTransform());
    EXPECT_FALSE(beak->IsEnabled());
    EXPECT_TRUE(chick->GetGameObject()->GetComponent<BoxCollider2D>()->IsEnabled());
    const Strings seen = TakeEvents();
    ASSERT_GE(seen.size(), 6u);
    EXPECT_EQ(Strings(seen.begin(), seen.begin() + 4),
              (Strings{"chick select", "chick global select", "chick grab", "chick global grab"}));
    EXPECT_EQ(Strings(seen.end() - 4, seen.end()),
              (Strings{"chick release", "chick place", "chick global place on crate", "chick global release"}));
}

// A pointer whose button is up asks for nothing under it: hovering selects nothing, and the
// press selects and grabs on its own frame.
TEST_F(HoistelTest, AHoveringMouseSelectsNothing) {
    config->_selectionUpdatesEnabled = true;
    Hoistel* chick = Draggable("chick", {0, 0, 0}, nullptr, true);
    InputInjector::MouseMove({Screen(0, 0).x, Screen(0, 0).y});
    runtime.StepFrames(3);
    EXPECT_FALSE(chick->Selected());
    TakeEvents();

    InputInjector::MouseDown(0, {Screen(0, 0).x, Screen(0, 0).y});
    runtime.Step();
    EXPECT_TRUE(chick->Grabbed());
    const Strings seen = TakeEvents();
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(Strings(seen.begin(), seen.begin() + 4),
              (Strings{"chick select", "chick global select", "chick grab", "chick global grab"}));
}

} // namespace

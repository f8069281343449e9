#include "ui/selection/object_selection.h"

#include "core/id/unique_id.h"

#include "engine/input/input_injector.h"
#include "engine/physics/collider_2d.h"
#include "flow/camera/main_camera.h"
#include "flow/camera/main_camera_collection.h"
#include "tests/actors/actor_2d_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Engine;
using Farmyard::Testing::Actor2DWorld;
using Veltra::Base2DActor;
using Veltra::UI::CharacterSelection;
using Veltra::UI::ObjectSelection;

// A tray whose drag collider spans x -4.5..4.5, y 2..4, its content at (-3, 3) when not
// scrolled: with the slot pitch 1.5 its slots lie at x -3, -1.5, 0, 1.5 ...; ground below at -3.
class ObjectSelectionTest : public Actor2DWorld {
protected:
    ObjectSelectionTest() {
        {
            BuildScope build;
            cameras = Assets::Create<Veltra::MainCameraCollection>("TrayCameras");
            GameObject* hud = GameObject::Create("CharacterSelection");
            hud->GetTransform()->SetPosition({-3, 3, 0});
            auto* box = hud->AddComponent<BoxCollider2D>();
            box->SetSize({9, 2});
            box->SetOffset({3, 0});
            box->SetIsTrigger(true);
            GameObject* content = GameObject::Create("Content", hud->GetTransform());
            tray = hud->AddComponent<ObjectSelection>();
            tray->_contentParent = content->GetTransform();
            tray->_dragCollider = box;
            tray->_areas = areas;
            tray->_cameras = cameras;
            tray->_spacing = 1.5f;
            tray->_width = 1.5f;
            tray->_maxPos = 0;
        }
        // Already made with its camera: it joins the collection by hand.
        auto* main = GameObject::Find("Main Camera")->AddComponent<Veltra::MainCamera>();
        main->_mainCameras = cameras;
        cameras->Add(main);
        Ground(-6, 6, -3);
        runtime.StepFrames(2);
    }

    Transform* Content() const { return tray->_contentParent.Get(); }

    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const auto& item : tray->TrayItems()) names.push_back(item->GetGameObject()->GetName());
        return names;
    }

    bool Registered(Base2DActor* actor) {
        for (const auto& registered : area->Actors())
            if (registered.Get() == actor) return true;
        return false;
    }

    // Lets go of `actor`'s drag component with it at world `at`.
    void ReleaseAt(Base2DActor* actor, Vector2 at) {
        actor->Draggable()->ImmediatelyUpdatePosition(at);
        tray->OnReleased(actor->Draggable());
    }

    Veltra::MainCameraCollection* cameras = nullptr;
    ObjectSelection* tray = nullptr;
};

// Every drop on or off the tray, from a tray holding a and b in its first two slots.
TEST_F(ObjectSelectionTest, ADropTakesGivesBackOrRestoresByWhereItEnds) {
    struct Case {
        const char* name;
        const char* released; // "a", "new" (an actor of the world), or "child" (one held by a)
        Vector2 at;
        std::vector<std::string> order;
        bool releasedInTray;
    };
    const std::vector<Case> cases{
        {"over its own slot", "a", {-3, 3.2f}, {"a", "b"}, true},
        {"elsewhere over the tray", "a", {2, 3}, {"a", "b"}, true},
        {"a new actor between two items", "new", {-2.2f, 3}, {"a", "new", "b"}, true},
        {"a new actor right of all", "new", {3, 3}, {"a", "b", "new"}, true},
        {"an item outside", "a", {-3, -1}, {"b"}, false},
        {"a new actor outside", "new", {0, -1}, {"a", "b"}, false},
        {"a child over the tray", "child", {2, 3}, {"a", "b", "child"}, true},
        {"a child outside", "child", {0, -1}, {"a", "b"}, false},
    };
    Veltra::ActorTemplate* kinds[] = {Kind("a"), Kind("b"), Kind("new"), Kind("child")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* a = Actor("a", {0, 0, 0}, {1, 1}, nullptr, kinds[0]);
        auto* b = Actor("b", {0, 0, 0}, {1, 1}, nullptr, kinds[1]);
        tray->AddActorIntoTray(a);
        tray->AddActorIntoTray(b);
        // The limits follow the settle that takes an item in: the next one applies them.
        tray->SettleActorsInToPosition(true);
        auto* fresh = Actor("new", {5, -3, 0}, {1, 1}, nullptr, kinds[2]);
        auto* child = Actor("child", {-3, 4, 0}, {0.4f, 0.4f}, a->GetTransform(), kinds[3]);
        // Registered by their ids.
        for (Base2DActor* actor : {static_cast<Base2DActor*>(a), static_cast<Base2DActor*>(b), static_cast<Base2DActor*>(fresh),
                                   static_cast<Base2DActor*>(child)})
            actor->GetGameObject()->AddComponent<Veltra::ID::UniqueID>()->SetID(actor->GetGameObject()->GetName());
        area->AddActor(fresh);
        child->Draggable()->SetIsInSelection(true);
        runtime.Step();
        Base2DActor* released = std::string(c.released) == "a" ? a : std::string(c.released) == "new" ? fresh : child;

        ReleaseAt(released, c.at);

        EXPECT_EQ(Names(), c.order);
        EXPECT_EQ(released->Draggable()->IsInSelection(), c.releasedInTray);
        const bool ownItem = std::string(c.released) != "child" || c.releasedInTray;
        if (ownItem) {
            EXPECT_EQ(Registered(released), !c.releasedInTray);
        }
        // Back in the world, it falls to the ground.
        EXPECT_EQ(released->GetTransform()->Parent() == Content(), c.releasedInTray);
        EXPECT_EQ(released->GetTransform()->IsChildOf(tray->GetTransform()), c.releasedInTray);
        // What stays lies in its slot.
        for (std::size_t i = 0; i < tray->TrayItems().size(); ++i)
            EXPECT_NEAR(tray->TrayItems()[i]->GetTransform()->LocalPosition().x, 1.5f * static_cast<float>(i), 1e-4f);
        EXPECT_TRUE(a->Draggable()->IsInSelection() || std::string(c.name) == "an item outside");

        while (!tray->TrayItems().empty()) tray->RemoveActorFromTray(0);
        // The child first: it may still hang under a.
        for (GameObject* gone : {child->GetGameObject(), a->GetGameObject(), b->GetGameObject(), fresh->GetGameObject()})
            Object::DestroyImmediate(gone);
        runtime.Step();
    }
}

// Slot x, right boundaries and scroll limits of both layouts, empty and filled.
TEST_F(ObjectSelectionTest, BothLayoutsPlaceTheSlotsAndLimitTheScroll) {
    EXPECT_FLOAT_EQ(tray->GetLocalXForElement(0), 0);
    tray->AdjustMinAndMaxPositions();
    EXPECT_FLOAT_EQ(tray->_minPos, 1.5f); // the visible width, for an empty tray

    tray->_dynamicSpacing = true;
    tray->_minPos = -7;
    tray->AdjustMinAndMaxPositions();
    EXPECT_FLOAT_EQ(tray->_minPos, -7); // left as it was

    // Widths 1, 2 and 1: the first two touch, the spacing before the third.
    tray->AddActorIntoTray(Actor("narrow", {0, 0, 0}, {1, 1}));
    tray->AddActorIntoTray(Actor("wide", {0, 0, 0}, {2, 1}));
    tray->AddActorIntoTray(Actor("last", {0, 0, 0}, {1, 1}));
    EXPECT_NEAR(tray->GetLocalXForElement(0), 0, 1e-4f);
    EXPECT_NEAR(tray->GetLocalXForElement(1), 1.5f, 1e-4f);
    EXPECT_NEAR(tray->GetLocalXForElement(2), 2.5f + 1.5f + 0.5f, 1e-4f);
    EXPECT_NEAR(tray->GetRightmostBoundaryOfElement(2), 0.5f + 1.5f + 2 + 1.5f + 1, 1e-4f);
    EXPECT_NEAR(tray->GetLocalXForElement(3), tray->GetRightmostBoundaryOfElement(2), 1e-4f);
    EXPECT_NEAR(tray->_minPos, -6.5f, 1e-4f);

    tray->_dynamicSpacing = false;
    tray->PrepareForDisplay();
    EXPECT_FLOAT_EQ(tray->GetLocalXForElement(2), 3);
    EXPECT_FLOAT_EQ(tray->_minPos, -1.5f); // 1.5 - 2 x 1.5
}

// With fewer items than the width holds the lower limit lies above the upper one: nothing
// scrolls, and settling keeps the content at the lower limit.
TEST_F(ObjectSelectionTest, AShortRowNeitherScrollsNorLeavesItsLowerLimit) {
    tray->AddActorIntoTray(Actor("only", {0, 0, 0}));
    EXPECT_FLOAT_EQ(tray->_minPos, 1.5f);
    EXPECT_FLOAT_EQ(Content()->LocalPosition().x, 1.5f);
    tray->DragSelection(-1);
    tray->DragSelection(1);
    EXPECT_FLOAT_EQ(Content()->LocalPosition().x, 1.5f);
}

// Edge scrolling keeps within the limits: a step that would leave them does not move at all.
TEST_F(ObjectSelectionTest, DragSelectionScrollsOnlyWithinTheContentBounds) {
    for (int i = 0; i < 6; ++i) tray->AddActorIntoTray(Actor("item" + std::to_string(i), {0, 0, 0}));
    ASSERT_FLOAT_EQ(tray->_minPos, -6);
    tray->DragSelection(-1);
    EXPECT_FLOAT_EQ(Content()->LocalPosition().x, -1);
    tray->DragSelection(1.5f);
    EXPECT_FLOAT_EQ(Content()->LocalPosition().x, -1);
    tray->DragSelection(-5);
    EXPECT_FLOAT_EQ(Content()->LocalPosition().x, -6);
}

// A scroll by the pointer over the tray, then letting go: a fast one flings twice the distance
// of its last 0.2 s, taking 0.03 s a unit and stopping at the limits; a slow one stops where it is.
TEST_F(ObjectSelectionTest, APointerScrollFlingsByItsSpeedAndStopsAtTheLimits) {
    for (int i = 0; i < 12; ++i) tray->AddActorIntoTray(Actor("item" + std::to_string(i), {0, 0, 0}, {0.5f, 0.5f}));
    ASSERT_FLOAT_EQ(tray->_minPos, -15);
    struct Case {
        const char* name;
        float step;  // world units a frame
        int frames;
        bool flings;
    };
    for (const Case& c : {Case{"fast", -0.2f, 8, true}, Case{"slow", -0.02f, 30, false}, Case{"to the limit", -0.5f, 12, true}}) {
        SCOPED_TRACE(c.name);
        const float start = Content()->LocalPosition().x;
        Vector2 pointer{2, 2.5f};
        InputInjector::MouseMove({Screen(pointer.x, pointer.y).x, Screen(pointer.x, pointer.y).y});
        runtime.Step();
        InputInjector::MouseDown(0);
        runtime.Step();
        EXPECT_TRUE(tray->IsDragging());
        for (int i = 0; i < c.frames; ++i) {
            pointer.x += c.step;
            InputInjector::MouseMove({Screen(pointer.x, pointer.y).x, Screen(pointer.x, pointer.y).y});
            runtime.Step();
        }
        const float released = Content()->LocalPosition().x;
        EXPECT_NEAR(released, start + c.step * static_cast<float>(c.frames), 1e-3f);
        const float remembered = tray->ShortTermScrollMemory.GetPositionDelta();
        InputInjector::MouseUp(0);
        runtime.Step();
        EXPECT_FALSE(tray->IsDragging());
        EXPECT_EQ(tray->IsKineticDragotionPlaying(), c.flings);
        const float expected = c.flings ? std::max(released + 2 * remembered, tray->_minPos) : released;
        EXPECT_NEAR(tray->KineticEndPositionPrediction, expected, 1e-3f);
        const float seconds = 0.03f * std::abs(2 * remembered);
        runtime.StepSeconds(seconds + 0.1f);
        EXPECT_FALSE(tray->IsKineticDragotionPlaying());
        EXPECT_NEAR(Content()->LocalPosition().x, expected, 0.02f);
    }
    EXPECT_NEAR(Content()->LocalPosition().x, tray->_minPos, 0.02f);
}

// A held item keeps where the finger has it while the rest settle; an item's sibling order is
// its place in the row.
TEST_F(ObjectSelectionTest, SettlingLeavesTheGrabbedItemAndOrdersTheSiblings) {
    auto* first = Actor("first", {0, 0, 0});
    auto* second = Actor("second", {0, 0, 0});
    tray->AddActorIntoTray(first);
    tray->AddActorIntoTray(second);
    second->Draggable()->SetGrabbed(true);
    second->GetTransform()->SetLocalPosition({0.7f, 0.4f, 0});
    tray->PrepareForDisplay();
    EXPECT_FLOAT_EQ(second->GetTransform()->LocalPosition().x, 0.7f);
    EXPECT_EQ(first->GetTransform()->GetSiblingIndex(), 0);
    EXPECT_EQ(second->GetTransform()->GetSiblingIndex(), 1);
}

// By id: the tray first, in any case, then the area's registry by the id and as a scene object.
TEST_F(ObjectSelectionTest, GetActorByIdLooksInTheTrayThenTheArea) {
    auto* held = Actor("held", {0, 0, 0});
    held->GetGameObject()->AddComponent<Veltra::ID::UniqueID>()->SetID("Baker");
    auto* scene = Actor("scene", {2, -3, 0});
    scene->GetGameObject()->AddComponent<Veltra::ID::UniqueID>()->SetID("so:vet");
    area->AddActor(scene);
    tray->AddActorIntoTray(held);
    EXPECT_EQ(tray->GetActorById("baker"), held);
    EXPECT_EQ(tray->GetActorById("vet"), scene);
    EXPECT_EQ(tray->GetActorById("nobody"), nullptr);
    EXPECT_TRUE(log.Contains("Actor with id nobody could not be found."));
}

// Into the tray: out of the area's registry, and a running fall stops there. Out of it again,
// the actor falls.
TEST_F(ObjectSelectionTest, TheTrayStopsAFallAndLeavingItLetsTheActorFall) {
    auto* apple = Actor("apple", {-1, 2, 0});
    area->AddActor(apple);
    ASSERT_TRUE(apple->TryStartFall(false));

    tray->AddActorIntoTray(apple);
    EXPECT_FALSE(apple->IsFallRunning());
    EXPECT_TRUE(apple->Draggable()->IsInSelection());
    EXPECT_EQ(apple->GetTransform()->Parent(), Content());
    EXPECT_TRUE(area->Actors().empty());
    runtime.StepSeconds(1);
    EXPECT_NEAR(At(apple).y, 3, 1e-4f);

    apple->Draggable()->SetParent(area->GetTransform());
    tray->RemoveActorFromTray(0);
    EXPECT_TRUE(apple->IsFallRunning());
    EXPECT_EQ(area->Actors().size(), 1u);
    runtime.StepSeconds(1);
    EXPECT_NEAR(At(apple).y, -3, 1e-4f);
}

// Taken out of the character tray and left over nothing, the actor goes back into the tray.
TEST_F(ObjectSelectionTest, AnActorFromTheCharacterTrayLeftOverNothingGoesBack) {
    GameObject* hud = GameObject::Create("Characters");
    hud->GetTransform()->SetPosition({20, 3, 0}); // nothing below this tray
    GameObject* content = GameObject::Create("CharacterParent", hud->GetTransform());
    auto* characters = hud->AddComponent<CharacterSelection>();
    characters->_contentParent = content->GetTransform();
    characters->_areas = areas;
    auto* apple = Actor("apple", {-1, -3, 0});
    runtime.StepFrames(2);
    characters->AddActorIntoTray(apple);
    runtime.Step();

    apple->Draggable()->SetParent(area->GetTransform());
    apple->Draggable()->SetIsInSelection(false);

    EXPECT_TRUE(apple->Draggable()->IsInSelection());
    EXPECT_EQ(apple->GetTransform()->Parent(), content->GetTransform());
    EXPECT_EQ(characters->TrayItems().size(), 1u);
}

} // namespace

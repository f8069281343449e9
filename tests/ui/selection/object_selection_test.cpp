#include "ui/selection/object_selection.h"

#include "tests/actors/actor_2d_world.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Engine;
using Farmyard::Testing::Actor2DWorld;
using Veltra::CharacterSelection;

class ObjectSelectionTest : public Actor2DWorld {
protected:
    ObjectSelectionTest() {
        GameObject* hud = GameObject::Create("CharacterSelection");
        tray = hud->AddComponent<CharacterSelection>();
        GameObject* content = GameObject::Create("CharacterParent", hud->GetTransform());
        content->GetTransform()->SetPosition({-4, 3, 0});
        tray->_content = content->GetTransform();
        Ground(-6, 2, -3);
    }

    CharacterSelection* tray = nullptr;
};

// Into the tray: out of the area's registry, in the row, and a running fall stops there. Out of
// it again, the actor falls.
TEST_F(ObjectSelectionTest, TheTrayStopsAFallAndLeavingItLetsTheActorFall) {
    auto* apple = Actor("apple", {-1, 2, 0});
    auto* pear = Actor("pear", {1, 2, 0});
    runtime.StepFrames(2);
    area->AddActor(apple);
    ASSERT_TRUE(apple->TryStartFall(false));

    tray->AddActorIntoTray(pear);
    tray->AddActorIntoTray(apple);
    EXPECT_FALSE(apple->IsFallRunning());
    EXPECT_TRUE(apple->Draggable()->IsInSelection());
    EXPECT_EQ(apple->GetTransform()->Parent(), tray->_content.Get());
    EXPECT_TRUE(area->Actors().empty());
    // A row by width: the pear first, the apple one width and the spacing to its right.
    EXPECT_NEAR(At(pear).x, -3.5f, 1e-4f);
    EXPECT_NEAR(At(apple).x, -3.5f + 1 + tray->_spacing, 1e-4f);
    runtime.StepSeconds(1);
    EXPECT_NEAR(At(apple).y, 3, 1e-4f);

    apple->Draggable()->SetParent(area->GetTransform());
    apple->Draggable()->SetIsInSelection(false);
    EXPECT_TRUE(apple->IsFallRunning());
    runtime.StepSeconds(1);
    EXPECT_NEAR(At(apple).y, -3, 1e-4f);
}

// Taken out of the character tray and left over nothing, the actor goes back into the tray.
TEST_F(ObjectSelectionTest, AnActorFromTheTrayLeftOverNothingGoesBack) {
    tray->_content->SetPosition({5, 3, 0}); // nothing below the tray
    auto* apple = Actor("apple", {-1, -3, 0});
    runtime.StepFrames(2);
    tray->AddActorIntoTray(apple);
    runtime.Step();

    // Out of the tray into the world, then no longer in it: it falls, finds nothing, goes back.
    apple->Draggable()->SetParent(area->GetTransform());
    apple->Draggable()->SetIsInSelection(false);

    EXPECT_TRUE(apple->Draggable()->IsInSelection());
    EXPECT_EQ(apple->GetTransform()->Parent(), tray->_content.Get());
    EXPECT_EQ(tray->Items().size(), 1u);
}

// Scrolling keeps the content between its minimum and maximum positions: a step that would
// leave them does not move it at all.
TEST_F(ObjectSelectionTest, DragSelectionScrollsOnlyWithinTheContentBounds) {
    tray->_minContentPosition = -5;
    tray->_maxContentPosition = -3;
    std::vector<float> reported;
    tray->_onSelectionDragged.Add([&reported](float dx) { reported.push_back(dx); });
    Transform* content = tray->_content.Get();

    tray->DragSelection(0.5f);
    EXPECT_FLOAT_EQ(content->LocalPosition().x, -3.5f);
    tray->DragSelection(1);
    EXPECT_FLOAT_EQ(content->LocalPosition().x, -3.5f);
    tray->DragSelection(-1.5f);
    EXPECT_FLOAT_EQ(content->LocalPosition().x, -5);
    EXPECT_EQ(reported, (std::vector<float>{0.5f, -1.5f}));
}

} // namespace

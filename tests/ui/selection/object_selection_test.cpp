#include "ui/selection/object_selection.h"

#include "tests/actors/actor_2d_world.h"

#include <gtest/gtest.h>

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

} // namespace

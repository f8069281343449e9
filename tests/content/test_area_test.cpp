#include "content/test_area.h"

#include "actors/base_2d_actor.h"
#include "content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_injector.h"
#include "flow/loading/loading_controller.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using Veltra::Base2DActor;

class TestAreaTest : public ::testing::Test {
protected:
    TestAreaTest() {
        Farmyard::Content::RegisterAll();
        Scenes::Load(0);
        for (int i = 0; i < 900 && !inFarm(); ++i) runtime.Step();
    }

    static bool inFarm() {
        return Scenes::GetActive().Name() == "Farm" && Veltra::Loading::LoadingController::Exists() &&
               !Veltra::Loading::LoadingController::Instance()->IsLoading();
    }

    static Base2DActor* Find(const char* name) { return GameObject::Find(name)->GetComponent<Base2DActor>(); }
    // The farm's camera shows 10 world units over the 720 pixels of the screen's height.
    static Vector2 Screen(Vector2 world) { return {640 + 72 * world.x, 360 + 72 * world.y}; }

    // The mouse picks `actor` up by its centre, carries it to `to` over half a second and lets go.
    void Carry(Base2DActor* actor, Vector2 to) {
        const Vector2 from = actor->Center();
        InputInjector::MouseMove(Screen(from));
        runtime.Step();
        InputInjector::MouseDown(0, Screen(from));
        runtime.Step();
        for (int i = 1; i <= 30; ++i) {
            InputInjector::MouseMove(Screen(Vector2::Lerp(from, to, i / 30.0f)));
            runtime.Step();
        }
        InputInjector::MouseUp(0, Screen(to));
        runtime.StepSeconds(1.5);
    }

    Runtime runtime;
    LogCapture log;
};

// With the mouse alone, as in the window: the apple dropped over the crate falls into it, and
// the crate carried onto the table takes the apple along and stays there.
TEST_F(TestAreaTest, TheMouseStacksAppleCrateAndTable) {
    ASSERT_TRUE(inFarm());
    Base2DActor* apple = Find("Apple");
    Base2DActor* crate = Find("Crate");
    Base2DActor* table = Find("Table");
    ASSERT_EQ(Find("Pear")->HoldingObject(), table);

    Carry(apple, {3, 0});
    EXPECT_EQ(apple->HoldingObject(), crate);
    EXPECT_NEAR(apple->GetTransform()->Position().y, -2, 1e-3f);

    Carry(crate, {-5.8f, 0.5f});
    EXPECT_EQ(crate->HoldingObject(), table);
    EXPECT_EQ(apple->HoldingObject(), crate);
    // On the table top (y -1.65), 0.01 below the pear that stands there already.
    EXPECT_NEAR(crate->GetTransform()->Position().y, -1.66f, 1e-3f);
    EXPECT_NEAR(apple->GetTransform()->Position().y, -0.66f, 1e-3f);
}

} // namespace

#pragma once

// The whole program started and taken from the main menu to the farm, with the mouse to play
// in it as one plays in the window. The farm's camera shows 10 world units over the 720 pixels of the
// screen's height, its centre at world (0, -1.5): FarmScreen is that mapping, for every farm test.

#include "actors/base_2d_actor.h"
#include "content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_injector.h"
#include "flow/loading/loading_controller.h"
#include "tests/support/content_run.h"

#include <gtest/gtest.h>

namespace Farmyard::Testing {

// Screen pixels (from the bottom left) of a world point on the farm.
inline Engine::Vector2 FarmScreen(Engine::Vector2 world) { return {640 + 72 * world.x, 468 + 72 * world.y}; }

class FarmWorld : public ::testing::Test {
protected:
    FarmWorld() {
        Farmyard::Content::RegisterAll();
        Engine::Scenes::Load(0);
        StartAndGoToTheFarm(runtime);
    }

    static bool InFarm() {
        return Engine::Scenes::GetActive().Name() == "Farm" && Veltra::Loading::LoadingController::Exists() &&
               !Veltra::Loading::LoadingController::Instance()->IsLoading();
    }

    template <typename T = Veltra::Base2DActor> static T* Find(const char* name) {
        return Engine::GameObject::Find(name)->GetComponent<T>();
    }
    static Engine::Vector2 Screen(Engine::Vector2 world) { return FarmScreen(world); }

    // The mouse picks `actor` up by its centre, carries it to `to` over half a second and lets go.
    void Carry(Veltra::Base2DActor* actor, Engine::Vector2 to) {
        using Engine::InputInjector;
        const Engine::Vector2 from = actor->Center();
        InputInjector::MouseMove(Screen(from));
        runtime.Step();
        InputInjector::MouseDown(0, Screen(from));
        runtime.Step();
        for (int i = 1; i <= 30; ++i) {
            InputInjector::MouseMove(Screen(Engine::Vector2::Lerp(from, to, i / 30.0f)));
            runtime.Step();
        }
        InputInjector::MouseUp(0, Screen(to));
        runtime.StepSeconds(1.5);
    }

    // A finger taps the screen point `at` and lets three frames pass.
    void Tap(Engine::Vector2 at) {
        Engine::InputInjector::TouchDown(0, at);
        runtime.Step();
        Engine::InputInjector::TouchUp(0, at);
        runtime.StepFrames(3);
    }

    Engine::Runtime runtime;
    Engine::LogCapture log;
};

} // namespace Farmyard::Testing

#include "abilities/states/change_day_night_actor_state.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/light_2d.h"
#include "flow/areas/light_object_collection.h"
#include "tests/support/actor_world.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Engine;
using namespace Veltra;

// The sun and moon at rest at y 3, dipping to y -2 over a 2 s transition, with the scene's light
// (global or not) fading from white to a night blue.
class ChangeDayNightActorStateTest : public ::testing::Test {
protected:
    ChangeDayNightActorStateTest() {
        sun->AddListener([this](Object*) { raised += "sun "; });
        moon->AddListener([this](Object*) { raised += "moon "; });
    }

    void Build(const std::string& nextState, Light2DType lightKind) {
        auto* day = Assets::Create<ActorState>("day");
        day->SetID("sun_and_moon.day");
        auto* night = Assets::Create<ActorState>("night");
        night->SetID("sun_and_moon.night");
        auto* change = Assets::Create<ChangeDayNightActorState>("change");
        change->SetID("sun_and_moon.change");
        change->_startY = 3;
        change->_targetY = -2;
        change->_transitionTime = 2;
        change->_targetLightColor = kNight;
        change->_nextStateID = nextState;
        change->_lights = lights;
        change->_showTheSunEvent = sun;
        change->_showTheMoonEvent = moon;
        auto* machine = Assets::Create<ActorStateMachine>("SkyMachine");
        machine->SetDefaultStates({day, night, change});
        auto* kind = Assets::Create<ActorTemplate>("SunAndMoon");
        kind->stateMachine = machine;
        kind->defaultState = day;
        sky = Farmyard::Testing::MakeActor(kind, "sky");
        sky->GetTransform()->SetPosition({4, 3, 0});
        {
            BuildScope build;
            GameObject* object = GameObject::Create("Light");
            light = object->AddComponent<Light2D>();
            light->lightType = lightKind;
            object->AddComponent<LightObject>()->_lights = lights;
        }
        runtime.Step(); // the sky enters its first state
    }

    std::string State() const { return sky->StateMachine()->CurrentState()->ID(); }
    float Y() const { return sky->GetTransform()->Position().y; }

    const Color kNight{0.2f, 0.25f, 0.5f, 1};
    Runtime runtime;
    LogCapture log;
    LightObjectCollection* lights = Assets::Create<LightObjectCollection>("Lights");
    VoidGameEvent* sun = Assets::Create<VoidGameEvent>("ShowTheSun");
    VoidGameEvent* moon = Assets::Create<VoidGameEvent>("ShowTheMoon");
    Base2DActor* sky = nullptr;
    Light2D* light = nullptr;
    std::string raised;
};

// Down by half the time, the picture swapped there, back up at the end and on to the next state;
// a global light fades over the whole time and ends at its target, any other light is left alone.
TEST_F(ChangeDayNightActorStateTest, DipsSwapsRisesAndFadesTheGlobalLight) {
    struct Case {
        const char* next;
        Light2DType light;
        const char* event;
        bool fades;
    };
    for (const Case& c : {Case{"sun_and_moon.night", Light2DType::Global, "moon ", true},
                          Case{"sun_and_moon.day", Light2DType::Point, "sun ", false}}) {
        SCOPED_TRACE(c.next);
        Build(c.next, c.light);
        sky->ChangeState("sun_and_moon.change");

        runtime.StepFrames(30);
        EXPECT_LT(Y(), 3);
        EXPECT_GT(Y(), -2);
        EXPECT_EQ(raised, "");
        if (c.fades) {
            EXPECT_LT(light->color.r, 1);
            EXPECT_GT(light->color.r, kNight.r);
        }
        runtime.StepFrames(29);
        EXPECT_NEAR(Y(), -2, 0.01f);
        runtime.StepFrames(2);
        EXPECT_EQ(raised, c.event);
        EXPECT_EQ(State(), "sun_and_moon.change");

        runtime.StepFrames(61);
        EXPECT_EQ(State(), c.next);
        EXPECT_FLOAT_EQ(Y(), 3);
        EXPECT_FLOAT_EQ(sky->GetTransform()->Position().x, 4);
        EXPECT_EQ(raised, c.event) << "raised once";
        EXPECT_EQ(light->color, c.fades ? kNight : Color::White());

        Object::DestroyImmediate(sky->GetGameObject());
        Object::DestroyImmediate(light->GetGameObject());
        raised.clear();
    }
}

// The sky going with its scene mid-way ends both tweens quietly.
TEST_F(ChangeDayNightActorStateTest, TheSkyDestroyedMidWayEndsItQuietly) {
    Build("sun_and_moon.night", Light2DType::Global);
    sky->ChangeState("sun_and_moon.change");
    runtime.StepFrames(20);
    Object::DestroyImmediate(sky->GetGameObject());
    Object::DestroyImmediate(light->GetGameObject());
    runtime.StepFrames(120);
    EXPECT_EQ(raised, "");
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

} // namespace

/*
 * Checks the defaults of GameSettings, its rule of one instance, and the time that FallTime
 * computes from a distance and the falling gravity. Each test starts its own Runtime and adds the
 * component to a game object, after which Instance() gives that component.
 */
#include "flow/settings/game_settings.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Engine;
using namespace Veltra;

TEST(GameSettingsTest, DefaultsAndTheOneInstance) {
    Runtime runtime;
    LogCapture log;
    EXPECT_FALSE(GameSettings::Exists());
    auto* settings = GameObject::Create("GameSettings")->AddComponent<GameSettings>();
    EXPECT_TRUE(GameSettings::Exists());
    EXPECT_EQ(GameSettings::Instance(), settings);
    EXPECT_FALSE(settings->defaultGameMode.RuntimeKeyIsValid());
    EXPECT_EQ(settings->rotationAnimationSpeed, 720);
    EXPECT_EQ(settings->scaleAnimationSpeed, 2);
    EXPECT_FLOAT_EQ(settings->scaleFactor, 1.1f);
    EXPECT_FLOAT_EQ(settings->characterDropTime, 0.3f);
    EXPECT_EQ(settings->fallingGravity, 200);
    EXPECT_EQ(settings->characterDropYCurve.Length(), 0);
    EXPECT_EQ(settings->fallingSpeedCurve.Length(), 0);
    EXPECT_EQ(settings->defaultLayer, 0);
    EXPECT_EQ(settings->grabbedLayer, 0);
    EXPECT_EQ(settings->selectionLayer, 0);

    // A weak reference turns false when its object is destroyed, where a raw pointer would dangle.
    // The second settings object is gone after one frame and the first stays the instance.
    Weak<GameObject> copy = GameObject::Create("GameSettings (2)");
    copy->AddComponent<GameSettings>();
    runtime.Step();
    EXPECT_FALSE(copy);
    EXPECT_EQ(GameSettings::Instance(), settings);
}

TEST(GameSettingsTest, FallTimeNeverDividesByAGravityBelowOrAtZero) {
    Runtime runtime;
    LogCapture log;
    auto* settings = GameObject::Create("GameSettings")->AddComponent<GameSettings>();
    struct Case {
        float gravity, distance, seconds;
        bool refused;
    };
    // The times match sqrt(2 * distance / gravity) with the sign of the distance dropped: 2 * 4 /
    // 200 = 0.04, whose root is 0.2. The refused rows expect that same 0.2, the result for a
    // gravity of 200.
    const Case cases[] = {
        {200, 4, 0.2f, false}, {200, -4, 0.2f, false}, {50, 1, 0.2f, false}, {200, 0, 0, false},
        {0, 4, 0.2f, true},    {-10, 4, 0.2f, true},   {NAN, 4, 0.2f, true}, {INFINITY, 4, 0.2f, true},
    };
    for (const Case& c : cases) {
        // Without clearing, an error logged for an earlier row would count for the later ones.
        log.Clear();
        settings->fallingGravity = c.gravity;
        EXPECT_FLOAT_EQ(settings->FallTime(c.distance), c.seconds) << c.gravity << " over " << c.distance;
        EXPECT_EQ(log.Contains("[GameSettings] a falling gravity of", LogLevel::Error), c.refused) << c.gravity;
    }
}

} // namespace

// What action abilities show: tweens through points, shakes, spawned copies, raised and wired
// events and graph variables.

#include "abilities/character_abilities/local_tween_ability_effect.h"
#include "abilities/character_abilities/raise_event_ability_effect.h"
#include "abilities/character_abilities/set_graph_variable_ability_effect.h"
#include "abilities/character_abilities/shake_ability_effect.h"
#include "abilities/character_abilities/spawn_object_ability_effect.h"
#include "abilities/character_abilities/wired_event_ability_effect.h"

#include "actors/actor_template.h"
#include "actors/base_2d_actor.h"
#include "engine/assets/object_template.h"
#include "engine/assets/random.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/scripting/object_variables.h"
#include "tests/support/actor_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;
using Farmyard::Testing::MakeActor;

// Each test gets its own runtime and a "sieve" actor with a child picture for the effects to move.
// The effects themselves are added to the sieve's game object by the tests.
class AbilityEffectsTest : public ::testing::Test {
protected:
    AbilityEffectsTest() {
        kind = Assets::Create<ActorTemplate>("SieveKind");
        sieve = MakeActor(kind, "sieve");
        picture = GameObject::Create("Picture", sieve->GetTransform())->GetTransform();
    }

    // The point is a sibling of the picture, so both have the same parent and their local
    // positions and angles can be compared directly.
    Transform* Point(const char* name, Vector3 local, Vector3 degrees = {0, 0, 0}) {
        Transform* point = GameObject::Create(name, sieve->GetTransform())->GetTransform();
        point->SetLocalPosition(local);
        point->SetLocalEulerAngles(degrees);
        return point;
    }

    // Copies of the template `name` in the scene.
    static int Copies(const char* name) {
        int count = 0;
        // Copies are told from their template by the "(Clone)" added to the name, so the count is
        // of spawned objects only.
        for (const Transform* object : FindObjectsOfType<Transform>())
            if (object->GetGameObject()->GetName() == std::string(name) + "(Clone)") ++count;
        return count;
    }

    // Declared first so that it exists before the constructor's body creates objects, and is
    // destroyed after the other members.
    Runtime runtime;
    LogCapture log;
    ActorTemplate* kind = nullptr;
    Base2DActor* sieve = nullptr;
    Transform* picture = nullptr;
};

// Three points and a second: up in the first half, down in the second, then back at rest.
TEST_F(AbilityEffectsTest, ALocalTweenStepsThroughItsPointsAndSnapsBack) {
    auto* tween = sieve->GetGameObject()->AddComponent<LocalTweenAbilityEffect>();
    tween->_tweenTarget = picture;
    // The order in the list is the path. Only the middle point is turned, so the 20 degrees
    // checked below can come from nowhere else.
    tween->_tweenPoints = {Point("Rest", {0, 0, 0}), Point("Up", {0, 1, 0}, {0, 0, 20}), Point("Down", {0, -1, 0})};
    tween->Play(nullptr, sieve, nullptr);
    EXPECT_TRUE(tween->IsPlaying());

    // 30 frames of 1/60 s are half of the second, the moment at which the picture should be at the
    // second point.
    runtime.StepFrames(30, 1.0 / 60);
    EXPECT_NEAR(picture->LocalPosition().y, 1, 1e-3f);
    EXPECT_NEAR(picture->LocalEulerAngles().z, 20, 1e-2f);
    std::vector<float> heights;
    for (int frame = 0; frame < 30; ++frame) {
        runtime.Step(1.0 / 60);
        heights.push_back(picture->LocalPosition().y);
    }
    // The last of the 30 samples is left out, because the second ends there and the picture may be
    // back at rest.
    EXPECT_LT(*std::min_element(heights.begin(), heights.end() - 1), -0.9f); // it went down
    // Three spare frames make sure the end has passed even if sixty steps of 1/60 add up to
    // slightly less than a second.
    runtime.StepFrames(3, 1.0 / 60);
    EXPECT_EQ(picture->LocalPosition(), Vector3(0, 0, 0));
    EXPECT_FALSE(tween->IsPlaying());
}

TEST_F(AbilityEffectsTest, ALocalTweenWithoutPointsDoesNothing) {
    // Away from the origin, so that a tween which reset the picture to zero would be noticed.
    picture->SetLocalPosition({0.5f, 0.5f, 0});
    auto* tween = sieve->GetGameObject()->AddComponent<LocalTweenAbilityEffect>();
    tween->_tweenTarget = picture;
    tween->Play(nullptr, sieve, nullptr);
    runtime.StepFrames(60);
    EXPECT_EQ(picture->LocalPosition(), Vector3(0.5f, 0.5f, 0));
    EXPECT_FALSE(tween->IsPlaying());
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

// It shakes about where the picture is, never farther than a unit each way, and comes back.
TEST_F(AbilityEffectsTest, AShakeStaysAboutItsStartAndReturns) {
    // The start is not zero, so a shake about the parent's origin instead of the picture's own
    // place would break the limit below.
    const Vector3 start{5, 5, 0};
    picture->SetLocalPosition(start);
    auto* shake = sieve->GetGameObject()->AddComponent<ShakeAbilityEffect>();
    shake->_shakeTarget = picture;
    shake->Play(nullptr, sieve, nullptr);
    float farthest = 0;
    for (int frame = 0; frame < 50; ++frame) {
        runtime.Step(1.0 / 60);
        const Vector3 offset = picture->LocalPosition() - start;
        // Keeps the largest offset on any single axis over the 50 frames; the limit holds for each
        // axis, not for the length of the vector.
        farthest = std::max({farthest, std::abs(offset.x), std::abs(offset.y), std::abs(offset.z)});
    }
    // The lower bound proves that the picture moved at all; without it an effect that did nothing
    // would pass.
    EXPECT_GT(farthest, 0.05f);
    // The small allowance covers float rounding when the start is subtracted again.
    EXPECT_LE(farthest, 1.0f + 1e-4f);
    // With the 50 frames above this makes 70, about 1.17 s, by which time the shake must be over
    // and the exact start restored.
    runtime.StepFrames(20, 1.0 / 60);
    EXPECT_EQ(picture->LocalPosition(), start);
    EXPECT_FALSE(shake->IsPlaying());
}

// A draw from 0 to 99 below the chance spawns.
TEST_F(AbilityEffectsTest, TheSpawnChanceComparesTheDrawWithThePercentage) {
    ObjectTemplate* sparkle = ObjectTemplate::Create("Sparkle", [](GameObject&) {});
    auto* spawn = sieve->GetGameObject()->AddComponent<SpawnObjectAbilityEffect>();
    spawn->_template = sparkle;
    spawn->_spawnParent = sieve->GetTransform();
    // Turns the chance on; the percentages set in the loop are tested through it.
    spawn->applySpawnLikelihood = true;
    struct Case {
        const char* name;
        int percentage; // against the draw when relative
        bool relative;
        bool spawns;
    };
    // With a draw of 37 the relative cases set 37, 38 and 36. Only 38 spawns, because 37 is below
    // 38 but not below 37 or 36.
    const Case cases[] = {
        {"0 %", 0, false, false},          {"100 %", 100, false, true},     {"a draw equal to N", 0, true, false},
        {"a draw one below N", 1, true, true}, {"a draw above N", -1, true, false},
    };
    for (const std::uint32_t seed : {1u, 7u, 42u}) {
        Random::InitState(seed);
        // Taken only to learn which number this seed gives first, so that the percentage can be
        // set just around it.
        const int draw = Random::Range(0, 100);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", draw " << draw);
            spawn->spawnLikelihoodPercentage = c.relative ? draw + c.percentage : c.percentage;
            // Copies from earlier cases are still in the scene, so each case looks at the
            // difference and not at the total.
            const int before = Copies("Sparkle");
            // Seeding again makes the effect's own draw repeat the number read above; without it
            // the relative cases would compare against an unknown draw.
            Random::InitState(seed);
            spawn->Play(nullptr, sieve, nullptr);
            EXPECT_EQ(Copies("Sparkle") - before, c.spawns ? 1 : 0);
        }
    }
}

// The owner's kind may name another template; the copy sits at the offset, may leave its parent,
// and goes after its time.
TEST_F(AbilityEffectsTest, ASpawnPlacesTheTemplateOrTheOwnersOverride) {
    ObjectTemplate* sparkle = ObjectTemplate::Create("Sparkle", [](GameObject&) {});
    kind->OverrideEffectsTemplate = ObjectTemplate::Create("Glitter", [](GameObject&) {});
    // The owner stands off the origin so that the offset can be told from a world position: (2, 0,
    // 0) plus (0, 1, 0) gives the (2, 1, 0) expected below.
    sieve->GetTransform()->SetPosition({2, 0, 0});
    auto* spawn = sieve->GetGameObject()->AddComponent<SpawnObjectAbilityEffect>();
    spawn->_template = sparkle;
    spawn->_spawnParent = sieve->GetTransform();
    spawn->_positionOffset = {0, 1, 0};
    spawn->_despawnTime = Veltra::Optional<float>(0.5f);
    spawn->_deparentAfterSpawn = true;

    // Three runs: without an owner as the last argument the effect's own template is used, with
    // one the kind's override is used, and with the override ignored it is the effect's own again.
    // That makes two Sparkles and one Glitter.
    spawn->Play(nullptr, sieve, nullptr);
    spawn->Play(nullptr, sieve, sieve);
    spawn->shouldIgnoreTemplateOverride = true;
    spawn->Play(nullptr, sieve, sieve);
    EXPECT_EQ(Copies("Sparkle"), 2);
    EXPECT_EQ(Copies("Glitter"), 1);
    const GameObject* glitter = GameObject::Find("Glitter(Clone)");
    ASSERT_NE(glitter, nullptr);
    // Leaving the parent must not move the copy, so the world position is checked right after.
    EXPECT_EQ(glitter->GetTransform()->Parent(), nullptr);
    EXPECT_EQ(glitter->GetTransform()->Position(), Vector3(2, 1, 0));
    // 0.6 s is just past the 0.5 s given to each copy, so all three must be gone.
    runtime.StepSeconds(0.6);
    EXPECT_EQ(Copies("Sparkle") + Copies("Glitter"), 0);
}

TEST_F(AbilityEffectsTest, EventsAndGraphVariablesReachTheTarget) {
    auto* raised = Assets::Create<ObjectGameEvent>("Sifted");
    Object* value = nullptr;
    Object* source = nullptr;
    // The listener keeps both arguments, because they differ: the value is the actor's game object
    // and the source is the actor component itself.
    raised->AddListener([&](Object* const& v, Object* s) { value = v, source = s; });
    auto* raise = sieve->GetGameObject()->AddComponent<RaiseEventAbilityEffect>();
    raise->_eventToRaise = raised;
    raise->Play(nullptr, sieve, nullptr);
    EXPECT_EQ(value, sieve->GetGameObject());
    EXPECT_EQ(source, sieve);

    int wired = 0;
    auto* wire = sieve->GetGameObject()->AddComponent<WiredEventAbilityEffect>();
    // Wired directly on the component, with no event asset in between, unlike the raised event
    // above.
    wire->ToRaise.Add([&wired] { ++wired; });
    wire->Play(nullptr, sieve, nullptr);
    EXPECT_EQ(wired, 1);

    // The same effect is played in three stages: no variables component, a component without the
    // name, and the name declared. The order matters, because each stage adds what the one before
    // lacked.
    auto* colour = sieve->GetGameObject()->AddComponent<SetGraphVariableColorAbilityEffect>();
    colour->VariableName = "tint";
    colour->ColorToSet = Color(1, 0, 0, 1);
    int triggered = 0;
    colour->onTriggered.Add([&triggered] { ++triggered; });
    colour->Play(nullptr, sieve, nullptr); // no graph variables: left alone
    EXPECT_EQ(triggered, 0);
    auto* variables = sieve->GetGameObject()->AddComponent<ObjectVariables>();
    colour->Play(nullptr, sieve, nullptr);
    // Once the component exists a missing name is an error, and the trigger still stays silent.
    EXPECT_TRUE(log.Contains("Actor is missing a variable named tint.", LogLevel::Error));
    EXPECT_EQ(triggered, 0);
    variables->declarations.Declare("tint", VariableType::Color);
    colour->Play(nullptr, sieve, nullptr);
    colour->Play(nullptr, sieve, nullptr); // also when it holds the value already
    EXPECT_EQ(variables->declarations.Get<Color>("tint"), Color(1, 0, 0, 1));
    // Both runs after the declaration count, although the second changes nothing; the two earlier
    // stages add none.
    EXPECT_EQ(triggered, 2);
}

} // namespace

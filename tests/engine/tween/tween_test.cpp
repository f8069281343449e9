/*
 * Checks single tweens from creation to their end: the values they write, the order and number of
 * their callbacks, and what their handles do afterwards. A tween is made by a static function,
 * shaped by chained setters and then driven by stepping the runtime, mostly in 0.25 s frames that
 * make the expected values easy to work out. Further tests cover kills by handle, target and id,
 * destroyed targets, time scale, misbehaving callbacks, refused input and handles that outlive
 * their runtime. The captured log shows whether a case was reported or passed quietly.
 */
#include "engine/tween/tween.h"

#include "engine/assets/animation_curve.h"
#include "engine/assets/random.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace Engine;

namespace {

class TweenTest : public ::testing::Test {
protected:
    Transform* MakeTransform(const char* name = "mover", Vector3 at = {0, 0, 0}) {
        Transform* t = GameObject::Create(name)->GetTransform();
        t->SetPosition(at);
        return t;
    }

    Runtime runtime;
    LogCapture log;
};

TEST_F(TweenTest, MoveReachesItsExactEndAndCompletesOnce) {
    // In float, 0.1 plus the full distance of 0.6 may miss 0.7 by a rounding step. The exact
    // comparison below holds if the end value is written as it was given.
    Transform* t = MakeTransform("mover", {0.1f, 0, 0});
    int completes = 0, kills = 0;
    Tween tween = Tween::Move(t, {0.7f, 2, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completes; }).OnKill([&] {
        ++kills;
    });

    runtime.Step(0.25);
    // A quarter of the way: 0.1 + 0.25 * 0.6 = 0.25.
    EXPECT_NEAR(t->Position().x, 0.25f, 1e-5f);
    EXPECT_NEAR(t->Position().y, 0.5f, 1e-5f);
    EXPECT_TRUE(tween.IsPlaying());
    runtime.StepFrames(3, 0.25);
    EXPECT_EQ(t->Position(), Vector3(0.7f, 2, 0)); // to the bit, so that "wait until there" ends
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(tween.IsActive());
    // Spare frames, in which a finished tween must not report again.
    runtime.StepFrames(2, 0.25);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(log.Entries().size(), 0u);
}

// Makes a zero-length tween from inside OnUpdate, in frame 2 alone. The test relies on its first
// Step being frame 1. The tween's callbacks write into this component, so it has to outlive them.
class MakesZeroTweenInUpdate : public Component {
public:
    float value = -1;
    bool completed = false;

protected:
    void OnUpdate() override {
        if (Time::FrameCount() != 2) return;
        Tween::Float(0, 5, 0, [this](float v) { value = v; }).OnComplete([this] { completed = true; });
    }
};

TEST_F(TweenTest, ZeroDurationCompletesAtItsFirstUpdateInTheFrameItIsMade) {
    auto* maker = GameObject::Create("maker")->AddComponent<MakesZeroTweenInUpdate>();
    runtime.Step();
    EXPECT_FALSE(maker->completed);
    runtime.Step(); // made in this frame's OnUpdate, updated after it
    EXPECT_TRUE(maker->completed);
    EXPECT_EQ(maker->value, 5.0f);

    // Made between frames: the next frame's update.
    float value = 0;
    Tween::Float(1, 2, 0, [&](float v) { value = v; });
    // Creating the tween writes nothing, not even for a duration of zero; the first value arrives
    // with an update.
    EXPECT_EQ(value, 0.0f);
    runtime.Step();
    EXPECT_EQ(value, 2.0f);
}

TEST_F(TweenTest, YoyoLoopsGoThereAndBack) {
    float value = -1;
    int steps = 0;
    bool complete = false;
    Tween::Float(0, 8, 1, [&](float v) { value = v; })
        .SetEase(Ease::Linear)
        .SetLoops(3, LoopType::Yoyo)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { complete = true; });

    struct Row {
        float value;
        int steps;
        bool complete;
    };
    // One row per 0.25 s frame, so the value moves by 8 * 0.25 = 2 each time. The step count rises
    // in the frame that reaches an end of the range, and the third such frame also completes the
    // tween.
    const std::vector<Row> table = {
        {2, 0, false}, {4, 0, false}, {6, 0, false}, {8, 1, false}, // out
        {6, 1, false}, {4, 1, false}, {2, 1, false}, {0, 2, false}, // back
        {2, 2, false}, {4, 2, false}, {6, 2, false}, {8, 3, true},  // out again, and done
    };
    for (std::size_t frame = 0; frame < table.size(); ++frame) {
        runtime.Step(0.25);
        EXPECT_FLOAT_EQ(value, table[frame].value) << "frame " << frame;
        EXPECT_EQ(steps, table[frame].steps) << "frame " << frame;
        EXPECT_EQ(complete, table[frame].complete) << "frame " << frame;
    }
}

TEST_F(TweenTest, LoopKindsAndOptionsShapeTheValues) {
    struct Case {
        const char* name;
        float from, to, duration;
        std::function<void(Tween&)> options;
        double seconds;
        float expected;
    };
    // Worked values: restart is 0.5 s into its second pass; incremental adds 1 per pass, giving 3;
    // relative reads the end as a distance, 1 + 2 = 3; delay leaves 0.75 - 0.5 = 0.25 s; speed
    // reads the 2 as units per second, so 1 s covers 2 of 4; the curve gives 0.25 at half time,
    // and 0.25 * 10 = 2.5.
    const std::vector<Case> cases = {
        {"restart", 0, 1, 1, [](Tween& t) { t.SetLoops(2); }, 1.5, 0.5f},
        {"incremental", 0, 1, 1, [](Tween& t) { t.SetLoops(3, LoopType::Incremental); }, 3.0, 3.0f},
        {"relative", 1, 2, 1, [](Tween& t) { t.SetRelative(); }, 1.0, 3.0f},
        {"delay", 0, 1, 1, [](Tween& t) { t.SetDelay(0.5f); }, 0.75, 0.25f},
        {"speed", 0, 4, 2, [](Tween& t) { t.SetSpeedBased(); }, 1.0, 2.0f},
        {"curve", 0, 10, 1, [](Tween& t) { t.SetEase(AnimationCurve::Linear(0, 0, 1, 0.5f)); }, 0.5, 2.5f},
    };
    for (const Case& c : cases) {
        float value = -1;
        Tween tween = Tween::Float(c.from, c.to, c.duration, [&](float v) { value = v; }).SetEase(Ease::Linear);
        // The options go on before the first step, while the tween has not started yet.
        c.options(tween);
        runtime.StepSeconds(c.seconds, 0.25);
        EXPECT_NEAR(value, c.expected, 1e-4f) << c.name;
        // Some cases stop partway, and the setter refers to this iteration's value; a tween left
        // alive would write to a variable that no longer exists.
        tween.Kill();
    }
}

TEST_F(TweenTest, KillStopsWhereItIsAndKillWithCompleteJumpsToTheEnd) {
    Transform* a = MakeTransform("a");
    Transform* b = MakeTransform("b");
    std::vector<std::string> events;
    // Copies the text into the callback but refers to the list, which therefore has to outlive the
    // tweens.
    auto note = [&](std::string what) { return [&events, what] { events.push_back(what); }; };
    Tween stopped = Tween::MoveX(a, 4, 1).SetEase(Ease::Linear).OnComplete(note("a complete")).OnKill(note("a kill"));
    Tween finished = Tween::MoveX(b, 4, 1).SetEase(Ease::Linear).OnComplete(note("b complete")).OnKill(note("b kill"));
    runtime.Step(0.25);
    stopped.Kill();
    // Completing runs before killing, so b reports both, in that order, while a reports its kill
    // alone. Both happen inside the calls, without a step.
    finished.Kill(true);
    EXPECT_FLOAT_EQ(a->Position().x, 1.0f);
    EXPECT_FLOAT_EQ(b->Position().x, 4.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"a kill", "b complete", "b kill"}));

    // Dead handles do nothing, also once their records serve new tweens.
    runtime.StepFrames(2, 0.25);
    Tween fresh = Tween::MoveX(a, -4, 1);
    stopped.Kill();
    stopped.Complete();
    stopped.Restart();
    stopped.Pause();
    // If this reached the new tween, a delay of 3 s would keep it from arriving within the 1.5 s
    // stepped below, and "stale" would be a fourth event.
    stopped.SetDelay(3).OnComplete(note("stale"));
    EXPECT_FALSE(stopped.IsActive());
    EXPECT_TRUE(fresh.IsPlaying());
    runtime.StepSeconds(1.5, 0.25);
    EXPECT_FLOAT_EQ(a->Position().x, -4.0f);
    EXPECT_EQ(events.size(), 3u);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(TweenTest, DestroyedTargetEndsQuietly) {
    Transform* moved = MakeTransform("moved");
    auto* holder = GameObject::Create("holder")->AddComponent<SpriteRenderer>();
    int calls = 0;
    Tween move =
        Tween::MoveY(moved, 5, 1).OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; }).OnKill([&] { ++calls; });
    // A plain value tween knows no object of its own. SetTarget ties it to the holder, and that is
    // what ends it when the holder goes.
    Tween value = Tween::Float(0, 1, 1, [&](float) { ++calls; }).SetTarget(holder).OnKill([&] { ++calls; });
    Object::Destroy(moved->GetGameObject());
    Object::Destroy(holder->GetGameObject());
    runtime.Step(0.25); // still there during this frame; gone at its end
    // Updates during the frame of the destruction may still count; from here on the number must
    // stand still, OnKill included.
    const int before = calls;
    runtime.StepFrames(8, 0.25);

    EXPECT_EQ(calls, before);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(value.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(TweenTest, UiGraphicsFadeAndTheirDestructionEndsTheTween) {
    auto* image = GameObject::Create("image")->AddComponent<Image>();
    image->SetColor(Color(1, 0, 0, 1));
    Tween fade = Tween::Fade(image, 0.0f, 1.0f).SetEase(Ease::Linear);
    runtime.StepFrames(2, 0.5);
    EXPECT_FLOAT_EQ(image->GetColor().a, 0.0f);
    EXPECT_FLOAT_EQ(image->GetColor().r, 1.0f);
    EXPECT_FALSE(fade.IsActive());

    Tween tint = Tween::Color(image, Color(0, 0, 1, 1), 1.0f);
    // Removes the object between two frames, so the tween meets a missing target at its very next
    // update.
    Object::DestroyImmediate(image->GetGameObject());
    runtime.StepFrames(3, 0.5);
    EXPECT_FALSE(tint.IsActive());
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(TweenTest, RealTimeTweenRunsAtTimeScaleZeroAndGameTimeOneWaits) {
    Transform* game = MakeTransform("game");
    Transform* real = MakeTransform("real");
    Tween::MoveX(game, 1, 1).SetEase(Ease::Linear);
    Tween::MoveX(real, 1, 1).SetEase(Ease::Linear).SetUpdate(true);
    Time::SetTimeScale(0);
    runtime.StepFrames(2, 0.25);
    EXPECT_EQ(game->Position().x, 0.0f);
    EXPECT_FLOAT_EQ(real->Position().x, 0.5f);
    // From here a 0.25 s frame is 0.5 s of game time: the game tween goes from 0 to 0.5, while the
    // real-time one goes from 0.5 to 0.75.
    Time::SetTimeScale(2);
    runtime.Step(0.25);
    EXPECT_FLOAT_EQ(game->Position().x, 0.5f);
    EXPECT_FLOAT_EQ(real->Position().x, 0.75f);
}

TEST_F(TweenTest, PausePlayRestartAndElapsed) {
    float value = 0;
    Tween tween = Tween::Float(0, 1, 1, [&](float v) { value = v; }).SetEase(Ease::Linear).SetDelay(0.25f);
    // The first frame is used up by the delay and the second moves the value. Elapsed leaves the
    // delay out, hence 0.25 and not 0.5.
    runtime.StepFrames(2, 0.25);
    EXPECT_FLOAT_EQ(tween.Elapsed(), 0.25f);
    tween.Pause();
    EXPECT_FALSE(tween.IsPlaying());
    // Time that passes during a pause is not caught up: the next played frame goes from 0.25 to
    // 0.5.
    runtime.StepFrames(2, 0.25);
    EXPECT_FLOAT_EQ(value, 0.25f);
    tween.Play();
    runtime.Step(0.25);
    EXPECT_FLOAT_EQ(value, 0.5f);
    tween.Restart(); // back to the start value, and the delay waits again
    EXPECT_EQ(value, 0.0f);
    runtime.Step(0.25);
    EXPECT_EQ(value, 0.0f);
    runtime.Step(0.25);
    EXPECT_FLOAT_EQ(value, 0.25f);
}

TEST_F(TweenTest, KillByTargetAndById) {
    GameObject* object = GameObject::Create("object");
    auto* sprite = object->AddComponent<SpriteRenderer>();
    Transform* other = MakeTransform("other");
    Tween move = Tween::MoveX(object->GetTransform(), 1, 1);
    Tween fade = Tween::Fade(sprite, 0, 1);
    Tween elsewhere = Tween::MoveX(other, 1, 1);
    Tween byNumber = Tween::Float(0, 1, 1, [](float) {}).SetId(7);
    Tween byName = Tween::Float(0, 1, 1, [](float) {}).SetId("fall");

    // Matches the fade alone. The move belongs to the transform of the same object and lives on
    // until the object itself is named below.
    EXPECT_EQ(Tweens::Kill(sprite), 1);
    EXPECT_TRUE(move.IsActive());
    EXPECT_EQ(Tweens::Kill(object), 1); // a scene object's kill reaches its components' tweens
    EXPECT_EQ(Tweens::KillById(7), 1);
    EXPECT_EQ(Tweens::KillById("fall", true), 1);
    EXPECT_FALSE(move.IsActive() || fade.IsActive() || byNumber.IsActive() || byName.IsActive());
    EXPECT_TRUE(elsewhere.IsActive());
}

TEST_F(TweenTest, KillWithCompleteSkipsTweensItsCallbacksStart) {
    Transform* t = MakeTransform();
    Tween second;
    Tween::Scale(t, {2, 2, 2}, 1).OnComplete([&] { second = Tween::Scale(t, {1, 1, 1}, 1); });
    // The callback starts a second tween on the same target while the kill is under way. The count
    // of 1 shows that it was not swept up, and the scale is still 2 because it has not been
    // updated yet.
    EXPECT_EQ(Tweens::Kill(t, true), 1);
    EXPECT_EQ(t->LocalScale(), Vector3(2, 2, 2));
    EXPECT_TRUE(second.IsActive());
}

TEST_F(TweenTest, RotationTakesTheShortWayAndColoursReachTheirEnds) {
    Transform* t = MakeTransform();
    t->SetEulerAngles({0, 0, 350});
    // The short way from 350 to 10 is 20 degrees through 0, so half the time gives 0; the long way
    // back would stand at 180.
    Tween::Rotate(t, {0, 0, 10}, 1).SetEase(Ease::Linear);
    runtime.Step(0.5);
    EXPECT_NEAR(Mathf::DeltaAngle(t->EulerAngles().z, 0), 0.0f, 1e-3f);

    auto* sprite = GameObject::Create("sprite")->AddComponent<SpriteRenderer>();
    Tween::Color(sprite, Color(0, 0, 0, 1), 0.5f);
    // Stands in for a colour that belongs to no component; the tween reaches it through the getter
    // and setter below. Its alpha alone changes, so it ends as white with alpha 0.
    Color tinted = Color::White();
    Tween::Fade(
        sprite, [&] { return tinted; }, [&](Color c) { tinted = c; }, 0.0f, 0.5f);
    runtime.StepFrames(2, 0.25);
    EXPECT_EQ(sprite->GetColor(), Color::Black());
    EXPECT_EQ(tinted, Color(1, 1, 1, 0));
}

TEST_F(TweenTest, ShakeRepeatsRunToRunAndComesHome) {
    auto run = [&] {
        // The same seed before each run makes the random path repeat, so the two recorded paths
        // can be compared exactly.
        Random::InitState(42);
        Transform* t = MakeTransform("shaken", {1, 2, 0});
        t->SetLocalPosition({1, 2, 0});
        std::vector<Vector3> path;
        Tween::ShakePosition(t, 0.5f, {0.5f, 0.5f, 0}).OnUpdate([&] { path.push_back(t->LocalPosition()); });
        runtime.StepFrames(40, 1.0 / 60.0);
        EXPECT_EQ(t->LocalPosition(), Vector3(1, 2, 0));
        for (const Vector3& p : path) {
            // Each axis may stray by 0.5, so the farthest point is the diagonal of x and y, 0.5 *
            // √2; the factor is rounded up a little.
            EXPECT_LE((p - Vector3(1, 2, 0)).Magnitude(), 0.5f * 1.4143f);
            EXPECT_EQ(p.z, 0.0f);
        }
        return path;
    };
    const auto first = run();
    EXPECT_EQ(first, run());
    // Two empty paths would be equal as well. Half a second at 60 frames per second gives about 30
    // updates.
    EXPECT_GT(first.size(), 20u);
}

TEST_F(TweenTest, CallbacksThatKillCompleteOrThrowLeaveTheRestRunning) {
    float other = 0;
    Tween::Float(0, 1, 1, [&](float v) { other = v; }).SetEase(Ease::Linear);
    // Declared before it is assigned, because the callback refers to it; by the time an update
    // runs it holds the handle. The same goes for completes and replaces.
    Tween self;
    self = Tween::Float(0, 1, 1, [](float) {}).OnUpdate([&] { self.Kill(); });
    Tween completes;
    int completions = 0;
    completes =
        Tween::Float(0, 1, 1, [](float) {}).OnUpdate([&] { completes.Complete(); }).OnComplete([&] { ++completions; });
    Tween throws = Tween::Float(0, 1, 1, [](float) { throw std::runtime_error("broken"); });
    Tween replaces;
    replaces = Tween::Float(0, 1, 1, [](float) {}).OnUpdate([&] { replaces.OnUpdate([] {}); });

    runtime.StepFrames(2, 0.25);
    // This tween shares its frames with the four that misbehave, and it still has to advance by
    // 0.25 in each.
    EXPECT_FLOAT_EQ(other, 0.5f);
    EXPECT_FALSE(self.IsActive());
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(throws.IsActive());
    EXPECT_TRUE(log.Contains("[Tween] a tween callback threw: broken", LogLevel::Error));
    EXPECT_TRUE(log.Contains("[Tween] a callback cannot replace itself while it runs"));
}

TEST_F(TweenTest, BadInputIsLoggedAndRefused) {
    Transform* t = MakeTransform();
    EXPECT_FALSE(Tween::Move(nullptr, {1, 1, 1}, 1).IsActive());
    EXPECT_FALSE(Tween::MoveX(t, std::nanf(""), 1).IsActive());
    EXPECT_FALSE(Tween::Float(0, 1, 1, nullptr).IsActive());
    EXPECT_FALSE(Tween::Color(nullptr, nullptr, nullptr, Color::Red(), 1).IsActive());

    // Three bad numbers on one tween: each is logged, and the move still arrives in a single step.
    Tween negative = Tween::MoveX(t, 3, -1).SetDelay(-2).SetLoops(-5);
    runtime.Step();
    EXPECT_EQ(t->Position().x, 3.0f); // a negative duration completes at once
    EXPECT_FALSE(negative.IsActive());
    EXPECT_TRUE(log.Contains("[Tween] Move: no transform"));
    EXPECT_TRUE(log.Contains("[Tween] MoveX: a duration of -1 s is not possible; it completes at once"));
    EXPECT_TRUE(log.Contains("[Tween] SetDelay: a delay of -2 s is not possible"));
    EXPECT_TRUE(log.Contains("[Tween] SetLoops: -5 loops is not possible (-1 repeats for ever)"));

    // More passes in one frame than an integer counts.
    float value = 0;
    Tween::Float(0, 1, 1e-30f, [&](float v) { value = v; }).SetLoops(-1).SetEase(Ease::Linear);
    // 1e30 s over passes of 1e-30 s is about 1e60 passes, beyond a 64-bit integer and beyond float
    // as well. The check below also fails if the value turns into NaN.
    runtime.Step(1e30);
    EXPECT_TRUE(value >= 0 && value <= 1);
}

TEST_F(TweenTest, HandlesOutliveTheirRuntime) {
    Tween kept;
    {
        // A second runtime inside the fixture's own; its end at the brace leaves kept pointing at
        // nothing.
        Runtime inner;
        kept = Tween::Float(0, 1, 1, [](float) {});
        EXPECT_TRUE(kept.IsActive());
    }
    EXPECT_FALSE(kept.IsActive());
    // These pass by returning normally, since the tween they refer to went with its runtime.
    kept.Kill(true);
    kept.SetEase(Ease::InBack).OnComplete([] {});
}

} // namespace

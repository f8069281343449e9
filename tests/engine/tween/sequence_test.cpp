/*
 * Checks how a Sequence lays tweens, callbacks and intervals on one time line and plays them as
 * the runtime steps frames. Most tests step by 0.25 s, so that the ends of items fall exactly on
 * frames and the expected frame numbers can be worked out by hand. Callbacks made by Note write to
 * the shared event list, which gives both their order and their frame. The rest covers loops,
 * early completion, kills, destroyed targets, ownership of the items and nesting.
 */
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"
#include "engine/tween/tweens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

class SequenceTest : public ::testing::Test {
protected:
    Transform* MakeTransform(const char* name) { return GameObject::Create(name)->GetTransform(); }
    // The text is copied into the callback, while the frame number is read when the callback runs.
    // The same note therefore shows when it fired, as in "top@2".
    std::function<void()> Note(const std::string& what) {
        return [this, what] { events.push_back(what + "@" + std::to_string(Time::FrameCount())); };
    }

    Runtime runtime;
    LogCapture log;
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST_F(SequenceTest, CallbacksRunInTimeLineOrderFrameByFrame) {
    Transform* t = MakeTransform("bouncer");
    Sequence::Create()
        .Append(Tween::MoveY(t, 1, 0.5f).SetEase(Ease::Linear).OnStart(Note("up start")).OnComplete(Note("up done")))
        .AppendCallback(Note("top"))
        .Append(
            Tween::MoveY(t, 0, 0.5f).SetEase(Ease::Linear).OnStart(Note("down start")).OnComplete(Note("down done")))
        .AppendCallback(Note("bottom"))
        .OnStart(Note("start"))
        .OnComplete(Note("complete"))
        .OnKill(Note("kill"));

    std::vector<float> heights;
    for (int frame = 0; frame < 5; ++frame) {
        runtime.Step(0.25);
        heights.push_back(t->Position().y);
    }
    // Each move takes two frames: up in frames 1 and 2, down in 3 and 4. The fifth frame shows
    // that nothing moves after the end.
    EXPECT_EQ(heights, (std::vector<float>{0.5f, 1, 0.5f, 0, 0}));
    // The first move ends at 0.5 s, exactly on frame 2, so the callback placed there and the start
    // of the second move fall in that same frame.
    EXPECT_EQ(events, (Events{"start@1", "up start@1", "up done@2", "top@2", "down start@2", "down done@4", "bottom@4",
                              "complete@4", "kill@4"}));
}

TEST_F(SequenceTest, JoinInsertAndIntervalsPlaceItemsOnTheTimeLine) {
    Transform* a = MakeTransform("a");
    Transform* b = MakeTransform("b");
    Transform* c = MakeTransform("c");
    Transform* d = MakeTransform("d");
    auto x = [](Transform* t, float duration) { return Tween::MoveX(t, 1, duration).SetEase(Ease::Linear); };
    bool complete = false;
    // Before the prepend, a and b fill 0..1, the gap lasts until 1.5, c runs 1.5..2 and d sits at
    // 0.25..0.75 without moving the end. PrependInterval then pushes all of them back by 0.5 s.
    Sequence::Create()
        .Append(x(a, 1))
        .Join(x(b, 1))
        .AppendInterval(0.5f)
        .Append(x(c, 0.5f))
        .Insert(0.25f, x(d, 0.5f))
        .PrependInterval(0.5f) // a, b: 0.5..1.5; d: 0.75..1.25; c: 2..2.5
        .OnComplete([&] { complete = true; });

    // At 1 s, a and b are 0.5 s into their 1 s, d is 0.25 s into its 0.5 s, and c has not begun.
    runtime.StepFrames(4, 0.25);
    EXPECT_FLOAT_EQ(a->Position().x, 0.5f);
    EXPECT_FLOAT_EQ(b->Position().x, 0.5f);
    EXPECT_FLOAT_EQ(d->Position().x, 0.5f);
    EXPECT_EQ(c->Position().x, 0.0f);
    // Nine frames make 2.25 s, halfway through c; the tenth reaches the end at 2.5 s.
    runtime.StepFrames(5, 0.25);
    EXPECT_FLOAT_EQ(c->Position().x, 0.5f);
    EXPECT_FALSE(complete);
    runtime.Step(0.25);
    EXPECT_TRUE(complete);
    EXPECT_EQ(c->Position().x, 1.0f);
}

TEST_F(SequenceTest, LoopsReplayTheTimeLine) {
    struct Case {
        LoopType type;
        std::vector<float> values;
        Events events;
    };
    // With Restart, frame 2 ends the first pass and begins the second, so the value already reads
    // 0 and both B and A fire. With Yoyo the way back starts from 1, so B fires once at the turn
    // and A fires again on arrival at 0.
    const Case cases[] = {
        // A pass that ends exactly on a frame hands over to the next one in that frame.
        {LoopType::Restart, {0.5f, 0, 0.5f, 1}, {"A@1", "B@2", "A@2", "B@4"}},
        {LoopType::Yoyo, {0.5f, 1, 0.5f, 0}, {"A@1", "B@2", "A@4"}},
    };
    for (const Case& c : cases) {
        events.clear();
        runtime.StepFrames(1); // frame numbers start from a known base
        // The frame counter runs on from case to case, so events are noted relative to this base
        // and the expected numbers hold for each loop type.
        const std::int64_t base = Time::FrameCount();
        float value = -1;
        Sequence::Create()
            .AppendCallback([&] { events.push_back("A@" + std::to_string(Time::FrameCount() - base)); })
            .Append(Tween::Float(0, 1, 0.5f, [&](float v) { value = v; }).SetEase(Ease::Linear))
            .AppendCallback([&] { events.push_back("B@" + std::to_string(Time::FrameCount() - base)); })
            .SetLoops(2, c.type);
        std::vector<float> values;
        for (int frame = 0; frame < 4; ++frame) {
            runtime.Step(0.25);
            values.push_back(value);
        }
        EXPECT_EQ(values, c.values) << static_cast<int>(c.type);
        EXPECT_EQ(events, c.events) << static_cast<int>(c.type);
        // The second pass has ended, so no tween is left to write into this case's locals during
        // the next one.
        EXPECT_EQ(Tweens::ActiveCount(), 0);
    }
}

TEST_F(SequenceTest, ALoopingSequenceReportsEachPassOnce) {
    for (LoopType type : {LoopType::Restart, LoopType::Yoyo}) {
        runtime.StepFrames(1);
        const std::int64_t base = Time::FrameCount();
        std::vector<std::int64_t> steps;
        int completions = 0;
        Sequence::Create()
            .Append(Tween::Float(0, 1, 0.5f, [](float) {}).SetEase(Ease::Linear))
            .SetLoops(3, type)
            .OnStepComplete([&] { steps.push_back(Time::FrameCount() - base); })
            .OnComplete([&] { ++completions; });
        // Three passes of two frames end at 2, 4 and 6; the two spare frames would show a report
        // that came too often.
        runtime.StepFrames(8, 0.25);
        EXPECT_EQ(steps, (std::vector<std::int64_t>{2, 4, 6})) << static_cast<int>(type);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(SequenceTest, CompleteRunsWhatIsLeftAndKillStopsEverything) {
    Transform* t = MakeTransform("t");
    Tween inner = Tween::MoveX(t, 2, 1);
    Sequence done = Sequence::Create().Append(inner).AppendCallback(Note("end")).OnComplete(Note("complete"));
    runtime.Step(0.25);
    // Complete acts inside the call, without another step, so the remaining callback and the
    // completion still carry frame 1.
    done.Complete();
    EXPECT_EQ(t->Position().x, 2.0f);
    EXPECT_EQ(events, (Events{"end@1", "complete@1"}));
    EXPECT_FALSE(inner.IsActive());

    events.clear();
    Sequence stopped =
        Sequence::Create().Append(Tween::MoveX(t, 0, 1)).AppendCallback(Note("end")).OnKill(Note("kill"));
    runtime.Step(0.25);
    // The move from 2 towards 0 stops after a quarter of its time. The spare frames would let
    // "end" fire if the kill had left it pending.
    stopped.Kill();
    runtime.StepFrames(8, 0.25);
    EXPECT_EQ(events, (Events{"kill@2"}));
    EXPECT_GT(t->Position().x, 0.0f);
}

TEST_F(SequenceTest, ADestroyedTargetInsideEndsTheSequenceQuietly) {
    Transform* doomed = MakeTransform("doomed");
    Sequence sequence = Sequence::Create()
                            .Append(Tween::MoveX(doomed, 1, 1))
                            .AppendCallback(Note("callback into the dead"))
                            .OnKill(Note("kill"));
    runtime.Step(0.25);
    Object::Destroy(doomed->GetGameObject()); // gone at the end of the next frame
    // Long enough for the 1 s sequence to have reached its callback. With the target gone, not
    // even OnKill reports.
    runtime.StepFrames(6, 0.25);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(SequenceTest, ItemsGoInOnlyBeforeItStartsAndBelongToIt) {
    Transform* t = MakeTransform("t");
    Tween started = Tween::MoveX(t, 1, 1);
    // One frame is enough for the tween to count as started, which bars it from a sequence; member
    // is made afterwards and can still join.
    runtime.Step(0.25);
    Tween member = Tween::MoveY(t, 1, 1);
    Sequence sequence = Sequence::Create().Append(member).Append(started);
    EXPECT_TRUE(log.Contains("[Sequence] Append: a tween that has started, or is in a sequence, cannot be added"));

    member.Pause(); // controlled through its sequence only
    EXPECT_TRUE(log.Contains("[Tween] Pause: a tween inside a sequence is controlled through its sequence"));
    EXPECT_TRUE(member.IsPlaying());
    // The new sequence refuses member, which already has an owner, but stays active itself.
    EXPECT_EQ(Sequence::Create().Append(member).IsActive(), true);
    // This frame starts the sequence, which closes its time line to further items.
    runtime.Step(0.25);
    sequence.AppendInterval(1);
    EXPECT_TRUE(
        log.Contains("[Sequence] AppendInterval comes too late: the sequence has started or is in another one"));

    sequence.Pause();
    EXPECT_FALSE(member.IsPlaying());
    EXPECT_TRUE(member.IsActive());
}

TEST_F(SequenceTest, SequencesNestAndRunSideBySide) {
    Transform* t = MakeTransform("t");
    Sequence positions = Sequence::Create()
                             .Append(Tween::MoveLocal(t, {0, 1, 0}, 0.5f).SetEase(Ease::Linear))
                             .Append(Tween::MoveLocal(t, {0, 0, 0}, 0.5f).SetEase(Ease::Linear));
    Sequence rotations = Sequence::Create()
                             .Append(Tween::RotateLocal(t, {0, 0, 90}, 0.5f).SetEase(Ease::Linear))
                             .Append(Tween::RotateLocal(t, {0, 0, 0}, 0.5f).SetEase(Ease::Linear));
    // positions now runs as part of outer, while rotations stays on its own; both drive the same
    // transform in the same frames.
    Sequence outer = Sequence::Create().Append(positions).AppendCallback(Note("after positions"));
    runtime.Step(0.25);
    EXPECT_NEAR(t->LocalPosition().y, 0.5f, 1e-5f);
    EXPECT_NEAR(t->LocalEulerAngles().z, 45.0f, 1e-3f);
    runtime.StepFrames(3, 0.25);
    EXPECT_EQ(t->LocalPosition(), Vector3(0, 0, 0));
    // An angle slightly below 0 can read back as almost 360, so the distance is measured around
    // the circle.
    EXPECT_NEAR(Mathf::DeltaAngle(t->LocalEulerAngles().z, 0), 0.0f, 1e-3f);
    EXPECT_EQ(events, (Events{"after positions@4"}));
    EXPECT_FALSE(outer.IsActive() || rotations.IsActive());
}

} // namespace

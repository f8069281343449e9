/*
 * Drives coroutine routines through a live Runtime and checks in which frame and stage each one
 * resumes, how it ends, and what its end does to waiters, bound promises and the objects in its
 * frame. Routines report through raw pointers into locals of the test body, so those locals must
 * still exist whenever a step can resume the routine. The probe copies the current stage into
 * gStage; Mark pairs it with the frame count, and At appends the frame count to a text, which
 * gives entries such as "after@2". A Tracker passed by value lives in the coroutine frame and
 * counts that frame's destruction.
 */
#include "engine/async/promise.h"
#include "engine/async/routine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Engine;

namespace {

class Host : public Component {};

// Tells routines which frame stage resumed them: it runs first in every stage.
FrameStage gStage = FrameStage::Loads;
class StageProbe : public EngineSystem {
public:
    void RunStage(FrameStage stage) override { gStage = stage; }
    // The low value puts the probe ahead of whatever resumes routines in the same stage, so gStage
    // is already current when Mark reads it.
    int Order() const override { return -1000; }
};

// Counts its own end, to show that a routine's frame is freed exactly once.
class Tracker {
public:
    // A null counter is accepted and gives a tracker that counts nothing, for tests that just need
    // a routine with no end of its own.
    explicit Tracker(int* freed) : _freed(freed) {}
    // Calling a coroutine moves the argument into the coroutine frame, so several Tracker objects
    // exist for one routine. The exchange leaves null in the source, and only the last holder adds
    // to the counter; a plain pointer copy would count one routine several times.
    Tracker(Tracker&& other) noexcept : _freed(std::exchange(other._freed, nullptr)) {}
    Tracker& operator=(Tracker&&) = delete;
    ~Tracker() {
        if (_freed) ++*_freed;
    }

private:
    int* _freed;
};

struct Resumed {
    // Frame counts start at 0, so -1 can stand for "has not resumed".
    std::int64_t frame = -1;
    FrameStage stage = FrameStage::Loads;
};

// Outside a step gStage still holds the last stage that ran, so the recorded stage has meaning
// only when the caller is resumed by a frame stage.
void Mark(Resumed* at) {
    at->frame = Time::FrameCount();
    at->stage = gStage;
}

std::string At(const char* what) { return std::string(what) + "@" + std::to_string(Time::FrameCount()); }

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override { runtime.AddSystem(&probe); }
    // The runtime holds a pointer to the probe, and members are destroyed in reverse order, the
    // probe before the runtime. Without this call the runtime would be left with a pointer to a
    // dead system.
    void TearDown() override { runtime.RemoveSystem(&probe); }

    Host* MakeHost(const char* name = "host") { return GameObject::Create(name)->AddComponent<Host>(); }

    // Declared before the runtime, so it exists for the runtime's whole life, including its
    // destruction.
    LogCapture log;
    Runtime runtime;
    StageProbe probe;
};

// ---- Waits ----

enum class WaitFor { NextFrame, Seconds, RealSeconds, FixedStep, EndOfFrame, Until, While };

// Makes one wait of the given kind and then records where it resumed. If the wait never ends, the
// caller's Resumed keeps its -1.
Routine WaitOnce(WaitFor kind, double seconds, Resumed* at) {
    switch (kind) {
    case WaitFor::NextFrame: co_await NextFrame(); break;
    case WaitFor::Seconds: co_await WaitSeconds(seconds); break;
    case WaitFor::RealSeconds: co_await WaitRealSeconds(seconds); break;
    case WaitFor::FixedStep: co_await WaitFixedStep(); break;
    case WaitFor::EndOfFrame: co_await WaitEndOfFrame(); break;
    case WaitFor::Until: {
        // The wait is a named local, so it and its lambda stay in the coroutine frame for as long
        // as the routine is suspended on it.
        auto wait = WaitUntil([] { return true; });
        co_await wait;
        break;
    }
    case WaitFor::While: {
        auto wait = WaitWhile([] { return false; });
        co_await wait;
        break;
    }
    }
    Mark(at);
}

// framesLater counts from the frame in which the routine was started. For -1 the stage is not
// compared, since there is no resumption to look at.
struct WaitCase {
    const char* name;
    WaitFor kind;
    double seconds;
    float timeScale;
    int framesLater; // -1: never
    FrameStage stage;
};

// At 0.02 s a frame, 0.1 s takes 0.1 / 0.02 = 5 frames. At half speed each frame adds 0.01 s of
// game time, hence 10, and at scale 0 nothing adds up, hence never. The real-time waits stay at 5
// whatever the scale.
TEST(RoutineWaitTest, EachWaitResumesAtItsFrameAndStage) {
    // Frames of 0.02 s: one fixed step each at time scale 1.
    const WaitCase cases[] = {
        {"next frame", WaitFor::NextFrame, 0, 1, 1, FrameStage::AfterUpdate},
        {"next frame, time stopped", WaitFor::NextFrame, 0, 0, 1, FrameStage::AfterUpdate},
        {"0.1 s", WaitFor::Seconds, 0.1, 1, 5, FrameStage::AfterUpdate},
        {"0.1 s at half speed", WaitFor::Seconds, 0.1, 0.5f, 10, FrameStage::AfterUpdate},
        {"0.1 s, time stopped", WaitFor::Seconds, 0.1, 0, -1, FrameStage::AfterUpdate},
        {"0 s", WaitFor::Seconds, 0, 1, 1, FrameStage::AfterUpdate},
        {"0.1 real s, time stopped", WaitFor::RealSeconds, 0.1, 0, 5, FrameStage::AfterUpdate},
        {"0.1 real s at double speed", WaitFor::RealSeconds, 0.1, 2, 5, FrameStage::AfterUpdate},
        {"fixed step", WaitFor::FixedStep, 0, 1, 1, FrameStage::FixedStep},
        {"fixed step, time stopped", WaitFor::FixedStep, 0, 0, -1, FrameStage::FixedStep},
        {"end of frame", WaitFor::EndOfFrame, 0, 1, 1, FrameStage::EndOfFrame},
        {"end of frame, time stopped", WaitFor::EndOfFrame, 0, 0, 1, FrameStage::EndOfFrame},
        {"until a true condition", WaitFor::Until, 0, 1, 1, FrameStage::AfterUpdate},
        {"while a false condition", WaitFor::While, 0, 0, 1, FrameStage::AfterUpdate},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a runtime of its own, so the time scale, the frame count and a routine
        // left waiting by a "never" case do not leak into the next.
        LogCapture log;
        Runtime runtime;
        StageProbe probe;
        runtime.AddSystem(&probe);
        Host* host = GameObject::Create("host")->AddComponent<Host>();
        runtime.Step(0.02);
        Time::SetTimeScale(c.timeScale);
        Resumed at;
        StartRoutine(host, WaitOnce(c.kind, c.seconds, &at));
        const std::int64_t started = Time::FrameCount();
        // The longest finite wait in the table is 10 frames, so after 30 a frame still at -1 is
        // taken as never resumed.
        runtime.StepFrames(30, 0.02);
        if (c.framesLater < 0) {
            EXPECT_EQ(at.frame, -1);
        } else {
            EXPECT_EQ(at.frame - started, c.framesLater);
            EXPECT_EQ(at.stage, c.stage);
        }
        EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
        runtime.RemoveSystem(&probe);
    }
}

Routine Record(std::vector<std::string>* events) {
    events->push_back(At("before"));
    co_await NextFrame();
    events->push_back(At("after"));
}

// In frame 1 OnUpdate starts the routine, which runs inside StartRoutine up to its wait, so
// "before" precedes "caller". The AfterUpdate stage of frame 1 is still to come at that point, yet
// the next-frame wait must not end in it, hence "after@2".
TEST_F(RoutineTest, StartRunsAtOnceUpToTheFirstWait) {
    class Starter : public Component {
    public:
        std::vector<std::string>* events = nullptr;

    protected:
        void OnUpdate() override {
            // OnUpdate runs in each of the three frames; without the flag every one of them would
            // start another routine.
            if (started) return;
            started = true;
            StartRoutine(this, Record(events));
            events->push_back(At("caller"));
        }
        bool started = false;
    };
    std::vector<std::string> events;
    GameObject::Create("starter")->AddComponent<Starter>()->events = &events;
    runtime.StepFrames(3);
    EXPECT_EQ(events, (std::vector<std::string>{"before@1", "caller@1", "after@2"}));
}

// The condition has a side effect: each evaluation adds one to the counter, and it turns true on
// the evaluation that reaches until.
Routine CountChecks(int* checks, int until) {
    auto counted = WaitUntil([checks, until] { return ++*checks >= until; });
    co_await counted;
}

TEST_F(RoutineTest, ConditionIsCheckedOncePerFrame) {
    int checks = 0;
    RoutineHandle waiting = StartRoutine(MakeHost(), CountChecks(&checks, 3));
    runtime.Step();
    // One start and one step give one evaluation in all. A check at the start as well, or a second
    // one in the same frame, would already show 2 here.
    EXPECT_EQ(checks, 1);
    runtime.StepFrames(2);
    EXPECT_EQ(checks, 3);
    EXPECT_FALSE(waiting.IsRunning());
}

Routine AwaitPromise(Promise<int> promise, std::vector<std::string>* events) {
    // A rejected promise does not throw out of the await; it comes back settled, and the next line
    // asks which way. The temporary string there lives until At has copied its text.
    Promise<int> settled = co_await promise;
    events->push_back(At(settled.IsResolved() ? std::to_string(settled.Value()).c_str() : settled.Error().c_str()));
}

TEST_F(RoutineTest, PromiseWaitResumesAfterTheFrameHooksOnceSettled) {
    std::vector<std::string> events;
    Promise<int> resolved, rejected, ready;
    ready.Resolve(7);
    Host* host = MakeHost();
    // The promises are passed by value, yet settling the test's own copy below wakes the routine,
    // because copies share one state.
    StartRoutine(host, AwaitPromise(resolved, &events));
    StartRoutine(host, AwaitPromise(rejected, &events));
    StartRoutine(host, AwaitPromise(ready, &events)); // settled already: goes on at once
    runtime.StepFrames(2);
    // Settling between steps does not resume the waiters on the spot: the list still holds just
    // "7@0" until the next step, which is frame 3.
    resolved.Resolve(42);
    rejected.Reject("no cow");
    EXPECT_EQ(events, (std::vector<std::string>{"7@0"}));
    runtime.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"7@0", "42@3", "no cow@3"}));
}

// ---- Nested routines ----

Routine Inner(std::vector<std::string>* events, int frames) {
    events->push_back(At("inner starts"));
    for (int i = 0; i < frames; ++i) co_await WaitEndOfFrame();
    events->push_back(At("inner ends"));
}

// owner is the component the inner routine runs on, which may differ from the one this routine was
// started on. The handle returned by StartRoutine is what gets awaited.
Routine Outer(Component* owner, std::vector<std::string>* events, int innerFrames, Resumed* at) {
    co_await StartRoutine(owner, Inner(events, innerFrames));
    events->push_back(At("outer goes on"));
    Mark(at);
}

// Two end-of-frame waits begun at frame 0 finish in frame 2. The outer goes on within that same
// EndOfFrame stage instead of waiting for AfterUpdate of frame 3, which both the "@2" and the
// stage check pin down.
TEST_F(RoutineTest, OuterGoesOnRightWhenInnerEnds) {
    std::vector<std::string> events;
    Resumed at;
    StartRoutine(MakeHost(), Outer(MakeHost("other"), &events, 2, &at));
    runtime.StepFrames(4);
    EXPECT_EQ(events, (std::vector<std::string>{"inner starts@0", "inner ends@2", "outer goes on@2"}));
    EXPECT_EQ(at.stage, FrameStage::EndOfFrame);

    // An inner routine that never waits ends inside StartRoutine: the outer does not wait.
    events.clear();
    StartRoutine(MakeHost(), Outer(MakeHost(), &events, 0, &at));
    EXPECT_EQ(events, (std::vector<std::string>{"inner starts@4", "inner ends@4", "outer goes on@4"}));
}

// The handle is read through the pointer when the await is reached, which is already during
// StartRoutine, so it must be assigned before this routine starts. The trailing underscore keeps
// the name apart from the WaitFor enum.
Routine WaitFor_(RoutineHandle* other, bool* resumed) {
    co_await *other;
    *resumed = true;
}

// Has no end of its own: it must be stopped, directly or through its owner or runtime. The tracker
// is never read; as a parameter it simply lives as long as the coroutine frame.
Routine Forever([[maybe_unused]] Tracker tracker) {
    for (;;) co_await NextFrame();
}

TEST_F(RoutineTest, OuterGoesOnWhenInnerIsStopped) {
    int freed = 0;
    bool resumed = false;
    RoutineHandle inner = StartRoutine(MakeHost(), Forever(Tracker(&freed)));
    StartRoutine(MakeHost(), WaitFor_(&inner, &resumed));
    runtime.Step();
    // A stop counts as an end for whoever waits. The waiter is resumed and the inner frame freed
    // before StopRoutine returns, so no further step is needed.
    StopRoutine(inner);
    EXPECT_TRUE(resumed);
    EXPECT_EQ(freed, 1);
}

// The extra frame delays reading the handle, so a test can pass the address of a handle that it
// assigns only afterwards. That is what makes it possible to build a cycle or a routine that waits
// for itself.
Routine WaitForLater(RoutineHandle* other, bool* resumed) {
    co_await NextFrame();
    co_await *other;
    *resumed = true;
}

TEST_F(RoutineTest, WaitThatWouldNeverEndIsRefused) {
    Host* host = MakeHost("pen");
    bool aResumed = false, bResumed = false, selfResumed = false;
    RoutineHandle b;
    // b is still an empty handle here. The routine reads it in frame 1, by which time the next
    // line has filled it in.
    RoutineHandle a = StartRoutine(host, WaitForLater(&b, &aResumed));
    b = StartRoutine(host, WaitFor_(&a, &bResumed));
    RoutineHandle self;
    self = StartRoutine(host, WaitForLater(&self, &selfResumed));
    runtime.Step();
    // a waiting for b, which waits for a, would never end: a goes on, ends, and b with it.
    EXPECT_TRUE(aResumed);
    EXPECT_TRUE(bResumed);
    EXPECT_TRUE(selfResumed);
    // One refusal comes from a closing the cycle with b, the other from the routine that awaits
    // itself. b's own wait for a was valid when it was made and logs nothing.
    EXPECT_EQ(log.Count("on 'pen' cannot wait for a routine that waits for it"), 2);
}

// ---- Stopping ----

Routine BoundForever([[maybe_unused]] Promise<void> promise, [[maybe_unused]] Tracker tracker) {
    for (;;) co_await NextFrame();
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsItsRoutinesAndRejectsTheirPromises) {
    int freed = 0;
    Host* host = MakeHost("farmer");
    Promise<void> work;
    RoutineHandle routine = StartRoutine(host, BoundForever(work, Tracker(&freed)));
    // Ties the promise to the routine's end: if the routine stops while the promise is pending,
    // the promise is rejected with the reason.
    work.BindToRoutine(routine);

    host->SetEnabled(false); // disabling the component alone does not stop it
    runtime.StepFrames(2);
    EXPECT_TRUE(routine.IsRunning());
    EXPECT_TRUE(work.IsPending());

    host->GetGameObject()->SetActive(false);
    EXPECT_FALSE(routine.IsRunning());
    EXPECT_TRUE(work.IsRejected());
    EXPECT_NE(work.Error().find("'farmer' was stopped"), std::string::npos);
    EXPECT_TRUE(log.Contains("'farmer' was stopped", LogLevel::Warning));
    EXPECT_EQ(freed, 1);

    // Reactivating does not bring it back; starting on an inactive object is refused.
    freed = 0;
    // The coroutine frame exists before StartRoutine is entered, so a refusal has to free it too.
    // freed going from 0 to 1 shows that it does.
    EXPECT_FALSE(StartRoutine(host, BoundForever({}, Tracker(&freed))).IsRunning());
    EXPECT_TRUE(log.Contains("couldn't start a routine on 'farmer'", LogLevel::Error));
    EXPECT_EQ(freed, 1);
    host->GetGameObject()->SetActive(true);
    runtime.Step();
    EXPECT_FALSE(routine.IsRunning());
}

TEST_F(RoutineTest, RoutineBelongsToTheComponentItRunsOn) {
    Host* asker = MakeHost("asker");
    Host* runner = MakeHost("runner");
    RoutineHandle routine = StartRoutine(runner, Forever(Tracker(nullptr)));
    // The routine was started on runner, so deactivating another object must leave it alone,
    // whichever object's code asked for it.
    asker->GetGameObject()->SetActive(false);
    EXPECT_TRUE(routine.IsRunning());
    Object::Destroy(runner->GetGameObject());
    EXPECT_TRUE(routine.IsRunning()); // the object lives until the frame's end
    runtime.Step();
    EXPECT_FALSE(routine.IsRunning());
}

Routine BoundWaitFor([[maybe_unused]] Promise<void> promise, RoutineHandle other) { co_await other; }

// The new routine waits for one that does not end by itself, so nothing but the end of its own
// component can finish it.
TEST_F(RoutineTest, RoutineStartedOnAComponentBeingDestroyedEndsWithIt) {
    // Kept in the test body because the component is already gone when the results are checked.
    struct Late {
        RoutineHandle other;
        Promise<void> work;
        RoutineHandle routine;
    };
    class LastWords : public Component {
    public:
        Late* late = nullptr;

    protected:
        void OnDestroy() override {
            late->routine = StartRoutine(this, BoundWaitFor(late->work, late->other));
            late->work.BindToRoutine(late->routine);
        }
    };
    Late late;
    late.other = StartRoutine(MakeHost("other"), Forever(Tracker(nullptr)));
    Host* host = MakeHost("well");
    host->GetGameObject()->AddComponent<LastWords>()->late = &late;
    // Destroys the component alone. Its game object and the routine in other both stay alive, so
    // neither can explain why the late routine ends.
    Object::DestroyImmediate(host->GetGameObject()->GetComponent<LastWords>());
    runtime.Step();
    EXPECT_FALSE(late.routine.IsRunning());
    EXPECT_TRUE(late.work.IsRejected());
}

// self points at the caller's handle, which is assigned only when StartRoutine returns. The first
// wait lets that happen before the handle is used.
Routine StopSelf(RoutineHandle* self, [[maybe_unused]] Tracker tracker, std::vector<std::string>* events) {
    co_await NextFrame();
    // This routine is executing, so its frame cannot be freed here: the lines below still use it.
    // It runs on and ends at the next co_await.
    StopRoutine(*self);
    events->push_back("runs on to its next wait");
    co_await NextFrame();
    events->push_back("never");
}

// Stops the routine that started it, still on the stack below, and one that waits.
Routine StopStarterAndVictim(RoutineHandle* starter, RoutineHandle* victim) {
    StopRoutine(*starter);
    StopRoutine(*victim);
    co_await NextFrame();
}

Routine Starter(Component* owner, RoutineHandle* self, RoutineHandle* victim, [[maybe_unused]] Tracker tracker,
                std::vector<std::string>* events) {
    co_await NextFrame();
    // The new routine stops this one before StartRoutine returns, so control comes back into a
    // routine that has already been stopped, and its frame must still exist.
    StartRoutine(owner, StopStarterAndVictim(self, victim));
    events->push_back("starter runs on after being stopped");
    co_await NextFrame();
    events->push_back("never");
}

TEST_F(RoutineTest, StoppingFromInsideARoutineFreesFramesSafely) {
    int freed = 0;
    std::vector<std::string> events;
    Host* host = MakeHost();
    RoutineHandle self;
    self = StartRoutine(host, StopSelf(&self, Tracker(&freed), &events));
    RoutineHandle victim = StartRoutine(host, Forever(Tracker(&freed)));
    RoutineHandle starter;
    starter = StartRoutine(host, Starter(host, &starter, &victim, Tracker(&freed), &events));
    // The stops happen in frame 1; the other two frames would let a "never" entry appear if a
    // stopped routine were resumed.
    runtime.StepFrames(3);
    EXPECT_EQ(events, (std::vector<std::string>{"runs on to its next wait", "starter runs on after being stopped"}));
    // One tracker each in self, victim and starter. A leaked frame would give less than 3, one
    // freed twice more.
    EXPECT_EQ(freed, 3);
    EXPECT_FALSE(self.IsRunning());
    EXPECT_FALSE(victim.IsRunning());
    EXPECT_FALSE(starter.IsRunning());
}

Routine DeactivateOwner(Component* owner, std::vector<std::string>* events) {
    co_await NextFrame();
    // Stops every routine of the owner from within one of them, so the stopping has to cope with a
    // routine that is still executing and return to it.
    owner->GetGameObject()->SetActive(false);
    events->push_back("deactivated its own object");
    co_await NextFrame();
    events->push_back("never");
}

TEST_F(RoutineTest, StopAllFromInsideOneOfTheOwnersRoutines) {
    int freed = 0;
    std::vector<std::string> events;
    Host* host = MakeHost();
    RoutineHandle sibling = StartRoutine(host, Forever(Tracker(&freed)));
    RoutineHandle self = StartRoutine(host, DeactivateOwner(host, &events));
    Host* other = MakeHost("other");
    RoutineHandle unrelated = StartRoutine(other, Forever(Tracker(nullptr)));
    runtime.StepFrames(3);
    EXPECT_EQ(events, (std::vector<std::string>{"deactivated its own object"}));
    EXPECT_FALSE(sibling.IsRunning());
    EXPECT_FALSE(self.IsRunning());
    EXPECT_TRUE(unrelated.IsRunning());
    // Only sibling carries a counting tracker; self has none and the one in unrelated counts
    // nothing.
    EXPECT_EQ(freed, 1);

    StopAllRoutines(other);
    EXPECT_FALSE(unrelated.IsRunning());
}

TEST_F(RoutineTest, OldHandleNeverNamesTheRoutineThatReusesItsSlot) {
    Host* host = MakeHost();
    RoutineHandle old = StartRoutine(host, Forever(Tracker(nullptr)));
    StopRoutine(old);
    RoutineHandle fresh = StartRoutine(host, Forever(Tracker(nullptr)));
    // The handle is spent by now. If it named only a slot, this second stop would end fresh, which
    // may sit in the same place.
    StopRoutine(old);
    EXPECT_FALSE(old.IsRunning());
    EXPECT_TRUE(fresh.IsRunning());
    EXPECT_FALSE(RoutineHandle().IsRunning());
}

TEST_F(RoutineTest, RoutinesEndWithTheirRuntime) {
    int freed = 0;
    Promise<void> work;
    {
        // A second runtime beside the fixture's. What is created in this block belongs to it, as
        // freed shows once the block closes; work is declared outside so that it can still be read
        // afterwards.
        Runtime inner;
        RoutineHandle routine = StartRoutine(GameObject::Create("keeper")->AddComponent<Host>(),
                                             BoundForever(work, Tracker(&freed)));
        work.BindToRoutine(routine);
    }
    EXPECT_EQ(freed, 1);
    EXPECT_TRUE(work.IsRejected());
}

// ---- Failures ----

Routine Throws(int frames) {
    // With frames at 0 there is no wait, so the exception arises inside StartRoutine and not
    // during a step.
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    throw std::runtime_error("the hen flew off");
}

TEST_F(RoutineTest, ExceptionEndsOnlyThatRoutineAndIsLogged) {
    Host* host = MakeHost("henhouse");
    Promise<void> work;
    RoutineHandle failing = StartRoutine(host, Throws(1));
    work.BindToRoutine(failing);
    RoutineHandle sibling = StartRoutine(host, Forever(Tracker(nullptr)));
    // The exception must not leave StartRoutine, which returns a handle that is not running. This
    // adds the first log entry; the routine in failing adds the second in frame 1.
    RoutineHandle atStart = StartRoutine(host, Throws(0));
    EXPECT_FALSE(atStart.IsRunning());
    EXPECT_EQ(log.Count("exception in a routine on 'henhouse': the hen flew off"), 1);

    runtime.Step();
    EXPECT_EQ(log.Count("exception in a routine on 'henhouse': the hen flew off"), 2);
    EXPECT_FALSE(failing.IsRunning());
    EXPECT_TRUE(sibling.IsRunning());
    EXPECT_TRUE(work.IsRejected());
    EXPECT_NE(work.Error().find("the hen flew off"), std::string::npos);
}

Routine ThrowingCondition() {
    // The return type is spelled out because the body only throws: deduction would give void,
    // which is no condition.
    auto fence = WaitUntil([]() -> bool { throw std::runtime_error("bad fence"); });
    co_await fence;
}

// The exception comes from evaluating the condition and not from a statement after the wait, yet
// it is logged under the owner's name and ends the routine like any other.
TEST_F(RoutineTest, ExceptionInAConditionEndsTheRoutine) {
    RoutineHandle routine = StartRoutine(MakeHost("yard"), ThrowingCondition());
    runtime.Step();
    EXPECT_FALSE(routine.IsRunning());
    EXPECT_TRUE(log.Contains("exception in a routine on 'yard': bad fence", LogLevel::Error));
}

// Several promises can be bound to one routine. Its end rejects those still pending and leaves a
// settled one with its value.
TEST_F(RoutineTest, RoutineEndingWithoutSettlingItsPromiseRejectsIt) {
    Promise<int> unsettled, settled;
    RoutineHandle routine = StartRoutine(MakeHost("barn"), Forever(Tracker(nullptr)));
    unsettled.BindToRoutine(routine);
    settled.BindToRoutine(routine);
    settled.Resolve(1);
    StopRoutine(routine);
    EXPECT_TRUE(unsettled.IsRejected());
    EXPECT_TRUE(settled.IsResolved());
    // Bound to a routine that has ended: rejected at once.
    Promise<int> late;
    late.BindToRoutine(routine);
    EXPECT_TRUE(late.IsRejected());
}

} // namespace

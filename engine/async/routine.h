#pragma once

// Routines: work that spans frames, written as C++20 coroutines and resumed by the engine.
//
//     Routine Blink(Weak<Lamp> lamp) {
//         while (lamp) {
//             lamp->Toggle();
//             co_await WaitSeconds(0.5);
//         }
//     }
//     StartRoutine(this, Blink(this));
//
// A routine function returns `Routine` and takes its arguments by value: the coroutine frame
// outlives the call that made it, so references and lambda captures would dangle.
//
// Timing (frame steps as the engine runs them):
// - StartRoutine runs the routine at once, inside the caller's call, up to its first wait.
// - NextFrame, WaitSeconds, WaitRealSeconds, WaitUntil/WaitWhile and waits for a pending
//   promise or asynchronous operation resume after the components' frame hooks
//   (FrameStage::AfterUpdate) of a later frame than the one they began in. A promise or an
//   operation that has settled already does not wait.
// - WaitFixedStep resumes in FrameStage::FixedStep, after that step's physics.
// - WaitEndOfFrame resumes in FrameStage::EndOfFrame.
// - Waiting for another routine resumes the moment that routine ends, in the same stage.
//
// Never build a lambda or a braced temporary inside a co_await expression: the compiler we
// build with (GCC 12) destroys such temporaries twice, which frees what they capture while it
// is still in use. Name the wait first:
//
//     auto ready = WaitUntil([video] { return video->IsPrepared(); });
//     co_await ready;
//
// A routine belongs to the component it runs on: it stops when that component is destroyed
// or its object leaves the active hierarchy, not when the component is only disabled.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <utility>

namespace Engine {

class Component;
class Routine;
namespace internal {
class RoutineSystem;
}

// Names one started routine. Safe to keep after the routine has ended: it then reports
// that it is not running, also once its slot is reused by another routine.
class RoutineHandle {
public:
    RoutineHandle() = default;

    bool IsRunning() const;

    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;

private:
    friend class internal::RoutineSystem;
    RoutineHandle(std::uint32_t system, std::uint32_t slot, std::uint32_t generation)
        : _system(system), _slot(slot), _generation(generation) {}

    std::uint32_t _system = 0; // 0: names nothing
    std::uint32_t _slot = 0;
    std::uint32_t _generation = 0;
};

namespace internal {

struct RoutinePromise {
    RoutineSystem* system = nullptr;
    std::uint32_t slot = 0;
    std::exception_ptr exception;

    Routine get_return_object() noexcept;
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { exception = std::current_exception(); }
};

using RoutineFrame = std::coroutine_handle<RoutinePromise>;

enum class WaitKind : std::uint8_t { NextFrame, GameSeconds, RealSeconds, Poll, FixedStep, EndOfFrame };

// Parks the suspended routine of `promise` until the wait has passed.
void Suspend(const RoutinePromise& promise, WaitKind kind, double seconds = 0,
             bool (*poll)(const void*) = nullptr, const void* pollArgument = nullptr);
// Parks the routine until `inner` ends; false when it must go on at once (`inner` is not
// running, or waiting for it would never end).
bool SuspendOn(const RoutinePromise& promise, RoutineHandle inner);
std::string ExceptionMessage(const std::exception_ptr& error);
// Rejects through `reject` when the routine ends for any reason; false when it is not running.
bool BindToRoutine(RoutineHandle routine, std::function<void(const std::string&)> reject);

class Wait {
public:
    explicit Wait(WaitKind kind, double seconds = 0) : _kind(kind), _seconds(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(RoutineFrame frame) const { Suspend(frame.promise(), _kind, _seconds); }
    void await_resume() const noexcept {}

private:
    WaitKind _kind;
    double _seconds;
};

class ConditionWait {
public:
    ConditionWait(std::function<bool()> condition, bool until) : _condition(std::move(condition)), _until(until) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(RoutineFrame frame) const { Suspend(frame.promise(), WaitKind::Poll, 0, &Check, this); }
    void await_resume() const noexcept {}

private:
    static bool Check(const void* self);

    std::function<bool()> _condition;
    bool _until;
};

class RoutineWait {
public:
    explicit RoutineWait(RoutineHandle inner) : _inner(inner) {}
    bool await_ready() const { return !_inner.IsRunning(); }
    bool await_suspend(RoutineFrame frame) const { return SuspendOn(frame.promise(), _inner); }
    void await_resume() const noexcept {}

private:
    RoutineHandle _inner;
};

} // namespace internal

// What a routine function returns. Owns the coroutine until StartRoutine takes it; one that
// is never started is freed without running.
class Routine {
public:
    using promise_type = internal::RoutinePromise;

    Routine(Routine&& other) noexcept : _frame(std::exchange(other._frame, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

private:
    friend struct internal::RoutinePromise;
    friend RoutineHandle StartRoutine(Component* owner, Routine routine);
    explicit Routine(internal::RoutineFrame frame) : _frame(frame) {}

    internal::RoutineFrame _frame;
};

inline Routine internal::RoutinePromise::get_return_object() noexcept {
    return Routine(RoutineFrame::from_promise(*this));
}

// Runs `routine` on `owner` at once, up to its first wait. The owner's object must be active;
// otherwise an error is logged and the returned handle names nothing.
RoutineHandle StartRoutine(Component* owner, Routine routine);
// Ends the routine where it stands; its frame (and every local in it) is freed once no routine
// is running. Routines waiting for it go on at once. A routine that stops itself runs on to
// its next wait.
void StopRoutine(RoutineHandle routine);
void StopAllRoutines(Component* owner);

// Waits, for `co_await` inside a routine.
inline internal::Wait NextFrame() { return internal::Wait(internal::WaitKind::NextFrame); }
// Seconds of scaled game time: never pass while the time scale is 0.
inline internal::Wait WaitSeconds(double seconds) { return internal::Wait(internal::WaitKind::GameSeconds, seconds); }
// Seconds of the real clock: pass whatever the time scale.
inline internal::Wait WaitRealSeconds(double seconds) {
    return internal::Wait(internal::WaitKind::RealSeconds, seconds);
}
inline internal::Wait WaitFixedStep() { return internal::Wait(internal::WaitKind::FixedStep); }
inline internal::Wait WaitEndOfFrame() { return internal::Wait(internal::WaitKind::EndOfFrame); }
// Checked once per frame, from the next frame on.
inline internal::ConditionWait WaitUntil(std::function<bool()> condition) {
    return internal::ConditionWait(std::move(condition), true);
}
inline internal::ConditionWait WaitWhile(std::function<bool()> condition) {
    return internal::ConditionWait(std::move(condition), false);
}
// `co_await handle` (or `co_await StartRoutine(...)`): goes on when that routine ends, however
// it ends, at once when it is not running.
inline internal::RoutineWait operator co_await(RoutineHandle inner) { return internal::RoutineWait(inner); }

} // namespace Engine

/*
 * Runs coroutines on behalf of components. StartRoutine checks the owner and hands the frame to
 * RoutineSystem, which runs it at once up to its first wait. A wait reaches Park or ParkOn through
 * the coroutine's promise, and RunStage or the end of the awaited routine resumes it. Ending goes
 * in a fixed order: Retire makes the handles stale, Notify tells bound promises and waiting
 * routines, and Flush frees the frame once no routine is running.
 */
#include "engine/async/routine.h"

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/runtime_state.h"

#include <cmath>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine {

namespace internal {

namespace {
constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
// Marks components that ever ran a routine, so that the core reports their deactivation.
constexpr std::uint32_t kRoutineOwnerFlag = 1u << 0;
// Forgives the rounding of many added frame times, as the fixed steps do.
constexpr double kTimeEpsilon = 1e-9;
// Starts at 1 because a handle with system 0 belongs to none. A new id for each system keeps
// handles from an earlier runtime from matching slots of the current one.
std::uint32_t gNextSystemId = 1;
} // namespace

// Rethrowing is the way to reach the exception's type. The pointer must not be null.
std::string ExceptionMessage(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

// Owns every routine of one runtime and resumes them at their frame stages. Slots are reused;
// a generation tells a handle whether its routine is still the one in the slot.
class RoutineSystem final : public RuntimeService, public EngineSystem {
public:
    RoutineSystem();
    ~RoutineSystem() override;

    void RunStage(FrameStage stage) override;
    // Runs after the physics system within FrameStage::FixedStep, so that fixed-step waits see
    // the step's physics done.
    int Order() const override { return 1000; }
    void OnComponentDeactivated(Component* component, bool destroyed) override;

    static RoutineSystem* Find(const RoutineHandle& handle);
    bool IsRunning(const RoutineHandle& handle) const;
    RoutineHandle Start(Component* owner, RoutineFrame frame);
    void Stop(const RoutineHandle& handle);
    void StopAll(Component* owner);
    void Park(std::uint32_t slot, WaitKind kind, double seconds, bool (*poll)(const void*), const void* argument);
    bool ParkOn(std::uint32_t slot, const RoutineHandle& inner);
    bool Bind(const RoutineHandle& handle, std::function<void(const std::string&)> reject);

private:
    // An Ended slot still holds its frame and can't be reused; Flush turns it Free.
    enum class SlotState : std::uint8_t { Free, Live, Ended };
    enum class EndReason : std::uint8_t { Completed, Stopped, Threw };

    struct Slot {
        RoutineFrame frame;
        Weak<Component> owner;
        // Kept beside the weak owner because UnlinkOwner needs the key even when the component is
        // gone.
        std::int64_t ownerId = 0;
        // Raised when the routine ends, which makes its handles, parked waits and waiter links
        // stale in one step.
        std::uint32_t generation = 1;
        SlotState state = SlotState::Free;
        // True while the body is on the call stack: the frame must then be neither resumed nor
        // destroyed.
        bool executing = false;
        // The awaited slot and generation below mean something only while this is true.
        bool waitingOnRoutine = false;
        std::uint32_t awaitedSlot = kNone;
        std::uint32_t awaitedGeneration = 0;
        std::uint32_t nextWaiter = kNone; // within the awaited routine's waiters
        std::uint32_t firstWaiter = kNone;
        std::uint32_t lastWaiter = kNone;
        std::uint32_t ownerPrev = kNone;
        std::uint32_t ownerNext = kNone;
        // One per slot is enough, as a suspended routine has a single wait.
        bool (*poll)(const void*) = nullptr;
        std::vector<std::function<void(const std::string&)>> bindings;
    };

    // A parked wait carries what its check needs, so that a walk reads the list alone; kept
    // to 32 bytes, as walking 10,000 of them each frame is bound by memory.
    struct Parked {
        std::uint32_t slot;
        std::uint32_t generation;
        // The frame in which the wait began; a polled wait can end in a later one at the earliest.
        std::int64_t frame;
        union {
            double until;              // seconds waits
            const void* pollArgument; // polls; the check itself is in the slot
        };
        WaitKind kind;
    };
    static_assert(sizeof(Parked) == 32);

    // Two buffers in turn: a walk reads one while the waits still pending, and those parked
    // meanwhile, go to the other, so no entry moves twice and neither buffer reallocates.
    struct ParkedList {
        std::vector<Parked> items;
        std::vector<Parked> walk;
        // Set during a walk, so that a stage run from inside a routine can't swap the buffers
        // under it.
        bool walking = false;
    };

    struct OwnerList {
        std::uint32_t first = kNone;
        std::uint32_t last = kNone;
    };

    // Names one routine rather than one slot, so that a list can outlive what it refers to and be
    // checked later.
    struct Ref {
        std::uint32_t slot;
        std::uint32_t generation;
    };

    struct StageRun {
        // The fixed time is compared too, since several fixed steps can share one frame count.
        std::int64_t frame = -1;
        double fixedTime = 0;
        FrameStage stage = FrameStage::Loads;
        friend bool operator==(const StageRun&, const StageRun&) = default;
    };

    // The slot must be a valid index; IsRunning checks the range first for handles that come from
    // outside.
    bool IsCurrent(std::uint32_t slot, std::uint32_t generation) const {
        const Slot& s = _slots[slot];
        return s.state == SlotState::Live && s.generation == generation;
    }
    void Resume(std::uint32_t slot);
    void End(std::uint32_t slot, EndReason reason, const std::string& error = {});
    std::uint32_t Retire(std::uint32_t slot);
    void Notify(std::uint32_t slot, std::uint32_t oldGeneration, EndReason reason, const std::string& error);
    void RunParked(ParkedList& list, bool polled);
    bool IsReady(const Parked& parked) const;
    void LogException(std::uint32_t slot, const std::string& what) const;
    void Flush();
    void CheckFresh();
    void UnlinkOwner(std::uint32_t slot);
    void UnlinkWaiter(std::uint32_t slot);
    std::string OwnerName(std::uint32_t slot) const;

    Runtime* _runtime;
    RuntimeState* _state;
    std::uint32_t _id;
    std::vector<Slot> _slots;
    std::vector<std::uint32_t> _free;
    ParkedList _polled, _fixed, _endOfFrame;
    // Ended routines whose frames wait for a moment when no routine runs.
    std::vector<std::uint32_t> _graveyard;
    // Used as a stack by nested notifications; each call pops what it pushed.
    std::vector<Ref> _scratch;
    std::unordered_map<std::int64_t, OwnerList> _owners; // by instance id, which is never reused
    // Routines started since the last stage. One started on a component late in its destruction
    // (after the core reported it) has an owner that is gone by the next stage.
    std::vector<Ref> _fresh;
    StageRun _lastRun;
    // Counts nested work that may still use frames or slots. Flush does nothing until it is back
    // at 0, so each raise needs its matching drop.
    int _busy = 0;
    bool _flushing = false;
};

RoutineSystem::RoutineSystem()
    : _runtime(&Runtime::Current()), _state(&_runtime->State()), _id(gNextSystemId++) {
    _runtime->AddSystem(this);
}

RoutineSystem::~RoutineSystem() {
    // The scenes are gone, so few remain; all end before any promise hears of it, and none resumes.
    ++_busy;
    std::vector<Ref> live;
    for (std::uint32_t i = 0; i < _slots.size(); ++i)
        if (_slots[i].state == SlotState::Live) live.push_back({i, _slots[i].generation});
    // Retiring all of them first leaves no waiter current, so the Notify calls below reject
    // promises but resume nothing.
    for (const Ref& ref : live) Retire(ref.slot);
    for (const Ref& ref : live) Notify(ref.slot, ref.generation, EndReason::Stopped, {});
    --_busy;
    // Frames are destroyed while the system is still registered with the runtime.
    Flush();
    _runtime->RemoveSystem(this);
}

RoutineSystem* RoutineSystem::Find(const RoutineHandle& handle) {
    // An empty handle stops here; one from another system fails the id comparison below.
    if (handle._system == 0) return nullptr;
    RoutineSystem* system = Runtime::TryService<RoutineSystem>();
    return system && system->_id == handle._system ? system : nullptr;
}

bool RoutineSystem::IsRunning(const RoutineHandle& handle) const {
    // A suspended routine counts as running too, until it is retired.
    return handle._system == _id && handle._slot < _slots.size() && IsCurrent(handle._slot, handle._generation);
}

void RoutineSystem::RunStage(FrameStage stage) {
    // A system added while a stage runs can shift this one so that the core calls it twice.
    const StageRun run{_state->frameCount, _state->fixedTime, stage};
    if (run == _lastRun) return;
    _lastRun = run;
    // Done at whichever stage comes next, before parked waits are walked, so that an orphaned
    // routine is not resumed first.
    if (!_fresh.empty()) CheckFresh();
    switch (stage) {
    case FrameStage::FixedStep: RunParked(_fixed, false); break;
    // Timed waits and polls share this list, so both are checked once a frame, after Update.
    case FrameStage::AfterUpdate: RunParked(_polled, true); break;
    case FrameStage::EndOfFrame: RunParked(_endOfFrame, false); break;
    default: break;
    }
    Flush();
}

// Deactivation ends routines for good, whether or not the component is destroyed; activating it
// again doesn't bring them back.
void RoutineSystem::OnComponentDeactivated(Component* component, bool /*destroyed*/) { StopAll(component); }

// The owner must be live and the frame not yet run, which StartRoutine sees to. Takes over the
// frame.
RoutineHandle RoutineSystem::Start(Component* owner, RoutineFrame frame) {
    std::uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_slots.size());
        _slots.emplace_back();
    }
    Slot& slot = _slots[index];
    slot.frame = frame;
    slot.owner = owner;
    slot.ownerId = owner->GetInstanceID();
    slot.state = SlotState::Live;
    slot.executing = false;
    slot.waitingOnRoutine = false;
    slot.nextWaiter = slot.firstWaiter = slot.lastWaiter = kNone;
    // Lets Suspend and SuspendOn find the slot from inside the coroutine.
    frame.promise().system = this;
    frame.promise().slot = index;

    // Added at the tail, so StopAll goes through an owner's routines in the order they started.
    OwnerList& list = _owners[slot.ownerId];
    slot.ownerPrev = list.last;
    slot.ownerNext = kNone;
    if (list.last != kNone)
        _slots[list.last].ownerNext = index;
    else
        list.first = index;
    list.last = index;
    owner->engineFlags |= kRoutineOwnerFlag;

    // Built before the body runs. A routine that ends at once moves its slot from, say, generation
    // 1 to 2; a handle made afterwards would hold 2 and match the slot's next routine. The slot
    // reference may also dangle once the body starts others.
    RoutineHandle handle(_id, index, slot.generation);
    _fresh.push_back({index, slot.generation});
    Resume(index);
    return handle;
}

void RoutineSystem::Stop(const RoutineHandle& handle) {
    if (!IsRunning(handle)) return;
    // A routine may stop itself: it is marked as ended here, runs on to its next wait, and Resume
    // then queues its frame for freeing.
    End(handle._slot, EndReason::Stopped);
    Flush();
}

void RoutineSystem::StopAll(Component* owner) {
    if (!owner) return;
    auto found = _owners.find(owner->GetInstanceID());
    if (found == _owners.end()) return;
    // Holds back Flush, so that no retired slot is freed and reused before its turn to notify.
    ++_busy;
    const std::size_t base = _scratch.size();
    // Copied first, because Retire unlinks each slot and erases the owner's list with the last
    // one. Each entry keeps the generation from before Retire, which Notify needs.
    for (std::uint32_t at = found->second.first; at != kNone; at = _slots[at].ownerNext)
        _scratch.push_back({at, _slots[at].generation});
    const std::size_t end = _scratch.size();
    // All of them end before anyone waiting for them goes on, so that none of the owner's
    // routines runs again on the way.
    for (std::size_t i = base; i < end; ++i) Retire(_scratch[i].slot);
    // Read by index, as a nested notification can push to the scratch vector and move it.
    for (std::size_t i = base; i < end; ++i) Notify(_scratch[i].slot, _scratch[i].generation, EndReason::Stopped, {});
    _scratch.resize(base);
    --_busy;
    Flush();
}

void RoutineSystem::Park(std::uint32_t slot, WaitKind kind, double seconds, bool (*poll)(const void*),
                         const void* argument) {
    // A routine stopped while running can still reach another wait; it must leave no entry behind.
    if (_slots[slot].state != SlotState::Live) return;
    // A NaN deadline would compare false for ever and the routine would never go on.
    if (std::isnan(seconds)) {
        Debug::LogWarning(format("[Routine] a wait of NaN seconds on '{}' waits no time", OwnerName(slot)));
        seconds = 0;
    }
    if (seconds < 0) seconds = 0;
    // At time 2, a game wait of 0.5 seconds gets until = 2.5; kinds without a deadline keep 0.
    Parked parked{slot, _slots[slot].generation, _state->frameCount, {0.0}, kind};
    switch (kind) {
    case WaitKind::GameSeconds: parked.until = _state->time + seconds; break;
    case WaitKind::RealSeconds: parked.until = _state->realtime + seconds; break;
    case WaitKind::Poll:
        parked.pollArgument = argument;
        _slots[slot].poll = poll;
        break;
    default: break;
    }
    // An entry added while its list is being walked lands in the other buffer, so a routine that
    // waits for a fixed step in a loop goes on once per step.
    switch (kind) {
    case WaitKind::FixedStep: _fixed.items.push_back(parked); break;
    case WaitKind::EndOfFrame: _endOfFrame.items.push_back(parked); break;
    default: _polled.items.push_back(parked); break;
    }
}

// False means that no wait was set up, because the inner routine has ended or the wait would be
// circular. A wait on a routine has no parked entry: Notify resumes it.
bool RoutineSystem::ParkOn(std::uint32_t slot, const RoutineHandle& inner) {
    if (_slots[slot].state != SlotState::Live || !IsRunning(inner)) return false;
    // Each routine waits for at most one other, so a wait that leads back here is a cycle.
    std::uint32_t at = inner._slot;
    // Say slot 0 waits for slot 1, and slot 1 now asks to wait for slot 0. The walk starts at 0,
    // follows its link to 1, finds the asking slot and refuses. A routine waiting for itself is
    // caught on the first step.
    for (std::size_t steps = 0; steps <= _slots.size(); ++steps) {
        if (at == slot) {
            Debug::LogError(format("[Routine] a routine on '{}' cannot wait for a routine that waits for it",
                                   OwnerName(slot)));
            return false;
        }
        const Slot& s = _slots[at];
        if (!s.waitingOnRoutine || !IsCurrent(s.awaitedSlot, s.awaitedGeneration)) break;
        at = s.awaitedSlot;
    }
    Slot& waiter = _slots[slot];
    waiter.waitingOnRoutine = true;
    waiter.awaitedSlot = inner._slot;
    waiter.awaitedGeneration = inner._generation;
    waiter.nextWaiter = kNone;
    Slot& target = _slots[inner._slot];
    // Added at the tail, so that waiters go on in the order they began to wait.
    if (target.lastWaiter != kNone)
        _slots[target.lastWaiter].nextWaiter = slot;
    else
        target.firstWaiter = slot;
    target.lastWaiter = slot;
    return true;
}

bool RoutineSystem::Bind(const RoutineHandle& handle, std::function<void(const std::string&)> reject) {
    // On false the callback is dropped uncalled, and the caller has to reject by itself.
    if (!IsRunning(handle)) return false;
    _slots[handle._slot].bindings.push_back(std::move(reject));
    return true;
}

// Slots are addressed by index throughout: a routine may start others, and that may move them.
void RoutineSystem::Resume(std::uint32_t index) {
    {
        Slot& slot = _slots[index];
        if (slot.state != SlotState::Live || slot.executing) return;
        // The owner may have been destroyed while the routine was parked; its body must not run
        // without it.
        if (!slot.owner) {
            End(index, EndReason::Stopped);
            Flush();
            return;
        }
        slot.executing = true;
    }
    // The handle is copied out, since the body can start routines and move the slots while it
    // runs.
    RoutineFrame frame = _slots[index].frame;
    ++_busy;
    // Counts as a hook of its owner: what the body destroys is freed only after it waits.
    ++_state->hookDepth;
    // Returns when the body waits again or ends. By then it may have stopped itself or others.
    frame.resume();
    --_state->hookDepth;
    _slots[index].executing = false;
    std::string error;
    if (frame.done() && frame.promise().exception) {
        error = ExceptionMessage(frame.promise().exception);
        LogException(index, error);
    }
    // Retire left the frame alone because it was executing. Waiters and bindings were told at the
    // stop, so only the freeing remains.
    if (_slots[index].state == SlotState::Ended)
        _graveyard.push_back(index); // stopped while it ran
    else if (frame.done())
        End(index, frame.promise().exception ? EndReason::Threw : EndReason::Completed, error);
    --_busy;
    Flush();
}

// Leaves the frame for a later Flush, which the caller or the outermost running code makes.
void RoutineSystem::End(std::uint32_t slot, EndReason reason, const std::string& error) {
    ++_busy;
    std::uint32_t oldGeneration = Retire(slot);
    Notify(slot, oldGeneration, reason, error);
    --_busy;
}

// Returns the generation the routine had, as waiters are still linked to that one. Slot 3 at
// generation 5 goes to 6 and 5 is returned; a parked entry with 5 is dropped at the next walk.
std::uint32_t RoutineSystem::Retire(std::uint32_t index) {
    Slot& slot = _slots[index];
    slot.state = SlotState::Ended;
    std::uint32_t oldGeneration = slot.generation++;
    UnlinkOwner(index);
    if (slot.waitingOnRoutine) {
        UnlinkWaiter(index);
        slot.waitingOnRoutine = false;
    }
    // An executing frame is queued by Resume instead, once control has left it.
    if (!slot.executing) _graveyard.push_back(index);
    return oldGeneration;
}

void RoutineSystem::Notify(std::uint32_t index, std::uint32_t oldGeneration, EndReason reason,
                           const std::string& error) {
    if (!_slots[index].bindings.empty()) {
        // Taken out of the slot, as a callback can start routines and move the slots. Those bound
        // by Promise do nothing when their promise has settled, so a routine that did its job logs
        // no message here.
        auto bindings = std::move(_slots[index].bindings);
        _slots[index].bindings.clear();
        std::string message;
        switch (reason) {
        case EndReason::Completed:
            message = format("[Routine] the routine on '{}' ended without settling its promise", OwnerName(index));
            break;
        case EndReason::Stopped:
            message = format("[Routine] the routine on '{}' was stopped before it settled its promise",
                             OwnerName(index));
            break;
        case EndReason::Threw:
            message = format("[Routine] the routine on '{}' failed: {}", OwnerName(index), error);
            break;
        }
        for (auto& reject : bindings) reject(message);
    }

    // The chain is copied because a resumed waiter may wait for another routine at once and
    // overwrite its nextWaiter link.
    const std::size_t base = _scratch.size();
    for (std::uint32_t at = _slots[index].firstWaiter; at != kNone; at = _slots[at].nextWaiter)
        _scratch.push_back({at, _slots[at].generation});
    _slots[index].firstWaiter = _slots[index].lastWaiter = kNone;
    const std::size_t end = _scratch.size();
    for (std::size_t i = base; i < end; ++i) {
        const Ref waiter = _scratch[i];
        Slot& s = _slots[waiter.slot];
        // A waiter resumed earlier in this loop may have stopped a later one, so each must still
        // be waiting for this same routine.
        if (!IsCurrent(waiter.slot, waiter.generation) || !s.waitingOnRoutine || s.awaitedSlot != index ||
            s.awaitedGeneration != oldGeneration)
            continue;
        s.waitingOnRoutine = false;
        // Waiters go on right here, inside the end of the awaited routine, not at the next frame.
        Resume(waiter.slot);
    }
    _scratch.resize(base);
}

void RoutineSystem::RunParked(ParkedList& list, bool polled) {
    if (list.walking) return;
    list.walking = true;
    ++_busy;
    // The walk takes the pending waits and leaves an empty buffer for those that stay or arrive.
    list.walk.swap(list.items);
    for (std::size_t i = 0; i < list.walk.size(); ++i) {
        const Parked parked = list.walk[i];
        // Stopping a routine doesn't search the lists; its stale entry is dropped here.
        if (!IsCurrent(parked.slot, parked.generation)) continue;
        if (polled) {
            bool ready = false;
            // A poll can run a caller's condition. If it throws, the routine ends as if its own
            // body had thrown, and the other waits are still walked.
            try {
                ready = IsReady(parked);
            } catch (...) {
                std::string what = ExceptionMessage(std::current_exception());
                LogException(parked.slot, what);
                if (IsCurrent(parked.slot, parked.generation)) End(parked.slot, EndReason::Threw, what);
                continue;
            }
            if (!ready) {
                // Kept with its first frame and deadline, so waiting longer doesn't shift the
                // time.
                list.items.push_back(parked);
                continue;
            }
            if (!IsCurrent(parked.slot, parked.generation)) continue; // the check stopped it
        }
        Resume(parked.slot);
    }
    list.walk.clear();
    --_busy;
    list.walking = false;
}

bool RoutineSystem::IsReady(const Parked& parked) const {
    // Even a wait of 0 seconds lasts until the next frame: parked in frame 10, it is first
    // considered in frame 11.
    if (_state->frameCount <= parked.frame) return false;
    switch (parked.kind) {
    // Ten added steps of 0.1 give 0.9999999999999999, which still has to end a wait of 1 second.
    case WaitKind::GameSeconds: return _state->time + kTimeEpsilon >= parked.until;
    case WaitKind::RealSeconds: return _state->realtime + kTimeEpsilon >= parked.until;
    // The argument usually points into the suspended frame, so it may be read only while the
    // routine is current, as RunParked has checked.
    case WaitKind::Poll: return _slots[parked.slot].poll(parked.pollArgument);
    default: return true;
    }
}

void RoutineSystem::LogException(std::uint32_t slot, const std::string& what) const {
    Debug::LogError(format("[Routine] exception in a routine on '{}': {}", OwnerName(slot), what));
}

void RoutineSystem::Flush() {
    // A nested call returns; the running loop goes by index and also reaches slots queued
    // meanwhile.
    if (_busy > 0 || _flushing) return;
    _flushing = true;
    // Freeing a frame runs its locals' destructors, which may end or start routines.
    for (std::size_t i = 0; i < _graveyard.size(); ++i) {
        const std::uint32_t index = _graveyard[i];
        // The slot is looked up again after the destroy, since destructors can grow the slot
        // vector. It turns Free only then, so a routine started by a destructor can't take a slot
        // that is still being cleared.
        RoutineFrame frame = std::exchange(_slots[index].frame, {});
        if (frame) frame.destroy();
        Slot& slot = _slots[index];
        slot.state = SlotState::Free;
        slot.owner.Reset();
        _free.push_back(index);
    }
    _graveyard.clear();
    _flushing = false;
}

void RoutineSystem::CheckFresh() {
    // Ended routines only join the queue here; RunStage flushes at its end.
    ++_busy;
    // By index, because ending a routine can resume a waiter that starts new ones and adds to this
    // list.
    for (std::size_t i = 0; i < _fresh.size(); ++i) {
        const Ref fresh = _fresh[i];
        if (IsCurrent(fresh.slot, fresh.generation) && !_slots[fresh.slot].owner)
            End(fresh.slot, EndReason::Stopped);
    }
    _fresh.clear();
    --_busy;
}

void RoutineSystem::UnlinkOwner(std::uint32_t index) {
    Slot& slot = _slots[index];
    auto found = _owners.find(slot.ownerId);
    if (found == _owners.end()) return;
    OwnerList& list = found->second;
    // A missing neighbour means the slot was at that end of the list, so the list's own end moves
    // instead.
    if (slot.ownerPrev != kNone)
        _slots[slot.ownerPrev].ownerNext = slot.ownerNext;
    else
        list.first = slot.ownerNext;
    if (slot.ownerNext != kNone)
        _slots[slot.ownerNext].ownerPrev = slot.ownerPrev;
    else
        list.last = slot.ownerPrev;
    slot.ownerPrev = slot.ownerNext = kNone;
    // Empty lists are removed, or the map would gather an entry for each component that ever ran a
    // routine.
    if (list.first == kNone) _owners.erase(found);
}

void RoutineSystem::UnlinkWaiter(std::uint32_t index) {
    Slot& waiter = _slots[index];
    // Once the awaited routine has ended, Notify walks its chain and skips those no longer
    // waiting, so the links must stay as they are.
    if (!IsCurrent(waiter.awaitedSlot, waiter.awaitedGeneration)) return;
    Slot& target = _slots[waiter.awaitedSlot];
    std::uint32_t previous = kNone;
    // Links go one way, so the previous waiter has to be found by walking. With 4, 7, 9 in the
    // chain, removing 7 links 4 to 9; removing 9 makes 7 the last.
    for (std::uint32_t at = target.firstWaiter; at != kNone; previous = at, at = _slots[at].nextWaiter) {
        if (at != index) continue;
        if (previous != kNone)
            _slots[previous].nextWaiter = waiter.nextWaiter;
        else
            target.firstWaiter = waiter.nextWaiter;
        if (target.lastWaiter == index) target.lastWaiter = previous;
        break;
    }
    waiter.nextWaiter = kNone;
}

std::string RoutineSystem::OwnerName(std::uint32_t slot) const {
    // Works for a routine whose owner is gone, as messages are often written after the owner's
    // end.
    const Component* owner = _slots[slot].owner.Get();
    const GameObject* object = owner ? owner->GetGameObject() : nullptr;
    return object ? object->GetName() : std::string("a destroyed object");
}

void Suspend(const RoutinePromise& promise, WaitKind kind, double seconds, bool (*poll)(const void*),
             const void* pollArgument) {
    // A coroutine that was never started through the system has none, and nothing is parked.
    if (promise.system) promise.system->Park(promise.slot, kind, seconds, poll, pollArgument);
}

bool SuspendOn(const RoutinePromise& promise, RoutineHandle inner) {
    return promise.system && promise.system->ParkOn(promise.slot, inner);
}

bool BindToRoutine(RoutineHandle routine, std::function<void(const std::string&)> reject) {
    RoutineSystem* system = RoutineSystem::Find(routine);
    // False also when the handle's system no longer exists.
    return system && system->Bind(routine, std::move(reject));
}

bool ConditionWait::Check(const void* self) {
    const auto* wait = static_cast<const ConditionWait*>(self);
    // Passing keeps the routine from waiting for ever.
    if (!wait->_condition) {
        Debug::LogError("[Routine] a condition wait was given no condition; it passes");
        return true;
    }
    // One check serves both directions: with _until true it waits for the condition to hold, with
    // false for it to stop holding.
    return wait->_condition() == wait->_until;
}

} // namespace internal

bool RoutineHandle::IsRunning() const {
    const internal::RoutineSystem* system = internal::RoutineSystem::Find(*this);
    return system && system->IsRunning(*this);
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        // The frame held so far was never handed to the system, so this object still has to free
        // it.
        if (_frame) _frame.destroy();
        _frame = std::exchange(other._frame, {});
    }
    return *this;
}

Routine::~Routine() {
    if (_frame) _frame.destroy();
}

// Each refusal logs an error and gives an empty handle; the routine parameter then destroys the
// unused frame as it goes out of scope.
RoutineHandle StartRoutine(Component* owner, Routine routine) {
    if (!routine._frame) {
        Debug::LogError("[Routine] StartRoutine was given an empty routine");
        return {};
    }
    if (!owner || owner->IsDestroyed()) {
        Debug::LogError("[Routine] a routine needs a live component to run on");
        return {};
    }
    GameObject* object = owner->GetGameObject();
    if (!object || !object->ActiveInHierarchy()) {
        Debug::LogError(format("[Routine] couldn't start a routine on '{}': its object is inactive",
                               object ? object->GetName() : owner->GetName()));
        return {};
    }
    if (!Runtime::TryCurrent()) {
        Debug::LogError("[Routine] no engine runtime exists to run a routine");
        return {};
    }
    // The exchange empties the routine, so that its destructor doesn't free the frame the system
    // now owns.
    return Runtime::Service<internal::RoutineSystem>().Start(owner, std::exchange(routine._frame, {}));
}

void StopRoutine(RoutineHandle routine) {
    // A stale or empty handle is ignored, so stopping twice does no harm.
    if (internal::RoutineSystem* system = internal::RoutineSystem::Find(routine)) system->Stop(routine);
}

void StopAllRoutines(Component* owner) {
    if (internal::RoutineSystem* system = Runtime::TryService<internal::RoutineSystem>()) system->StopAll(owner);
}

} // namespace Engine

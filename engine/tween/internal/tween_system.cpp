/*
 * Plays a runtime's tweens once per frame, after the game's update, and writes their values to
 * transforms, sprites or setters. Update advances the records that have no parent: the delay runs
 * out, Begin reads the start value, Goto moves the position, applies the value and fires
 * callbacks, and Finish kills what reached its end. A sequence is a record too, and its Goto
 * drives its children through PlayItems and PlayChild. Callbacks may kill, complete or restart a
 * tween half way through a step, so steps return false when that happened and the caller must
 * stop. Killed records stay in place until Flush recycles them.
 */
#include "engine/tween/internal/tween_system.h"

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/render/sprite_renderer.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace Engine::internal {

namespace {

// Exact at both ends, so that a finished tween holds its end value to the bit.
float LerpExact(float a, float b, float e) {
    if (e == 0.0f) return a;
    if (e == 1.0f) return b;
    return a + (b - a) * e;
}

// Infinite for a tween without end, so that clamping a position to it sets no upper limit.
double Total(const TweenRecord& r) {
    if (r.loops < 0) return std::numeric_limits<double>::infinity();
    return static_cast<double>(r.duration) * r.loops;
}

bool Finite(const TweenRecord& r) { return r.loops >= 0; }

// Which pass a position falls in, and how far into it (0..1).
struct Phase {
    long long loop = 0;
    double fraction = 0;
};

// Whole passes in `position`, held inside the integer's range whatever the frame time.
long long Passes(double position, double duration) {
    const double passes = std::floor(position / duration);
    return passes < 1e18 ? static_cast<long long>(passes) : 1000000000000000000LL;
}

// A position on the border of two passes belongs to the later one, except at the very end. With 3
// loops of 2 seconds, position 4 is pass 2 at fraction 0, but position 6 is pass 2 at fraction 1.
// A tween without duration is at the end of its last pass.
Phase PhaseAt(const TweenRecord& r, double position) {
    if (!(r.duration > 0)) return {Finite(r) ? std::max(0, r.loops - 1) : 0, 1.0};
    const double d = r.duration;
    const long long loop = Passes(position, d);
    if (Finite(r) && loop >= r.loops) return {r.loops - 1, 1.0};
    return {loop, std::clamp((position - static_cast<double>(loop) * d) / d, 0.0, 1.0)};
}

// Counts passes completed, not the one under way: for 3 loops of 2 seconds, position 6 gives 3
// where PhaseAt gives pass 2.
long long StepsDone(const TweenRecord& r, double position) {
    if (!(r.duration > 0)) return Finite(r) ? r.loops : 0;
    const long long steps = Passes(position, r.duration);
    return Finite(r) ? std::min<long long>(steps, r.loops) : steps;
}

// Walks from zero through the points, giving each an equal share of `e`. With 4 points and e =
// 0.375, s is 1.5, so the result lies half way between points[0] and points[1]. At e = 1, k is
// held at the last index and f becomes 1, which returns the last point exactly.
Vector3 ShakeOffset(const std::vector<Vector3>& points, float e) {
    const int n = static_cast<int>(points.size());
    if (n == 0) return Vector3::Zero();
    const float s = Mathf::Clamp01(e) * static_cast<float>(n);
    const int k = std::min(static_cast<int>(s), n - 1);
    const float f = s - static_cast<float>(k);
    const Vector3 previous = k == 0 ? Vector3::Zero() : points[static_cast<std::size_t>(k - 1)];
    if (f >= 1.0f) return points[static_cast<std::size_t>(k)];
    return previous + (points[static_cast<std::size_t>(k)] - previous) * f;
}

void ReportThrow(const char* what) { Debug::LogError(format("[Tween] a tween callback threw: {}", what)); }

} // namespace

TweenSystem::TweenSystem() { Runtime::Current().AddSystem(this); }

TweenSystem::~TweenSystem() {
    if (Runtime* runtime = Runtime::TryCurrent()) runtime->RemoveSystem(this);
}

void TweenSystem::RunStage(FrameStage stage) {
    if (stage == FrameStage::AfterUpdate) Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
}

void TweenSystem::Update(double scaled, double unscaled) {
    // Only Flush shrinks the list, so indices below `count` stay valid whatever the callbacks do.
    const std::size_t count = _active.size(); // tweens made meanwhile wait for the next pass
    for (std::size_t i = 0; i < count; ++i) {
        TweenRecord& r = _records[_active[i]];
        if (r.killed || r.parent != kNoSlot) continue;
        // A playing tween finds a dead target when it applies; a sequence may have passed the
        // tween that names it, and must not go on to call into it.
        if ((!r.playing || r.kind == TweenKind::Sequence) && !Alive(r)) {
            // A paused tween never gets as far as Apply, so without this check it would outlive
            // its target.
            EndQuietly(r);
            continue;
        }
        if (r.playing) Advance(r, r.unscaled ? unscaled : scaled);
    }
    Flush();
}

TweenKey TweenSystem::Create(TweenKind kind, TweenRecord*& record) {
    std::uint32_t slot;
    if (!_free.empty()) {
        slot = _free.back();
        _free.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(_records.size());
        _records.emplace_back();
    }
    TweenRecord& r = _records[slot];
    // The generation survives the reset, so keys to the slot's former tween still fail in Resolve.
    const std::uint32_t generation = r.generation;
    r = TweenRecord{};
    r.slot = slot;
    r.generation = generation;
    r.inUse = true;
    r.kind = kind;
    // These kinds do not take the record's default OutQuad: a sequence's time line would otherwise
    // run bent, and a shake would rush through its first points.
    if (kind == TweenKind::Sequence || kind == TweenKind::ShakePosition || kind == TweenKind::ShakeScale ||
        kind == TweenKind::ShakeRotation)
        r.ease = Ease::Linear;
    _active.push_back(slot);
    record = &r;
    return TweenKey{Runtime::CurrentId(), slot, generation};
}

TweenRecord* TweenSystem::Resolve(const TweenKey& key) {
    // Another runtime's key may carry a slot number that exists here as well, so the runtime is
    // compared before the slot is used.
    if (key.runtime == 0 || key.runtime != Runtime::CurrentId() || key.slot >= _records.size()) return nullptr;
    TweenRecord& r = _records[key.slot];
    return r.inUse && r.generation == key.generation ? &r : nullptr;
}

// Climbs through nested sequences to the outermost one; a tween without a parent is its own root.
TweenRecord* TweenSystem::Root(TweenRecord& record) {
    TweenRecord* r = &record;
    while (r->parent != kNoSlot) r = &_records[r->parent];
    return r;
}

// ---- Playing ----

void TweenSystem::Advance(TweenRecord& r, double delta) {
    // Negative and NaN frame times count as zero, so that they cannot spoil the position.
    if (!(delta >= 0)) delta = 0;
    if (r.delayLeft > 0) {
        r.delayLeft -= delta;
        if (r.delayLeft > 0) return;
        // The part of the frame left after the delay goes to the tween: with 0.02 s of delay left
        // and a frame of 0.05 s, it plays 0.03 s.
        delta = -r.delayLeft;
        r.delayLeft = 0;
    }
    // The start value is read here, after the delay, so changes made to the target while the tween
    // waited are respected.
    if (!Begin(r)) return;
    if (!(r.duration > 0) && !Finite(r)) {
        // No time to pass and no end: one empty loop per update.
        const std::uint32_t epoch = r.epoch;
        float value[4];
        // The position stays 0, but PhaseAt puts a tween without duration at fraction 1, so this
        // is the value at the end of a pass.
        ValueAt(r, 0, value);
        if (!Apply(r, value) || !Fire(r, TweenCallback::Update) || r.epoch != epoch) return;
        Fire(r, TweenCallback::StepComplete);
        return;
    }
    // The first call is forced, so the start value is written even when no time has passed. On
    // false the tween was killed or taken over, and finishing it here would end a tween that a
    // callback has just restarted.
    if (!Goto(r, r.position + delta, !r.applied)) return;
    if (Finite(r) && r.position >= Total(r)) Finish(r);
}

bool TweenSystem::Begin(TweenRecord& r) {
    // Restart clears `startFired` but not `captured`, so a restarted tween fires Start again while
    // keeping the start value it read the first time.
    if (!r.captured && !Capture(r)) return false;
    if (r.startFired) return true;
    // Set before the call, so that a Start callback that leads back here does not fire it twice.
    r.startFired = true;
    return Fire(r, TweenCallback::Start);
}

// Runs content code (callbacks, targets' setters): one that throws is logged and ends its
// tween quietly; false then.
template <typename F> bool TweenSystem::Guarded(TweenRecord& r, F&& call) {
    try {
        call();
        // True says only that nothing was thrown. The call may still have killed or restarted the
        // tween, which callers have to check.
        return true;
    } catch (const std::exception& e) {
        ReportThrow(e.what());
    } catch (...) {
        ReportThrow("unknown exception");
    }
    EndQuietly(r);
    return false;
}

// Reads the target's present value as the start and makes the end value absolute. It must run once
// per record, since a second run would add a relative amount again.
bool TweenSystem::Capture(TweenRecord& r) {
    if (!Alive(r)) {
        EndQuietly(r);
        return false;
    }
    // Preset from the record, so that a Value tween without a getter keeps the start value it was
    // given.
    float current[4] = {r.from[0], r.from[1], r.from[2], r.from[3]};
    auto put = [&current](const Vector3& v) {
        current[0] = v.x;
        current[1] = v.y;
        current[2] = v.z;
    };
    if (!Guarded(r, [&] {
        switch (r.kind) {
        case TweenKind::Move: put(r.transform->Position()); break;
        case TweenKind::MoveLocal: put(r.transform->LocalPosition()); break;
        case TweenKind::MoveAxis: current[0] = r.transform->Position()[r.axis]; break;
        case TweenKind::MoveLocalAxis: current[0] = r.transform->LocalPosition()[r.axis]; break;
        case TweenKind::Scale: put(r.transform->LocalScale()); break;
        case TweenKind::Rotate: put(r.transform->EulerAngles()); break;
        case TweenKind::RotateLocal: put(r.transform->LocalEulerAngles()); break;
        case TweenKind::SpriteColor: {
            const Color& c = r.sprite->GetColor();
            current[0] = c.r, current[1] = c.g, current[2] = c.b, current[3] = c.a;
            break;
        }
        case TweenKind::SpriteFade: current[0] = r.sprite->GetColor().a; break;
        case TweenKind::Value:
            if (r.get) r.get(current);
            break;
        case TweenKind::Fade: {
            float color[4];
            r.get(color);
            current[0] = color[3];
            break;
        }
        case TweenKind::ShakePosition: put(r.transform->LocalPosition()); break;
        case TweenKind::ShakeScale: put(r.transform->LocalScale()); break;
        case TweenKind::ShakeRotation: put(r.transform->LocalEulerAngles()); break;
        case TweenKind::Sequence: break;
        }
    }))
        return false;
    r.captured = true;
    if (r.kind == TweenKind::Sequence) return true;
    const int n = r.dimensions;
    // A relative end is added to the start: from 5 by 3 ends at 8. Relative is tested first, so a
    // relative turn keeps its full amount, even several rounds. An absolute turn ends at the start
    // plus the angle DeltaAngle returns: from 350 with a difference of 20 it ends at 370 and not
    // at 10.
    for (int i = 0; i < n; ++i) {
        if (r.relative)
            r.to[i] += current[i];
        else if (r.kind == TweenKind::Rotate || r.kind == TweenKind::RotateLocal)
            r.to[i] = current[i] + Mathf::DeltaAngle(current[i], r.to[i]);
        r.from[i] = current[i];
    }
    // Until now `duration` held a speed. Going from (0, 0, 0) to (3, 4, 0) at speed 2 covers a
    // distance of 5 and so takes 2.5 seconds. A speed of zero or less gives no duration, and the
    // tween goes straight to its end.
    if (r.speedBased && r.parent == kNoSlot) {
        double distance = 0;
        for (int i = 0; i < n; ++i) distance += static_cast<double>(r.to[i] - r.from[i]) * (r.to[i] - r.from[i]);
        const float speed = r.duration;
        r.duration = speed > 0 ? static_cast<float>(std::sqrt(distance) / speed) : 0.0f;
    }
    return true;
}

// Moves to an absolute position, held within the tween's total, then fires Update, StepComplete
// and Complete in that order. False means that the tween was killed or taken over on the way and
// that the caller must not touch its progress.
bool TweenSystem::Goto(TweenRecord& r, double target, bool force) {
    const double total = Total(r);
    target = std::clamp(target, 0.0, total);
    const double before = r.position;
    // A sequence calls this for its children in each frame, including those that have ended. Their
    // clamped target equals their position, so they neither write their value again nor fire
    // Update.
    if (!force && r.applied && target == before) return true;
    const bool first = !r.applied;
    const bool finished = Finite(r) && target >= total;
    const std::uint32_t epoch = r.epoch;
    long long steps;
    if (r.kind == TweenKind::Sequence) {
        if (!GotoSequence(r, before, target)) return false;
        steps = StepsDone(r, target);
    } else {
        const Phase phase = PhaseAt(r, target);
        r.position = target;
        float value[4];
        ValueAt(r, phase.loop, phase.fraction, value);
        if (!Apply(r, value)) return false;
        // At the very end the phase still names the last pass, so the full count is taken from
        // `loops`: 3 instead of 2 for three loops.
        steps = !(r.duration > 0) ? (Finite(r) ? r.loops : 0) : (finished ? r.loops : phase.loop);
    }
    const long long previous = first ? 0 : r.steps;
    r.position = target;
    r.steps = steps;
    r.applied = true;
    if (r.callbacks[static_cast<int>(TweenCallback::Update)] && !Fire(r, TweenCallback::Update)) return false;
    // Moving backward fires Update only. Going forward, a plain tween that crosses several passes
    // in one frame fires StepComplete once.
    if (target > before || first) {
        // A sequence has reported the passes it played through; only its last pass ends here.
        const bool reportsSteps = r.kind != TweenKind::Sequence || finished;
        if (reportsSteps && steps > previous && !Fire(r, TweenCallback::StepComplete)) return false;
        if (finished && !r.completeFired) {
            r.completeFired = true;
            if (!Fire(r, TweenCallback::Complete)) return false;
        }
    } else if (!finished) {
        // Moving back from the end arms Complete again for the next time the end is reached.
        r.completeFired = false;
    }
    return !r.killed && r.epoch == epoch;
}

bool TweenSystem::GotoSequence(TweenRecord& r, double before, double target) {
    const double d = r.duration;
    const bool entering = !r.applied;
    // Entering from -1 crosses the items that start at 0. Later calls go from 0 to 0, which
    // PlayItems ignores, so those items do not run again.
    if (!(d > 0)) return PlayItems(r, entering ? -1.0 : 0.0, 0.0);
    // Turns a position over all loops into seconds on the time line of one pass. With d = 4 and
    // yoyo, position 5 is 1 second into pass 1, which runs backward, so the result is 3.
    auto local = [&](long long loop, double position) {
        double u = std::clamp(position - static_cast<double>(loop) * d, 0.0, d);
        if (r.loopType == LoopType::Yoyo && loop % 2 == 1) u = d - u;
        if (r.ease == Ease::Linear && !r.useCurve) return u;
        // The sequence's own ease bends its time line.
        const auto t = static_cast<float>(u / d);
        return static_cast<double>(r.useCurve ? r.curve.Evaluate(t) : EaseValue(r.ease, t)) * d;
    };
    long long first = PhaseAt(r, before).loop;
    const long long last = PhaseAt(r, target).loop;
    if (target < before) // played backwards by a parent that yoyos
        return PlayItems(r, local(first, before), local(last, target));
    // A frame that crosses a great many passes plays only the last two.
    if (last - first > 2) first = last - 1;
    // Plays each crossed pass as its own move. With passes of 2 seconds and Restart, going from
    // 1.5 to 4.5 plays 1.5 to 2, rewinds, plays -1 to 2, rewinds and plays -1 to 0.5.
    for (long long loop = first; loop <= last; ++loop) {
        double from;
        if (loop == first) {
            from = entering ? -1.0 : local(loop, before);
        } else if (r.loopType == LoopType::Yoyo) {
            // A yoyo pass starts where the one before it turned round, so nothing is rewound and
            // an item at the turning point is not crossed twice.
            from = loop % 2 == 1 ? d : 0.0;
        } else {
            Rewind(r);
            from = -1.0;
        }
        const bool backward = r.loopType == LoopType::Yoyo && loop % 2 == 1;
        const double to = loop == last ? local(loop, target) : (backward ? 0.0 : d);
        if (!PlayItems(r, from, to)) return false;
        // The pass that ends the whole sequence is left out here, because Goto reports it after
        // the position is updated.
        if (loop < last && !Fire(r, TweenCallback::StepComplete)) return false;
    }
    return true;
}

// Moves the sequence's time line from `from` to `to` (-1: from before its start).
bool TweenSystem::PlayItems(TweenRecord& r, double from, double to) {
    if (from == to) return true;
    const bool backward = to < from;
    const std::uint32_t epoch = r.epoch;
    const std::size_t n = r.items.size();
    for (std::size_t k = 0; k < n; ++k) {
        // Going backward, the items run last to first, so that later changes are undone before
        // earlier ones.
        SequenceItem& item = r.items[backward ? n - 1 - k : k];
        if (item.child == kNoSlot) {
            // The end of a move counts and its beginning does not, so frames that meet on an item
            // fire it once. An item at 1 fires on the move from 0.5 to 1, but not on the one from
            // 1 to 1.5.
            const bool crossed =
                backward ? (to <= item.start && item.start < from) : (from < item.start && item.start <= to);
            if (crossed && !FireItem(r, item)) return false;
        } else {
            // Children hear the time even when the move has passed them completely, so a long
            // frame still brings a short child to its end value.
            if (!PlayChild(_records[item.child], to - item.start)) return false;
        }
        // A callback may have ended or restarted the sequence; going on would play the old move
        // over its new state.
        if (r.killed || r.epoch != epoch) return false;
    }
    return true;
}

bool TweenSystem::PlayChild(TweenRecord& child, double local) {
    // Children never go through Advance, so their delay is taken off here and `delayLeft` is not
    // used.
    const double position = local - child.delay;
    // The start value is not read before the child's turn, so it includes what earlier tweens in
    // the sequence did to the same target.
    if (position < 0 && !child.captured) return true; // not reached yet
    if (!child.captured) {
        if (!Capture(child)) return false;
    }
    if (!child.startFired) {
        child.startFired = true;
        if (!Fire(child, TweenCallback::Start)) return false;
    }
    // A time line that runs back past the child's start holds it at position 0, its start value.
    return Goto(child, std::max(position, 0.0), !child.applied);
}

void TweenSystem::Rewind(TweenRecord& r) {
    // A tween whose start was never read has changed nothing, so there is nothing to put back.
    if (!r.captured) return;
    if (r.kind == TweenKind::Sequence) {
        // Last to first, so that when two children move the same target, the start value of the
        // earlier one is what remains.
        for (std::size_t k = r.items.size(); k-- > 0;)
            if (r.items[k].child != kNoSlot) Rewind(_records[r.items[k].child]);
    } else if (r.applied) {
        float value[4];
        ValueAt(r, 0, value);
        Apply(r, value);
    }
    // `captured` and `startFired` are left alone: children replay from the same start values and
    // do not fire Start again.
    r.position = 0;
    r.steps = 0;
    r.completeFired = false;
}

void TweenSystem::Finish(TweenRecord& r) {
    if (!r.killed) Kill(r, true);
}

void TweenSystem::ValueAt(const TweenRecord& r, double position, float* value) const {
    const Phase phase = PhaseAt(r, position);
    ValueAt(r, phase.loop, phase.fraction, value);
}

void TweenSystem::ValueAt(const TweenRecord& r, long long loop, double fraction, float* value) const {
    float t = static_cast<float>(fraction);
    // Mirrored before the easing, so the way back retraces the same curve.
    if (r.loopType == LoopType::Yoyo && loop % 2 == 1) t = 1.0f - t;
    const float e = r.useCurve ? r.curve.Evaluate(t) : EaseValue(r.ease, t);
    switch (r.kind) {
    case TweenKind::ShakePosition:
    case TweenKind::ShakeScale:
    case TweenKind::ShakeRotation: {
        const Vector3 offset = ShakeOffset(r.shake, e);
        value[0] = r.from[0] + offset.x;
        value[1] = r.from[1] + offset.y;
        value[2] = r.from[2] + offset.z;
        return;
    }
    default: break;
    }
    // Incremental shifts each pass by the full distance. From 10 to 15, half way through pass 2,
    // the value is 12.5 + 2 * 5 = 22.5. Shakes have returned above and do not build up.
    const float loops = r.loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
    for (int i = 0; i < r.dimensions; ++i) {
        value[i] = LerpExact(r.from[i], r.to[i], e);
        if (loops != 0.0f) value[i] += (r.to[i] - r.from[i]) * loops;
    }
}

bool TweenSystem::Apply(TweenRecord& r, const float* v) {
    // Tested before each write, since the pointers below are only usable while the target lives.
    if (!Alive(r)) {
        EndQuietly(r);
        return false;
    }
    if (!Guarded(r, [&] {
        switch (r.kind) {
        case TweenKind::Move: r.transform->SetPosition({v[0], v[1], v[2]}); break;
        case TweenKind::MoveLocal:
        case TweenKind::ShakePosition: r.transform->SetLocalPosition({v[0], v[1], v[2]}); break;
        case TweenKind::MoveAxis: {
            // Reads the present position and changes one axis, so other tweens or code may move
            // the other axes at the same time.
            Vector3 p = r.transform->Position();
            p[r.axis] = v[0];
            r.transform->SetPosition(p);
            break;
        }
        case TweenKind::MoveLocalAxis: {
            Vector3 p = r.transform->LocalPosition();
            p[r.axis] = v[0];
            r.transform->SetLocalPosition(p);
            break;
        }
        case TweenKind::Scale:
        case TweenKind::ShakeScale: r.transform->SetLocalScale({v[0], v[1], v[2]}); break;
        case TweenKind::Rotate: r.transform->SetEulerAngles({v[0], v[1], v[2]}); break;
        case TweenKind::RotateLocal:
        case TweenKind::ShakeRotation: r.transform->SetLocalEulerAngles({v[0], v[1], v[2]}); break;
        case TweenKind::SpriteColor: r.sprite->SetColor(Color(v[0], v[1], v[2], v[3])); break;
        case TweenKind::SpriteFade: {
            // The colour is read afresh, so that changes made elsewhere to red, green and blue
            // survive the fade.
            Color c = r.sprite->GetColor();
            c.a = v[0];
            r.sprite->SetColor(c);
            break;
        }
        case TweenKind::Value: r.set(v); break;
        case TweenKind::Fade: {
            float color[4];
            r.get(color);
            color[3] = v[0];
            r.set(color);
            break;
        }
        case TweenKind::Sequence: break;
        }
    }))
        return false;
    // The setter may have killed the tween without throwing.
    return !r.killed;
}

bool TweenSystem::Fire(TweenRecord& r, TweenCallback which) {
    const int index = static_cast<int>(which);
    std::function<void()>& callback = r.callbacks[index];
    if (!callback) return !r.killed;
    const std::uint32_t epoch = r.epoch;
    const std::uint8_t bit = static_cast<std::uint8_t>(1u << index);
    const bool nested = (r.firing & bit) != 0;
    r.firing |= bit;
    // The result can be dropped: a callback that throws gets its tween killed, and the test at the
    // end sees that.
    Guarded(r, callback);
    // A nested call of the same callback leaves the bit set, as the outer call is still running
    // and clears it itself.
    if (!nested) r.firing &= static_cast<std::uint8_t>(~bit);
    return !r.killed && r.epoch == epoch;
}

bool TweenSystem::FireItem(TweenRecord& r, SequenceItem& item) {
    if (!item.callback) return true;
    const std::uint32_t epoch = r.epoch;
    // A callback that throws ends the whole sequence, not just this item.
    Guarded(r, item.callback);
    return !r.killed && r.epoch == epoch;
}

bool TweenSystem::Alive(const TweenRecord& r) const {
    // Without a lifeline a record is tied to nothing and counts as alive. A sequence needs all its
    // children alive, so one dead target ends the whole sequence.
    if (r.subjectLife && !r.subjectLife->target) return false;
    if (r.targetLife && !r.targetLife->target) return false;
    if (r.kind == TweenKind::Sequence)
        for (const SequenceItem& item : r.items)
            if (item.child != kNoSlot && !Alive(_records[item.child])) return false;
    return true;
}

// ---- Control ----

void TweenSystem::Kill(TweenRecord& r, bool fireKill) {
    if (r.killed) return;
    // Marked before the callback runs, so a Kill callback that kills the tween again returns at
    // once. Children are marked with their sequence, but their own Kill callbacks are not fired.
    MarkKilled(r);
    _dirty = true;
    if (fireKill) Fire(r, TweenCallback::Kill);
}

void TweenSystem::MarkKilled(TweenRecord& r) {
    r.killed = true;
    // A step that is running this tween further up the stack sees the change and stops.
    ++r.epoch;
    for (const SequenceItem& item : r.items)
        if (item.child != kNoSlot) MarkKilled(_records[item.child]);
}

void TweenSystem::EndQuietly(TweenRecord& r) {
    // A sequence cannot go on with a broken child, so the outermost one ends as a whole, without
    // its Kill callback.
    TweenRecord& root = *Root(r);
    Kill(root, false);
    if (&root != &r) Kill(r, false);
}

void TweenSystem::Complete(TweenRecord& r) {
    if (r.killed || r.completing || r.parent != kNoSlot) return;
    // Keeps a callback fired below from starting the completion a second time.
    r.completing = true;
    // If this was called from one of the tween's own callbacks, the interrupted step sees the new
    // epoch and leaves the rest alone.
    ++r.epoch;
    r.delayLeft = 0;
    // A tween still in its delay has no start value yet; relative ends and speed-based durations
    // need it before Total is asked for.
    if (!Begin(r)) return;
    if (!Finite(r)) {
        // For ever: end with the pass under way.
        const long long loop = r.duration > 0 ? Passes(r.position, r.duration) : 0;
        // At position 5 with passes of 2 seconds, two are done, so `loops` becomes 3 and the tween
        // ends at 6.
        r.loops = static_cast<int>(std::min<long long>(loop + 1, std::numeric_limits<int>::max()));
    }
    // Forced, so that the end value is written even if the position is already there.
    if (!Goto(r, Total(r), true)) return;
    Finish(r);
}

void TweenSystem::Restart(TweenRecord& r) {
    if (r.killed || r.parent != kNoSlot) return;
    ++r.epoch;
    // Has to come before `applied` is cleared, because Rewind writes the start value back only for
    // a tween that has been applied.
    Rewind(r);
    r.position = 0;
    r.applied = false;
    r.delayLeft = r.delay;
    r.startFired = false;
    r.completeFired = false;
    r.playing = true;
}

bool TweenSystem::Append(TweenRecord& sequence, double start, TweenRecord& child) {
    // A tween can join one sequence only, and only before its start value has been read.
    if (&child == &sequence || child.killed || child.parent != kNoSlot || child.captured) return false;
    if (child.loops < 0) {
        Debug::LogWarning("[Sequence] a tween that loops for ever plays once inside a sequence");
        child.loops = 1;
    }
    if (child.speedBased) {
        Debug::LogWarning("[Sequence] a speed-based tween inside a sequence takes its speed as a duration");
        child.speedBased = false;
    }
    // From here on Update skips the child and leaves its progress to the sequence.
    child.parent = sequence.slot;
    _dirty = true;
    SequenceItem item;
    item.start = start;
    item.child = child.slot;
    // Items with the same start go in after those already there, so they run in the order they
    // were added.
    auto at = std::upper_bound(sequence.items.begin(), sequence.items.end(), start,
                               [](double s, const SequenceItem& i) { return s < i.start; });
    sequence.items.insert(at, std::move(item));
    // The sequence grows to hold its longest reaching child: start 1, delay 0.5 and 3 loops of 2
    // seconds end at 7.5. It never shrinks.
    const double end = start + child.delay + static_cast<double>(child.duration) * child.loops;
    sequence.duration = static_cast<float>(std::max<double>(sequence.duration, end));
    sequence.lastInsert = start;
    return true;
}

int TweenSystem::KillMatching(const std::function<bool(const TweenRecord&)>& match, bool complete) {
    int killed = 0;
    const std::size_t count = _active.size(); // not those that the kills' callbacks start
    for (std::size_t i = 0; i < count; ++i) {
        TweenRecord& r = _records[_active[i]];
        if (r.killed || r.parent != kNoSlot || !match(r)) continue;
        ++killed;
        if (complete) Complete(r);
        // Complete normally kills the tween itself. This catches one that is still alive, for
        // instance because a callback restarted it.
        if (!r.killed) Kill(r, true);
    }
    return killed;
}

int TweenSystem::ActiveCount() const {
    int count = 0;
    for (std::uint32_t slot : _active) {
        const TweenRecord& r = _records[slot];
        // A sequence counts as one, whatever it contains.
        if (!r.killed && r.parent == kNoSlot) ++count;
    }
    return count;
}

// ---- Recycling ----

void TweenSystem::Release(std::uint32_t slot) {
    TweenRecord& r = _records[slot];
    // Children are recycled along with their sequence, down through nested ones.
    for (const SequenceItem& item : r.items)
        if (item.child != kNoSlot) Release(item.child);
    const std::uint32_t generation = r.generation + 1;
    r = TweenRecord{};
    r.slot = slot;
    // The new generation makes old keys to this slot fail. Zero is skipped when the counter wraps
    // round.
    r.generation = generation == 0 ? 1 : generation;
    _free.push_back(slot);
}

// Recycles what ended, after the pass: a callback still on the stack never loses its record.
void TweenSystem::Flush() {
    // Set when a tween was killed or joined a sequence; otherwise the list has nothing to drop.
    if (!_dirty) return;
    _dirty = false;
    std::size_t out = 0;
    for (std::size_t i = 0; i < _active.size(); ++i) {
        const std::uint32_t slot = _active[i];
        TweenRecord& r = _records[slot];
        if (r.parent != kNoSlot) continue; // its sequence holds it
        if (r.killed) {
            Release(slot);
            continue;
        }
        _active[out++] = slot;
    }
    _active.resize(out);
}

} // namespace Engine::internal

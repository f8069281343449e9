/*
 * Turns the public tween and sequence calls into records owned by one TweenSystem, which does the
 * stepping. A factory refuses bad end values, asks the system for a record, fills in the end
 * value, the duration and the tie to an object, and returns the record's key wrapped in a handle.
 * Later calls find the record again through that key: Options accepts a live tween, Layout one
 * that has neither started nor joined a sequence, Control one at top level, and Building a
 * sequence still open for items. A key without a live record makes the call do nothing, so a chain
 * runs on after a failed creation.
 */
#include "engine/tween/tween.h"

#include "engine/ui/graphic.h"

#include "engine/assets/animation_curve.h"
#include "engine/assets/random.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/internal/tween_system.h"

#include <algorithm>
#include <cmath>

namespace Engine {

using internal::TweenKey;
using internal::TweenKind;
using internal::TweenRecord;
using internal::TweenSystem;

namespace {

// Bounds the point list of one shake, however long it lasts or however high its vibrato: 100 s at
// 10 swings per second would want 1000 points and gets 512.
constexpr int kMaxShakePoints = 512;

// The overloads hold only when every component is finite. One NaN or infinity in an end value
// would otherwise spread through the interpolation into the object being driven.
bool IsFinite(float v) { return std::isfinite(v); }
bool IsFinite(const Engine::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool IsFinite(const Engine::Vector2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool IsFinite(const Engine::Color& c) {
    return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}

// The gate for making tweens: the runtime is tested before Get, and a null result means the
// failure is already logged, so callers just return their empty handle. Calls on existing handles
// go through TryGet in Options instead and stay silent.
TweenSystem* System(const char* what) {
    if (!Runtime::TryCurrent()) {
        Debug::LogError(format("[Tween] {}: no engine runtime", what));
        return nullptr;
    }
    return &TweenSystem::Get();
}

// Replaces an impossible duration by 0 instead of refusing the tween, so the caller still gets a
// working handle and its completion callback still comes. NaN fails the >= test, infinity the
// isfinite one.
float CheckDuration(float duration, const char* what) {
    if (duration >= 0 && std::isfinite(duration)) return duration;
    Debug::LogError(format("[Tween] {}: a duration of {} s is not possible; it completes at once", what, duration));
    return 0.0f;
}

// Records whose life the tween depends on. With `subject` the target is also what the tween writes
// to, and that lifeline is kept apart in subjectLife, which a later SetTarget leaves alone. A null
// target changes nothing, so a caller that wants the old tie gone must clear it first.
void TieTo(TweenRecord& r, Object* target, bool subject) {
    if (!target) return;
    std::int64_t owner = 0;
    // A component also gives the id of its game object. For other objects, or a component without
    // one, the owner id stays 0.
    if (auto* component = dynamic_cast<Component*>(target))
        if (GameObject* object = component->GetGameObject()) owner = object->GetInstanceID();
    if (subject) r.subjectLife = target->Lifeline();
    r.targetLife = target->Lifeline();
    r.targetId = target->GetInstanceID();
    r.ownerId = owner;
}

// A record ready for a tween of `kind` on `transform`; none (logged) when it cannot run.
TweenRecord* TransformRecord(TweenKind kind, Transform* transform, const char* what, Tween& handle) {
    // Tested before the system is asked for a record, so a refused call leaves no half-made tween
    // behind and `handle` keeps naming nothing.
    if (!transform || transform->IsDestroyed()) {
        Debug::LogError(format("[Tween] {}: no transform", what));
        return nullptr;
    }
    TweenSystem* system = System(what);
    if (!system) return nullptr;
    TweenRecord* r = nullptr;
    // Create gives back two things: the key for the caller's handle and, through r, the record
    // still to be filled in.
    handle = internal::TweenAccess::Make<Tween>(system->Create(kind, r));
    r->transform = transform;
    TieTo(*r, transform, true);
    return r;
}

// Shared by the tweens that drive three components at once; `kind` alone tells positions, scales
// and angles apart. Only the end is stored here, since the start value is read from the transform
// at the first update.
Tween MoveTween(TweenKind kind, Transform* transform, const Engine::Vector3& to, float duration, const char* what) {
    Tween handle;
    if (!IsFinite(to)) {
        Debug::LogError(format("[Tween] {}: the end value {} is not a number", what, to.ToString()));
        return handle;
    }
    TweenRecord* r = TransformRecord(kind, transform, what, handle);
    if (!r) return handle;
    r->dimensions = 3;
    r->to[0] = to.x, r->to[1] = to.y, r->to[2] = to.z;
    r->duration = CheckDuration(duration, what);
    return handle;
}

// Drives a single component: `axis` is 0, 1 or 2 for x, y or z, and the one end value sits in
// to[0] whichever axis it is. The other two components are not part of the record.
Tween AxisTween(TweenKind kind, Transform* transform, int axis, float to, float duration, const char* what) {
    Tween handle;
    if (!IsFinite(to)) {
        Debug::LogError(format("[Tween] {}: the end value is not a number", what));
        return handle;
    }
    TweenRecord* r = TransformRecord(kind, transform, what, handle);
    if (!r) return handle;
    r->axis = static_cast<std::uint8_t>(axis);
    r->to[0] = to;
    r->duration = CheckDuration(duration, what);
    return handle;
}

// Works out the whole path of a shake in advance as a list of offsets, one per swing, with the
// last one zero. Random numbers are drawn here, at creation, and not while the shake runs.
Tween ShakeTween(TweenKind kind, Transform* transform, float duration, const Engine::Vector3& strength, int vibrato,
                 float randomness, const char* what) {
    Tween handle;
    if (!IsFinite(strength) || !IsFinite(randomness)) {
        Debug::LogError(format("[Tween] {}: the strength is not a number", what));
        return handle;
    }
    TweenRecord* r = TransformRecord(kind, transform, what, handle);
    if (!r) return handle;
    r->dimensions = 3;
    r->duration = CheckDuration(duration, what);
    // Half a turn either way already reaches every angle, so more than 180 would add nothing.
    randomness = std::clamp(randomness, 0.0f, 180.0f);
    // Multiplied and capped as double, so a huge product is cut to the limit before it is rounded
    // to an int. A vibrato below 1 counts as 1.
    const double swings = std::min<double>(static_cast<double>(std::max(vibrato, 1)) * r->duration, kMaxShakePoints);
    // At least two points, one swing and the closing zero, which also keeps count - 1 from being 0
    // in the division below. A shake of 0.5 s at 10 swings per second gets 5 points; one of 0.04 s
    // rounds to 0 and gets 2.
    const int count = std::max(2, static_cast<int>(std::lround(swings)));
    // Each swing turns back from the one before by up to `randomness`, and the swings die away.
    r->shake.reserve(static_cast<std::size_t>(count));
    const bool axes[3] = {strength.x != 0, strength.y != 0, strength.z != 0};
    // Removes the axes that have no strength and stretches what is left back to unit length.
    // Without that, a shake along x alone would be weakened by whatever part of the random
    // direction pointed along y and z.
    auto onAxes = [&axes](Engine::Vector3 v) {
        for (int i = 0; i < 3; ++i)
            if (!axes[i]) v[i] = 0;
        return v.Normalized();
    };
    Engine::Vector3 direction = onAxes(Random::OnUnitSphere());
    // The random direction may lie wholly on axes that were removed; the diagonal then gives a
    // start on those that remain.
    if (direction == Engine::Vector3::Zero()) direction = onAxes({1, 1, 1});
    for (int k = 0; k < count - 1; ++k) {
        // Falls in a straight line from 1: with 5 points the four swings get 1, 0.75, 0.5 and
        // 0.25, and the zero pushed after the loop completes the row.
        const float decay = 1.0f - static_cast<float>(k) / static_cast<float>(count - 1);
        r->shake.push_back(
            Engine::Vector3(direction.x * strength.x, direction.y * strength.y, direction.z * strength.z) * decay);
        // The angle is drawn from both signs and the axis from all directions. With a randomness
        // of 0 the turn is none, and the shake goes straight back and forth.
        const Quaternion turn = Quaternion::AngleAxis(Random::Range(-randomness, randomness), Random::OnUnitSphere());
        const Engine::Vector3 next = onAxes(turn * -direction);
        // A turned direction can vanish once the unused axes are removed, as when only x shakes
        // and the turn left nothing on x. A plain reversal keeps the shake going.
        direction = next == Engine::Vector3::Zero() ? -direction : next;
    }
    r->shake.push_back(Engine::Vector3::Zero());
    return handle;
}

// Makes a tween that hands its numbers to `set` instead of writing to an object. `from` and `to`
// must each hold `dimensions` floats; they are copied into the record, so callers may pass arrays
// on their stack. The setter reads the same number of floats from its pointer.
Tween ValueTween(int dimensions, const float* from, const float* to, float duration,
                 std::function<void(const float*)> set, const char* what) {
    Tween handle;
    TweenSystem* system = System(what);
    if (!system) return handle;
    TweenRecord* r = nullptr;
    handle = internal::TweenAccess::Make<Tween>(system->Create(TweenKind::Value, r));
    r->dimensions = static_cast<std::uint8_t>(dimensions);
    for (int i = 0; i < dimensions; ++i) {
        r->from[i] = from[i];
        r->to[i] = to[i];
    }
    r->duration = CheckDuration(duration, what);
    r->set = std::move(set);
    return handle;
}

// The live record of a handle that may still be given options; logs why not otherwise.
TweenRecord* Options(const TweenKey& key, const char* what) {
    TweenSystem* system = TweenSystem::TryGet();
    TweenRecord* r = system ? system->Resolve(key) : nullptr;
    // A record may still be found by its key after it was killed, so the flag is tested as well.
    if (!r || r->killed) return nullptr;
    (void)what;
    return r;
}

// As Options, for settings that must come before the tween starts or is put in a sequence.
TweenRecord* Layout(const TweenKey& key, const char* what) {
    TweenRecord* r = Options(key, what);
    if (!r) return nullptr;
    // `captured` is set once the start value has been read. Delay, speed and relative settings
    // shape how that start is used, so they are refused from then on, and also once a sequence has
    // taken the tween in.
    if (r->captured || r->parent != internal::kNoSlot) {
        Debug::LogWarning(format("[Tween] {} comes too late: the tween has started or is in a sequence", what));
        return nullptr;
    }
    return r;
}

// The live top-level record of a handle that is being controlled.
TweenRecord* Control(const TweenKey& key, const char* what) {
    TweenRecord* r = Options(key, what);
    if (!r) return nullptr;
    // Pausing or killing one child alone would put it out of step with the time line it is laid
    // out on.
    if (r->parent != internal::kNoSlot) {
        Debug::LogWarning(format("[Tween] {}: a tween inside a sequence is controlled through its sequence", what));
        return nullptr;
    }
    return r;
}

} // namespace

// ---- Handles ----

bool TweenHandle::IsActive() const { return Options(_key, "IsActive") != nullptr; }

bool TweenHandle::IsPlaying() const {
    TweenRecord* r = Options(_key, "IsPlaying");
    // Asks the outermost record, because a tween inside a sequence runs only while that sequence
    // does.
    return r && TweenSystem::Get().Root(*r)->playing;
}

float TweenHandle::Elapsed() const {
    TweenRecord* r = Options(_key, "Elapsed");
    return r ? static_cast<float>(r->position) : 0.0f;
}

void TweenHandle::Kill(bool complete) {
    TweenRecord* r = Control(_key, "Kill");
    if (!r) return;
    // Completing normally kills the tween as well, so the flag is read again afterwards to keep
    // Kill from running twice on one record.
    if (complete) TweenSystem::Get().Complete(*r);
    if (!r->killed) TweenSystem::Get().Kill(*r, true);
}

void TweenHandle::Complete() {
    if (TweenRecord* r = Control(_key, "Complete")) TweenSystem::Get().Complete(*r);
}

void TweenHandle::Pause() {
    // Only the flag changes: position and remaining delay stay as they are, and Play carries on
    // from there.
    if (TweenRecord* r = Control(_key, "Pause")) r->playing = false;
}

void TweenHandle::Play() {
    if (TweenRecord* r = Control(_key, "Play")) r->playing = true;
}

void TweenHandle::Restart() {
    if (TweenRecord* r = Control(_key, "Restart")) TweenSystem::Get().Restart(*r);
}

// ---- Options ----

namespace internal {

void TweenAccess::SetDelay(const TweenKey& key, float seconds) {
    TweenRecord* r = Layout(key, "SetDelay");
    if (!r) return;
    // Written as a negated >= so that NaN, which fails every comparison, is refused too.
    if (!(seconds >= 0) || !std::isfinite(seconds)) {
        Debug::LogError(format("[Tween] SetDelay: a delay of {} s is not possible", seconds));
        return;
    }
    r->delay = seconds;
    // delayLeft is what remains to be waited and starts out full; `delay` keeps the whole length
    // for when the tween is restarted.
    r->delayLeft = seconds;
}

void TweenAccess::SetLoops(const TweenKey& key, int loops, LoopType type) {
    // Uses Options and not Layout, because the number of loops may still be changed while a
    // top-level tween runs.
    TweenRecord* r = Options(key, "SetLoops");
    if (!r) return;
    if (r->parent != kNoSlot) {
        Debug::LogWarning("[Tween] SetLoops comes too late: the tween is in a sequence");
        return;
    }
    if (loops < -1) {
        Debug::LogError(format("[Tween] SetLoops: {} loops is not possible (-1 repeats for ever)", loops));
        return;
    }
    // A sequence has no end value of its own to carry on from, so this loop type is turned into
    // the plain one and the call still takes effect.
    if (r->kind == TweenKind::Sequence && type == LoopType::Incremental) {
        Debug::LogWarning("[Sequence] incremental loops restart a sequence");
        type = LoopType::Restart;
    }
    // 0 is taken as a single pass. -1 is stored as it is and means no end.
    r->loops = loops == 0 ? 1 : loops;
    r->loopType = type;
}

void TweenAccess::SetEase(const TweenKey& key, Ease ease) {
    if (TweenRecord* r = Options(key, "SetEase")) {
        r->ease = ease;
        // The flag picks between the named ease and the curve, so of several SetEase calls the
        // last one wins. It may also change in the middle of a run.
        r->useCurve = false;
    }
}

void TweenAccess::SetEase(const TweenKey& key, const AnimationCurve& curve) {
    if (TweenRecord* r = Options(key, "SetEase")) {
        r->curve = curve;
        r->useCurve = true;
    }
}

void TweenAccess::SetSpeedBased(const TweenKey& key, bool speedBased) {
    TweenRecord* r = Layout(key, "SetSpeedBased");
    if (!r) return;
    // A shake's points were counted from its duration in seconds when it was made, and a
    // sequence's length comes from its items; neither has a distance from which a speed could give
    // a time.
    if (r->kind == TweenKind::Sequence || r->kind == TweenKind::ShakePosition || r->kind == TweenKind::ShakeScale ||
        r->kind == TweenKind::ShakeRotation) {
        Debug::LogWarning("[Tween] SetSpeedBased: sequences and shakes run for a duration");
        return;
    }
    r->speedBased = speedBased;
}

void TweenAccess::SetUpdate(const TweenKey& key, bool unscaled) {
    if (TweenRecord* r = Options(key, "SetUpdate")) r->unscaled = unscaled;
}

void TweenAccess::SetRelative(const TweenKey& key, bool relative) {
    TweenRecord* r = Layout(key, "SetRelative");
    // On a sequence this is ignored without a message, as it has no end value to turn into an
    // offset.
    if (r && r->kind != TweenKind::Sequence) r->relative = relative;
}

void TweenAccess::SetTarget(const TweenKey& key, Object* target) {
    TweenRecord* r = Options(key, "SetTarget");
    if (!r) return;
    // The old tie is cleared first, since TieTo leaves the record alone for a null target;
    // SetTarget(nullptr) thus unties the tween. The lifeline of the transform or renderer being
    // driven stays in place.
    r->targetLife.reset();
    r->targetId = 0;
    r->ownerId = 0;
    if (target && target->IsDestroyed()) {
        Debug::LogWarning("[Tween] SetTarget: the target is already destroyed; the tween ends");
        // The root is ended, not just this record: a dead target inside a sequence takes the whole
        // sequence with it.
        TweenSystem::Get().Kill(*TweenSystem::Get().Root(*r), false);
        return;
    }
    TieTo(*r, target, false);
}

void TweenAccess::SetId(const TweenKey& key, std::int64_t id) {
    if (TweenRecord* r = Options(key, "SetId")) {
        r->intId = id;
        // The flag lets any number serve as an id, 0 included. A number and a string id are stored
        // apart, so a tween can carry both.
        r->hasIntId = true;
    }
}

void TweenAccess::SetId(const TweenKey& key, std::string_view id) {
    if (TweenRecord* r = Options(key, "SetId")) r->stringId = id;
}

void TweenAccess::SetCallback(const TweenKey& key, TweenCallback which, std::function<void()> callback) {
    TweenRecord* r = Options(key, "callback");
    if (!r) return;
    const int index = static_cast<int>(which);
    // `firing` holds one bit for each callback kind, by its place in the enum: Complete is number
    // 3, so its bit is 8. Only the kind that is running is locked; a callback may set the others.
    if (r->firing & (1u << index)) {
        // Replacing the callback that is running would destroy it under its own feet.
        Debug::LogWarning("[Tween] a callback cannot replace itself while it runs");
        return;
    }
    // There is one callback of each kind, so a second OnComplete replaces the first and does not
    // add to it.
    r->callbacks[index] = std::move(callback);
}

} // namespace internal

// ---- Tweens ----

Tween Tween::Move(Transform* transform, const Engine::Vector3& to, float duration) {
    return MoveTween(TweenKind::Move, transform, to, duration, "Move");
}
Tween Tween::MoveLocal(Transform* transform, const Engine::Vector3& to, float duration) {
    return MoveTween(TweenKind::MoveLocal, transform, to, duration, "MoveLocal");
}
// The single-axis calls differ only in the kind, world or local, and in the index handed on: 0 for
// x, 1 for y, 2 for z.
Tween Tween::MoveX(Transform* transform, float to, float duration) {
    return AxisTween(TweenKind::MoveAxis, transform, 0, to, duration, "MoveX");
}
Tween Tween::MoveY(Transform* transform, float to, float duration) {
    return AxisTween(TweenKind::MoveAxis, transform, 1, to, duration, "MoveY");
}
Tween Tween::MoveZ(Transform* transform, float to, float duration) {
    return AxisTween(TweenKind::MoveAxis, transform, 2, to, duration, "MoveZ");
}
Tween Tween::MoveLocalX(Transform* transform, float to, float duration) {
    return AxisTween(TweenKind::MoveLocalAxis, transform, 0, to, duration, "MoveLocalX");
}
Tween Tween::MoveLocalY(Transform* transform, float to, float duration) {
    return AxisTween(TweenKind::MoveLocalAxis, transform, 1, to, duration, "MoveLocalY");
}
Tween Tween::MoveLocalZ(Transform* transform, float to, float duration) {
    return AxisTween(TweenKind::MoveLocalAxis, transform, 2, to, duration, "MoveLocalZ");
}
Tween Tween::Scale(Transform* transform, const Engine::Vector3& to, float duration) {
    return MoveTween(TweenKind::Scale, transform, to, duration, "Scale");
}
// The angles travel as three plain numbers, just like a position; the kind is what marks them as
// degrees.
Tween Tween::Rotate(Transform* transform, const Engine::Vector3& toDegrees, float duration) {
    return MoveTween(TweenKind::Rotate, transform, toDegrees, duration, "Rotate");
}
Tween Tween::RotateLocal(Transform* transform, const Engine::Vector3& toDegrees, float duration) {
    return MoveTween(TweenKind::RotateLocal, transform, toDegrees, duration, "RotateLocal");
}

// Checks the renderer and the colour before asking for a record, then ties the tween to the
// renderer as its subject, so that it ends with the renderer even if SetTarget names something
// else.
Tween Tween::Color(SpriteRenderer* renderer, const Engine::Color& to, float duration) {
    Tween handle;
    if (!renderer || renderer->IsDestroyed()) {
        Debug::LogError("[Tween] Color: no sprite renderer");
        return handle;
    }
    if (!IsFinite(to)) {
        Debug::LogError("[Tween] Color: the end colour is not a number");
        return handle;
    }
    TweenSystem* system = System("Color");
    if (!system) return handle;
    TweenRecord* r = nullptr;
    handle = internal::TweenAccess::Make<Tween>(system->Create(TweenKind::SpriteColor, r));
    r->sprite = renderer;
    TieTo(*r, renderer, true);
    r->dimensions = 4;
    r->to[0] = to.r, r->to[1] = to.g, r->to[2] = to.b, r->to[3] = to.a;
    r->duration = CheckDuration(duration, "Color");
    return handle;
}

Tween Tween::Fade(SpriteRenderer* renderer, float alpha, float duration) {
    Tween handle;
    if (!renderer || renderer->IsDestroyed()) {
        Debug::LogError("[Tween] Fade: no sprite renderer");
        return handle;
    }
    if (!IsFinite(alpha)) {
        Debug::LogError("[Tween] Fade: the end alpha is not a number");
        return handle;
    }
    TweenSystem* system = System("Fade");
    if (!system) return handle;
    TweenRecord* r = nullptr;
    handle = internal::TweenAccess::Make<Tween>(system->Create(TweenKind::SpriteFade, r));
    r->sprite = renderer;
    TieTo(*r, renderer, true);
    // One number is enough here: the kind says that it is the alpha, and red, green and blue have
    // no end value in the record.
    r->to[0] = alpha;
    r->duration = CheckDuration(duration, "Fade");
    return handle;
}

namespace {
// The graphic is held weakly: a tween outliving it must not touch it.
std::function<Engine::Color()> GraphicGetter(Graphic* graphic) {
    Weak<Graphic> weak = graphic;
    // Something has to be returned when the graphic is gone. The white goes nowhere, because the
    // setter made alongside drops its write in that case.
    return [weak] { return weak ? weak->GetColor() : Engine::Color::White(); };
}
std::function<void(Engine::Color)> GraphicSetter(Graphic* graphic) {
    Weak<Graphic> weak = graphic;
    return [weak](Engine::Color color) {
        if (weak) weak->SetColor(color);
    };
}
} // namespace

Tween Tween::Color(Graphic* graphic, const Engine::Color& to, float duration) {
    if (!graphic || graphic->IsDestroyed()) {
        Debug::LogError("[Tween] Color: no graphic");
        return Tween();
    }
    // The graphic is passed on as the target too, which ends the tween once it is destroyed; the
    // weak references in the two functions cover a call made before that is noticed.
    return Color(graphic, GraphicGetter(graphic), GraphicSetter(graphic), to, duration);
}

Tween Tween::Fade(Graphic* graphic, float alpha, float duration) {
    if (!graphic || graphic->IsDestroyed()) {
        Debug::LogError("[Tween] Fade: no graphic");
        return Tween();
    }
    return Fade(graphic, GraphicGetter(graphic), GraphicSetter(graphic), alpha, duration);
}

// Runs as a four-part value tween whose start comes from `get` instead of from the caller. The
// getter is added after the record is made, which is in time because nothing is read before the
// first update.
Tween Tween::Color(Object* target, std::function<Engine::Color()> get, std::function<void(Engine::Color)> set,
                   const Engine::Color& to, float duration) {
    Tween handle;
    if (!get || !set) {
        Debug::LogError("[Tween] Color: a colour tween needs both a getter and a setter");
        return handle;
    }
    if (!IsFinite(to)) {
        Debug::LogError("[Tween] Color: the end colour is not a number");
        return handle;
    }
    if (target && target->IsDestroyed()) {
        Debug::LogError("[Tween] Color: the target is destroyed");
        return handle;
    }
    // Only fills the start slots until the getter supplies the real colour.
    const float none[4] = {};
    const float end[4] = {to.r, to.g, to.b, to.a};
    handle = ValueTween(
        4, none, end, duration, [set = std::move(set)](const float* v) { set(Engine::Color(v[0], v[1], v[2], v[3])); },
        "Color");
    TweenSystem* system = TweenSystem::TryGet();
    // ValueTween returns just a handle, so the record is looked up again by its key. None is found
    // when there was no runtime, and the empty handle is then returned.
    if (TweenRecord* r = system ? system->Resolve(internal::TweenAccess::Key(handle)) : nullptr) {
        r->get = [get = std::move(get)](float* v) {
            const Engine::Color c = get();
            v[0] = c.r, v[1] = c.g, v[2] = c.b, v[3] = c.a;
        };
        TieTo(*r, target, false);
    }
    return handle;
}

// Has a kind of its own instead of going through ValueTween, because only the alpha is tweened
// while the other channels are taken from the current colour. A change made to them elsewhere
// during the fade is therefore kept.
Tween Tween::Fade(Object* target, std::function<Engine::Color()> get, std::function<void(Engine::Color)> set,
                  float alpha, float duration) {
    Tween handle;
    if (!get || !set) {
        Debug::LogError("[Tween] Fade: a fade needs both a getter and a setter");
        return handle;
    }
    if (!IsFinite(alpha)) {
        Debug::LogError("[Tween] Fade: the end alpha is not a number");
        return handle;
    }
    if (target && target->IsDestroyed()) {
        Debug::LogError("[Tween] Fade: the target is destroyed");
        return handle;
    }
    TweenSystem* system = System("Fade");
    if (!system) return handle;
    TweenRecord* r = nullptr;
    handle = internal::TweenAccess::Make<Tween>(system->Create(TweenKind::Fade, r));
    r->to[0] = alpha;
    r->duration = CheckDuration(duration, "Fade");
    // There is one end value, yet the getter and the setter both move whole colours, so the buffer
    // they are given needs room for four floats.
    r->get = [get = std::move(get)](float* v) {
        const Engine::Color c = get();
        v[0] = c.r, v[1] = c.g, v[2] = c.b, v[3] = c.a;
    };
    r->set = [set = std::move(set)](const float* v) { set(Engine::Color(v[0], v[1], v[2], v[3])); };
    TieTo(*r, target, false);
    return handle;
}

// The addresses of the two parameters serve as arrays of one element, which is fine because
// ValueTween copies them before it returns.
Tween Tween::Float(float from, float to, float duration, std::function<void(float)> onUpdate) {
    if (!onUpdate || !IsFinite(from) || !IsFinite(to)) {
        Debug::LogError("[Tween] Float: a value tween needs finite ends and an update callback");
        return {};
    }
    return ValueTween(
        1, &from, &to, duration, [f = std::move(onUpdate)](const float* v) { f(v[0]); }, "Float");
}

// Both ends are given, so unlike the colour tweens with a getter nothing is read at the start. The
// wrapper rebuilds the vector from the raw floats for each call.
Tween Tween::Vector2(const Engine::Vector2& from, const Engine::Vector2& to, float duration,
                     std::function<void(Engine::Vector2)> onUpdate) {
    if (!onUpdate || !IsFinite(from) || !IsFinite(to)) {
        Debug::LogError("[Tween] Vector2: a value tween needs finite ends and an update callback");
        return {};
    }
    const float a[2] = {from.x, from.y};
    const float b[2] = {to.x, to.y};
    return ValueTween(
        2, a, b, duration, [f = std::move(onUpdate)](const float* v) { f(Engine::Vector2(v[0], v[1])); }, "Vector2");
}

Tween Tween::Vector3(const Engine::Vector3& from, const Engine::Vector3& to, float duration,
                     std::function<void(Engine::Vector3)> onUpdate) {
    if (!onUpdate || !IsFinite(from) || !IsFinite(to)) {
        Debug::LogError("[Tween] Vector3: a value tween needs finite ends and an update callback");
        return {};
    }
    const float a[3] = {from.x, from.y, from.z};
    const float b[3] = {to.x, to.y, to.z};
    return ValueTween(
        3, a, b, duration, [f = std::move(onUpdate)](const float* v) { f(Engine::Vector3(v[0], v[1], v[2])); },
        "Vector3");
}

Tween Tween::Color(const Engine::Color& from, const Engine::Color& to, float duration,
                   std::function<void(Engine::Color)> onUpdate) {
    if (!onUpdate || !IsFinite(from) || !IsFinite(to)) {
        Debug::LogError("[Tween] Color: a value tween needs finite ends and an update callback");
        return {};
    }
    const float a[4] = {from.r, from.g, from.b, from.a};
    const float b[4] = {to.r, to.g, to.b, to.a};
    return ValueTween(
        4, a, b, duration, [f = std::move(onUpdate)](const float* v) { f(Engine::Color(v[0], v[1], v[2], v[3])); },
        "Color");
}

// The three shakes share one path generator; only the kind decides whether the offsets act on
// position, scale or rotation.
Tween Tween::ShakePosition(Transform* transform, float duration, const Engine::Vector3& strength, int vibrato,
                           float randomness) {
    return ShakeTween(TweenKind::ShakePosition, transform, duration, strength, vibrato, randomness, "ShakePosition");
}
Tween Tween::ShakeScale(Transform* transform, float duration, const Engine::Vector3& strength, int vibrato,
                        float randomness) {
    return ShakeTween(TweenKind::ShakeScale, transform, duration, strength, vibrato, randomness, "ShakeScale");
}
Tween Tween::ShakeRotation(Transform* transform, float duration, const Engine::Vector3& strength, int vibrato,
                           float randomness) {
    return ShakeTween(TweenKind::ShakeRotation, transform, duration, strength, vibrato, randomness, "ShakeRotation");
}

// ---- Sequences ----

namespace {

// The sequence record of a handle while it still takes items.
TweenRecord* Building(const TweenKey& key, const char* what) {
    TweenRecord* r = Options(key, what);
    if (!r) return nullptr;
    // A key for an ordinary tween is turned away without a message.
    if (r->kind != TweenKind::Sequence) return nullptr;
    if (r->captured || r->parent != internal::kNoSlot) {
        Debug::LogWarning(format("[Sequence] {} comes too late: the sequence has started or is in another one", what));
        return nullptr;
    }
    return r;
}

// Unlike CheckDuration this refuses and does not fall back to 0: an item at a wrong place would
// shift what follows it, so the call is dropped and the rest of the chain goes on.
bool CheckTime(float seconds, const char* what) {
    if (seconds >= 0 && std::isfinite(seconds)) return true;
    Debug::LogError(format("[Sequence] {}: a time of {} s is not possible", what, seconds));
    return false;
}

// Puts a tween on the time line at `start`. A tween that has ended, or that the system will not
// take, is left out with a warning and the sequence carries on without it.
void AddTween(const TweenKey& sequence, const TweenHandle& tween, double start, const char* what) {
    TweenRecord* r = Building(sequence, what);
    if (!r) return;
    TweenRecord* child = Options(internal::TweenAccess::Key(tween), what);
    if (!child) {
        Debug::LogWarning(format("[Sequence] {}: the tween has already ended", what));
        return;
    }
    if (!TweenSystem::Get().Append(*r, start, *child))
        Debug::LogWarning(
            format("[Sequence] {}: a tween that has started, or is in a sequence, cannot be added", what));
}

} // namespace

Sequence Sequence::Create() {
    Sequence handle;
    TweenSystem* system = System("Sequence");
    if (!system) return handle;
    TweenRecord* r = nullptr;
    handle._key = system->Create(TweenKind::Sequence, r);
    // A sequence has no values of its own to interpolate, only items.
    r->dimensions = 0;
    return handle;
}

Sequence Sequence::Append(const TweenHandle& tween) {
    // The present length is the end of the time line, so the new tween starts there.
    if (TweenRecord* r = Building(_key, "Append")) AddTween(_key, tween, r->duration, "Append");
    return *this;
}

Sequence Sequence::Join(const TweenHandle& tween) {
    // lastInsert is the start of the latest item, not its end, so the two run side by side.
    if (TweenRecord* r = Building(_key, "Join")) AddTween(_key, tween, r->lastInsert, "Join");
    return *this;
}

Sequence Sequence::Insert(float atTime, const TweenHandle& tween) {
    if (Building(_key, "Insert") && CheckTime(atTime, "Insert")) AddTween(_key, tween, atTime, "Insert");
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) {
    TweenRecord* r = Building(_key, "AppendInterval");
    // Only the length grows. No item is made and lastInsert stays, so a Join after an interval
    // still lines up with the item before the gap.
    if (r && CheckTime(seconds, "AppendInterval")) r->duration += seconds;
    return *this;
}

Sequence Sequence::PrependInterval(float seconds) {
    TweenRecord* r = Building(_key, "PrependInterval");
    if (!r || !CheckTime(seconds, "PrependInterval")) return *this;
    // Every start moves by the same amount, so the order of the items is kept. With a callback at
    // 1 s, prepending 0.5 s puts it at 1.5, and lastInsert moves along so that a following Join
    // still meets it.
    for (auto& item : r->items) item.start += seconds;
    r->duration += seconds;
    r->lastInsert += seconds;
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> callback) {
    TweenRecord* r = Building(_key, "AppendCallback");
    if (!r) return *this;
    internal::SequenceItem item;
    // A callback takes no time: it sits at the present end and the length does not change, so a
    // tween appended next starts at the same moment. After AppendInterval(1) on an empty sequence
    // it lands at 1 s.
    item.start = r->duration;
    item.callback = std::move(callback);
    r->lastInsert = item.start;
    r->items.push_back(std::move(item));
    return *this;
}

Sequence Sequence::InsertCallback(float atTime, std::function<void()> callback) {
    TweenRecord* r = Building(_key, "InsertCallback");
    if (!r || !CheckTime(atTime, "InsertCallback")) return *this;
    internal::SequenceItem item;
    item.start = atTime;
    item.callback = std::move(callback);
    // Finds the first item that starts later, which needs the list to be sorted by start. Items
    // with an equal start stay in front: with starts 0, 1, 1 and 2, a new callback at 1 goes just
    // before the 2.
    auto at = std::upper_bound(r->items.begin(), r->items.end(), item.start,
                               [](double s, const internal::SequenceItem& i) { return s < i.start; });
    r->items.insert(at, std::move(item));
    // A callback beyond the present end stretches the sequence to reach it: one at 3 s makes a 2 s
    // sequence 3 s long. An earlier one leaves the length alone.
    r->duration = std::max(r->duration, atTime);
    r->lastInsert = atTime;
    return *this;
}

} // namespace Engine

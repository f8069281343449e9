#pragma once

// Tweens: values that move over time, run by the engine once per frame.
//
//     Tween::MoveY(transform, 2.0f, 0.5f).SetEase(Ease::OutBack).OnComplete([] { ... });
//
//     Sequence::Create()
//         .Append(Tween::MoveY(transform, 3.0f, 0.25f))
//         .AppendCallback([] { ... })
//         .Append(Tween::MoveY(transform, 0.0f, 0.25f));
//
// Timing:
// - Tweens update in FrameStage::AfterUpdate, after the components' frame hooks and before the
//   routines waiting there. Game-time tweens advance by Time::DeltaTime(), so they stand still
//   at time scale 0; SetUpdate(true) makes one advance by the unscaled frame time instead.
// - A tween runs from the moment it is made. Its first update is the next tween update: the
//   same frame when it is made before FrameStage::AfterUpdate (in OnUpdate, say), else the next
//   frame. That update advances it by the whole frame time and is when it reads its start value,
//   so options set in the same call chain all apply. A duration of 0 completes at that update.
// - Callbacks come in this order within one update: OnStart (once the delay has passed),
//   OnUpdate, OnStepComplete (a loop ended), OnComplete, OnKill.
// - A completed tween is killed. A tween whose target (the transform, the renderer, or what
//   SetTarget named) is destroyed ends quietly, without any further callback.
// - The default ease is OutQuad; shakes are Linear.
// - A handle stays safe to use for ever: once its tween has ended every operation does nothing.

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/tween/ease.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace Engine {

class AnimationCurve;
class Object;
class SpriteRenderer;
class Graphic;
class Transform;

enum class LoopType {
    Restart,     // every loop starts again from the start value
    Yoyo,        // every other loop plays backwards
    Incremental, // every loop carries on from where the one before ended
};

namespace internal {
struct TweenKey {
    std::uint64_t runtime = 0; // 0: names nothing
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    friend bool operator==(const TweenKey&, const TweenKey&) = default;
};
enum class TweenCallback { Start, Update, StepComplete, Complete, Kill };
struct TweenAccess;
} // namespace internal

// Controls one tween or sequence.
class TweenHandle {
public:
    TweenHandle() = default;

    // Not yet killed or complete.
    bool IsActive() const;
    // Active and not paused (also while it waits for its delay).
    bool IsPlaying() const;
    // Seconds played, over all loops, the delay not counted.
    float Elapsed() const;

    // With `complete`, first jumps to the end value and fires OnComplete.
    void Kill(bool complete = false);
    void Complete();
    void Pause();
    void Play();
    // Back to the start value and the delay, playing.
    void Restart();

    friend bool operator==(const TweenHandle&, const TweenHandle&) = default;

protected:
    friend struct internal::TweenAccess;
    internal::TweenKey _key;
};

// The options of a tween, chained: each returns the handle it was called on.
template <class Self> class TweenOptions : public TweenHandle {
public:
    Self SetDelay(float seconds);
    // `loops` passes in all; -1 repeats for ever.
    Self SetLoops(int loops, LoopType type = LoopType::Restart);
    Self SetEase(Ease ease);
    // The curve maps time progress 0..1 to value progress.
    Self SetEase(const AnimationCurve& curve);
    // The duration given at creation becomes a speed, in units (or degrees) per second.
    Self SetSpeedBased(bool speedBased = true);
    // True: advances by real time, unaffected by the time scale.
    Self SetUpdate(bool unscaled);
    // The end value becomes an offset from the start value.
    Self SetRelative(bool relative = true);
    // Ties the tween to an object: it ends quietly when the object is destroyed, and
    // Tweens::Kill(object) finds it.
    Self SetTarget(Object* target);
    Self SetId(std::int64_t id);
    Self SetId(std::string_view id);

    Self OnStart(std::function<void()> callback) { return Set(internal::TweenCallback::Start, std::move(callback)); }
    Self OnUpdate(std::function<void()> callback) { return Set(internal::TweenCallback::Update, std::move(callback)); }
    Self OnStepComplete(std::function<void()> callback) {
        return Set(internal::TweenCallback::StepComplete, std::move(callback));
    }
    Self OnComplete(std::function<void()> callback) {
        return Set(internal::TweenCallback::Complete, std::move(callback));
    }
    Self OnKill(std::function<void()> callback) { return Set(internal::TweenCallback::Kill, std::move(callback)); }

private:
    Self Set(internal::TweenCallback which, std::function<void()> callback);
    Self This() const { return static_cast<const Self&>(*this); }
};

class Tween : public TweenOptions<Tween> {
public:
    Tween() = default;

    // Transforms, in world or local space; positions in world units.
    static Tween Move(Transform* transform, const Engine::Vector3& to, float duration);
    static Tween MoveLocal(Transform* transform, const Engine::Vector3& to, float duration);
    static Tween MoveX(Transform* transform, float to, float duration);
    static Tween MoveY(Transform* transform, float to, float duration);
    static Tween MoveZ(Transform* transform, float to, float duration);
    static Tween MoveLocalX(Transform* transform, float to, float duration);
    static Tween MoveLocalY(Transform* transform, float to, float duration);
    static Tween MoveLocalZ(Transform* transform, float to, float duration);
    // Local scale.
    static Tween Scale(Transform* transform, const Engine::Vector3& to, float duration);
    // Euler angles in degrees, each axis the shorter way round (relative: exactly as given).
    static Tween Rotate(Transform* transform, const Engine::Vector3& toDegrees, float duration);
    static Tween RotateLocal(Transform* transform, const Engine::Vector3& toDegrees, float duration);

    static Tween Color(SpriteRenderer* renderer, const Engine::Color& to, float duration);
    static Tween Fade(SpriteRenderer* renderer, float alpha, float duration);
    // UI graphics (images, texts, raw images).
    static Tween Color(Graphic* graphic, const Engine::Color& to, float duration);
    static Tween Fade(Graphic* graphic, float alpha, float duration);
    // Anything with a colour: `get` is read at the start (and, for a fade, at every step so that
    // only the alpha changes); `set` receives every value. `target` (may be none) is the
    // tween's target.
    static Tween Color(Object* target, std::function<Engine::Color()> get, std::function<void(Engine::Color)> set,
                       const Engine::Color& to, float duration);
    static Tween Fade(Object* target, std::function<Engine::Color()> get, std::function<void(Engine::Color)> set,
                      float alpha, float duration);

    // Plain values, handed to `onUpdate` at every step.
    static Tween Float(float from, float to, float duration, std::function<void(float)> onUpdate);
    static Tween Vector2(const Engine::Vector2& from, const Engine::Vector2& to, float duration,
                         std::function<void(Engine::Vector2)> onUpdate);
    static Tween Vector3(const Engine::Vector3& from, const Engine::Vector3& to, float duration,
                         std::function<void(Engine::Vector3)> onUpdate);
    static Tween Color(const Engine::Color& from, const Engine::Color& to, float duration,
                       std::function<void(Engine::Color)> onUpdate);

    // Shakes about the local value the transform has when the shake starts, and returns to it.
    // `strength` per axis (world units, scale units or degrees); `vibrato` swings per second;
    // `randomness` (0..180 degrees) how far each swing may turn from the one before.
    static Tween ShakePosition(Transform* transform, float duration, const Engine::Vector3& strength, int vibrato = 10,
                               float randomness = 90.0f);
    static Tween ShakeScale(Transform* transform, float duration, const Engine::Vector3& strength, int vibrato = 10,
                            float randomness = 90.0f);
    static Tween ShakeRotation(Transform* transform, float duration, const Engine::Vector3& strength, int vibrato = 10,
                               float randomness = 90.0f);

private:
    friend struct internal::TweenAccess;
};

// Tweens and callbacks laid out on one time line, played as one tween. Fill it in the call that
// makes it: once it has started (or once a tween in it has) it takes nothing more. Tweens put
// in it belong to it: their own handles no longer control them. Within one update, its items run
// in the order of their start times (of their times, for callbacks). It ends quietly once the
// target of any tween in it is destroyed.
class Sequence : public TweenOptions<Sequence> {
public:
    Sequence() = default;

    static Sequence Create();

    // At the end of the time line.
    Sequence Append(const TweenHandle& tween);
    // At the start of the item appended (or joined, or inserted) last.
    Sequence Join(const TweenHandle& tween);
    Sequence Insert(float atTime, const TweenHandle& tween);
    Sequence AppendInterval(float seconds);
    // Moves everything later by `seconds`.
    Sequence PrependInterval(float seconds);
    Sequence AppendCallback(std::function<void()> callback);
    Sequence InsertCallback(float atTime, std::function<void()> callback);

private:
    friend struct internal::TweenAccess;
};

namespace internal {

// The operations behind the handles, in tween.cpp.
struct TweenAccess {
    static void SetDelay(const TweenKey& key, float seconds);
    static void SetLoops(const TweenKey& key, int loops, LoopType type);
    static void SetEase(const TweenKey& key, Ease ease);
    static void SetEase(const TweenKey& key, const AnimationCurve& curve);
    static void SetSpeedBased(const TweenKey& key, bool speedBased);
    static void SetUpdate(const TweenKey& key, bool unscaled);
    static void SetRelative(const TweenKey& key, bool relative);
    static void SetTarget(const TweenKey& key, Object* target);
    static void SetId(const TweenKey& key, std::int64_t id);
    static void SetId(const TweenKey& key, std::string_view id);
    static void SetCallback(const TweenKey& key, TweenCallback which, std::function<void()> callback);
    static const TweenKey& Key(const TweenHandle& handle) { return handle._key; }
    template <class T> static T Make(const TweenKey& key) {
        T handle;
        handle._key = key;
        return handle;
    }
};

} // namespace internal

template <class Self> Self TweenOptions<Self>::SetDelay(float seconds) {
    internal::TweenAccess::SetDelay(_key, seconds);
    return This();
}
template <class Self> Self TweenOptions<Self>::SetLoops(int loops, LoopType type) {
    internal::TweenAccess::SetLoops(_key, loops, type);
    return This();
}
template <class Self> Self TweenOptions<Self>::SetEase(Ease ease) {
    internal::TweenAccess::SetEase(_key, ease);
    return This();
}
template <class Self> Self TweenOptions<Self>::SetEase(const AnimationCurve& curve) {
    internal::TweenAccess::SetEase(_key, curve);
    return This();
}
template <class Self> Self TweenOptions<Self>::SetSpeedBased(bool speedBased) {
    internal::TweenAccess::SetSpeedBased(_key, speedBased);
    return This();
}
template <class Self> Self TweenOptions<Self>::SetUpdate(bool unscaled) {
    internal::TweenAccess::SetUpdate(_key, unscaled);
    return This();
}
template <class Self> Self TweenOptions<Self>::SetRelative(bool relative) {
    internal::TweenAccess::SetRelative(_key, relative);
    return This();
}
template <class Self> Self TweenOptions<Self>::SetTarget(Object* target) {
    internal::TweenAccess::SetTarget(_key, target);
    return This();
}
template <class Self> Self TweenOptions<Self>::SetId(std::int64_t id) {
    internal::TweenAccess::SetId(_key, id);
    return This();
}
template <class Self> Self TweenOptions<Self>::SetId(std::string_view id) {
    internal::TweenAccess::SetId(_key, id);
    return This();
}
template <class Self> Self TweenOptions<Self>::Set(internal::TweenCallback which, std::function<void()> callback) {
    internal::TweenAccess::SetCallback(_key, which, std::move(callback));
    return This();
}

} // namespace Engine

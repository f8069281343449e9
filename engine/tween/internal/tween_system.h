#pragma once

// Engine-internal: the tween records of a runtime and the pass that plays them.

#include "engine/assets/animation_curve.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/math/vector3.h"
#include "engine/tween/tween.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class SpriteRenderer;
class Transform;
} // namespace Engine

namespace Engine::internal {

constexpr std::uint32_t kNoSlot = 0xffffffffu;

enum class TweenKind : std::uint8_t {
    Move,
    MoveLocal,
    MoveAxis,
    MoveLocalAxis,
    Scale,
    Rotate,
    RotateLocal,
    SpriteColor,
    SpriteFade,
    Value, // `set` receives the value; `get`, when given, supplies the start value
    Fade,  // `get` and `set` exchange a colour; only its alpha moves
    ShakePosition,
    ShakeScale,
    ShakeRotation,
    Sequence,
};

struct SequenceItem {
    double start = 0;
    std::uint32_t child = kNoSlot; // a tween, or kNoSlot for a callback
    std::function<void()> callback;
};

struct TweenRecord {
    std::uint32_t slot = kNoSlot;
    std::uint32_t generation = 1;
    std::uint32_t parent = kNoSlot; // the sequence it belongs to
    // Changes whenever the tween is killed, completed or restarted, so that a pass that ran a
    // callback can tell that the tween was taken over meanwhile.
    std::uint32_t epoch = 0;
    TweenKind kind = TweenKind::Value;
    std::uint8_t axis = 0;
    std::uint8_t dimensions = 1;
    std::uint8_t firing = 0; // a bit per TweenCallback that is running now
    bool inUse = false;
    bool killed = false;
    bool captured = false; // the start value has been read
    bool startFired = false;
    bool applied = false; // a value has been applied since the start (or the restart)
    bool completeFired = false;
    bool completing = false;
    bool playing = true;
    bool relative = false;
    bool speedBased = false;
    bool unscaled = false;
    bool useCurve = false;
    bool hasIntId = false;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    int loops = 1;      // passes; -1 for ever
    float duration = 0; // one pass, seconds (a speed until the start, when speed based)
    float delay = 0;
    double delayLeft = 0;
    double position = 0; // seconds played over all loops, the delay not counted
    long long steps = 0; // loops completed at `position`
    float from[4] = {};
    float to[4] = {};

    // What the tween writes to (a transform or renderer), and what it is tied to.
    Transform* transform = nullptr;
    SpriteRenderer* sprite = nullptr;
    LifelineRef subjectLife;
    LifelineRef targetLife;
    std::int64_t targetId = 0; // instance ids, so that kills never compare addresses
    std::int64_t ownerId = 0;  // the scene object of a component target
    std::int64_t intId = 0;
    std::string stringId;

    std::function<void()> callbacks[5];
    std::function<void(const float*)> set;
    std::function<void(float*)> get;
    AnimationCurve curve;
    std::vector<Vector3> shake;      // offsets the shake passes through; the last is zero
    std::vector<SequenceItem> items; // by start time
    double lastInsert = 0;
};

class TweenSystem final : public RuntimeService, public EngineSystem {
public:
    TweenSystem();
    ~TweenSystem() override;

    static TweenSystem* TryGet() { return Runtime::TryService<TweenSystem>(); }
    static TweenSystem& Get() { return Runtime::Service<TweenSystem>(); }

    void RunStage(FrameStage stage) override;
    // Before the routines that wait in the same stage, so that they see this frame's values.
    int Order() const override { return 500; }

    // One pass over every tween; `scaled` and `unscaled` are the frame's times in seconds.
    void Update(double scaled, double unscaled);

    TweenKey Create(TweenKind kind, TweenRecord*& record);
    // The record a handle names while it has not been recycled (it may be killed).
    TweenRecord* Resolve(const TweenKey& key);
    TweenRecord& At(std::uint32_t slot) { return _records[slot]; }
    TweenRecord* Root(TweenRecord& record);

    void Kill(TweenRecord& record, bool fireKill);
    void Complete(TweenRecord& record);
    void Restart(TweenRecord& record);
    bool Append(TweenRecord& sequence, double start, TweenRecord& child);

    int KillMatching(const std::function<bool(const TweenRecord&)>& match, bool complete);
    int ActiveCount() const;

private:
    void Advance(TweenRecord& record, double delta);
    bool Begin(TweenRecord& record);
    bool Capture(TweenRecord& record);
    bool Goto(TweenRecord& record, double target, bool force);
    bool GotoSequence(TweenRecord& record, double before, double target);
    bool PlayItems(TweenRecord& record, double from, double to);
    bool PlayChild(TweenRecord& child, double local);
    void Rewind(TweenRecord& record);
    void MarkKilled(TweenRecord& record);
    void Finish(TweenRecord& record);
    void EndQuietly(TweenRecord& record);
    template <typename F> bool Guarded(TweenRecord& record, F&& call);
    bool Alive(const TweenRecord& record) const;
    bool Apply(TweenRecord& record, const float* value);
    void ValueAt(const TweenRecord& record, double position, float* value) const;
    void ValueAt(const TweenRecord& record, long long loop, double fraction, float* value) const;
    bool Fire(TweenRecord& record, TweenCallback which);
    bool FireItem(TweenRecord& record, SequenceItem& item);
    void Release(std::uint32_t slot);
    void Flush();

    std::deque<TweenRecord> _records; // stable addresses: callbacks may add tweens mid-pass
    std::vector<std::uint32_t> _free;
    std::vector<std::uint32_t> _active; // in creation order
    bool _dirty = false;
};

} // namespace Engine::internal

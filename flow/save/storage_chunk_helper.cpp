#include "flow/save/storage_chunk_helper.h"

#include "actors/actor_template.h"
#include "actors/base_2d_actor.h"
#include "actors/draggable_2d_object.h"
#include "actors/draggable_2d_storage.h"
#include "actors/drag/hoistel.h"
#include "actors/factories/base_actor_factory.h"
#include "actors/states/actor_state_machine.h"
#include "core/id/unique_id.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "flow/areas/area.h"
#include "flow/areas/play_area.h"
#include "flow/save/i_storage_object.h"
#include "flow/save/storage_chunk.h"

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Veltra {

using Engine::Debug;
using Quillfen::Ovistat;
using Quillfen::OvistatContext;

namespace {

// Reports progress on a promise, leaving out a report approximately equal to the one before.
// Shared, as inner promises may report after the routine has gone.
class ProgressRelay {
public:
    template <typename T>
    explicit ProgressRelay(Engine::Promise<T> promise)
        : _report([promise](float progress) { promise.ReportProgress(progress); }),
          _last(std::make_shared<float>(-1.0f)) {}

    void Report(float progress) const {
        if (Engine::Mathf::Approximately(progress, *_last)) return;
        *_last = progress;
        _report(progress);
    }
    // Passes `inner`'s progress on as base + progress × scale.
    template <typename U> void Follow(const Engine::Promise<U>& inner, float base, float scale) const {
        ProgressRelay relay = *this;
        inner.Progress([relay, base, scale](float progress) { relay.Report(base + progress * scale); });
    }

private:
    std::function<void(float)> _report;
    std::shared_ptr<float> _last;
};

enum class Direction { Save, Load };

// Where the machine's part of an actor's progress lies: the states share one range, in equal
// parts of the machine's state count, and the blackboard has the next.
struct MachineProgress {
    float statesBase, statesScale, blackboardBase, blackboardScale;
};
constexpr MachineProgress kSaveProgress{0, 0.9f, 0.9f, 0.1f};
constexpr MachineProgress kLoadProgress{0.4f, 0.4f, 0.8f, 0.1f};

Engine::Promise<void> Store(IStorageObject& object, Direction direction, std::shared_ptr<StorageChunk> chunk,
                            Engine::Component* caller, OvistatContext context) {
    return direction == Direction::Save ? object.Save(std::move(chunk), caller, context)
                                        : object.Load(std::move(chunk), caller, context);
}

// Saves or loads each storable state of the machine in the machine's order, then a storable
// blackboard, one at a time; each into its own child chunk, created when missing. A failed
// one does not stop the others.
Engine::Routine StoreMachine(Direction direction, Engine::Weak<ActorStateMachine> machine,
                             std::shared_ptr<StorageChunk> chunk, Engine::Weak<Engine::Component> caller,
                             OvistatContext context, ProgressRelay progress) {
    if (!machine) co_return;
    const MachineProgress& range = direction == Direction::Save ? kSaveProgress : kLoadProgress;
    const std::vector<Engine::Weak<StateMachines::State>> states(machine->States().begin(), machine->States().end());
    const float count = static_cast<float>(states.size());
    int storableCount = 0;
    for (const auto& slot : states) {
        auto* state = dynamic_cast<IStorageObject*>(slot.Get());
        if (!state) continue;
        const float share = range.statesScale * static_cast<float>(++storableCount) / count;
        Engine::Promise<void> stored = Store(*state, direction, chunk->GetChunk("state:" + slot->ID()), caller.Get(), context);
        progress.Follow(stored, range.statesBase, share);
        co_await stored;
        if (direction == Direction::Load && stored.IsRejected()) Debug::Log(stored.Error());
    }
    auto* blackboard = machine ? dynamic_cast<IStorageObject*>(machine->Blackboard()) : nullptr;
    if (!blackboard) co_return;
    Engine::Promise<void> stored = Store(*blackboard, direction, chunk->GetChunk("__blackboard"), caller.Get(), context);
    progress.Follow(stored, range.blackboardBase, range.blackboardScale);
    co_await stored;
    if (direction == Direction::Load && stored.IsRejected()) Debug::Log(stored.Error());
}

Base2DActor* AsStationary(Actor* actor) {
    auto* actor2D = dynamic_cast<Base2DActor*>(actor);
    return actor2D && actor2D->IsDraggableStationary() ? actor2D : nullptr;
}

// Writes "id" and "factory_key"; false, with the error, for an actor without an id.
bool WriteIdentity(Actor& actor, StorageChunk& chunk) {
    const std::string& id = actor.ID();
    if (id.empty()) {
        Debug::LogError("[StorageChunkHelper] Cannot save actor without UniqueID component");
        return false;
    }
    chunk.SetString("id", id);
    if (const ActorTemplate* kind = actor.Template(); kind && !kind->addressableLocation.empty())
        chunk.SetString("factory_key", kind->addressableLocation);
    // Its area finds the scene object it was in the saved one, rather than lose it. An object
    // writes it with its own keys.
    if (!actor.PreviousSceneId.empty() && !dynamic_cast<Draggable2DObject*>(&actor))
        chunk.SetString(StorageChunkHelper::PreviousSceneIdKey, actor.PreviousSceneId);
    return true;
}

void WritePlacement(Actor& actor, StorageChunk& chunk) {
    if (AsStationary(&actor)) return;
    const Engine::Transform* transform = actor.GetTransform();
    // Not in mid-air: where it is about to come to rest.
    auto* actor2D = dynamic_cast<Base2DActor*>(&actor);
    const Engine::Vector3 p = actor2D ? actor2D->RestingPosition() : transform->Position();
    const Engine::Quaternion r = transform->Rotation();
    auto position = chunk.GetChunk("position");
    position->SetFloat("x", p.x);
    position->SetFloat("y", p.y);
    position->SetFloat("z", p.z);
    auto rotation = chunk.GetChunk("rotation");
    rotation->SetFloat("w", r.w);
    rotation->SetFloat("x", r.x);
    rotation->SetFloat("y", r.y);
    rotation->SetFloat("z", r.z);
}

// Missing values read as 0; a rotation that is all zeros reads as none. A value of another
// kind throws StorageTypeError before anything is moved; a place outside the world, or a
// rotation that is none, keeps the scene's with a warning.
void ReadPlacement(Actor& actor, StorageChunk& chunk, const Area* area) {
    if (AsStationary(&actor)) return;
    Engine::Transform* transform = actor.GetTransform();
    std::optional<Engine::Vector3> p;
    std::optional<Engine::Quaternion> r;
    if (chunk.HasChunk("position")) {
        auto position = chunk.GetChunk("position");
        p.emplace(position->GetFloat("x"), position->GetFloat("y"), position->GetFloat("z"));
    }
    if (chunk.HasChunk("rotation")) {
        auto rotation = chunk.GetChunk("rotation");
        r.emplace(rotation->GetFloat("x"), rotation->GetFloat("y"), rotation->GetFloat("z"), rotation->GetFloat("w"));
    }
    if (p && !StorageChunkHelper::IsPlaceInWorld(area, *p)) {
        Debug::LogWarning(Engine::format("[StorageChunkHelper] the saved position ({}, {}, {}) of {} is not in the world; "
                                         "it keeps the scene's place",
                                         p->x, p->y, p->z, chunk.ID()));
        p.reset();
    }
    if (r && !Engine::Mathf::Approximately(r->x * r->x + r->y * r->y + r->z * r->z + r->w * r->w, 0) &&
        !StorageChunkHelper::IsRotation(*r)) {
        Debug::LogWarning("[StorageChunkHelper] the saved rotation of " + chunk.ID() + " is not a rotation; it keeps the scene's");
        r.reset();
    }
    if (p) {
        transform->SetPosition(*p);
        // Its drag component would otherwise slide it back to where the scene put it.
        if (auto* actor2D = dynamic_cast<Base2DActor*>(&actor))
            if (Base2DActor::Hoistel* draggable = actor2D->Draggable()) draggable->SetDesiredPosition({p->x, p->y});
    }
    if (r) transform->SetRotation(r->Normalized());
}

// The stored id, unrandomised, so that it survives the actor's start.
void GiveStoredId(Actor& actor, const std::string& id) {
    if (Veltra::ID::UniqueID* uniqueId = actor.UniqueID()) {
        uniqueId->SetID(id);
        uniqueId->randomizeOnAwake = false;
    }
}

// Where an actor made for `chunk` starts: at its saved place when that can be read and is in
// the world (its restore puts it there), so that the bodies of many made at once do not all
// overlap at one spot until then; else the origin, as its restore then leaves it.
Engine::Vector3 MadeAt(Area* area, StorageChunk& chunk) {
    if (!area) return {};
    const std::string& areaId = area->RootScene().AssetGUID();
    StorageChunk* inArea = chunk.HasChunk(areaId) ? chunk.GetChunk(areaId).get() : nullptr;
    try {
        const Engine::Vector3 saved = Draggable2DStorage::ReadPose(chunk, inArea).position;
        if (StorageChunkHelper::IsPlaceInWorld(area, saved)) return {saved.x, saved.y, 0};
    } catch (const StorageTypeError&) {
        // The restore reports it.
    }
    return {};
}

// The actor of `id` in the area, or the creation of one from the chunk's factory key under
// `parent`; none, after the error, when there is neither.
std::optional<Engine::Promise<Base2DActor*>> FindOrCreate(Area* area, BaseActorFactory* factory, StorageChunk& chunk,
                                                          const std::string& id, Engine::Transform* parent,
                                                          OvistatContext context, const ProgressRelay& progress) {
    if (Base2DActor* found = area ? area->FindActor(id) : nullptr) {
        progress.Report(0.4f);
        Engine::Promise<Base2DActor*> promise;
        promise.Resolve(found);
        return promise;
    }
    if (!factory) {
        Debug::LogError("[StorageChunkHelper] You must provide a BaseActorFactory to create Actors not present in the "
                        "scene");
        return std::nullopt;
    }
    const std::string key = chunk.GetString("factory_key");
    if (key.empty()) {
        Debug::LogError("[StorageChunkHelper] Factory key for dynamic actor not found in chunk " + chunk.ID());
        return std::nullopt;
    }
    // The key comes from the save: the factory resolves it through the asset catalogue only.
    Engine::Promise<Base2DActor*> created = factory->CreateActor(key, parent, MadeAt(area, chunk), context);
    progress.Follow(created, 0, 0.4f);
    return created;
}

// Restores of many actors go a share per frame, so that the loading screen keeps turning: each
// frame makes at most a share of actors and starts the restore of at most a share of made ones.
// A frame that follows no restore frame takes kFirstShare of each, as an area's own actors come;
// the frames right after it take kLaterShare, as each of those costs more than the last (a
// restored actor's shadow looks through all that stand around it). A made actor's restore waits
// while some asked for are still to be made in a later frame, so that whatever a restore looks
// for (a holder listed after what it holds) is there as it is when all are made at once. Counts,
// not time: headless runs stay the same on any machine.
struct RestorePacing final : Engine::RuntimeService {
    static constexpr int kFirstShare = 100;
    static constexpr int kLaterShare = 40;

    std::int64_t frame = -1;
    int share = kFirstShare;
    int made = 0;
    int restored = 0;
    // Restores asked for whose actor is not made yet.
    int toMake = 0;

    void Tick() {
        const std::int64_t now = Engine::Time::FrameCount();
        if (now == frame) return;
        share = frame == now - 1 ? kLaterShare : kFirstShare;
        frame = now;
        made = restored = 0;
    }
    bool TakeMake() {
        Tick();
        if (made >= share) return false;
        ++made;
        return true;
    }
    bool TakeRestore() {
        Tick();
        // The rest are made later in this frame, before anything of theirs is looked for.
        if (toMake > share - made || restored >= share) return false;
        ++restored;
        return true;
    }
};

// Saves of many actors likewise: at most kSavesPerFrame actors write their chunks in a frame.
struct SavePacing final : Engine::RuntimeService {
    static constexpr int kSavesPerFrame = 300;

    std::int64_t frame = -1;
    int saved = 0;

    bool TakeSave() {
        const std::int64_t now = Engine::Time::FrameCount();
        if (now != frame) {
            frame = now;
            saved = 0;
        }
        if (saved >= kSavesPerFrame) return false;
        ++saved;
        return true;
    }
};

// Counted among the actors still to be made from its start until it is made or the routine ends.
class ToMake {
public:
    ToMake() { ++Engine::Runtime::Service<RestorePacing>().toMake; }
    ToMake(const ToMake&) = delete;
    ToMake& operator=(const ToMake&) = delete;
    ~ToMake() { Made(); }
    void Made() {
        if (_done) return;
        _done = true;
        if (auto* pacing = Engine::Runtime::TryService<RestorePacing>()) --pacing->toMake;
    }

private:
    bool _done = false;
};

// How a restore ended: an error when the actor's place could not be read, unfinished when the
// routine stopped or failed on the way.
struct RestoreOutcome {
    bool finished = false;
    std::string error;
};

// Restores what the save holds of a found or made actor: everything through its own load
// when it is a storage object, else its place and its machine, entering the saved state last.
Engine::Routine Restore(Engine::Weak<Base2DActor> actor, std::shared_ptr<StorageChunk> chunk, Engine::Weak<Area> area,
                        Engine::Weak<Engine::Component> caller, OvistatContext context, ProgressRelay progress,
                        std::shared_ptr<RestoreOutcome> outcome) {
    if (auto* storable = dynamic_cast<IStorageObject*>(actor.Get())) {
        Engine::Promise<void> loaded = storable->Load(chunk, caller.Get(), context);
        progress.Follow(loaded, 0.4f, 0.5f);
        co_await loaded;
        // It logged why: a place it could not read, say.
        if (loaded.IsRejected()) outcome->error = loaded.Error();
        outcome->finished = true;
        co_return;
    }
    try {
        ReadPlacement(*actor, *chunk, area.Get());
    } catch (const StorageTypeError& error) {
        outcome->error = "[StorageChunkHelper] could not read the place of " + chunk->ID() + ": " + error.what();
        Debug::LogError(outcome->error);
    }
    Engine::Weak<ActorStateMachine> machine = actor->StateMachine();
    if (machine) {
        const std::string current = chunk->GetString("current_state");
        Engine::RoutineHandle states =
            Engine::StartRoutine(caller.Get(), StoreMachine(Direction::Load, machine, chunk, caller, context, progress));
        co_await states;
        if (machine && !current.empty()) machine->ChangeState(std::string_view(current));
    }
    outcome->finished = true;
}

} // namespace

bool StorageChunkHelper::IsPlaceInWorld(const Area* area, const Engine::Vector3& place) {
    for (float v : {place.x, place.y, place.z})
        if (!std::isfinite(v) || std::abs(v) > WorldExtent) return false;
    const auto* playArea = dynamic_cast<const PlayArea*>(area);
    const Engine::Camera* camera = Engine::Camera::Main();
    if (!playArea || !camera || !camera->Orthographic() || playArea->CameraLimit() == PlayArea::CameraLimitType::None)
        return true;
    // What the camera can show, and half a view more on every side.
    const float height = 2 * camera->OrthographicSize();
    const Engine::Vector2 view(height * camera->Aspect(), height);
    const Engine::Vector2 low = playArea->MinCameraPosition() - view;
    const Engine::Vector2 high = playArea->MaxCameraPosition() + view;
    return place.x >= low.x && place.x <= high.x && place.y >= low.y && place.y <= high.y;
}

bool StorageChunkHelper::IsRotation(const Engine::Quaternion& rotation) {
    const float length = rotation.x * rotation.x + rotation.y * rotation.y + rotation.z * rotation.z + rotation.w * rotation.w;
    return std::isfinite(length) && length > 1e-12f;
}

Engine::Routine StorageChunkHelper::SaveActorRoutine(Engine::Weak<Engine::Component> caller,
                                                     std::shared_ptr<StorageChunk> chunk, Engine::Weak<Actor> actor,
                                                     Engine::Promise<void> promise) {
    const OvistatContext context = Ovistat::OpenNewTimerContext("StorageChunkHelper_Save");
    co_await Engine::NextFrame();
    while (!Engine::Runtime::Service<SavePacing>().TakeSave()) co_await Engine::NextFrame();
    const ProgressRelay progress(promise);
    Actor* saving = actor.Get();
    if (!saving || !chunk || !WriteIdentity(*saving, *chunk)) {
        if (!saving) Debug::LogWarning("[StorageChunkHelper] the actor to save was gone before it could be saved");
        promise.Resolve();
        co_return;
    }

    if (auto* storable = dynamic_cast<IStorageObject*>(saving)) {
        // Settled either way: a failed save of one actor does not hold up the others.
        Engine::Promise<void> saved = storable->Save(chunk, caller.Get(), context);
        progress.Follow(saved, 0, 1);
        co_await saved;
    } else {
        WritePlacement(*saving, *chunk);
        if (ActorStateMachine* machine = saving->StateMachine()) {
            if (const StateMachines::State* current = machine->CurrentState())
                chunk->SetString("current_state", current->ID());
            Engine::RoutineHandle states =
                Engine::StartRoutine(caller.Get(), StoreMachine(Direction::Save, machine, chunk, caller, context, progress));
            co_await states;
        }
    }
    progress.Report(1);
    Ovistat::CloseTimerContext(context);
    promise.Resolve();
}

Engine::Routine StorageChunkHelper::LoadActorRoutine(Engine::Weak<Engine::Component> caller,
                                                     std::shared_ptr<StorageChunk> chunk, bool /*isSceneObject*/,
                                                     Engine::Promise<Base2DActor*> promise,
                                                     Engine::Weak<Area> activeArea,
                                                     Engine::Weak<BaseActorFactory> activeActorFactory,
                                                     Engine::Weak<Engine::Transform> overrideParent) {
    ToMake toMake;
    co_await Engine::NextFrame();
    while (!Engine::Runtime::Service<RestorePacing>().TakeMake()) co_await Engine::NextFrame();
    if (!overrideParent && caller) overrideParent = caller->GetTransform();
    const ProgressRelay progress(promise);
    const std::string id = chunk ? chunk->GetString("id") : std::string();
    if (id.empty()) {
        Debug::LogError("[StorageChunkHelper] Failed to find actor unique id " + id + " in storage");
        promise.Resolve(nullptr);
        co_return;
    }

    const OvistatContext context = Ovistat::OpenNewTimerContext("StorageChunkHelper_LoadActorRoutine");
    std::optional<Engine::Promise<Base2DActor*>> found = FindOrCreate(
        activeArea.Get(), activeActorFactory.Get(), *chunk, id, overrideParent.Get(), context, progress);
    if (!found) {
        promise.Resolve(nullptr);
        co_return;
    }
    Engine::Promise<Base2DActor*> made = *found;
    co_await made;
    toMake.Made();
    if (made.IsRejected()) Debug::Log(made.Error());
    Engine::Weak<Base2DActor> actor = made.IsResolved() ? made.Value() : nullptr;
    if (!actor) {
        Debug::LogError("[StorageChunkHelper] Failed to create an actor with idStr " + id);
        progress.Report(1);
        promise.Resolve(nullptr);
        co_return;
    }
    while (!Engine::Runtime::Service<RestorePacing>().TakeRestore()) co_await Engine::NextFrame();
    if (!actor) {
        Debug::LogWarning("[StorageChunkHelper] the actor of " + chunk->ID() + " was gone before it was restored");
        promise.Resolve(nullptr);
        co_return;
    }
    GiveStoredId(*actor, id);
    // Made here, not found: it joins the area, or the next save leaves it out.
    if (Area* area = activeArea.Get(); area && area->FindActor(id, true) != actor.Get()) area->AddActor(actor.Get());
    // States and blackboard are restored before the saved state is entered.
    auto outcome = std::make_shared<RestoreOutcome>();
    Engine::RoutineHandle restoring =
        Engine::StartRoutine(caller.Get(), Restore(actor, chunk, activeArea, caller, context, progress, outcome));
    co_await restoring;
    if (!actor) {
        Debug::LogWarning("[StorageChunkHelper] the actor of " + chunk->ID() + " was gone before it was restored");
        promise.Resolve(nullptr);
        co_return;
    }
    progress.Report(1);
    Ovistat::CloseTimerContext(context);
    if (!outcome->finished || !outcome->error.empty()) {
        // Not restored: the caller must not take it for restored (one made here joined the area above).
        promise.Reject(outcome->error.empty() ? "[StorageChunkHelper] the restore of " + chunk->ID() + " did not finish"
                                              : outcome->error);
        co_return;
    }
    promise.Resolve(actor.Get());
}

} // namespace Veltra

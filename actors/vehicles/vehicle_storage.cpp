// A vehicle's save and load: its keys go in front of the pawn's. Loading runs the pawn's load
// first, then brings its driver, attachment and cargo in all at once, and only when every one
// has settled seats the driver, mounts the attachment and lays the cargo in its container.

#include "actors/vehicles/vehicle.h"

#include "actors/characters/draggable_2d_character.h"
#include "actors/drag/hoistel.h"
#include "actors/drag/hoistel_config.h"
#include "actors/draggable_2d_storage.h"
#include "actors/held_actor_loading.h"
#include "actors/presentation/facing.h"
#include "actors/vehicles/vehicle_attachment.h"
#include "core/timing/ovistat.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "flow/areas/area.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "flow/save/storage_value.h"

#include <vector>

namespace Veltra {

using Engine::Debug;
using Quillfen::Ovistat;
using Quillfen::OvistatContext;
using namespace Draggable2DStorage;

namespace {

constexpr double kRiderSearchSeconds = 1.0;

// Indexed("cargo_child_", 2) gives "cargo_child_2". Saving and loading both build their numbered
// keys here, so the two sides match.
std::string Indexed(std::string_view key, std::size_t index) { return Engine::format("{}{}", key, index); }

// An id listed in the chunk, or "" for none; a missing key is not written by reading it.
std::string ListedId(StorageChunk& chunk, const std::string& key) {
    return chunk.HasKey(key) ? ReadOrDefault(chunk, key, std::string()) : std::string();
}

} // namespace

Engine::Routine Vehicle::SaveRoutine(std::shared_ptr<StorageChunk> chunk, Engine::Promise<void> promise,
                                     Engine::Weak<Engine::Component> caller, OvistatContext parentContext) {
    StorageChunk& saved = *chunk;
    Facing::Save(saved, _direction);
    // A missing rider is still written, as an empty id, so the id of an earlier rider does not
    // stay in the chunk. Loading takes an empty id as no rider.
    saved.SetString("held_character", HeldCharacter() ? HeldCharacter()->ID() : std::string());
    saved.SetString("held_attachment", HeldAttachment() ? HeldAttachment()->ID() : std::string());
    for (std::size_t i = 0; i < _vehicleAttachments.size(); ++i) {
        const VehicleAttachment* attachment = _vehicleAttachments[i].Get();
        // This is the world angle about z, and loading sets it back as a world rotation. An empty
        // link writes 0 under its own index, so the later attachments keep their numbers;
        // reordering the list would give saved angles to other attachments.
        const float angle = attachment ? attachment->GetTransform()->Rotation().EulerAngles().z : 0.0f;
        saved.SetFloat(Indexed("vehicle_attachment_", i), angle);
    }
    if (Base2DActor* container = CargoContainer()) {
        Hoistel* own = container->Draggable();
        std::vector<Hoistel*> under;
        container->GetGameObject()->GetComponentsInChildren(under, true);
        std::size_t count = 0;
        for (Hoistel* draggable : under) {
            // The child search can return the container's own hoistel, which is no cargo.
            // Comparing the parent keeps only what sits directly in the container: a box in it is
            // saved, a toy held by that box is not.
            if (!own || draggable == own || draggable->MyParentHoistelComponent() != own) continue;
            Base2DActor* actor = draggable->Actor();
            if (!actor) continue;
            // The count moves on only for a saved child, which leaves no gaps: if the second of
            // three is skipped, the keys are cargo_child_0 and cargo_child_1 and the count is 2.
            // Higher keys left in the chunk are not read, as loading stops at the count.
            saved.SetString(Indexed("cargo_child_", count++), actor->ID());
        }
        saved.SetInt("cargo_child_count", static_cast<std::int32_t>(count));
    }
    // The promise is handed on here, so all of the vehicle's keys have to be in the chunk by now.
    // Naming the base class calls its version directly; a virtual call would come back to this
    // routine.
    Engine::RoutineHandle pawn =
        Engine::StartRoutine(caller.Get(), Draggable2DPawn::SaveRoutine(chunk, promise, caller, parentContext));
    co_await pawn;
}

Engine::Routine Vehicle::LoadActorDataRoutine(std::shared_ptr<StorageChunk> chunk, Engine::Promise<void> promise,
                                              Engine::Weak<Engine::Component> caller, OvistatContext parentContext) {
    // The routine runs on the caller: the vehicle may go while it waits.
    const Engine::Weak<Vehicle> self = this;
    Engine::RoutineHandle pawn =
        Engine::StartRoutine(caller.Get(), Draggable2DPawn::LoadActorDataRoutine(chunk, promise, caller, parentContext));
    co_await pawn;
    if (!self || !chunk) co_return;
    const OvistatContext context = Ovistat::OpenNewTimerContext("Vehicle_LoadActorDataRoutine");

    // With the flag off both ids stay empty, which skips the loading and the placing of driver and
    // attachment alike. Attachment angles and cargo are still loaded.
    const bool loadRiders = ShouldLoadDriverAndAttachment();
    const std::string driverId = loadRiders ? ListedId(*chunk, "held_character") : std::string();
    const std::string attachmentId = loadRiders ? ListedId(*chunk, "held_attachment") : std::string();
    std::vector<Engine::Promise<Actor*>> loading;
    if (!driverId.empty()) loading.push_back(LoadHeldActor(chunk, driverId, caller.Get()));
    if (!attachmentId.empty()) loading.push_back(LoadHeldActor(chunk, attachmentId, caller.Get()));
    for (std::size_t i = 0; i < _vehicleAttachments.size(); ++i) {
        VehicleAttachment* attachment = _vehicleAttachments[i].Get();
        if (!attachment) continue;
        const std::string key = Indexed("vehicle_attachment_", i);
        const float angle = chunk->HasKey(key) ? ReadOrDefault(*chunk, key, 0.0f) : 0.0f;
        // The turn comes before the reset because ResetDraggableObject reads the root's world
        // position, which the turn moves if the root hangs under the attachment.
        attachment->GetTransform()->SetRotation(Engine::Quaternion::Euler(0, 0, angle));
        attachment->ResetDraggableObject();
    }
    // A count without a container has nothing to fill; one with is bounded by the keys saved.
    const int cargoCount = CargoContainer() ? ReadCount(*chunk, "cargo_child_count") : 0;
    for (int i = 0; i < cargoCount; ++i) {
        const std::string id = ListedId(*chunk, Indexed("cargo_child_", static_cast<std::size_t>(i)));
        if (!id.empty()) loading.push_back(LoadHeldActor(chunk, id, caller.Get(), false));
    }
    // Drops every settled promise, resolved or rejected, so a rider that fails does not hold up
    // the others. If two of three settle at once and the last one five frames later, the loop ends
    // in that later frame. Checking before the wait means no frame is spent when nothing is
    // pending. Only locals are used here, as the vehicle may go during the wait.
    while (!loading.empty()) {
        std::erase_if(loading, [](const Engine::Promise<Actor*>& rider) { return !rider.IsPending(); });
        if (!loading.empty()) co_await Engine::NextFrame();
    }
    if (!self) co_return;

    Area* area = CurrentArea();
    // The actor is looked up again by id because it may have gone while the others were loading.
    // One that is not a Draggable2DCharacter fails the cast and is logged as not found.
    if (!driverId.empty()) {
        auto* driver = dynamic_cast<Draggable2DCharacter*>(area ? area->FindActor(driverId, true) : nullptr);
        if (driver)
            Place(driver, false);
        else
            Debug::LogError("[Vehicle] failed to find held character " + driverId);
    }
    // Placing raises events whose listeners may destroy the vehicle, so it is checked again before
    // its members are used.
    if (!self) co_return;
    if (!attachmentId.empty()) {
        Base2DActor* attachment = area ? area->FindActor(attachmentId, true) : nullptr;
        if (attachment)
            Place(attachment, true);
        else
            Debug::LogError("[Vehicle] failed to find held attachment " + attachmentId);
    }
    if (!self) co_return;
    PlaceCargo(*chunk, cargoCount);
    if (!self) co_return;
    Orientate(Facing::LoadIsRightward(*chunk));
    UpdateSortingLayers(std::nullopt, true);
    Ovistat::CloseTimerContext(context);
}

void Vehicle::PlaceCargo(StorageChunk& chunk, int cargoCount) {
    const std::shared_ptr<StorageContainer> storage = chunk.Parent();
    for (int i = 0; i < cargoCount; ++i) {
        // Container and area are fetched anew for each item, since placing the previous one may
        // have changed or removed them.
        Base2DActor* container = CargoContainer();
        Hoistel* containerDraggable = container ? container->Draggable() : nullptr;
        Area* area = CurrentArea();
        if (!containerDraggable || !area) return;
        const std::string id = ListedId(chunk, Indexed("cargo_child_", static_cast<std::size_t>(i)));
        Base2DActor* child = id.empty() ? nullptr : area->FindActor(id, true);
        if (!child || child == container || child == this) continue;
        Hoistel* draggable = child->Draggable();
        if (!draggable) {
            Debug::LogError("[Vehicle] cargo child actor is missing a Hoistel draggable component");
            continue;
        }
        // A child with no chunk of its own goes to the container's origin, turned as the container
        // is.
        Engine::Vector3 localPosition{0, 0, 0};
        Engine::Quaternion localRotation = Engine::Quaternion::Identity();
        if (storage && storage->HasChunk("actor:" + id)) {
            const std::shared_ptr<StorageChunk> own = storage->GetChunk("actor:" + id);
            localPosition = ReadVector(*own->GetChunk("parent_local_position"));
            localRotation = ReadRotation(*own->GetChunk("parent_local_rotation"));
        }
        Engine::Transform* box = container->GetTransform();
        // The saved pose is relative to the container. With the container at (10, 2), unturned and
        // unscaled, a local (1.5, 0.5) becomes (11.5, 2.5) in the world.
        const Engine::Vector3 point = box->TransformPoint(localPosition);
        const Engine::Quaternion rotation = box->Rotation() * localRotation;
        draggable->ImmediatelyUpdatePosition({point.x, point.y});
        child->GetTransform()->SetRotation(rotation);
        // The target rotation is set with the transform's, so the two agree from the start.
        child->SetTargetRotation(rotation);
        const auto* config = containerDraggable->Config();
        const Engine::Camera* camera = config ? config->Camera() : nullptr;
        // TryPlace is given a screen point, so the world position is projected through the camera
        // of the container's config. Without a camera the point is the screen's origin.
        Engine::Vector3 screen = camera ? camera->WorldToScreenPoint(point) : Engine::Vector3{0, 0, 0};
        screen.z = 0;
        containerDraggable->TryPlace(screen, draggable, false);
    }
}

Engine::Promise<Actor*> Vehicle::LoadHeldActor(std::shared_ptr<StorageChunk> chunk, const std::string& id,
                                               Engine::Component* caller, bool mount) {
    Engine::Promise<Actor*> promise;
    // The routine's copy of the promise shares its state with the one returned. The routine may
    // already finish inside StartRoutine, in which case the promise is settled and needs no
    // binding.
    Engine::RoutineHandle routine = Engine::StartRoutine(caller ? caller : this, LoadHeldActorRoutine(promise, std::move(chunk), id, mount));
    // A caller that goes before the routine ends rejects the promise rather than leave it pending.
    if (promise.IsPending()) promise.BindToRoutine(routine);
    return promise;
}

// The id is taken by value because the coroutine outlives the call that starts it; a reference
// could dangle after the first wait.
Engine::Routine Vehicle::LoadHeldActorRoutine(Engine::Promise<Actor*> promise, std::shared_ptr<StorageChunk> chunk,
                                              std::string id, bool mount) {
    const Engine::Weak<Vehicle> self = this;
    const OvistatContext context = Ovistat::OpenNewTimerContext("Vehicle_LoadHeldActorRoutine");
    Engine::Promise<Base2DActor*> searched;
    // The search runs on the vehicle while this routine runs on the caller. If the vehicle goes
    // first, the bound promise is rejected, the wait ends and the rider counts as not found.
    Engine::RoutineHandle search =
        Engine::StartRoutine(this, FindOrLoadHeldActor(searched, CurrentArea(), chunk, id, {"Vehicle", kRiderSearchSeconds, nullptr}));
    if (searched.IsPending()) searched.BindToRoutine(search);
    co_await searched;
    const Engine::Weak<Base2DActor> found = searched.IsResolved() ? searched.Value() : nullptr;
    if (self && found && mount) BeginHold(found.Get(), true, false, true);
    Ovistat::CloseTimerContext(context);
    // Resolved only after BeginHold, so a mounted rider is already held when the load sees it as
    // settled. The weak link is read again here, giving none if the actor has gone by then.
    promise.Resolve(found.Get());
}

} // namespace Veltra

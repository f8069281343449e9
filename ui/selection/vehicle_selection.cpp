// The vehicle tray (declared with the tray family in object_selection.h): its fill from the
// vehicle library, the attachment kinds and the scene's vehicles, its save, and what it accepts.

#include "ui/selection/object_selection.h"

#include "actors/actor_template.h"
#include "actors/drag/hoistel.h"
#include "actors/factories/addressable_actor_factory.h"
#include "actors/presentation/camera_view_enable_toggler.h"
#include "actors/vehicles/haybale_attachment.h"
#include "actors/vehicles/vehicle.h"
#include "actors/vehicles/vehicle_data.h"
#include "actors/vehicles/vehicle_data_library.h"
#include "core/id/unique_id.h"
#include "core/tags/tag_query.h"
#include "core/timing/ovistat.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/math/quaternion.h"
#include "flow/areas/area.h"
#include "flow/save/save_slot.h"
#include "flow/save/save_slot_ref.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "flow/save/unlock_utils.h"

#include <algorithm>
#include <memory>
#include <typeinfo>

namespace Veltra::UI {

using Engine::Debug;
using Quillfen::Ovistat;

namespace {

// The pawn format's own flag in the actor chunk: what the tray's save writes for a scene vehicle.
bool MarkedInTray(const StorageChunk& chunk) {
    // The type is asked for first, so GetBool runs only on a property stored as a bool. A chunk
    // without the flag, or with it stored as another kind, counts as not in the tray.
    return chunk.GetPropertyType("in_selection") == StorageChunk::PropertyType::Bool && chunk.GetBool("in_selection");
}

// An actor ordered from the factory, kept with its thing because the ID is still needed once the
// promise settles.
struct Request {
    VehicleSelection::ThingToLoad thing;
    Engine::Promise<Base2DActor*> made;
};

// A vehicle whose saved state is still loading. The reference is weak, so a vehicle destroyed in
// the meantime is simply dropped from the list.
struct VehicleLoad {
    Engine::Weak<Vehicle> vehicle;
    Engine::Promise<void> load;
};

} // namespace

VehicleSelection::ThingToLoad VehicleSelection::ThingToLoad::From(const VehicleData& vehicle) {
    return {vehicle.id.Value(), vehicle.templateAssetsLocation};
}

// The display name serves as the actor's ID and so as part of its chunk key. Renaming a template
// makes the fill look under another key.
VehicleSelection::ThingToLoad VehicleSelection::ThingToLoad::From(const ActorTemplate& attachment) {
    return {attachment.displayName, attachment.addressableLocation};
}

// Locked vehicles are left out, while attachments have no such check. Without a library the list
// holds attachments only.
std::vector<VehicleSelection::ThingToLoad> VehicleSelection::ThingsToLoad() const {
    std::vector<ThingToLoad> things;
    if (const VehicleDataLibrary* library = _vehicleLibrary.Get())
        for (const auto& vehicle : library->vehicles)
            if (vehicle && UnlockUtils::IsUnlocked(*vehicle)) things.push_back(ThingToLoad::From(*vehicle));
    for (const auto& attachment : _attachmentTemplates)
        if (attachment) things.push_back(ThingToLoad::From(*attachment));
    return things;
}

// Unlike ThingsToLoad, this ignores whether a vehicle is unlocked: a locked library vehicle still
// counts as made by the fill, and SaveRoutine passes over it.
bool VehicleSelection::IsMadeByFill(const std::string& id) const {
    if (const VehicleDataLibrary* library = _vehicleLibrary.Get())
        for (const auto& vehicle : library->vehicles)
            if (vehicle && vehicle->id.Value() == id) return true;
    return std::any_of(_attachmentTemplates.begin(), _attachmentTemplates.end(),
                       [&id](const auto& attachment) { return attachment && attachment->displayName == id; });
}

// Filling

Engine::Routine VehicleSelection::Initialize(SaveSlot* saveSlot, Engine::Component* caller) {
    // The tray, the slot and the caller can all be destroyed while the routine is suspended, so
    // they are held through references that can be tested, and self is tested again after the
    // waits.
    Engine::Weak<VehicleSelection> self = this;
    const SaveSlotRef slot(saveSlot);
    Engine::Weak<Engine::Component> owner = caller;
    const auto context = Ovistat::OpenNewTimerContext("VehicleSelection_Initialize");
    co_await Engine::NextFrame();
    if (!self) co_return;
    // Shared ownership keeps the storage alive through the waits below, even if the slot lets go
    // of it.
    std::shared_ptr<StorageContainer> storage = slot ? slot->StoragePointer() : nullptr;
    if (!storage) {
        Debug::LogWarning("[VehicleSelection] no save slot: the tray stays empty");
        co_return;
    }

    const auto gathering = Ovistat::OpenNewTimerContext("VehicleSelection_GatherTemplates");
    std::vector<Request> requests;
    for (ThingToLoad& thing : self->ThingsToLoad()) {
        Area* area = self->CurrentArea();
        Base2DActor* found = area ? area->FindActor(thing.ID) : nullptr;
        // An actor may stand in the area under either form of its ID. A thing "plough" is looked
        // for as "plough", then as "so:plough", and a hit on either prevents a second copy from
        // being made.
        if (!found && area) found = area->FindActor("so:" + thing.ID);
        if (found) {
            // Out in the area, it was restored there and stays.
            const Hoistel* draggable = found->Draggable();
            if (draggable && draggable->IsInSelection()) self->AddActorIntoTray(found);
            continue;
        }
        AddressableActorFactory* factory = self->_addressableActorFactory.Get();
        if (!factory) {
            Debug::LogError("[VehicleSelection] no actor factory to make " + thing.ID);
            continue;
        }
        // Nothing is awaited in this loop: all the creations are ordered in one pass and collected
        // further down.
        Engine::Promise<Base2DActor*> made = factory->CreateActor(thing.AddressableLocation, Engine::Vector3{0, 0, 0},
                                                                  Engine::Quaternion::Identity(), self->Content(), gathering);
        requests.push_back({std::move(thing), made});
    }
    Ovistat::CloseTimerContext(gathering);

    const auto waiting = Ovistat::OpenNewTimerContext("VehicleSelection_WaitForVehiclePromises");
    std::vector<VehicleLoad> loads;
    // Loads settle in any order; each one settled is taken in as soon as it is seen.
    const auto takeSettledLoads = [&self, &loads] {
        // Only a pending load moves the iterator on by itself. In the other cases erase returns
        // the next position, so no entry is skipped. self is used unchecked here, so callers must
        // test it after a wait before calling this.
        for (auto load = loads.begin(); load != loads.end();) {
            if (load->load.IsPending()) {
                ++load;
                continue;
            }
            Vehicle* vehicle = load->vehicle.Get();
            if (load->load.IsRejected()) {
                Debug::LogError("[VehicleSelection] " + load->load.Error());
                // Neither listed nor registered, nothing would ever find it under the tray again.
                if (vehicle) Engine::Object::Destroy(vehicle->GetGameObject());
            } else if (vehicle) {
                if (Area* area = self->CurrentArea()) area->AddActor(vehicle);
                self->AddActorIntoTray(vehicle);
            }
            load = loads.erase(load);
        }
    };
    // Requests are taken from the back. With A, B and C ordered and C still pending, A and B wait
    // even if they are ready, but vehicle loads that have settled are taken in at each frame's
    // end.
    while (!requests.empty()) {
        if (requests.back().made.IsPending()) {
            co_await Engine::WaitEndOfFrame();
            if (!self) co_return;
            takeSettledLoads();
            continue;
        }
        // Moved out before pop_back, which destroys the element in the list.
        Request request = std::move(requests.back());
        requests.pop_back();
        // A rejected promise and one resolved with null both end up as null and are skipped with
        // the same warning.
        Base2DActor* actor = request.made.IsResolved() ? request.made.Value() : nullptr;
        if (!actor) {
            Debug::LogWarning("[VehicleSelection] the factory made nothing of " + request.thing.AddressableLocation);
            continue;
        }
        const std::string& id = request.thing.ID;
        // The ID has to be in place before the actor joins the area or the tray, because FindActor
        // and IsMadeByFill go by it.
        if (ID::UniqueID* uniqueId = actor->UniqueID()) {
            uniqueId->SetID(id);
            uniqueId->randomizeOnAwake = false;
        }
        std::shared_ptr<StorageChunk> chunk = storage->GetChunk("actor:" + id);
        if (auto* vehicle = dynamic_cast<Vehicle*>(actor)) {
            // It comes into the tray alone: its driver and attachment stay where they are.
            vehicle->SetShouldLoadDriverAndAttachment(false);
            Engine::Component* runner = owner.Get() ? owner.Get() : self.Get();
            // The load runs alongside the remaining requests. The vehicle joins the area and the
            // tray only once takeSettledLoads sees it finished, whereas an attachment has no load
            // to wait for and joins at once.
            loads.push_back({vehicle, vehicle->Load(chunk, runner, waiting)});
            continue;
        }
        if (Area* area = self->CurrentArea()) area->AddActor(actor);
        self->AddActorIntoTray(actor);
    }
    // The waits below only let what was made settle: with nothing made the area starts at once.
    const bool madeVehicles = !loads.empty();
    takeSettledLoads();
    while (!loads.empty()) {
        co_await Engine::WaitEndOfFrame();
        if (!self) co_return;
        takeSettledLoads();
    }
    Ovistat::CloseTimerContext(waiting);
    if (madeVehicles) {
        co_await Engine::NextFrame();
        if (!self) co_return;
    }

    // Chosen again here, since the caller may have been destroyed during the waits. The tray
    // itself then runs the routine.
    Engine::Component* runner = owner.Get() ? owner.Get() : self.Get();
    Engine::RoutineHandle sceneVehicles = Engine::StartRoutine(runner, MoveSceneVehiclesIn(self, storage, owner));
    co_await sceneVehicles;
    Ovistat::CloseTimerContext(context);
}

// Works in two passes: the scene's marked vehicles are loaded one after another and noted, then
// all of them are moved into the tray together. It goes through self instead of the tray directly,
// because the tray may vanish during any wait.
Engine::Routine VehicleSelection::MoveSceneVehiclesIn(Engine::Weak<VehicleSelection> self,
                                                      std::shared_ptr<StorageContainer> storage,
                                                      Engine::Weak<Engine::Component> caller) {
    struct Noted {
        Engine::Weak<Vehicle> vehicle;
        std::vector<Engine::Weak<CameraViewEnableToggler>> togglers;
    };
    std::vector<Noted> noted;
    std::vector<Engine::Weak<Vehicle>> vehicles;
    // The search result is copied into weak references, since vehicles can be destroyed while an
    // earlier one is loading.
    for (Vehicle* vehicle : Engine::FindObjectsOfType<Vehicle>()) vehicles.emplace_back(vehicle);
    for (const Engine::Weak<Vehicle>& weak : vehicles) {
        Vehicle* vehicle = weak.Get();
        if (!vehicle) continue;
        const std::string chunkId = "actor:" + vehicle->ID();
        // Asked before GetChunk, which would make an empty chunk for a vehicle that has none.
        if (!storage->HasChunk(chunkId)) continue;
        std::shared_ptr<StorageChunk> chunk = storage->GetChunk(chunkId);
        if (!MarkedInTray(*chunk)) continue;
        Engine::Component* runner = caller.Get() ? caller.Get() : self.Get();
        if (!runner) co_return;
        Engine::Promise<void> load = vehicle->Load(chunk, runner, {});
        while (load.IsPending()) co_await Engine::NextFrame();
        if (!self) co_return;
        // A failed load is only logged and the vehicle still goes into the tray. Initialize
        // destroys its vehicle in that case, but this one belongs to the scene.
        if (load.IsRejected()) Debug::LogError("[VehicleSelection] " + load.Error());
        if (!weak) continue;
        // Kept on while it moves into the tray, out of the distance culling's reach.
        std::vector<CameraViewEnableToggler*> togglers;
        weak->GetGameObject()->GetComponentsInChildren(togglers, true);
        Noted entry{weak, {}};
        for (CameraViewEnableToggler* toggler : togglers) {
            toggler->OverrideAndEnableAll();
            entry.togglers.emplace_back(toggler);
        }
        noted.push_back(std::move(entry));
    }
    // Three frame ends pass between the last load and the move, with the togglers still
    // overridden. With nothing noted there is no wait.
    for (int i = 0; i < 3 && !noted.empty(); ++i) {
        co_await Engine::WaitEndOfFrame();
        if (!self) co_return;
    }
    for (Noted& entry : noted) {
        if (entry.vehicle) self->AddActorIntoTray(entry.vehicle.Get());
        // Released only after the move, and also when the vehicle is gone, so a surviving toggler
        // does not stay overridden.
        for (const auto& toggler : entry.togglers)
            if (toggler) toggler->ReleaseOverride();
    }
}

// Saving

Engine::Routine VehicleSelection::SaveRoutine(SaveSlot* saveSlot, Engine::Component* caller) {
    Engine::Weak<VehicleSelection> self = this;
    const SaveSlotRef slot(saveSlot);
    Engine::Weak<Engine::Component> owner = caller;
    // A copy, because the tray's own list may change while a save is being awaited.
    const std::vector<Engine::Weak<Base2DActor>> items = TrayItems();
    for (const auto& item : items) {
        if (!item || !self) continue;
        // What the fill makes is made again by the next Initialize, so only the vehicles that came
        // from the scene are written.
        if (self->IsMadeByFill(item->ID())) continue;
        auto* vehicle = dynamic_cast<Vehicle*>(item.Get());
        if (!vehicle) {
            Debug::LogError("Actor expected to be a Vehicle was not a Vehicle");
            continue;
        }
        // Fetched anew for each vehicle, since the slot may go away during the previous save.
        // Without storage the rest of the tray is given up.
        std::shared_ptr<StorageContainer> storage = slot ? slot->StoragePointer() : nullptr;
        if (!storage) {
            Debug::LogWarning("[VehicleSelection] no save slot: the tray is not saved");
            co_return;
        }
        Engine::Component* runner = owner.Get() ? owner.Get() : self.Get();
        // Saves run one at a time: the next vehicle starts only after this promise has settled.
        Engine::Promise<void> save = vehicle->Save(storage->GetChunk("actor:" + vehicle->ID()), runner, {});
        while (save.IsPending()) co_await Engine::NextFrame();
    }
}

// Taking in and giving back

void VehicleSelection::OnReleased(Engine::Object* released) {
    // The exact type is required, so an object of a class derived from Hoistel is turned away too.
    // This check is what makes the static_cast below valid.
    if (!released || typeid(*released) != typeid(Hoistel)) return;
    auto* draggable = static_cast<Hoistel*>(released);
    Base2DActor* actor = draggable->Actor();
    const Tags::TagQuery* query = AttachmentQuery.Get();
    // There are two ways in: the actor's tags match the query, or the draggable's object carries a
    // Vehicle. With no query set, only vehicles are accepted.
    const bool attachment = actor && query && query->Match(actor->GetTagContainer());
    if (!attachment && !draggable->GetComponent<Vehicle>()) return;
    ObjectSelection::OnReleased(released);
}

void VehicleSelection::AddActorIntoTray(Base2DActor* actor) {
    ObjectSelection::AddActorIntoTray(actor);
    // An actor that is not listed after the base call is left as it was, with no flag set and no
    // turning.
    if (!actor || IndexOf(actor) < 0) return;
    if (auto* vehicle = dynamic_cast<Vehicle*>(actor)) {
        // Paired with RemoveActorFromTray, which clears the flag again.
        vehicle->SetIsInSelection(true);
        vehicle->Orientate(true);
    }
    if (auto* fork = dynamic_cast<HaybaleAttachment*>(actor)) {
        if (Vehicle* holder = fork->HoldingVehicle()) {
            // Off the vehicle, as a grab takes it off; the notice lays it under the vehicle's
            // parent, so it is hung under the tray again.
            holder->Drop(fork);
            fork->NotifyDroppedFromVehicle(holder);
            fork->Draggable()->SetParent(Content());
        }
    }
    SettleActorsInToPosition(true);
}

void VehicleSelection::HandleNewActorInTray(Base2DActor* actor) {
    ObjectSelection::HandleNewActorInTray(actor);
    // A tray that is inactive or disabled gives the new actor the base handling only.
    if (IsActiveAndEnabled()) Engine::StartRoutine(this, DelayedPrepareToDisplay());
}

void VehicleSelection::RemoveActorFromTray(int index) {
    const auto& items = TrayItems();
    Engine::Weak<Base2DActor> item;
    // Taken before the base call, after which the index may point at another item or past the end.
    // An index out of range leaves the item null, so no flag is touched, but the base is still
    // called.
    if (index >= 0 && index < static_cast<int>(items.size())) item = items[index];
    ObjectSelection::RemoveActorFromTray(index);
    if (auto* vehicle = dynamic_cast<Vehicle*>(item.Get())) vehicle->SetIsInSelection(false);
    SettleActorsInToPosition(true);
}

} // namespace Veltra::UI

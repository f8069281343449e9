/*
 * Fills a loaded menu area with one vehicle and a touch player controller, and shifts the
 * background layers on request. The load picks a library entry from the saved id or a fallback,
 * then starts two creations that do not wait for each other, so callers must not count on either
 * object when OnAreaLoadFinished returns. The vehicle reaches _vehicle only through the factory's
 * completion callback. When no entry is chosen, the controller is still made. Scrolling needs just
 * the layer list and the step it is given.
 */
#include "actors/vehicles/drive_vehicle_area.h"

#include "abilities/controllers/player_controller.h"
#include "actors/drag/hoistel.h"
#include "actors/factories/addressable_actor_factory.h"
#include "actors/vehicles/vehicle.h"
#include "actors/vehicles/vehicle_data_library.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "flow/save/save_slot.h"
#include "flow/save/save_slot_ref.h"
#include "flow/save/storage_container.h"
#include "flow/save/unlock_utils.h"

#include <string>

namespace Veltra {

using Engine::Debug;

namespace {

// The id the vehicle selection remembered; empty when there is none.
std::string RememberedVehicleId(const std::string& path) {
    // No active slot, no storage and a path that finds no chunk all end as the empty id, so the
    // caller cannot tell them apart.
    const SaveSlotRef slot = SaveSlotRef::Active();
    StorageContainer* storage = slot ? slot->Storage() : nullptr;
    std::shared_ptr<StorageChunk> chunk;
    std::string key;
    if (!storage || !storage->TryGetChunkFromPath(path, chunk, key)) return "";
    return chunk->GetString(key);
}

// Going from the end, the last unlocked entry; the first entry when none is. Entries that are
// gone are passed over.
VehicleData* FallbackVehicle(const VehicleDataLibrary& library) {
    // With A and B unlocked and C locked, in that order, C is passed over and B is returned.
    for (auto entry = library.vehicles.rbegin(); entry != library.vehicles.rend(); ++entry)
        if (VehicleData* data = entry->Get(); data && UnlockUtils::IsUnlocked(*data)) return data;
    // Reached only when nothing is unlocked, so the entry found here is shown although it is
    // locked.
    for (const Engine::Weak<VehicleData>& entry : library.vehicles)
        if (VehicleData* data = entry.Get()) return data;
    return nullptr;
}

} // namespace

VehicleData* DriveVehicleArea::ChooseVehicle() const {
    const std::string id = RememberedVehicleId(LastSelectedVehicleKey());
    if (id.empty()) Debug::LogWarning("[DriveVehicleArea] failed to find selected vehicle in game save data.");
    const VehicleDataLibrary* library = VehicleLibrary();
    if (!library) {
        Debug::LogWarning("[DriveVehicleArea] has no vehicle library; no vehicle is shown");
        return nullptr;
    }
    // The fallback serves an empty id only. An id the library does not find yields null, and the
    // load goes on without a vehicle.
    if (!id.empty()) return library->FindVehicle(id);
    VehicleData* fallback = FallbackVehicle(*library);
    // Also reached when the library has entries but each of their references is gone.
    if (!fallback) Debug::LogWarning("[DriveVehicleArea] the vehicle library is empty; no vehicle is shown");
    return fallback;
}

void DriveVehicleArea::OnAreaLoadFinished() {
    MenuArea::OnAreaLoadFinished();
    if (VehicleData* data = ChooseVehicle()) SpawnVehicle(*data);
    Engine::StartRoutine(this, SpawnPlayerController(this));
}

void DriveVehicleArea::SpawnVehicle(VehicleData& data) {
    AddressableActorFactory* factory = _addressableActorFactory.Get();
    Engine::Transform* spawnPoint = VehicleSpawnPoint();
    if (!factory || !spawnPoint) {
        Debug::LogError("[DriveVehicleArea] needs its actor factory and its vehicle spawn point to make a vehicle");
        return;
    }
    // Copied, because the callbacks may run after this call has returned and its reference to the
    // data has ended.
    const std::string location = data.templateAssetsLocation;
    factory->CreateActor(location, spawnPoint->Position(), spawnPoint->Rotation(), spawnPoint)
        .Then([self = Engine::Weak<DriveVehicleArea>(this), location](Base2DActor* actor) {
            // The type is tested before the area, so an actor of another type is destroyed whether
            // or not the area is still there. The cast of a null actor is null too, and that case
            // only logs.
            auto* vehicle = dynamic_cast<Veltra::Vehicle*>(actor);
            if (!vehicle) {
                Debug::LogError("[DriveVehicleArea] the template " + location + " made no vehicle");
                if (actor) Engine::Object::Destroy(actor->GetGameObject());
                return;
            }
            if (!self) {
                // The scene went while the vehicle was being made.
                Engine::Object::Destroy(vehicle->GetGameObject());
                return;
            }
            self->_vehicle = vehicle;
            if (auto* draggable = vehicle->Draggable()) {
                draggable->SetIsInSelection(false);
                // Vehicle::OnUpdate leaves the wheels alone while this is set, so its measured
                // movement of nothing does not brake them.
                draggable->isStationery = true;
            }
        })
        .Catch([location](const std::string& error) {
            Debug::LogError("[DriveVehicleArea] failed to make the vehicle " + location + ": " + error);
        });
}

Engine::Routine DriveVehicleArea::SpawnPlayerController(Engine::Weak<DriveVehicleArea> self) {
    // The area is read only here, before the first wait. Afterwards the routine works from the
    // copied key.
    const std::string key = self->_touchPlayerController.runtimeKey;
    auto made = Engine::Addressables::InstantiateAsync(key);
    while (!made.IsDone()) co_await Engine::NextFrame();
    Engine::GameObject* object = made.Result();
    if (auto* controller = object ? object->GetComponent<PlayerController>() : nullptr) {
        controller->InitializeInput();
        controller->SetEnabled(true);
    } else {
        Debug::LogError("[DriveVehicleArea] the player controller template " + key + " gave no PlayerController");
    }
}

void DriveVehicleArea::ScrollParallaxingBackgrounds(float moveSpeed) {
    for (const ParallaxingBackground& background : _parallaxBackgrounds) {
        Engine::Transform* layer = background.BackgroundTransform.Get();
        if (!layer) continue;
        Engine::Vector3 local = layer->LocalPosition();
        const float limit = background.LocalXValueLimit;
        // The wrap looks at where the last call left the layer, then this step is added. With a
        // limit of 10, a multiplier of 2 and a step of -0.5, a layer at -10.5 is put at 10 and
        // ends at 9.
        if (local.x > limit)
            local.x = -limit;
        else if (local.x < -limit)
            local.x = limit;
        local.x += background.ScrollSpeedMultiplier * moveSpeed;
        layer->SetLocalPosition(local);
    }
}

} // namespace Veltra

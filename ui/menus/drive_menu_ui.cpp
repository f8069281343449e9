/*
 * Runs the drive layer, where the held buttons only set a direction and a flag and the frame
 * update turns them into motion. Drive points the vehicle and stores both values; OnUpdate then
 * eases a speed factor between 0 and 1 and scrolls the ground and the parallax layers by it. Both
 * work on the drive area that FindArea remembers. Picking a driver is a routine that outlives the
 * click: it waits for the popup, replaces the seated body, loads the new one over several frames
 * and then seats it. Since objects can vanish during those waits, the routine holds weak
 * references and tests them again after each wait.
 */
#include "ui/menus/drive_menu_ui.h"

#include "actors/characters/character_data.h"
#include "actors/characters/draggable_2d_character.h"
#include "actors/drag/hoistel_config.h"
#include "actors/vehicles/drive_vehicle_area.h"
#include "actors/vehicles/vehicle.h"
#include "core/id/unique_id.h"
#include "core/time/time_utils.h"
#include "core/timing/ovistat.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_offset.h"
#include "engine/skeleton/skeleton_animation.h"
#include "flow/areas/area_collection.h"
#include "flow/save/save_slot_ref.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "ui/layers/driver_popup_ui.h"
#include "ui/popups/popup_template_ui.h"

#include <algorithm>
#include <memory>
#include <string>

namespace Veltra::UI {

using Engine::Debug;

namespace {

// A character without this skeleton is passed over; the switch acts on the skeleton's whole game
// object.
void ShowSkeleton(Engine::SkeletonAnimation* skeleton, bool shown) {
    if (skeleton) skeleton->GetGameObject()->SetActive(shown);
}

} // namespace

void DriveMenuUI::OnStart() { Studio::Brackwell::Hoistel::Data::HoistelConfig::Init(dragConfig.Get()); }

void DriveMenuUI::OnUpdate() {
    const float dt = TimeUtils::GetDeltaTime(TimeScaleType::World);
    // The factor changes by rate times dt and is clamped, so with rate 1 a button held for half a
    // second gives 0.5, and after release the ground needs another half second to stop. It runs
    // before the vehicle check, so the factor also changes while there is no vehicle.
    _acceleration = std::clamp(_acceleration + (_accelerating ? 1.0f : -1.0f) * _accelerationRate * dt, 0.0f, 1.0f);
    // Only the remembered area is read here; the search happens in FindArea, so nothing moves
    // until a press or a driver pick has found the area.
    DriveVehicleArea* area = _area.Get();
    Vehicle* vehicle = area ? area->Vehicle() : nullptr;
    if (!vehicle) return;

    // The wheels and the steam follow the buttons at once; the ground runs down with the speed.
    if (_accelerating)
        vehicle->TurnSteamOn();
    else
        vehicle->TurnSteamOff();
    // The wheel value carries no sign: the facing comes from Orientate in Drive.
    vehicle->ManageWheels(_accelerating ? _vehicleWheelSpeed : 0);

    // At the default speed 0.3, moving right with factor 0.5 and a frame of 0.02 s, the step is
    // 0.003 texture widths. The direction outlasts the release, so the ground runs down the same
    // way it was going.
    const float step = _moveSpeed * _moveDirection * _acceleration * dt;
    _backgroundOffset.x += step;
    if (Engine::Renderer* ground = area->BackgroundRenderer())
        Engine::SetTextureOffset(*ground->GetMaterial(), "_MainTex", _backgroundOffset);
    // The layers take the step with its sign turned, while the texture offset above takes it as it
    // is.
    area->ScrollParallaxingBackgrounds(-step);
}

void DriveMenuUI::LeftDown() { Drive(false); }

void DriveMenuUI::RightDown() { Drive(true); }

// Direction and flag are set even without an area or vehicle; only the turning of the vehicle is
// skipped. The speed factor is left alone, so a change of direction during the run-down continues
// at the current speed.
void DriveMenuUI::Drive(bool rightwards) {
    if (DriveVehicleArea* area = FindArea(); area && area->Vehicle()) area->Vehicle()->Orientate(rightwards);
    _moveDirection = rightwards ? 1.0f : -1.0f;
    _accelerating = true;
}

// An area of another kind makes the cast null, and null is not remembered, so the next call
// searches again. The same happens once the remembered area is destroyed.
DriveVehicleArea* DriveMenuUI::FindArea() {
    if (!_area) {
        AreaCollection* collection = areas.Get();
        _area = dynamic_cast<DriveVehicleArea*>(collection ? collection->FirstActiveAndEnabled() : nullptr);
    }
    return _area.Get();
}

void DriveMenuUI::OnPickDriver() {
    // A second press while the popup is up would seat a second driver once it closes.
    if (_picking.IsRunning()) return;
    // The handle is kept so that the check above can tell whether a pick is still going on.
    _picking = Engine::StartRoutine(this, PickDriverRoutine(this));
}

Engine::Routine DriveMenuUI::PickDriverRoutine(Engine::Weak<DriveMenuUI> self) {
    Engine::Weak<LayeredUI> popup =
        PopupTemplateUI::Exists() ? PopupTemplateUI::Instance()->ShowPopup(PopupTemplateUI::TemplateType::Driver) : nullptr;
    // Covers both a missing popup host and a popup that could not be shown.
    if (!popup) {
        Debug::LogError("[DriveMenuUI] there is no driver popup to show; the driver stays");
        co_return;
    }
    auto answered = PopupUI::WhileShown(popup);
    co_await answered;
    // A popup destroyed by now reads as null and counts as no choice, which leaves the seated
    // driver where it is.
    const auto* choice = dynamic_cast<const DriverPopupUI*>(popup.Get());
    const CharacterData* chosen = choice ? choice->SelectedCharacter() : nullptr;
    if (!self || !chosen) co_return;
    // A copy of the id, so the frames spent loading do not depend on the character data staying
    // alive.
    const std::string id = chosen->id.Value();

    DriveVehicleArea* area = self->FindArea();
    Engine::Weak<Vehicle> vehicle = area ? area->Vehicle() : nullptr;
    if (!vehicle) co_return;
    // The old driver leaves the vehicle before it is destroyed, and before the new one exists: a
    // failure further down leaves the seat empty.
    if (Draggable2DCharacter* seated = self->_driver.Get()) {
        vehicle->Drop(seated);
        Engine::Object::Destroy(seated->GetGameObject());
    }

    Engine::GameObject* body = Engine::Instantiate(self->driverTemplate.Get(), area->GetTransform());
    Engine::Weak<Draggable2DCharacter> driver = body ? body->GetComponent<Draggable2DCharacter>() : nullptr;
    if (!driver) {
        Debug::LogError("[DriveMenuUI] the driver template made no character; no driver is seated");
        if (body) Engine::Object::Destroy(body);
        co_return;
    }
    // Hidden until it is loaded and seated, or the template's own look would show during the
    // loading frames.
    body->SetActive(false);
    if (ID::UniqueID* uniqueId = driver->UniqueID()) {
        uniqueId->randomizeOnAwake = false;
        uniqueId->SetID(id);
    }
    // Set before the load, so Driver() already returns the hidden body while it loads.
    self->_driver = driver;

    const SaveSlotRef slot = SaveSlotRef::Active();
    StorageContainer* storage = slot ? slot->Storage() : nullptr;
    if (storage) {
        const auto context = Quillfen::Ovistat::OpenNewTimerContext("DriveMenuUI_LoadDriver");
        // A character never saved loads from nothing: a menu must not add its chunk to the save.
        const std::string chunkId = "actor:" + id;
        std::shared_ptr<StorageChunk> chunk = storage->HasChunk(chunkId)
                                                  ? storage->GetChunk(chunkId)
                                                  : std::make_shared<StorageChunk>(std::weak_ptr<StorageContainer>(), chunkId);
        Engine::Promise<void> loaded = driver->Load(chunk, self.Get(), context);
        while (loaded.IsPending()) co_await Engine::NextFrame();
        // Seated as the template shows it.
        if (loaded.IsRejected()) Debug::LogError("[DriveMenuUI] failed to load the driver " + id + ": " + loaded.Error());
        // Reached after a failed load as well, so each opened timer context is closed.
        Quillfen::Ovistat::CloseTimerContext(context);
    } else {
        Debug::LogWarning("[DriveMenuUI] no active save slot: the driver " + id + " is seated as its template shows it");
    }
    // The menu, the body or the vehicle may have gone while loading. A body that can no longer be
    // seated is destroyed here, or it would stay hidden under the area.
    if (!self || !driver || !vehicle) {
        if (driver) Engine::Object::Destroy(driver->GetGameObject());
        co_return;
    }

    // In the vehicle the driver is shown by its head and torso skeletons, with the main skeleton
    // switched off.
    ShowSkeleton(driver->HeadSkeletonAnimation(), true);
    ShowSkeleton(driver->TorsoSkeletonAnimation(), true);
    ShowSkeleton(driver->SkeletonAnimation(), false);
    driver->GetGameObject()->SetActive(true);
    vehicle->Place(driver.Get(), false);
    Engine::Transform* anchor = driver->HeadHeldObjectTransformWhileInVehicle();
    // The object on the head moves to the anchor meant for the vehicle and keeps its local
    // placement relative to it.
    if (Base2DActor* hat = driver->HeldObjectHead(); hat && anchor) hat->GetTransform()->SetParent(anchor, false);
    // Comes last, when the driver and the head object are both in place.
    vehicle->Reorientate();
}

} // namespace Veltra::UI

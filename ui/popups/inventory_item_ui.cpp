/*
 * Shows one inventory count and turns a tap into an actor in the world. The count is read from the
 * current game mode whenever it is needed and is not cached here; the label is refreshed on every
 * update, while visibility is set by UpdateActive. TakeItemOutOfInventory checks the count and
 * makes the actor first, and lowers the count and closes the popup only after both succeeded.
 */
#include "ui/popups/inventory_item_ui.h"

#include "actors/actor_template.h"
#include "actors/base_2d_actor.h"
#include "actors/states/actor_state_machine.h"
#include "engine/assets/object_template.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "flow/areas/play_area.h"
#include "flow/camera/main_camera.h"
#include "flow/camera/main_camera_collection.h"
#include "flow/game_modes/base_game_mode.h"
#include "flow/sound/sound_manager.h"
#include "items/machines/spawner_helpers.h"
#include "ui/effects/inventory_particle_sys_helper.h"
#include "ui/popups/popup_ui.h"

namespace Veltra::UI {

namespace {

constexpr const char* kCropStateMachine = "CropSM";
constexpr const char* kCropHarvested = "crop.harvested";
// Seconds a crop waits before it is harvested: its state machine starts in the frame it is made.
constexpr float kHarvestDelay = 0.1f;

// Keeps the first six digits of the RGBA hex, which leaves out alpha: FF8000FF becomes FF8000.
std::string Rgb(const Engine::Color& color) { return color.ToHexRGBA().substr(0, 6); }

void PlayWhenSet(SoundSet* sounds) {
    if (sounds) SoundManager::PlaySound(sounds);
}

// The world point in the middle of the current main camera's view at z 0; the origin without one.
Engine::Vector3 MiddleOfTheScreen(MainCameraCollection* cameras) {
    MainCamera* main = cameras ? cameras->FirstActiveAndEnabled() : nullptr;
    Engine::Camera* camera = main ? main->Camera() : nullptr;
    if (!camera) return {0, 0, 0};
    const Engine::Vector3 at = camera->ViewportToWorldPoint({0.5f, 0.5f, -2});
    return {at.x, at.y, 0};
}

} // namespace

void InventoryItemUI::OnCreate() {
    InventoryMainUI = GetComponentInParent<PopupUI>(true);
    inventoryPartHelper = Engine::FindObjectOfType<InventoryParticleSysHelper>();
    // Hides an entry with nothing to count straight away. OnUpdate does not bring it back, so a
    // rise in the count needs a call to AmountChanged or UpdateActive.
    UpdateActive();
}

void InventoryItemUI::OnUpdate() {
    if (Engine::Text* label = text.Get()) label->SetText(CountText());
}

std::optional<std::int32_t> InventoryItemUI::Count() const {
    auto* mode = dynamic_cast<BaseGameMode*>(GameMode::CurrentGameMode());
    const std::string id = itemId.Value();
    // No value differs from 0: it means there is no game mode to ask or no id to ask for. The
    // callers here treat both as empty.
    if (!mode || id.empty()) return std::nullopt;
    return mode->GetInventoryStat(id, 0);
}

void InventoryItemUI::UpdateActive() {
    const std::optional<std::int32_t> count = Count();
    GetGameObject()->SetActive(count && *count > 0);
}

void InventoryItemUI::SetFromTemplate(const ActorTemplate* kind) {
    if (!kind) return;
    if (Engine::Image* image = ItemImage.Get()) image->SetSprite(kind->PreviewSprite());
    itemId = kind->InventoryID();
    // Must follow the new id, because the count is looked up by it.
    UpdateActive();
}

std::string InventoryItemUI::CountText() const {
    const std::optional<std::int32_t> count = Count();
    // A count of 3 reads x3, the x in fullColor1 and the digit in fullColor2; a negative count
    // falls through to x0.
    if (count && *count > 0)
        return Engine::format("<color=#{0}>x<color=#{1}>{2}</color>", Rgb(fullColor1), Rgb(fullColor2), *count);
    return "<color=#" + Rgb(emptyColor) + ">x0</color>";
}

void InventoryItemUI::TakeItemOutOfInventory() {
    const std::string id = itemId.Value();
    const std::optional<std::int32_t> count = Count();
    // Checked again at the tap, since the entry can still be visible after the count has dropped
    // to 0.
    if (!count || *count <= 0) {
        PlayWhenSet(itemRetrieveFailSfx.Get());
        Engine::Debug::LogWarning("Could not retrieve item: " + id + " from inventory.");
        return;
    }
    const Engine::Vector3 at = MiddleOfTheScreen(_mainCameras.Get());
    Engine::Debug::Log("[Inventory Retrieval] Item's viewport to world position is " + at.ToString());

    // The count goes down only for an item that was made: a broken entry must not eat the child's things.
    const Engine::ObjectTemplate* kind = InventoryTemplate.Get();
    if (!kind) {
        PlayWhenSet(itemRetrieveFailSfx.Get());
        Engine::Debug::LogError("[InventoryItemUI] no template to take " + id + " out of the inventory");
        return;
    }
    Engine::GameObject* made = Engine::Instantiate(kind, at, Engine::Quaternion::Identity());
    Actor* actor = made ? made->GetComponent<Actor>() : nullptr;
    if (!actor) {
        // Without this the object would stay in the scene although the take failed and the count
        // was kept.
        if (made) Engine::Object::Destroy(made);
        PlayWhenSet(itemRetrieveFailSfx.Get());
        Engine::Debug::LogError("[InventoryItemUI] the template of " + id + " made no actor");
        return;
    }
    if (auto* area = Engine::FindObjectOfType<PlayArea>()) made->GetTransform()->SetParent(area->GetTransform());
    // Set again after parenting, so the item stands at the world point whatever the area's own
    // transform is.
    made->GetTransform()->SetPositionAndRotation(at, Engine::Quaternion::Identity());
    // Registered, the area saves it like any of its own; unregistered it would be lost on leaving.
    internal::JoinCurrentArea(made);

    ActorStateMachine* machine = actor->StateMachine();
    // The name only has to contain the crop marker. The routine is started on the actor and not on
    // this entry, which may go inactive when the popup closes below.
    if (machine && machine->GetName().find(kCropStateMachine) != std::string::npos)
        Engine::StartRoutine(actor, HarvestWhenMade(machine));
    if (auto* thing = dynamic_cast<Base2DActor*>(actor)) thing->TryStartFall(false);

    InventoryParticleSysHelper* sparkle = inventoryPartHelper.Get();
    if (sparkle) sparkle->SetPosition(at);
    PlayWhenSet(itemRetrievedSfx.Get());
    if (auto* mode = dynamic_cast<BaseGameMode*>(GameMode::CurrentGameMode())) mode->DecrementInventoryStat(id);
    if (PopupUI* popup = InventoryMainUI.Get()) popup->OnCloseClicked();
    if (sparkle) sparkle->DelayThenPlayParticles(0, 0);
}

Engine::Routine InventoryItemUI::HarvestWhenMade(Engine::Weak<ActorStateMachine> machine) {
    co_await Engine::WaitSeconds(kHarvestDelay);
    // The machine is held weakly and tested after the wait, because it may be destroyed in the
    // meantime.
    if (machine) machine->ChangeState(kCropHarvested);
}

} // namespace Veltra::UI

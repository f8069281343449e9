// The default touch state's inventory button: while a storable thing is held the button lights
// up, pulses and points at itself; over it, the thing's picture stands in for the thing; let go
// there, the thing and the storable things on it are counted into the game mode and destroyed.

#include "abilities/controllers/default_touch_player_controller_state.h"

#include "actors/draggable_2d_object.h"
#include "actors/drag/hoistel.h"
#include "core/tags/tag_query.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "flow/game_modes/base_game_mode.h"
#include "ui/effects/pulse_scale.h"
#include "ui/selection/button_color_states.h"
#include "ui/selection/location_hud_ui.h"

#include <vector>

namespace Veltra {

using Engine::Vector3;
using Studio::Brackwell::Hoistel::Components::Hoistel;

namespace {

bool Contains(const Engine::RectTransform* rect, Vector3 point) {
    return rect && Engine::RectTransformUtility::RectangleContainsScreenPoint(rect, {point.x, point.y});
}

bool ImageShown(const Engine::Image* image) { return image && image->GetGameObject()->ActiveSelf(); }

// The 2D actors whose transform's parent is `holder`'s own: what was placed right on it.
std::vector<Engine::Weak<Base2DActor>> PlacedOn(Base2DActor& holder) {
    std::vector<Engine::Weak<Base2DActor>> placed;
    Engine::Transform* own = holder.GetTransform();
    for (int i = 0; i < own->ChildCount(); ++i)
        if (Engine::Transform* child = own->GetChild(i))
            if (auto* actor = child->GetGameObject()->GetComponent<Base2DActor>()) placed.emplace_back(actor);
    return placed;
}

// Lets `child` go from `holder` where the holder was picked up (keeping its place on it), and
// lets it fall from there: over the button there is no surface below, and a thing with
// nothing below goes back to its holder, which is about to be destroyed.
void ReleaseIntoArea(Base2DActor& holder, Base2DActor& child) {
    const Vector3 offset = child.GetTransform()->Position() - holder.GetTransform()->Position();
    holder.EndHold(&child);
    Hoistel* own = holder.Draggable();
    Hoistel* draggable = child.Draggable();
    if (own && draggable && !own->TransformHistory().empty()) {
        const Vector3 from = own->TransformHistory().back().WorldPosition() + offset;
        draggable->ImmediatelyUpdatePosition({from.x, from.y});
        draggable->UpdateCachedTransformHistory(child.GetTransform()->Parent(), from);
    }
    child.TryStartFall(false);
}

} // namespace

bool DefaultTouchPlayerControllerState::IsStorable(Draggable2DObject* object) const {
    const Tags::TagQuery* query = _inventoriableItemTagQuery.Get();
    return object && query && query->Match(object->GetTagContainer()) && object->IsInventoryIDValid();
}

void DefaultTouchPlayerControllerState::StoreItemInInventory(Draggable2DObject* object, BaseGameMode* gameMode) {
    if (!object || !gameMode) return;
    for (const Engine::Weak<Base2DActor>& entry : PlacedOn(*object)) {
        Base2DActor* child = entry.Get();
        if (!child) continue;
        auto* storable = dynamic_cast<Draggable2DObject*>(child);
        if (IsStorable(storable)) {
            StoreItemInInventory(storable, gameMode);
            continue;
        }
        // A thing that cannot be stored is not the child's to lose: it falls into the area.
        Engine::Debug::Log("[DefaultTouchPlayerControllerState] releasing " + child->GetGameObject()->GetName() +
                           " from " + object->GetGameObject()->GetName() + " into the area");
        ReleaseIntoArea(*object, *child);
    }
    const std::string id = object->InventoryID().value_or("");
    Engine::Debug::Log("[DefaultTouchPlayerControllerState] Incrementing inventory ID " + id);
    gameMode->IncrementInventoryStat(id);
    if (UI::LocationHUDUI* hud = _locationHUD.Get()) hud->TriggerInventorySparkle();
}

void DefaultTouchPlayerControllerState::DropInInventory(Hoistel& draggable, Vector3 point) {
    UI::LocationHUDUI* hud = _locationHUD.Get();
    if (!hud || !Contains(hud->_inventoryButtonRect.Get(), point) || draggable.isStationery) return;
    auto* object = dynamic_cast<Draggable2DObject*>(draggable.Actor());
    if (!IsStorable(object)) return;
    auto* gameMode = dynamic_cast<BaseGameMode*>(GameMode::CurrentGameMode());
    if (!gameMode) return;
    StoreItemInInventory(object, gameMode);
    Engine::Object::Destroy(object->GetGameObject());
    if (Engine::Image* image = hud->_dragItemImage.Get()) image->GetGameObject()->SetActive(false);
}

void DefaultTouchPlayerControllerState::UpdateInventoryButton() {
    UI::LocationHUDUI* hud = _locationHUD.Get();
    if (!hud || !hud->_inventoryButtonRect) return;
    Draggable2DObject* held = nullptr;
    Engine::Sprite* sprite = nullptr;
    bool holdsStorable = false, overButton = false;
    Vector3 overAt{0, 0, 0};
    for (const TouchInstance& record : _touches) {
        Hoistel* draggable = record.draggable.Get();
        auto* object = draggable ? dynamic_cast<Draggable2DObject*>(draggable->Actor()) : nullptr;
        if (!object) continue;
        held = object;
        if (!IsStorable(object)) continue;
        holdsStorable = true;
        sprite = object->InventoryItemSprite();
        if (Contains(hud->_inventoryButtonRect.Get(), record.currentPosition)) {
            overButton = true;
            overAt = record.currentPosition;
        }
    }
    if (Engine::Transform* parent = hud->_inventoryButtonParent.Get())
        parent->SetLocalScale(overButton ? Vector3(1.1f, 1.1f, 1.1f) : Vector3(1, 1, 1));
    UI::ButtonColorStates* colors = hud->_inventoryButtonColorStates.Get();
    UI::PulseScale* pulse = hud->InventoryPulseScale.Get();
    Engine::Image* image = hud->_dragItemImage.Get();
    // Let go over the button but not stored (no game mode to count it): it must not stay hidden.
    if (!holdsStorable && ImageShown(image)) {
        image->GetGameObject()->SetActive(false);
        if (Draggable2DObject* hidden = _hiddenOverInventory.Get()) hidden->ReEnableRenderers();
        _hiddenOverInventory = nullptr;
    }
    if (!holdsStorable) {
        if (pulse) pulse->StopPulsing();
        if (colors) colors->ApplyState(hud->_inventoryButton.Get(), _normalInventoryButtonColorStateID.Value());
        hud->TurnOffInventoryArrow();
        return;
    }
    if (colors) colors->ApplyState(hud->_inventoryButton.Get(), _draggingInventoryButtonColorStateID.Value());
    if (pulse) pulse->TriggerStartPulse();
    hud->TurnOnInventoryArrow();
    if (overButton) {
        if (image && !ImageShown(image) && sprite) {
            image->SetSprite(sprite);
            image->SetNativeSize();
            image->GetGameObject()->SetActive(true);
            if (held) held->DisableRenderers();
            _hiddenOverInventory = held;
        }
    } else if (ImageShown(image)) {
        image->GetGameObject()->SetActive(false);
        if (held) held->ReEnableRenderers();
        _hiddenOverInventory = nullptr;
    }
    if (ImageShown(image)) image->GetTransform()->SetPosition(overAt);
}

} // namespace Veltra

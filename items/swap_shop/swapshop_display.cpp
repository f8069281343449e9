/*
 * Takes one shelf slot from filling to sale. SpawnAndHoldSwapshopItem records the offer and starts
 * an asynchronous spawn, whose result passes through ShowHeldItem to BeginHold and the price
 * widgets. OnUpdate then compares price and inventory to switch the pulse, and RelinquishItem
 * hands the goods over and clears the slot. The steps share `_heldItemData` and `_heldItemActor`;
 * callbacks hold weak references, since the display or its copy may be gone when a spawn ends.
 */
#include "items/swap_shop/swapshop_display.h"

#include "actors/drag/hoistel.h"
#include "actors/factories/addressable_actor_factory.h"
#include "core/id/unique_id.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/text.h"
#include "flow/areas/area.h"
#include "flow/game_modes/base_game_mode.h"
#include "flow/game_modes/inventory_counter_template.h"
#include "items/swap_shop/swapshop_item_data.h"
#include "ui/effects/pulse_scale.h"

#include <string>
#include <vector>

namespace Veltra {

namespace {

void SetShown(Engine::Component* component, bool shown) {
    if (component) component->GetGameObject()->SetActive(shown);
}

// A purchased actor leaves the display a moment after it was made, and falls.
Engine::Routine ReleaseAfterSpawn(Engine::Weak<Base2DActor> actor, Engine::Weak<Engine::Transform> parent) {
    co_await Engine::WaitSeconds(0.05);
    // Both are tested after the wait, because either can be destroyed during those 0.05 seconds.
    if (!actor || !parent) co_return;
    Base2DActor::Reparent(actor->GetTransform(), parent.Get());
    actor->TryStartFall(true);
}

} // namespace

void SwapshopDisplay::OnCreate() {
    Static2DObject::OnCreate();
    // An offer may already have been assigned before creation; then the price is left to
    // ShowHeldItem.
    if (!_heldItemData) SetPriceShown(false);
    _parentShelfSprite = GetGameObject()->GetComponentInParent<Engine::SpriteRenderer>(true);
}

void SwapshopDisplay::OnUpdate() {
    Static2DObject::OnUpdate();
    const SwapshopItemData* offer = _heldItemData.Get();
    const CounterRecipe* recipe = offer ? offer->Recipe() : nullptr;
    UI::PulseScale* pulse = PulseScale.Get();
    if (!recipe || recipe->Ingredients().empty() || !pulse) return;
    const CounterRecipe::Ingredient& price = recipe->Ingredients().front();
    const auto* mode = dynamic_cast<const BaseGameMode*>(GameMode::CurrentGameMode());
    const std::string id = price.InventoryID();
    // Without a base game mode or an inventory id the stock counts as 0. For a price of 5, a stock
    // of 4 stops the pulse and 5 starts it; the IsPulsing tests make each call happen on a change
    // only, not on every frame.
    const std::int32_t count = mode && !id.empty() ? mode->GetInventoryStat(id, 0) : 0;
    if (count >= price.count && !pulse->IsPulsing())
        pulse->TriggerStartPulse();
    else if (count < price.count && pulse->IsPulsing())
        StopPulse();
}

// Offers

Engine::Promise<void> SwapshopDisplay::SpawnAndHoldSwapshopItem(SwapshopItemData* item, InventoryCounterTemplate* inventory) {
    Engine::Promise<void> shown;
    // Stored before the spawn begins, so OnUpdate already compares the price while the copy is
    // loading. A null item empties the record before the promise is rejected.
    _heldItemData = item;
    if (!item) {
        shown.Reject("[SwapshopDisplay] Unable to spawn swapshop display item.");
        return shown;
    }
    Engine::Weak<SwapshopDisplay> self = this;
    Engine::Weak<InventoryCounterTemplate> stats = inventory;
    Engine::Promise<Base2DActor*> spawning = item->SpawnRepresentativeActor(Factory.Get(), SpawnedItemHoldingPosition.Get());
    spawning.Then([self, stats, shown](Base2DActor* actor) {
        if (!self) {
            shown.Reject("[SwapshopDisplay] The display went before its item arrived.");
            return;
        }
        self->ShowHeldItem(actor, stats.Get(), shown);
    });
    spawning.Catch([shown](const std::string& error) { shown.Reject(error); });
    return shown;
}

void SwapshopDisplay::ShowHeldItem(Base2DActor* actor, InventoryCounterTemplate* inventory, const Engine::Promise<void>& shown) {
    // Kept before the checks below, so RelinquishItem can still find the copy when a later step
    // rejects.
    _heldItemActor = actor;
    if (!actor || actor->IsDestroyed()) {
        shown.Reject("[SwapshopDisplay] Unable to spawn swapshop display item.");
        return;
    }
    if (!actor->Draggable()) {
        shown.Reject("[SwapshopDisplay] Actor did not have a Hoistel component.");
        return;
    }
    // The copy on show is never saved with the area.
    if (ID::UniqueID* id = actor->UniqueID()) id->Randomize(ID::UniqueID::StoreNotBoughtPrefix);
    // The copy is held before the price is looked up, so an offer whose price cannot be shown
    // still stands on the shelf, with the promise rejected.
    BeginHold(actor, false, false, false);
    const SwapshopItemData* offer = _heldItemData.Get();
    const CounterRecipe* recipe = offer ? offer->Recipe() : nullptr;
    if (!recipe || recipe->Ingredients().empty()) {
        shown.Reject("[SwapshopDisplay] Recipe had no ingredients.");
        return;
    }
    if (recipe->Ingredients().size() > 1)
        Engine::Debug::LogWarning(
            "[SwapshopDisplay] Recipe has multiple ingredients, but SwapshopDisplay can only handle displaying the first one.");
    const CounterRecipe::Ingredient& price = recipe->Ingredients().front();
    const std::string id = price.InventoryID();
    const InventoryCounterTemplate::InventoryStat* stat = inventory ? inventory->FindStat(id) : nullptr;
    if (!stat) {
        shown.Reject("[SwapshopDisplay] Unable to find a stat with the name " + id);
        return;
    }
    if (Engine::SpriteRenderer* icon = ProduceCostSprite.Get()) {
        const ActorTemplate* kind = stat->template_.Get();
        // A stat without a template clears the icon, so no sprite from elsewhere is shown beside
        // this price.
        icon->SetSprite(kind ? kind->PreviewSprite() : nullptr);
    }
    if (Engine::Text* count = ProduceCostNumeric.Get()) count->SetText(std::to_string(price.count));
    SetPriceShown(true);
    shown.Resolve();
}

void SwapshopDisplay::BeginHold(Base2DActor* toHold, bool /*adjustRotation*/, bool /*moveImmediately*/, bool /*muteSound*/) {
    Engine::Transform* holding = SpawnedItemHoldingPosition.Get();
    // Holding itself would hang the display under its own holding position, so that is refused
    // along with a null actor or a missing position.
    if (!toHold || toHold == this || !holding) return;
    ForgetHeld(toHold);
    AddHeld(toHold);
    toHold->SetHoldingObject(this);
    Hoistel* draggable = toHold->Draggable();
    // The drag component stops moving the actor by itself and is placed once on the holding point
    // below. HandOutDisplayCopy undoes both this and `isStationery` before the copy may fall.
    if (draggable) draggable->SetPositionUpdatesEnabled(false);
    const Engine::Vector3 at = holding->Position();
    Reparent(toHold->GetTransform(), holding);
    if (draggable) {
        draggable->ImmediatelyUpdatePosition({at.x, at.y});
        draggable->isStationery = true;
    }
    toHold->UpdateSortingLayers(std::nullopt, true);
    RaiseHeldActorsChanged();
}

Engine::Renderer* SwapshopDisplay::GetShadowMaskRenderer() { return _parentShelfSprite.Get(); }

// Handing out

void SwapshopDisplay::RelinquishItem() {
    // Needed here because OnUpdate returns early once the offer is cleared and would not end a
    // running pulse.
    StopPulse();
    SwapshopItemData* offer = _heldItemData.Get();
    // The callbacks work on these local copies, since the members are cleared at the end of this
    // method, possibly before the spawn is done.
    Engine::Weak<Base2DActor> copy = _heldItemActor;
    Engine::Weak<SwapshopDisplay> self = this;
    if (offer && offer->HasDifferentPurchasedActors()) {
        Engine::Weak<Engine::Transform> releaseParent = itemParentOnRelease;
        // Purchased actors are created at the holding position, so their offsets count from the
        // shelf. Each is then moved under the release parent by its own routine; without a release
        // parent they stay where they were made.
        offer->SpawnPurchasedActors(Factory.Get(), SpawnedItemHoldingPosition.Get())
            .Then([self, copy, releaseParent](const std::vector<Base2DActor*>& purchased) {
                if (!self) return;
                if (releaseParent)
                    for (Base2DActor* actor : purchased)
                        Engine::StartRoutine(self.Get(), ReleaseAfterSpawn(actor, releaseParent));
                if (!copy) return;
                // Taken off the area's list before it is destroyed, so the area is not left with
                // an entry for a dead actor.
                if (Area* area = self->CurrentArea()) area->RemoveActor(copy.Get());
                Engine::Object::Destroy(copy->GetGameObject());
            });
    } else if (offer) {
        Engine::Promise<Base2DActor*> spawning = offer->SpawnRepresentativeActor(Factory.Get(), itemParentOnRelease.Get());
        // Serves success and failure alike: the Catch below passes null, which leads to the
        // display copy being handed out.
        auto handOut = [self, copy](Base2DActor* actor) {
            if (!self) return;
            if (!actor || actor->IsDestroyed()) {
                // Paid for: the buyer gets the copy that was on show.
                Engine::Debug::LogError("[SwapshopDisplay] Unable to spawn the bought item; handing out the display copy.");
                self->HandOutDisplayCopy(copy.Get());
                return;
            }
            if (ID::UniqueID* id = actor->UniqueID()) id->Randomize(ID::UniqueID::StoreBoughtPrefix);
            if (copy)
                if (Hoistel* draggable = actor->Draggable()) {
                    // The bought actor starts from where the copy stands, so the swap happens in
                    // place; the copy is destroyed only after its replacement has been added and
                    // told to fall.
                    const Engine::Vector3 at = copy->GetTransform()->Position();
                    draggable->ImmediatelyUpdatePosition({at.x, at.y});
                }
            if (Area* area = self->CurrentArea()) area->AddActor(actor);
            actor->TryStartFall(true);
            if (copy) Engine::Object::Destroy(copy->GetGameObject());
            if (Engine::ParticleSystem* effect = self->_itemCompleteFX.Get()) effect->Play();
        };
        spawning.Then(handOut);
        spawning.Catch([handOut](const std::string& error) {
            Engine::Debug::LogError(error);
            handOut(nullptr);
        });
    }
    // Cleared at once, without waiting for the spawn. A second call then finds no offer and takes
    // neither branch, so one purchase is not handed out twice.
    _heldItemData = nullptr;
    _heldItemActor = nullptr;
    SetPriceShown(false);
}

void SwapshopDisplay::HandOutDisplayCopy(Base2DActor* copy) {
    if (!copy || copy->IsDestroyed()) return;
    ForgetHeld(copy);
    copy->SetHoldingObject(nullptr);
    if (Hoistel* draggable = copy->Draggable()) {
        draggable->isStationery = false;
        draggable->SetPositionUpdatesEnabled(true);
    }
    Area* area = CurrentArea();
    // The release parent comes first, then the current area's transform; with neither, the copy is
    // given no parent.
    Engine::Transform* parent = itemParentOnRelease ? itemParentOnRelease.Get() : area ? area->GetTransform() : nullptr;
    Reparent(copy->GetTransform(), parent);
    if (ID::UniqueID* id = copy->UniqueID()) id->Randomize(ID::UniqueID::StoreBoughtPrefix);
    // Added only if looking up its id does not already yield this very actor, which avoids
    // registering it twice.
    if (area && area->FindActor(copy->ID(), true) != copy) area->AddActor(copy);
    copy->TryStartFall(true);
}

// Helpers

void SwapshopDisplay::SetPriceShown(bool shown) {
    SetShown(ProduceCostSprite.Get(), shown);
    SetShown(ProduceCostXText.Get(), shown);
    SetShown(ProduceCostNumeric.Get(), shown);
}

void SwapshopDisplay::StopPulse() {
    if (UI::PulseScale* pulse = PulseScale.Get()) pulse->StopPulsing();
    // A pulse can be stopped in mid-swing, so the scale is put back to 1 or the next item would
    // appear at the wrong size.
    if (Engine::Transform* holding = SpawnedItemHoldingPosition.Get()) holding->SetLocalScale({1, 1, 1});
}

} // namespace Veltra

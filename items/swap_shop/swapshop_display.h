#pragma once

// One shelf slot of the swap shop. It shows one offer at a time: a copy of the offer's actor held
// under `SpawnedItemHoldingPosition`, the first ingredient's icon with "x" and the count, and a
// pulse while the counted inventory can pay:
//
//     display->SpawnAndHoldSwapshopItem(offer, inventoryTemplate);   // filled once per visit
//     display->RelinquishItem();                                     // after the price was paid
//
// The copy on show carries a "storenotbought:" id, so the area never saves it; the actor handed
// out to the buyer gets a "storebought:" id and is saved with the area.

#include "actors/static_2d_object.h"
#include "engine/async/promise.h"

namespace Engine {
class ParticleSystem;
class SpriteRenderer;
class Text;
} // namespace Engine

namespace Veltra::UI {
class PulseScale;
}

namespace Veltra {

class AddressableActorFactory;
class InventoryCounterTemplate;
class SwapshopItemData;

class SwapshopDisplay : public Static2DObject {
public:
    // Set in the editor.
    Engine::Weak<Engine::SpriteRenderer> ProduceCostSprite;
    // World-space texts: the "x" sign and the count.
    Engine::Weak<Engine::Text> ProduceCostXText;
    Engine::Weak<Engine::Text> ProduceCostNumeric;
    // The pulse and the buying ability's shake act on it.
    Engine::Weak<Engine::Transform> SpawnedItemHoldingPosition;
    // On the holding position's object.
    Engine::Weak<UI::PulseScale> PulseScale;
    bool IsBottomShelf = false;
    Engine::Weak<AddressableActorFactory> Factory;
    // Receives handed-out actors; may be unset.
    Engine::Weak<Engine::Transform> itemParentOnRelease;
    Engine::Weak<Engine::ParticleSystem> _itemCompleteFX;

    SwapshopItemData* HeldItemData() const { return _heldItemData.Get(); }
    Base2DActor* HeldItemActor() const { return _heldItemActor.Get(); }
    // The nearest sprite renderer on the display's object or above it, found at creation.
    Engine::SpriteRenderer* parentShelfSprite() const { return _parentShelfSprite.Get(); }

    // Resolves once the copy is held and the price shown; rejected with the reason otherwise
    // (the display keeps the offer).
    Engine::Promise<void> SpawnAndHoldSwapshopItem(SwapshopItemData* item, InventoryCounterTemplate* inventory);
    // Hands the offer out to the buyer and empties the display until the area is loaded again.
    void RelinquishItem();
    // Holds `toHold` still under the holding position; the flags are not used.
    void BeginHold(Base2DActor* toHold, bool adjustRotation, bool moveImmediately, bool muteSound) override;
    Engine::Renderer* GetShadowMaskRenderer() override;

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void ShowHeldItem(Base2DActor* actor, InventoryCounterTemplate* inventory, const Engine::Promise<void>& shown);
    void SetPriceShown(bool shown);
    void StopPulse();
    // The display copy goes to the buyer itself when no fresh copy could be made.
    void HandOutDisplayCopy(Base2DActor* copy);

    Engine::Weak<SwapshopItemData> _heldItemData;
    Engine::Weak<Base2DActor> _heldItemActor;
    Engine::Weak<Engine::SpriteRenderer> _parentShelfSprite;
};

} // namespace Veltra

#pragma once

// One offer of the swap shop: its price (a counted-inventory recipe whose result is the offer's
// result), the actor its shelf display shows, and what the buyer is handed:
//
//     offer->SpawnRepresentativeActor(factory, holdingPosition).Then([](Base2DActor* copy) { ... });
//
// Only the first ingredient of the price is ever shown.

#include "engine/assets/asset.h"
#include "engine/async/promise.h"
#include "engine/math/vector3.h"
#include "items/recipes/counter_recipe.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class Transform;
}

namespace Veltra {

class AccessoryTemplate;
class AddressableActorFactory;
class Base2DActor;
class BaseItemData;
class SwapshopDisplay;

class SwapshopItemData : public Engine::Asset {
public:
    // Set in the editor.
    Engine::Weak<CounterRecipe> _recipe;
    bool _canPlaceOnBottomShelf = true;
    // The buyer gets the purchased actors instead of a fresh copy of the representative actor.
    bool _hasDifferentPurchasedActors = false;

    CounterRecipe* Recipe() const { return _recipe.Get(); }
    bool CanPlaceOnBottomShelf() const { return _canPlaceOnBottomShelf; }
    bool HasDifferentPurchasedActors() const { return _hasDifferentPurchasedActors; }

    // The unlock-key path set when the offer is bought; empty when there is none.
    virtual std::string UnlockKey() const = 0;
    // Whose lock state decides whether the offer is still on sale; none: always on sale.
    virtual BaseItemData* baseItemData() const = 0;
    // The actor shown on the display, created under `parent`.
    virtual Engine::Promise<Base2DActor*> SpawnRepresentativeActor(AddressableActorFactory* actorFactory,
                                                                   Engine::Transform* parent) = 0;
    // What a buyer of an offer with different purchased actors is handed; always settles.
    virtual Engine::Promise<std::vector<Base2DActor*>> SpawnPurchasedActors(AddressableActorFactory* actorFactory,
                                                                            Engine::Transform* parent) = 0;
    // False only for an offer kept off bottom shelves on a bottom shelf.
    virtual bool DisplayMeetsCriteria(const SwapshopDisplay& display) const;
    // Choosier offers are placed first: 1 for one kept off bottom shelves, else 0.
    virtual std::int32_t Choosiness() const { return _canPlaceOnBottomShelf ? 0 : 1; }
};

// An offer of an accessory.
class SwapshopAccessoryData : public Engine::AssetType<SwapshopAccessoryData, SwapshopItemData> {
public:
    // Set in the editor.
    Engine::Weak<AccessoryTemplate> AccessoryTemplateData;
    // Factory keys of the purchased actors, and where each lands in the parent's local space
    // (a key without an offset lands on the parent's origin).
    std::vector<std::string> AddressableLocationOfPurchasedActors;
    std::vector<Engine::Vector3> OffsetsAfterSpawns;

    std::string UnlockKey() const override;
    BaseItemData* baseItemData() const override;
    Engine::Promise<Base2DActor*> SpawnRepresentativeActor(AddressableActorFactory* actorFactory,
                                                           Engine::Transform* parent) override;
    // Resolves with the actors that arrived, in order of arrival, once every creation has
    // settled; a creation that fails is logged and left out.
    Engine::Promise<std::vector<Base2DActor*>> SpawnPurchasedActors(AddressableActorFactory* actorFactory,
                                                                    Engine::Transform* parent) override;
};

} // namespace Veltra

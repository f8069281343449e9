/*
 * Decides which shelves suit an offer and turns an accessory offer into actors.
 * SpawnRepresentativeActor passes on the factory's promise for a single actor, while
 * SpawnPurchasedActors starts one creation per key and joins the outcomes through a shared
 * countdown. Both answer through promises, so callers must be ready for a result that comes later.
 */
#include "items/swap_shop/swapshop_item_data.h"

#include "actors/accessories/accessory_template.h"
#include "actors/base_2d_actor.h"
#include "actors/drag/hoistel.h"
#include "actors/factories/addressable_actor_factory.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "items/swap_shop/swapshop_display.h"

#include <memory>

namespace Veltra {

bool SwapshopItemData::DisplayMeetsCriteria(const SwapshopDisplay& display) const {
    return _canPlaceOnBottomShelf || !display.IsBottomShelf;
}

std::string SwapshopAccessoryData::UnlockKey() const {
    const AccessoryTemplate* kind = AccessoryTemplateData.Get();
    return kind ? kind->unlockKey.Value() : std::string();
}

// The template doubles as the item data, so the accessory's own unlock state decides whether the
// offer is on sale.
BaseItemData* SwapshopAccessoryData::baseItemData() const { return AccessoryTemplateData.Get(); }

Engine::Promise<Base2DActor*> SwapshopAccessoryData::SpawnRepresentativeActor(AddressableActorFactory* actorFactory,
                                                                              Engine::Transform* parent) {
    const AccessoryTemplate* kind = AccessoryTemplateData.Get();
    if (!actorFactory || !kind) {
        Engine::Promise<Base2DActor*> refused;
        refused.Reject("[SwapshopAccessoryData] " + GetName() + " has no factory or no accessory template to spawn from.");
        return refused;
    }
    return actorFactory->CreateActor(kind->addressableLocation, parent);
}

Engine::Promise<std::vector<Base2DActor*>> SwapshopAccessoryData::SpawnPurchasedActors(AddressableActorFactory* actorFactory,
                                                                                       Engine::Transform* parent) {
    struct Gathering {
        Engine::Promise<std::vector<Base2DActor*>> done;
        std::vector<Base2DActor*> arrived;
        std::size_t pending = 0;
    };
    // Shared because the callbacks can run after this method has returned; each holds a reference
    // that keeps the record alive.
    auto gathering = std::make_shared<Gathering>();
    const std::size_t keys = AddressableLocationOfPurchasedActors.size();
    // With no creation started, nothing would ever count `pending` down, so the promise is
    // resolved here with an empty list.
    if (keys == 0 || !actorFactory) {
        if (keys > 0) Engine::Debug::LogError("[SwapshopAccessoryData] " + GetName() + " has no factory for its purchased actors.");
        gathering->done.Resolve({});
        return gathering->done;
    }
    // Set to the full count before the loop; counting up per key could reach 0 too early if a
    // creation finished at once.
    gathering->pending = keys;
    Engine::Weak<Engine::Transform> under = parent;
    const std::string name = GetName();
    for (std::size_t i = 0; i < keys; ++i) {
        const std::string key = AddressableLocationOfPurchasedActors[i];
        // Without an offset of its own the actor stays on the parent's origin.
        const Engine::Vector3 offset = i < OffsetsAfterSpawns.size() ? OffsetsAfterSpawns[i] : Engine::Vector3{0, 0, 0};
        auto arrive = [gathering, under, offset, key, name](Base2DActor* actor) {
            if (!actor || actor->IsDestroyed()) {
                Engine::Debug::LogError("[SwapshopAccessoryData] " + name + " could not spawn purchased actor " + key);
            } else {
                gathering->arrived.push_back(actor);
                Base2DActor::Hoistel* draggable = actor->Draggable();
                if (draggable && under) {
                    // Turns the local offset into a world position: under an unrotated, unscaled
                    // parent at (5, 2), an offset of (1, 0, 0) lands at (6, 2).
                    const Engine::Vector3 at = under->TransformPoint(offset);
                    draggable->ImmediatelyUpdatePosition({at.x, at.y});
                }
            }
            // Failures count too: with three keys and one failure, the third outcome brings
            // `pending` to 0 and resolves with two actors.
            if (--gathering->pending == 0) gathering->done.Resolve(gathering->arrived);
        };
        Engine::Promise<Base2DActor*> made = actorFactory->CreateActor(key, parent);
        made.Then(arrive);
        made.Catch([arrive](const std::string&) { arrive(nullptr); });
    }
    return gathering->done;
}

} // namespace Veltra

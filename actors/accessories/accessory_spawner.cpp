/*
 * Gives each unlocked accessory template an actor and each such actor a stand, reusing what the
 * area already has registered. The first step fills SpawnedAccessories, the second walks that list
 * to fill SpawnedAccessoryHolders, and the third arranges the second list, so each needs the one
 * before it to be finished. The first two suspend while the factory works, so they hold actors and
 * templates weakly and check them again after a wait.
 */
#include "actors/accessories/accessory_spawner.h"

#include "actors/accessories/accessory.h"
#include "actors/accessories/accessory_collection.h"
#include "actors/accessories/accessory_holder.h"
#include "actors/accessories/accessory_template.h"
#include "actors/drag/hoistel.h"
#include "actors/factories/addressable_actor_factory.h"
#include "core/id/unique_id.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "flow/areas/area.h"
#include "flow/save/unlock_utils.h"

#include <cmath>

namespace Veltra {

namespace {

// The factory's request, waited for frame by frame until it has settled either way.
Engine::Routine AwaitCreated(Engine::Promise<Base2DActor*> request, std::shared_ptr<Engine::Weak<Base2DActor>> made) {
    co_await request;
    // Written only on success. A failed request leaves made empty, which both callers report as an
    // actor that could not be spawned.
    if (request.IsResolved()) *made = request.Value();
}

} // namespace

Engine::Routine AccessorySpawner::SpawnUnlockedAccessories() {
    Engine::Weak<AccessorySpawner> self = this;
    const AccessoryCollection* collection = accessories.Get();
    if (!collection) co_return;
    const std::vector<AccessoryTemplate*> templates = collection->Items();
    // Weak copies, because a template may be destroyed while the routine is suspended; the raw
    // pointers are not used after this line.
    std::vector<Engine::Weak<AccessoryTemplate>> kinds(templates.begin(), templates.end());
    for (const auto& kind : kinds) {
        if (!self || !kind || !UnlockUtils::IsUnlocked(*kind)) continue;
        Area* area = activeArea.Get();
        // An actor already registered under the template's id is taken over instead of being
        // created twice. One that is not an Accessory is passed over, and nothing is created in
        // its place.
        if (Base2DActor* found = area ? area->FindActor(kind->uniqueId.Value()) : nullptr) {
            if (auto* accessory = dynamic_cast<Accessory*>(found)) SpawnedAccessories.emplace_back(accessory);
            continue;
        }
        AddressableActorFactory* factory = actorFactory.Get();
        // Stays empty when there is no factory, so that case ends in the same error as a failed
        // request.
        auto made = std::make_shared<Engine::Weak<Base2DActor>>();
        if (factory) {
            Engine::RoutineHandle creating =
                Engine::StartRoutine(this, AwaitCreated(factory->CreateActor(kind->addressableLocation, GetTransform()), made));
            co_await creating;
        }
        // The spawner may be gone after the wait, so no member may be touched before this check.
        if (!self || !kind) co_return;
        Base2DActor* actor = made->Get();
        if (!actor) {
            Engine::Debug::LogError("[AccessorySpawner] Could not spawn accessory actor for " + kind->GetName());
        } else if (auto* accessory = dynamic_cast<Accessory*>(actor)) {
            SpawnedAccessories.emplace_back(accessory);
            Engine::Debug::Log("[AccessorySpawner] Done loading actor " + kind->GetName());
        } else {
            Engine::Debug::LogError("[AccessorySpawner] Spawned accessory " + actor->GetGameObject()->GetName() +
                                    " was not of type Accessory");
        }
    }
}

Engine::Routine AccessorySpawner::SpawnAccessoryHoldersAndHoldAccessories() {
    Engine::Weak<AccessorySpawner> self = this;
    Engine::Debug::Log(Engine::format("[AccessorySpawner] Attempting to spawn accessory holders for {} accessories",
                                      SpawnedAccessories.size()));
    // A copy, so the loop's iterators stay valid if SpawnedAccessories changes during a wait.
    const std::vector<Engine::Weak<Accessory>> spawned = SpawnedAccessories;
    for (const auto& accessory : spawned) {
        if (!self) co_return;
        if (!accessory) continue;
        // RetreatToAccessoryHolder builds the same string to find the stand, so the two must stay
        // alike. A display name of "Hat" gives "SpawnedAccessoryHolders.Hat".
        const std::string holderId = std::string(HolderIdPrefix) + accessory->DisplayName();
        Area* area = activeArea.Get();
        AccessoryHolder* holder = nullptr;
        if (Base2DActor* found = area ? area->FindActor(holderId) : nullptr) {
            holder = dynamic_cast<AccessoryHolder*>(found);
            // The id is taken by another kind of actor, so this accessory gets no stand.
            if (!holder) continue;
        } else {
            auto made = std::make_shared<Engine::Weak<Base2DActor>>();
            if (AddressableActorFactory* factory = actorFactory.Get()) {
                Engine::RoutineHandle creating = Engine::StartRoutine(
                    this, AwaitCreated(factory->CreateActor(accessoryHolderTemplatePath, accessoryHolderRoot.Get()), made));
                co_await creating;
            }
            if (!self) co_return;
            Base2DActor* actor = made->Get();
            if (!actor) {
                // The accessory may have been destroyed during the wait too, hence the empty name
                // as fallback.
                Engine::Debug::LogError("[AccessorySpawner] Could not spawn accessory holder for " +
                                        (accessory ? accessory->GetGameObject()->GetName() : std::string()));
                continue;
            }
            holder = dynamic_cast<AccessoryHolder*>(actor);
            if (!holder) {
                Engine::Debug::LogError(Engine::format("[AccessorySpawner] Spawned accessory holder {} is not of type {}",
                                                       actor->GetGameObject()->GetName(), "Veltra.AccessoryHolder"));
                continue;
            }
            // Gives the new stand the id that the lookup above searches by.
            if (ID::UniqueID* id = holder->UniqueID()) id->SetID(holderId);
        }
        SpawnedAccessoryHolders.emplace_back(holder);
        // A worn accessory stays on its character. Its stand is listed all the same and takes its
        // place in the rows.
        if (accessory && !accessory->HoldingCharacter()) holder->HoldAccessory(accessory.Get(), true);
    }
}

void AccessorySpawner::PositionHoldersIntoRows() {
    // Destroyed stands are dropped first, so that they leave no gaps in the rows and the loop
    // below can use each entry without a null check.
    std::erase_if(SpawnedAccessoryHolders, [](const auto& holder) { return !holder; });
    const int count = static_cast<int>(SpawnedAccessoryHolders.size());
    if (maximumRows == 0 || count == 0) {
        Engine::Debug::LogError(
            "[AccessorySpawner] The spawner is not configured properly. Either the maximumRows is 0 or there are no "
            "spawnedAccessoryHolders.");
        return;
    }
    // Rounded up so that all stands fit: 5 stands in 2 rows give ceil(2.5) = 3 a row, laid out as
    // 3 and 2. Integer division would give 2 a row and leave the fifth stand unplaced.
    const int perRow = static_cast<int>(std::ceil(static_cast<double>(count) / maximumRows));
    // Reached with a negative maximumRows: 5 stands and -2 rows give -2.
    if (perRow <= 0) {
        Engine::Debug::LogError("[AccessorySpawner] Somehow the amount of spawned accessories divided by the rows came out to 0 or less!");
        return;
    }
    Engine::Transform* root = accessoryHolderRoot ? accessoryHolderRoot.Get() : GetTransform();
    int index = 0;
    // Rows are filled one after another until the stands run out, so later rows may be short or
    // empty: 4 stands in 3 rows go 2, 2 and 0.
    for (int row = 0; row < maximumRows && index < count; ++row)
        for (int place = 0; place < perRow && index < count; ++place, ++index) {
            AccessoryHolder* holder = SpawnedAccessoryHolders[static_cast<std::size_t>(index)].Get();
            // Spreads the places from 0 to the full rowWidth: 3 a row give 0, 0.5 and 1, or x = 0,
            // 4.75 and 9.5 at the default width. A single place goes in the middle, which also
            // avoids dividing by zero. A short row keeps the same spacing and is not centred.
            const float f = perRow == 1 ? 0.5f : static_cast<float>(place) / static_cast<float>(perRow - 1);
            const Engine::Vector3 at = root->TransformPoint({f * rowWidth, newRowVerticalOffset * static_cast<float>(row), 0});
            if (Base2DActor::Hoistel* draggable = holder->Draggable()) draggable->ImmediatelyUpdatePosition({at.x, at.y});
            Engine::Transform* stand = holder->GetTransform();
            // Accessories hung before the stand moved are held again, which puts them at its new
            // position at once.
            for (int i = 0; i < stand->ChildCount(); ++i)
                if (auto* accessory = stand->GetChild(i)->GetComponent<Accessory>()) holder->HoldAccessory(accessory, true);
        }
}

} // namespace Veltra

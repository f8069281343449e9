// The stored-actor tray (declared with the tray family in object_selection.h): the whole tray
// in one chunk of the slot, rewritten by every save.

#include "ui/selection/object_selection.h"

#include "actors/base_2d_actor.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "flow/areas/area.h"
#include "flow/save/save_slot.h"
#include "flow/save/save_slot_ref.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Veltra::UI {

using Engine::Debug;

namespace {

// Saving and filling both take an item's chunk name from here, so the two cannot drift apart.
std::string ItemChunk(int index) { return Engine::format(InventorySelection::ItemChunkFormat, index); }

} // namespace

Engine::Routine InventorySelection::Initialize(SaveSlot* saveSlot, Engine::Component* /*caller*/) {
    Engine::Weak<InventorySelection> self = this;
    const SaveSlotRef slot(saveSlot);
    std::shared_ptr<StorageContainer> storage = slot ? slot->StoragePointer() : nullptr;
    if (!storage || !storage->HasChunk(ChunkName)) {
        Debug::Log("[InventorySelection] Doesn't have storage chunk named InventorySaveChunk on load, so nothing was "
                   "loaded in to the InventorySelection.");
        co_return;
    }
    std::shared_ptr<StorageChunk> chunk = storage->GetChunk(ChunkName);
    // A count that is missing or of another kind reads as 0. The clamp below then limits it to the
    // child chunks present: 5 with three chunks becomes 3, and -2 becomes 0.
    const int saved = chunk->GetPropertyType(CountKey) == StorageChunk::PropertyType::Int ? chunk->GetInt(CountKey) : 0;
    Debug::Log(Engine::format("[InventorySelection] {0} items being loaded from the inventory.", saved));
    // The count alone bounds nothing: a damaged one must not walk billions of missing items.
    const int count = std::clamp(saved, 0, static_cast<int>(chunk->GetAllChunks().size()));
    Area* area = self->CurrentArea();
    // An empty tray needs no area, so a count of 0 passes without a warning.
    if (!area && count > 0) {
        Debug::LogWarning("[InventorySelection] no current area to restore the stored actors in");
        co_return;
    }

    // Shared with the callbacks, which may still run after this routine has ended. The actors are
    // held weakly, as one may be destroyed before the others have loaded.
    auto loaded = std::make_shared<std::vector<Engine::Weak<Base2DActor>>>();
    std::vector<Engine::Promise<Base2DActor*>> loads;
    // Starts every load before waiting for the first, so that they run side by side.
    for (int i = 0; i < count; ++i) {
        if (!chunk->HasChunk(ItemChunk(i))) {
            Debug::LogWarning("[InventorySelection] " + ItemChunk(i) + " is missing; that item is skipped");
            continue;
        }
        Engine::Promise<Base2DActor*> load = area->LoadActor(chunk->GetChunk(ItemChunk(i)), false);
        // In the order the loads finish.
        load.Then([loaded](Base2DActor* actor) { loaded->emplace_back(actor); });
        loads.push_back(load);
    }
    // Asks only whether a load is pending, so one that failed ends its wait too and does not hold
    // up the rest.
    for (const Engine::Promise<Base2DActor*>& load : loads)
        while (load.IsPending()) co_await Engine::NextFrame();
    // The first test of the tray, because the routine has not waited before this point.
    if (!self) co_return;

    // The tray is filled in one go after all loads have ended, in the order they finished, which
    // may differ from the order saved.
    for (std::size_t i = 0; i < loaded->size(); ++i) {
        Base2DActor* actor = (*loaded)[i].Get();
        if (!actor) {
            Debug::LogWarning(Engine::format("[InventorySelection] Actor at index {0} was null.", i));
            continue;
        }
        self->AddActorIntoTray(actor);
    }
}

Engine::Routine InventorySelection::SaveRoutine(SaveSlot* saveSlot, Engine::Component* /*caller*/) {
    Engine::Weak<InventorySelection> self = this;
    const SaveSlotRef slot(saveSlot);
    std::shared_ptr<StorageContainer> storage = slot ? slot->StoragePointer() : nullptr;
    if (!storage) {
        Debug::LogWarning("[InventorySelection] no save slot: the tray is not saved");
        co_return;
    }
    std::shared_ptr<StorageChunk> chunk = storage->GetChunk(ChunkName);
    // Child chunks and values of the last save go first. Otherwise a tray that shrank from five
    // items to three would leave items 3 and 4 behind.
    chunk->ClearChunks();
    chunk->DeleteAll();
    // A copy, so that the count written next and the indices below stay true if the tray changes
    // during the waits.
    const std::vector<Engine::Weak<Base2DActor>> items = TrayItems();
    chunk->SetInt(CountKey, static_cast<std::int32_t>(items.size()));
    Debug::Log(Engine::format("[InventorySelection] Saving {0} items to the inventory.", items.size()));
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Asked for again for each item: the tray or its area may have gone while the previous
        // item was saved. The items already written stay in the chunk.
        Area* area = self ? self->CurrentArea() : nullptr;
        if (!area) {
            Debug::LogWarning("[InventorySelection] no current area to save the stored actors with");
            co_return;
        }
        // Taken before the item is tested, so that a vanished item still has a chunk and the
        // number of chunks keeps up with the count.
        std::shared_ptr<StorageChunk> item = chunk->GetChunk(ItemChunk(static_cast<int>(i)));
        if (!items[i]) {
            // Counted all the same: the next fill warns of it and restores the others.
            Debug::LogWarning(Engine::format("[InventorySelection] item {0} went before it was saved", i));
            continue;
        }
        // One item at a time: the next is begun when this save is no longer pending.
        Engine::Promise<void> save = area->SaveActor(item, items[i].Get());
        while (save.IsPending()) co_await Engine::NextFrame();
    }
}

} // namespace Veltra::UI

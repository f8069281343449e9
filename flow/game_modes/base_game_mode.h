#pragma once

// A game mode with the counted inventory: inventory id to count, each id bounded by its entry of
// `_inventoryTemplate`, saved into and loaded from the slot's "__game_mode" chunk. It holds its
// loading pause tag by itself while the loading controller runs a load.
//
//     mode->IncrementInventoryStat("carrot");   // clamped to the carrot entry's bounds
//     int carrots = mode->GetInventoryStat("carrot", 0);
//     mode->Save(slot->Storage()->GetChunk("__game_mode"), caller, context);

#include "flow/game_modes/game_mode.h"
#include "flow/game_modes/inventory_counter_template.h"
#include "flow/save/i_storage_object.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Veltra {

class AchievementPool;

class BaseGameMode : public GameMode, public IStorageObject {
public:
    // Set in the editor.
    // Saved after the counted inventory.
    Engine::Weak<AchievementPool> _achievements;
    Engine::Weak<InventoryCounterTemplate> _inventoryTemplate;
    // Held while a load runs; must be among the pausable tags.
    Engine::Weak<Tags::Tag> _loadingTag;
    // Raised with the inventory id after every stored count, changed or not.
    Engine::Weak<Engine::StringGameEvent> _onInventoryCountChanged;

    InventoryCounterTemplate* InventoryTemplate() const { return _inventoryTemplate.Get(); }
    Tags::Tag* LoadingTag() const { return _loadingTag.Get(); }
    Engine::StringGameEvent* OnInventoryCountChanged() const { return _onInventoryCountChanged.Get(); }
    // The ids that hold a count, in id order.
    std::vector<std::string> InventoryIDs() const {
        std::vector<std::string> ids;
        ids.reserve(_inventory.size());
        for (const auto& [id, count] : _inventory) ids.push_back(id);
        return ids;
    }

    // Rebuilds the counts from the template's defaults (unclamped); no event.
    void Initialize(const std::string& options) override;
    void ResetInventoryStats();
    // Unless `overrideLimits`, an id the template lacks is refused with a warning and the value
    // is clamped to the entry's [minValue, maxValue].
    void SetInventoryStat(const std::string& id, std::int32_t value, bool overrideLimits);
    // Also marks the preference flag "storedItemKey" that the HUD reads.
    void IncrementInventoryStat(const std::string& id);
    void DecrementInventoryStat(const std::string& id);
    std::int32_t GetInventoryStat(std::string_view id, std::int32_t defaultValue) const;
    bool TryGetInventoryStat(std::string_view id, std::int32_t& value) const;
    // Count above 0 when the id holds one; else `defaultValue`.
    bool IsInventoryStat(std::string_view id, bool defaultValue) const;

    // `chunk` is the "__game_mode" chunk itself. Both run on `caller`; each settles once the
    // counts are written or read, and is rejected when `caller` goes first.
    Engine::Promise<void> Save(std::shared_ptr<StorageChunk> chunk, Engine::Component* caller,
                               Quillfen::OvistatContext context) override;
    Engine::Promise<void> Load(std::shared_ptr<StorageChunk> chunk, Engine::Component* caller,
                               Quillfen::OvistatContext context) override;

protected:
    void OnUpdate() override;

    // The progress reported once the counts are saved or loaded, and by the mode's own step
    // (0: that step reports nothing).
    virtual float InventoryLoadProgressFactor() const { return 1; }
    virtual float GameModeLoadProgressFactor() const { return 0; }

    // Run on the mode's own object; the last two are where a kind of mode keeps more.
    virtual Engine::Routine SaveInventoryRoutine(std::shared_ptr<StorageChunk> chunk, Engine::Promise<void> promise,
                                                 float progressFactor);
    virtual Engine::Routine LoadInventoryRoutine(std::shared_ptr<StorageChunk> chunk, Engine::Promise<void> promise,
                                                 float progressFactor);
    virtual Engine::Routine SaveGameModeRoutine(std::shared_ptr<StorageChunk> chunk, Engine::Promise<void> promise,
                                                float progressFactor);
    virtual Engine::Routine LoadGameModeRoutine(std::shared_ptr<StorageChunk> chunk, Engine::Promise<void> promise,
                                                float progressFactor);

    // Ordinal comparison of ids.
    std::map<std::string, std::int32_t, std::less<>> _inventory;

private:
    static Engine::Routine SaveRoutine(Engine::Weak<BaseGameMode> self, std::shared_ptr<StorageChunk> chunk,
                                       Engine::Promise<void> promise, Quillfen::OvistatContext context);
    static Engine::Routine LoadRoutine(Engine::Weak<BaseGameMode> self, std::shared_ptr<StorageChunk> chunk,
                                       Engine::Promise<void> promise, Quillfen::OvistatContext context);
};

} // namespace Veltra

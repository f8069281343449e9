#pragma once

// The area of every scene in which the child plays. Loading makes sure a game mode exists,
// restores the actors from the active slot (scene objects in place, run-time ones created from
// their chunks), fills the HUD trays, creates the player controller and loads the game mode;
// saving lists the actors in the "area:" chunk and has each write its own "actor:" chunk:
//
//     "last_saved"           String  the time-and-date manager's clock, format "G"
//     "scene_actor_count"    Int     then "scene_actor_{n}": ids of the scene-object actors ("so:")
//     "dynamic_actor_count"  Int     then "actor_{n}": ids of the actors made at run time
//
// A scene object of a saved area that the list lacks is destroyed at the next load, unless it
// is kept by the marker chunk "deletedItem:" + id (removed by that load).

#include "engine/assets/value_reference.h"
#include "engine/math/vector2.h"
#include "flow/areas/base_area.h"
#include "flow/save/save_slot_ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Studio::Brackwell::Hoistel::Data {
class HoistelConfig;
}

namespace Veltra::UI {
class CharacterSelection;
class InventorySelection;
class ObjectSelection;
class VehicleSelection;
} // namespace Veltra::UI

namespace Veltra {

class PlayArea : public BaseArea {
public:
    // How the player's camera drags and edge pans are limited.
    enum class CameraLimitType : std::int32_t {
        None = 0,
        // The camera's position stays within [min, max] on both axes.
        Center = 1,
        // The visible view, not only its centre, stays inside on x, on y, or on both.
        ViewportX = 2,
        ViewportY = 3,
        ViewportBoth = 4,
    };

    using HoistelConfig = Studio::Brackwell::Hoistel::Data::HoistelConfig;

    // Set in the editor.
    Engine::Weak<UI::CharacterSelection> _characterSelection;
    Engine::Weak<UI::VehicleSelection> _vehicleSelection;
    Engine::Weak<UI::InventorySelection> _inventorySelection;
    // Restore saved run-time actors whose chunk marks them as characters / vehicles under these keys.
    bool _loadDynamicCharacters = true;
    Engine::StringReference _isCharacterKey;
    bool _loadDynamicVehicles = true;
    Engine::StringReference _isVehicleKey;
    // The drag configuration of the area; its self-driven selection is switched off when the
    // area starts, as the touch controller alone drives selection in play areas.
    Engine::Weak<HoistelConfig> _dragConfig;
    bool _canDragCamera = true;
    CameraLimitType _cameraLimit = CameraLimitType::Center;
    // World units.
    Engine::Vector2 _minCameraPosition{0, 0};
    Engine::Vector2 _maxCameraPosition{0, 0};
    // Released 2D actors in this area may fall to the surface below.
    bool _actorsCanFall = true;

    UI::CharacterSelection* CharacterSelection() const { return _characterSelection.Get(); }
    UI::VehicleSelection* VehicleSelection() const { return _vehicleSelection.Get(); }
    UI::InventorySelection* InventorySelection() const { return _inventorySelection.Get(); }
    HoistelConfig* DragConfig() const { return _dragConfig.Get(); }
    bool CanDragCamera() const { return _canDragCamera; }
    CameraLimitType CameraLimit() const { return _cameraLimit; }
    bool ActorsCanFall() const { return _actorsCanFall; }
    // Moved at run time by what shows another part of the area.
    Engine::Vector2 MinCameraPosition() const { return _minCameraPosition; }
    void SetMinCameraPosition(Engine::Vector2 position) { _minCameraPosition = position; }
    Engine::Vector2 MaxCameraPosition() const { return _maxCameraPosition; }
    void SetMaxCameraPosition(Engine::Vector2 position) { _maxCameraPosition = position; }
    // A tray that is set, active and enabled has its content dragged; no camera drag meanwhile.
    bool IsAnySelectionDragged() const;

    // Progress in stages: game mode 0.3, area load 0.3, player controller 0.2, game-mode load 0.2.
    // A game-mode configuration error is logged and rejects the promise.
    Engine::Promise<void> InitializeArea(Loading::LoadingCommand* command) override;
    // Both always resolve, also when actors fail; rejected only when the area goes first.
    Engine::Promise<void> LoadFromSaveSlot(SaveSlot* saveSlot) override;
    Engine::Promise<void> SaveToSaveSlot(SaveSlot* saveSlot) override;

protected:
    void OnStart() override;

private:
    static Engine::Routine InitializeRoutine(Engine::Weak<PlayArea> self, Engine::Promise<void> promise,
                                             bool loadFromSaveSlot);
    static Engine::Routine LoadAreaStep(Engine::Weak<PlayArea> self, AreaProgress progress);
    static Engine::Routine SetUpGameModeStep(Engine::Weak<PlayArea> self, Engine::Weak<GameMode> gameMode,
                                             AreaProgress progress, bool loadFromSaveSlot);
    static Engine::Routine CreatePlayerControllerStep(Engine::Weak<PlayArea> self, Engine::Weak<GameMode> gameMode,
                                                      AreaProgress progress);
    void StartSpawners();

    static Engine::Routine LoadRoutine(Engine::Weak<PlayArea> self, std::shared_ptr<StorageChunk> areaChunk,
                                       std::shared_ptr<StorageContainer> storage, Engine::Promise<void> promise);
    void RemoveStrayRuntimeActors();
    // `dynamicCount`: the entries of the run-time list to read, already bounded by the chunk.
    void RestoreSceneActors(StorageChunk& areaChunk, StorageContainer& storage, bool neverSaved, int dynamicCount,
                            std::vector<Engine::Promise<Base2DActor*>>& restores);
    void RestoreDynamicActors(StorageChunk& areaChunk, StorageContainer& storage, int dynamicCount,
                              std::vector<Engine::Promise<Base2DActor*>>& restores);
    // Scene-object id to the saved id of the run-time actor it became when a character took it.
    static std::unordered_map<std::string, std::string> TakenSceneObjects(StorageChunk& areaChunk, StorageContainer& storage,
                                                                          int dynamicCount);
    // Moves out of `holder`, before it goes, the actors below it that are saved on their own.
    static void KeepSavedActorsOutOf(Base2DActor* holder,
                                     const std::unordered_map<std::string, std::shared_ptr<StorageChunk>>& saved,
                                     const std::unordered_map<std::string, std::string>& taken);

    static Engine::Routine SaveRoutine(Engine::Weak<PlayArea> self, std::shared_ptr<StorageChunk> areaChunk,
                                       std::shared_ptr<StorageContainer> storage, SaveSlotRef slot,
                                       Engine::Promise<void> promise);
    // Lists each actor in the area chunk and starts its save; counts what it listed.
    std::vector<Engine::Promise<void>> SaveActors(StorageChunk& areaChunk, StorageContainer& storage, int& sceneCount,
                                                  int& dynamicCount);
    // Each set tray's routine, run on the area, all started before any is waited for.
    static Engine::Routine RunTrays(Engine::Weak<PlayArea> self, SaveSlotRef slot, bool saving);
    std::vector<UI::ObjectSelection*> Trays() const;
};

} // namespace Veltra

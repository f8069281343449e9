#pragma once

#include "engine/assets/game_event.h"
#include "ui/layers/layered_ui.h"

#include <vector>

namespace Engine {
class Button;
class GameObject;
class Image;
class RectTransform;
} // namespace Engine

namespace Veltra {
class Achievement;
class AchievementCollection;
class SoundSet;
} // namespace Veltra

namespace Veltra::UI {

class ButtonColorStates;
class CharacterSelection;
class InventorySelection;
class ObjectSelection;
class PulseScale;
class SparkleUI;
class VehicleSelection;

// The HUD layer of a play area, at the bottom of its stack: the buttons that open and close the
// world-space trays, the inventory button, and the screen rectangles (the HUD's own panels) where
// a released actor must not come to rest: the touch controller lifts it above them.
//
// One tray is open at a time. The character and vehicle trays slide with their transitions and
// a sound; the stored-actor tray opens and closes at once, and `HiddenWhileInventoryOpen` shows
// exactly while it is closed by these buttons. While one of the character and vehicle trays is
// open the other one's button is hidden.
//
// The touch controller drives the inventory button's feedback while a storable thing is held:
// its colour state, its pulse, the arrow that hints at it until something was stored once, the
// picture that stands in for the thing over it, and the sparkle after each thing stored.
//
// Its achievement button shows the first active achievement as three stars, white up to its
// current increment, black after it; a completed one is taken off the active collection (not
// destroyed) and the next one is shown, or the button is hidden when none is left.
class LocationHUDUI : public LayeredUI {
public:
    static constexpr const char* ID = "location_hud";

    // Set in the editor.
    Engine::Weak<UI::CharacterSelection> _characterSelection;
    Engine::Weak<Engine::GameObject> _characterSelectionButtonObject;
    Engine::Weak<UI::VehicleSelection> _vehicleSelection;
    Engine::Weak<Engine::GameObject> _vehicleSelectionButtonObject;
    Engine::Weak<UI::InventorySelection> _inventorySelection;
    Engine::Weak<Engine::GameObject> HiddenWhileInventoryOpen;
    Engine::Weak<Engine::Transform> _inventoryButtonParent;
    Engine::Weak<Engine::RectTransform> _inventoryButtonRect;
    std::vector<Engine::Weak<Engine::RectTransform>> _blockPlacementRects;
    Engine::Weak<ButtonColorStates> _inventoryButtonColorStates;
    Engine::Weak<Engine::Button> _inventoryButton;
    Engine::Weak<AchievementCollection> _activeAchievements;
    Engine::Weak<Engine::GameObject> _achievementButton;
    Engine::Weak<Engine::Image> _achievementStar1;
    Engine::Weak<Engine::Image> _achievementStar2;
    Engine::Weak<Engine::Image> _achievementStar3;
    Engine::Weak<Engine::Image> _dragItemImage;
    Engine::Weak<SoundSet> showCharactersSoundSet;
    Engine::Weak<SoundSet> showVehiclesSoundSet;
    Engine::Weak<SoundSet> hideTraySoundSet;
    // The child has stored a thing at least once.
    bool hasStoredItem = false;
    Engine::Weak<Engine::GameObject> InventoryArrow;
    Engine::Weak<PulseScale> InventoryPulseScale;
    Engine::Weak<SparkleUI> sparkle;
    // The events every achievement raises.
    Engine::Weak<Engine::IntGameEvent> _achievementIncremented;
    Engine::Weak<Engine::VoidGameEvent> _achievementCompleted;

    UI::CharacterSelection* CharacterSelection() const { return _characterSelection.Get(); }
    UI::VehicleSelection* VehicleSelection() const { return _vehicleSelection.Get(); }
    UI::InventorySelection* InventorySelection() const { return _inventorySelection.Get(); }
    Engine::Transform* InventoryButtonParent() const { return _inventoryButtonParent.Get(); }
    Engine::RectTransform* InventoryButtonRect() const { return _inventoryButtonRect.Get(); }
    const std::vector<Engine::Weak<Engine::RectTransform>>& BlockPlacementRects() const { return _blockPlacementRects; }
    ButtonColorStates* InventoryButtonColorStates() const { return _inventoryButtonColorStates.Get(); }
    Engine::Button* InventoryButton() const { return _inventoryButton.Get(); }
    Engine::Image* DragItemImage() const { return _dragItemImage.Get(); }

    std::string LayerID() const override { return ID; }
    // Also shows the first active achievement's stars, or hides the button without one.
    void Activate(LayeredUIController* controller) override;

    // The tray buttons: each opens its tray or closes it, closing the others first.
    void OnShowCharacterSelection();
    void OnShowVehicleSelection();
    void OnShowInventorySelection();
    // Shows `button` exactly when `on` is set and its tray exists; nothing without a button.
    void SetButtonVisibility(Engine::GameObject* button, ObjectSelection* tray, bool on);
    // A button hook that does nothing.
    void OnToggleMovie() {}

    // The stars of `achievement`; one of another number of increments than 3 leaves them.
    void UpdateAchievement(Achievement* achievement);
    void OnAchievementIncremented(Engine::Object* source, int count);
    void OnAchievementCompleted(Engine::Object* source);

    // True once the preference flag "storedItemKey" exists (the game mode writes it at the
    // first thing counted), and remembered from then on.
    bool HasStoredItem();
    // Shows the arrow, unless something was stored before: then hides it.
    void TurnOnInventoryArrow();
    void TurnOffInventoryArrow();
    // Starts the sparkle; one already running goes on.
    void TriggerInventorySparkle();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    // The first active and enabled member of `_activeAchievements`.
    Achievement* FirstActiveAchievement() const;
    void CloseCharacterTray();
    void CloseVehicleTray();
    // Closes the stored-actor tray when it is open and shows `HiddenWhileInventoryOpen`.
    void CloseInventoryTray();

    Engine::IntGameEvent::Token _incrementedToken = 0;
    Engine::VoidGameEvent::Token _completedToken = 0;
};

} // namespace Veltra::UI

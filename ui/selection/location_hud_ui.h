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
} // namespace Veltra

namespace Veltra::UI {

class ButtonColorStates;
class CharacterSelection;
class PulseScale;
class SparkleUI;
class VehicleSelection;

// The HUD layer of a play area, at the bottom of its stack: the world-space trays, the
// inventory button, and the screen rectangles (the HUD's own panels) where a released actor
// must not come to rest: the touch controller lifts it above them.
//
// The touch controller drives the inventory button's feedback while a storable thing is held:
// its colour state, its pulse, the arrow that hints at it until something was stored once, the
// picture that stands in for the thing over it, and the sparkle after each thing stored.
//
// Its achievement button shows the first active achievement as three stars, lit by its
// increments; a completed one is taken off the active collection (not destroyed) and the next
// one is shown, or the button is hidden when none is left.
class LocationHUDUI : public LayeredUI {
public:
    static constexpr const char* ID = "location_hud";

    // Set in the editor.
    Engine::Weak<VehicleSelection> _vehicleSelection;
    Engine::Weak<CharacterSelection> _characterSelection;
    Engine::Weak<Engine::RectTransform> _inventoryButtonRect;
    Engine::Weak<Engine::Transform> _inventoryButtonParent;
    Engine::Weak<Engine::Button> _inventoryButton;
    Engine::Weak<ButtonColorStates> _inventoryButtonColorStates;
    Engine::Weak<Engine::Image> _dragItemImage;
    Engine::Weak<Engine::GameObject> InventoryArrow;
    Engine::Weak<PulseScale> InventoryPulseScale;
    Engine::Weak<SparkleUI> sparkle;
    std::vector<Engine::Weak<Engine::RectTransform>> _blockPlacementRects;
    // The child has stored a thing at least once.
    bool hasStoredItem = false;
    Engine::Weak<AchievementCollection> _achievements;
    Engine::Weak<Engine::GameObject> _achievementButton;
    // Three, lit from the first.
    std::vector<Engine::Weak<Engine::Image>> _achievementStars;
    // The events every achievement raises.
    Engine::Weak<Engine::IntGameEvent> _achievementIncremented;
    Engine::Weak<Engine::VoidGameEvent> _achievementCompleted;

    std::string LayerID() const override { return ID; }
    void Activate(LayeredUIController* controller) override;

    // The achievement the stars show: the first active and enabled one.
    Achievement* ShownAchievement() const;
    void ShowAchievement();
    void OnAchievementIncremented(int count, Engine::Object* source);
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
    Engine::IntGameEvent::Token _incrementedToken = 0;
    Engine::VoidGameEvent::Token _completedToken = 0;
};

} // namespace Veltra::UI

#pragma once

// The play areas' player controller: a touch controller in its default touch state (and the
// modal state its modal interactions run in), and the three global drag events every
// draggable raises, which reach the controller's handlers.

#include "engine/assets/addressables.h"

namespace Farmyard::Content {

// Names of the drag events' assets.
inline constexpr const char* kHoistelGrabbed = "HoistelGrabbed";
inline constexpr const char* kHoistelReleased = "HoistelReleased";
inline constexpr const char* kHoistelPlaced = "HoistelPlaced";
// The live player controllers, which the showrooms read the touch state from.
inline constexpr const char* kControllers = "Controllers";
// The state the controller starts in.
inline constexpr const char* kDefaultTouchStateID = "touch.default";
// The state a touch hands a modal interaction to.
inline constexpr const char* kModalInteractionStateID = "touch.modal";
// The tags that choose which interactions a touch event runs: a touch start, a tap, a drop on
// something, any release; one also tagged modal runs with dragging off.
inline constexpr const char* kDownInteractionTag = "Interaction.Down";
inline constexpr const char* kPressedInteractionTag = "Interaction.Pressed";
inline constexpr const char* kPlacedInteractionTag = "Interaction.Placed";
inline constexpr const char* kReleasedInteractionTag = "Interaction.Released";
inline constexpr const char* kModalInteractionTag = "Interaction.Modal";
// Abilities an actor runs while it is carried.
inline constexpr const char* kDraggingAbilityTag = "Ability.Dragging";
// The inventory button's colour states: at rest, and while a storable thing is held.
inline constexpr const char* kInventoryButtonNormalState = "inventory.normal";
inline constexpr const char* kInventoryButtonDraggingState = "inventory.dragging";

// Fixed once: the game mode names it.
const Engine::AssetReference& PlayerControllerTemplate();
// The drag events (before any draggable is dressed) and the controller's template.
void RegisterPlayerController();

} // namespace Farmyard::Content

#pragma once

// The play areas' player controller: a touch controller in its default touch state, and the
// three global drag events every draggable raises, which reach the controller's handlers.

#include "engine/assets/addressables.h"

namespace Farmyard::Content {

// Names of the drag events' assets.
inline constexpr const char* kHoistelGrabbed = "HoistelGrabbed";
inline constexpr const char* kHoistelReleased = "HoistelReleased";
inline constexpr const char* kHoistelPlaced = "HoistelPlaced";
// The state the controller starts in.
inline constexpr const char* kDefaultTouchStateID = "touch.default";

// Fixed once: the game mode names it.
const Engine::AssetReference& PlayerControllerTemplate();
// The drag events (before any draggable is dressed) and the controller's template.
void RegisterPlayerController();

} // namespace Farmyard::Content

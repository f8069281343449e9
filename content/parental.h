#pragma once

// The parents' controls in content: the key paths of the daily limit and the bedtime that the
// parent area writes and the time-limit tracker reads, the tracker itself, its popup and the
// parent area's screen.

#include <string>
#include <vector>

namespace Engine {
class GameObject;
class ObjectTemplate;
} // namespace Engine

namespace Farmyard::Content {

// Dotted paths in the active slot.
inline constexpr const char* kPlayTimeEnabledKey = "TimeLimits.playTimeEnabled";
inline constexpr const char* kPlayTimeLimitKey = "TimeLimits.playTimeLimit";
inline constexpr const char* kPlayedTimeKey = "TimeLimits.playedMinutes";
inline constexpr const char* kPlayedDateKey = "TimeLimits.playedDate";
inline constexpr const char* kBedtimeEnabledKey = "TimeLimits.bedtimeEnabled";
inline constexpr const char* kBedtimeKey = "TimeLimits.bedtime";

// The scenes where no limit's popup is shown: the menus, whose popup would lead back into them,
// and the start-up and hub scenes, which have no UI.
std::vector<std::string> NoLimitPopupScenes();

// The events the parent area raises when a limit changes, which the tracker checks at once.
void RegisterParentalEvents();
// The persistent tracker, made from the singleton templates at start-up, with its save routine.
Engine::ObjectTemplate* TimeLimitTrackerTemplate();
// The popup that ends play at a limit: a message and the way back to the main menu.
Engine::ObjectTemplate* TimeLimitPopup();
// The parent menu on `root`: the two switches with their times, and the reset.
void BuildParentMenu(Engine::GameObject& root);

} // namespace Farmyard::Content

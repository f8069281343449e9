#pragma once

#include "ui/popups/popup_ui.h"

#include <string>
#include <vector>

namespace Engine {
class GameObject;
class Image;
} // namespace Engine

namespace Veltra {
class AchievementCollection;
}

namespace Veltra::UI {

// The current achievement's progress: the tracked item's picture in every image, each 200 wide
// where a layout element sizes it, and the completed mark once the count reaches the maximum.
// Only an inventory-counted achievement is shown; with none the popup keeps what it showed last.
class AchievementProgressPopupUI : public PopupUI {
public:
    static constexpr const char* ID = "achievement_progress_popup";

    // Set in the template.
    std::string labelFormattedText;
    std::vector<Engine::Weak<Engine::Image>> itemImages;
    Engine::Weak<AchievementCollection> activeAchievements;
    Engine::Weak<Engine::GameObject> completedObject;

    std::string LayerID() const override { return ID; }
    void Activate(LayeredUIController* controller) override;

private:
    void Fill();
};

} // namespace Veltra::UI

#pragma once

#include "ui/popups/popup_ui.h"

#include <vector>

namespace Engine {
class Image;
class Material;
} // namespace Engine

namespace Veltra {
class AchievementCollection;
}

namespace Veltra::UI {

// Shown each time the current achievement's count rises: one picture of the tracked item per
// image, the first `count` in full colour with their checks, the rest grey; the star in full
// colour once the count reaches the maximum. Only an inventory-counted achievement is shown;
// with none (or another kind) the popup keeps what it showed last.
class AchievementIncrementPopupUI : public PopupUI {
public:
    static constexpr const char* ID = "achievement_increment_popup";

    // Set in the template; `checkImages` at least as long as `itemImages`.
    std::vector<Engine::Weak<Engine::Image>> itemImages;
    std::vector<Engine::Weak<Engine::Image>> checkImages;
    Engine::Weak<Engine::Image> star;
    Engine::Weak<Engine::Material> UIGrayMaterial;
    Engine::Weak<AchievementCollection> activeAchievements;

    std::string LayerID() const override { return ID; }
    void Activate(LayeredUIController* controller) override;

private:
    void Fill();
};

} // namespace Veltra::UI

/*
 * Refills the popup on each activation from the first active achievement: the completed mark
 * follows the count, and the listed images get the tracked item's picture. Where an image has a
 * layout element, its width is fixed and its height follows from the sprite's proportions.
 */
#include "ui/popups/achievement_progress_popup_ui.h"

#include "actors/actor_template.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "items/achievements/achievement_collection.h"
#include "items/achievements/inventory_increment_achievement.h"

namespace Veltra::UI {

namespace {
constexpr float kPreferredWidth = 200;
}

void AchievementProgressPopupUI::Activate(LayeredUIController* controller) {
    PopupUI::Activate(controller);
    Fill();
}

void AchievementProgressPopupUI::Fill() {
    AchievementCollection* collection = activeAchievements.Get();
    auto* achievement =
        dynamic_cast<InventoryIncrementAchievement*>(collection ? collection->FirstActiveAndEnabled() : nullptr);
    if (!achievement) return;
    // Set both ways, so the mark is hidden again for a later achievement still short of its
    // maximum.
    if (Engine::GameObject* completed = completedObject.Get())
        completed->SetActive(achievement->GetCurrentCount() >= achievement->MaxCount());
    const ActorTemplate* item = achievement->InventoryItemToTrack();
    Engine::Sprite* picture = item ? item->PreviewSprite() : nullptr;
    for (const Engine::Weak<Engine::Image>& listed : itemImages) {
        Engine::Image* image = listed.Get();
        if (!image) continue;
        image->SetSprite(picture);
        auto* layout = image->GetGameObject()->GetComponent<Engine::LayoutElement>();
        // Without a picture the sprite is still set to null, but the layout is left alone, as
        // there are no bounds to measure.
        if (!layout || !picture) continue;
        const Engine::Vector3 size = picture->GetBounds().Size();
        // Bounds of 2 by 3 give a height of 3 / 2 * 200 = 300.
        layout->SetPreferredWidth(kPreferredWidth);
        // A picture of no width keeps the height it had.
        if (size.x > 0) layout->SetPreferredHeight(size.y / size.x * kPreferredWidth);
    }
}

} // namespace Veltra::UI

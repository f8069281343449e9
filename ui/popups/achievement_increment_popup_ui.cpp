/*
 * Refills the popup from the first active achievement on each activation, once the base activation
 * has run. A null material stands for full colour, the grey material for a place not yet reached.
 */
#include "ui/popups/achievement_increment_popup_ui.h"

#include "actors/actor_template.h"
#include "engine/render/material.h"
#include "engine/ui/image.h"
#include "items/achievements/achievement_collection.h"
#include "items/achievements/inventory_increment_achievement.h"

namespace Veltra::UI {

void AchievementIncrementPopupUI::Activate(LayeredUIController* controller) {
    PopupUI::Activate(controller);
    Fill();
}

void AchievementIncrementPopupUI::Fill() {
    AchievementCollection* collection = activeAchievements.Get();
    // The cast also yields null without a collection or an active achievement, so one check covers
    // each case with nothing to show.
    auto* achievement =
        dynamic_cast<InventoryIncrementAchievement*>(collection ? collection->FirstActiveAndEnabled() : nullptr);
    if (!achievement) return;
    const std::int32_t count = achievement->GetCurrentCount();
    const ActorTemplate* item = achievement->InventoryItemToTrack();
    Engine::Sprite* picture = item ? item->PreviewSprite() : nullptr;
    for (std::size_t i = 0; i < itemImages.size(); ++i) {
        // With a count of 2 and four images, indexes 0 and 1 get no material, 2 and 3 the grey
        // one.
        Engine::Material* material = static_cast<std::int32_t>(i) < count ? nullptr : UIGrayMaterial.Get();
        if (Engine::Image* image = itemImages[i].Get()) {
            image->SetSprite(picture);
            image->SetNativeSize();
            image->SetMaterial(material);
        }
        if (i < checkImages.size())
            if (Engine::Image* check = checkImages[i].Get()) check->SetMaterial(material);
    }
    // Never greyed again here: the instance keeps its full star for the rest of the scene.
    if (count == achievement->MaxCount())
        if (Engine::Image* full = star.Get()) full->SetMaterial(nullptr);
}

} // namespace Veltra::UI

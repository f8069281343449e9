#include "ui/selection/location_hud_ui.h"

#include "engine/app/preferences.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "items/achievements/achievement.h"
#include "items/achievements/achievement_collection.h"
#include "ui/effects/sparkle_ui.h"

namespace Veltra::UI {

namespace {
const char* const kStoredItemKey = "storedItemKey";
const Engine::Color kLitStar(1, 0.82f, 0.1f, 1);
const Engine::Color kUnlitStar(1, 1, 1, 0.35f);
} // namespace

// Lifecycle

void LocationHUDUI::OnCreate() {
    Engine::Weak<LocationHUDUI> self = this;
    if (Engine::IntGameEvent* incremented = _achievementIncremented.Get())
        _incrementedToken = incremented->AddListener([self](const int& count, Engine::Object* source) {
            if (self) self->OnAchievementIncremented(count, source);
        });
    if (Engine::VoidGameEvent* completed = _achievementCompleted.Get())
        _completedToken = completed->AddListener([self](Engine::Object* source) {
            if (self) self->OnAchievementCompleted(source);
        });
}

void LocationHUDUI::OnDestroy() {
    if (Engine::IntGameEvent* incremented = _achievementIncremented.Get()) incremented->RemoveListener(_incrementedToken);
    if (Engine::VoidGameEvent* completed = _achievementCompleted.Get()) completed->RemoveListener(_completedToken);
}

void LocationHUDUI::Activate(LayeredUIController* controller) {
    LayeredUI::Activate(controller);
    ShowAchievement();
}

// Achievements

Achievement* LocationHUDUI::ShownAchievement() const {
    AchievementCollection* collection = _achievements.Get();
    if (!collection) return nullptr;
    for (Achievement* achievement : collection->Items())
        if (achievement->IsActiveAndEnabled()) return achievement;
    return nullptr;
}

void LocationHUDUI::ShowAchievement() {
    Achievement* shown = ShownAchievement();
    if (Engine::GameObject* button = _achievementButton.Get()) button->SetActive(shown != nullptr);
    if (!shown) return;
    int lit = 0;
    if (shown->MaxIncrement() != 3)
        Engine::Debug::LogWarning("[LocationHUDUI] achievement " + shown->ID() + " with max increments != 3 not supported.");
    else
        lit = shown->GetCurrentIncrement();
    for (std::size_t i = 0; i < _achievementStars.size(); ++i)
        if (Engine::Image* star = _achievementStars[i].Get()) star->SetColor(static_cast<int>(i) < lit ? kLitStar : kUnlitStar);
}

void LocationHUDUI::OnAchievementIncremented(int count, Engine::Object* source) {
    auto* achievement = dynamic_cast<Achievement*>(source);
    if (!achievement) return;
    Engine::Debug::Log(Engine::format("[LocationHUDUI] achievement {0} is now {1}/{2}", achievement->GetGameObject()->GetName(),
                                      count, achievement->MaxCount()));
    ShowAchievement();
}

void LocationHUDUI::OnAchievementCompleted(Engine::Object* source) {
    auto* achievement = dynamic_cast<Achievement*>(source);
    if (!achievement) return;
    if (AchievementCollection* collection = _achievements.Get()) collection->Remove(achievement);
    ShowAchievement();
}

bool LocationHUDUI::HasStoredItem() {
    if (Engine::Preferences::HasKey(kStoredItemKey)) hasStoredItem = true;
    return hasStoredItem;
}

void LocationHUDUI::TurnOnInventoryArrow() {
    if (HasStoredItem()) {
        TurnOffInventoryArrow();
        return;
    }
    if (Engine::GameObject* arrow = InventoryArrow.Get()) arrow->SetActive(true);
}

void LocationHUDUI::TurnOffInventoryArrow() {
    if (Engine::GameObject* arrow = InventoryArrow.Get()) arrow->SetActive(false);
}

void LocationHUDUI::TriggerInventorySparkle() {
    if (SparkleUI* effect = sparkle.Get()) effect->StartSparkling(false);
}

} // namespace Veltra::UI

#include "ui/selection/location_hud_ui.h"

#include "engine/app/preferences.h"
#include "engine/core/game_object.h"
#include "ui/effects/sparkle_ui.h"

namespace Veltra::UI {

namespace {
const char* const kStoredItemKey = "storedItemKey";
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

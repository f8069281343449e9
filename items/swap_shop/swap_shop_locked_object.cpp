/*
 * Reads the lock state from the saved unlock keys and fills the price label from the recipe.
 * UpdateState walks from recipe to first ingredient to inventory stat to icon, and a missing
 * recipe, ingredient, game mode or stat ends it with a logged error.
 */
#include "items/swap_shop/swap_shop_locked_object.h"

#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/text.h"
#include "flow/game_modes/base_game_mode.h"
#include "flow/game_modes/game_mode_collection.h"
#include "flow/game_modes/inventory_counter_template.h"
#include "flow/save/unlock_utils.h"
#include "items/recipes/counter_recipe.h"

#include <string>

namespace Veltra {

// Looked up on every call and not stored here, so a key set by a purchase counts from the next
// call on.
bool SwapShopLockedObject::IsLocked() const { return !UnlockUtils::IsKeyUnlocked(UnlockKey()); }

void SwapShopLockedObject::UpdateState() {
    const CounterRecipe* recipe = _recipe.Get();
    if (!recipe || recipe->Ingredients().empty()) {
        Engine::Debug::LogError("[SwapShopLockedObject] " + GetGameObject()->GetName() + " has no recipe ingredient to show");
        return;
    }
    const CounterRecipe::Ingredient& price = recipe->Ingredients().front();
    // Written before the inventory lookup, so a price of 25 reads "x25" even when no icon can be
    // found.
    if (Engine::Text* count = _ingredientCountText.Get()) count->SetText("x" + std::to_string(price.count));
    const std::string id = price.InventoryID();
    // A missing or other kind of game mode has no inventory to take the icon from.
    auto* mode = dynamic_cast<BaseGameMode*>(GameMode::GetFirstEnabledGameMode(_gameModes.Get()));
    if (!mode) {
        Engine::Debug::LogError("[SwapShopLockedObject] no base game mode to find inventory item " + id + " in");
        return;
    }
    const InventoryCounterTemplate* stats = mode->InventoryTemplate();
    const InventoryCounterTemplate::InventoryStat* stat = stats ? stats->FindStat(id) : nullptr;
    if (!stat) {
        Engine::Debug::LogError("[SwapShopLockedObject] failed to find inventory item " + id + " from recipe ingredient");
        return;
    }
    // A stat without a template keeps the authored sprite and logs nothing.
    if (Engine::SpriteRenderer* icon = _ingredientSpriteRenderer.Get())
        if (const ActorTemplate* kind = stat->template_.Get()) icon->SetSprite(kind->PreviewSprite());
}

} // namespace Veltra

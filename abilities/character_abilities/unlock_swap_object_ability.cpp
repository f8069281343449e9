/*
 * Sells the item held by a swap shop display. The run checks that there is something to buy and
 * that the price can be met, asks through a popup, and waits until it closes. It then checks
 * everything again and only after that pays, records the unlock and empties the display. Failing
 * any check leaves the inventory and the unlock untouched.
 */
#include "abilities/character_abilities/unlock_swap_object_ability.h"

#include "actors/actor_template.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "flow/game_modes/base_game_mode.h"
#include "flow/game_modes/inventory_counter_template.h"
#include "flow/save/unlock_utils.h"
#include "flow/sound/sound_manager.h"
#include "items/recipes/counter_recipe.h"
#include "items/swap_shop/swapshop_display.h"
#include "items/swap_shop/swapshop_item_data.h"
#include "ui/popups/popup_template_ui.h"
#include "ui/popups/swap_confirm_popup_ui.h"

#include <string>

namespace Veltra {

namespace {

constexpr float kShakeDistance = 0.5f;
constexpr float kShakeSeconds = 0.1f;

BaseGameMode* CurrentBaseGameMode() { return dynamic_cast<BaseGameMode*>(GameMode::CurrentGameMode()); }

// The sprite is set first because the native size comes from it.
void ShowSprite(Engine::Image* image, Engine::Sprite* sprite) {
    if (!image) return;
    image->SetSprite(sprite);
    image->SetNativeSize();
}

} // namespace

Engine::Routine UnlockSwapObjectAbility::RunActionAbility(Engine::Weak<CharacterAbilityManager>, CharacterAbilityArgs) {
    return Unlock(this);
}

Engine::Routine UnlockSwapObjectAbility::Unlock(Engine::Weak<UnlockSwapObjectAbility> self) {
    Engine::Weak<SwapshopDisplay> display = self->BuyableDisplay();
    if (!display) co_return;
    // Both pointers can be used unchecked here, since BuyableDisplay has just returned null for a
    // missing offer or recipe. They are weak so that their loss during the wait can be noticed.
    Engine::Weak<SwapshopItemData> offer = display->HeldItemData();
    Engine::Weak<CounterRecipe> recipe = offer->Recipe();
    const BaseGameMode* gameMode = CurrentBaseGameMode();
    if (!gameMode) {
        Engine::Debug::LogError("[UnlockSwapObjectAbility] failed to find current game mode; nothing is bought");
        co_return;
    }
    // An unaffordable price is refused before any popup opens.
    if (!recipe->VerifyIngredients(*gameMode)) {
        self->RefuseForPrice(*display, *recipe);
        co_return;
    }
    SoundManager::PlaySound(self->OpenSoundSet.Get());
    using UI::PopupTemplateUI;
    PopupTemplateUI* popups = PopupTemplateUI::Exists() ? PopupTemplateUI::Instance() : nullptr;
    Engine::Weak<UI::PopupUI> popup = popups ? popups->ShowPopup(PopupTemplateUI::TemplateType::SwapConfirm) : nullptr;
    if (!popup) {
        Engine::Debug::LogError("[UnlockSwapObjectAbility] found no swap-confirm popup; nothing is bought");
        co_return;
    }
    auto* question = dynamic_cast<UI::SwapConfirmPopupUI*>(popup.Get());
    if (question) FillPopup(*question, *recipe, *gameMode);
    auto answered = UI::PopupUI::WhileShown(popup);
    co_await answered;
    // Looked up afresh after the wait: a popup that is gone by then counts as a refusal, as does a
    // missing confirmation.
    question = dynamic_cast<UI::SwapConfirmPopupUI*>(popup.Get());
    if (!self || !question || !question->ConfirmResult()) co_return;
    // The wait spans frames: what was checked before it is checked again before paying.
    BaseGameMode* payer = CurrentBaseGameMode();
    // The display may hold another item by now, so the offer must be the very one the player was
    // asked about.
    if (!display || !offer || !recipe || display->HeldItemData() != offer.Get() || !payer ||
        !recipe->VerifyIngredients(*payer)) {
        Engine::Debug::LogError("[UnlockSwapObjectAbility] the offer or its price went while the popup was open; nothing is bought");
        co_return;
    }
    // Payment and unlock come before the item is given up, while the offer is still held by the
    // display and its key can be read.
    recipe->ConsumeIngredients(*payer);
    UnlockUtils::SetUnlocked(offer->UnlockKey());
    display->RelinquishItem();
}

// Returns the owner's display only if it holds an offer with an actor and a recipe that is not
// unlocked yet, and logs the reason otherwise. Callers rely on those checks.
SwapshopDisplay* UnlockSwapObjectAbility::BuyableDisplay() const {
    Base2DActor* owner = Owner();
    auto* display = owner ? owner->GetComponent<SwapshopDisplay>() : nullptr;
    if (!display) {
        Engine::Debug::LogError("[UnlockSwapObjectAbility] ability can only be owned by SwapshopDisplay actors");
        return nullptr;
    }
    const SwapshopItemData* offer = display->HeldItemData();
    if (!offer || !display->HeldItemActor()) {
        Engine::Debug::Log("[UnlockSwapObjectAbility] No held item data or actor to perform work on");
        return nullptr;
    }
    if (!offer->Recipe()) {
        Engine::Debug::LogError("[UnlockSwapObjectAbility] Held Item had no Recipe and cannot be unlocked");
        return nullptr;
    }
    // An offer without base item data skips the unlock check and stays buyable.
    if (const BaseItemData* item = offer->baseItemData(); item && UnlockUtils::IsUnlocked(*item)) {
        Engine::Debug::Log("[UnlockSwapObjectAbility] swap object unlock " + offer->UnlockKey() + " already set");
        return nullptr;
    }
    return display;
}

void UnlockSwapObjectAbility::FillPopup(UI::SwapConfirmPopupUI& popup, const CounterRecipe& recipe,
                                        const BaseGameMode& gameMode) {
    // Only the first ingredient is shown, so a count of 5 reads "x5". Its picture needs a matching
    // inventory stat with a template; without one the image is left as it was.
    if (!recipe.Ingredients().empty()) {
        const CounterRecipe::Ingredient& price = recipe.Ingredients().front();
        if (Engine::Text* count = popup.IngredientCountText()) count->SetText("x" + std::to_string(price.count));
        const InventoryCounterTemplate* inventory = gameMode.InventoryTemplate();
        if (const InventoryCounterTemplate::InventoryStat* stat = inventory ? inventory->FindStat(price.InventoryID()) : nullptr)
            if (const ActorTemplate* kind = stat->template_.Get()) ShowSprite(popup.IngredientImage(), kind->PreviewSprite());
    }
    if (const ActorTemplate* result = recipe.ResultTemplate()) ShowSprite(popup.ItemImage(), result->PreviewSprite());
}

// Tells the player the price cannot be met by a short sideways shake and the fail sound; nothing
// is spent.
void UnlockSwapObjectAbility::RefuseForPrice(SwapshopDisplay& display, const CounterRecipe& recipe) {
    Engine::Debug::LogWarning("[UnlockSwapObjectAbility] swap object " + recipe.DisplayName() +
                              " does not have necessary ingredients");
    // With the holder at x 3 the tween gets 3.5 as its end value and 0.1 seconds, and the shake
    // ease shapes the motion.
    if (Engine::Transform* holding = display.SpawnedItemHoldingPosition.Get())
        Engine::Tween::MoveX(holding, holding->Position().x + kShakeDistance, kShakeSeconds).SetEase(Engine::Ease::Shake);
    SoundManager::PlaySound(FailSoundSet.Get());
}

} // namespace Veltra

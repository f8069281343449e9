#pragma once

// Buying a swap-shop offer: the ability of a SwapshopDisplay, run once per tap. When the counted
// inventory holds the price it asks in the swap-confirm popup and, only on a confirmation, takes
// the price, sets the offer's unlock key and has the display hand the item out. A price it
// cannot pay shakes the display's item instead. Every path ends the ability; nothing is paid
// without the popup's yes (no popup, no game mode: nothing is bought).

#include "abilities/character_abilities/base_action_ability.h"

namespace Veltra {

class BaseGameMode;
class CounterRecipe;
class SoundSet;
class SwapshopDisplay;
class SwapshopItemData;
namespace UI {
class SwapConfirmPopupUI;
}

class UnlockSwapObjectAbility : public BaseActionAbility {
public:
    // Set in the editor.
    Engine::Weak<SoundSet> OpenSoundSet;
    Engine::Weak<SoundSet> FailSoundSet;

protected:
    Engine::Routine RunActionAbility(Engine::Weak<CharacterAbilityManager> parentManager,
                                     CharacterAbilityArgs args) override;

private:
    static Engine::Routine Unlock(Engine::Weak<UnlockSwapObjectAbility> self);
    // The display when its offer can still be bought; none after the refusal's log.
    SwapshopDisplay* BuyableDisplay() const;
    static void FillPopup(UI::SwapConfirmPopupUI& popup, const CounterRecipe& recipe, const BaseGameMode& gameMode);
    void RefuseForPrice(SwapshopDisplay& display, const CounterRecipe& recipe);
};

} // namespace Veltra

#pragma once

#include "ui/popups/popup_ui.h"

namespace Engine {
class Image;
class Text;
} // namespace Engine

namespace Veltra::UI {

// Asks whether to trade ingredients for a swap-shop item; the caller fills the pictures and
// the count right after showing it.
class SwapConfirmPopupUI : public PopupUI {
public:
    static constexpr const char* ID = "swap_confirm_popup";

    // Set in the editor.
    Engine::Weak<Engine::Image> _itemImage;
    Engine::Weak<Engine::Image> _ingredientImage;
    Engine::Weak<Engine::Text> _ingredientCountText;

    std::string LayerID() const override { return ID; }
    Engine::Image* ItemImage() const { return _itemImage.Get(); }
    Engine::Image* IngredientImage() const { return _ingredientImage.Get(); }
    Engine::Text* IngredientCountText() const { return _ingredientCountText.Get(); }
    // False from each activation until the confirm button; kept after the popup closes.
    bool ConfirmResult() const { return _confirmResult; }

    void Activate(LayeredUIController* controller) override;
    // The confirm button: answers yes and closes.
    void OnConfirm();

private:
    bool _confirmResult = false;
};

} // namespace Veltra::UI

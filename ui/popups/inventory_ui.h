#pragma once

// The inventory popup: one InventoryItemUI entry per item kind of the game mode's counted
// inventory, each shown while its count is above 0, and a button to the swap shop that is
// hidden while the child is in the swap shop. A tap on an entry takes one item out and closes
// the popup.

#include "ui/popups/popup_ui.h"

namespace Veltra {
class AreaCollection;
}

namespace Veltra::UI {

class InventoryUI : public PopupUI {
public:
    static constexpr const char* ID = "inventory";

    // Set in the editor.
    Engine::Weak<Engine::GameObject> _shopButtonObject;
    // Its first active and enabled member is the current area.
    Engine::Weak<AreaCollection> _areas;

    Engine::GameObject* ShopButtonObject() const { return _shopButtonObject.Get(); }
    std::string LayerID() const override { return ID; }
    // Refreshes which entries show, the inactive ones included.
    void Activate(LayeredUIController* controller) override;
};

} // namespace Veltra::UI

#pragma once

#include "ui/layers/layered_ui.h"

namespace UI::Popups {

// The base of every popup: a layer made on demand from a template.
class PopupUI : public Veltra::UI::LayeredUI {
public:
    // Bound in each template to its default (confirm) button.
    virtual void OnDefaultButtonClicked() {}
    // The parent controller takes the popup off the stack.
    void OnCloseClicked();
};

} // namespace UI::Popups

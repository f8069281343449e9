#pragma once

#include "engine/assets/wired_event.h"
#include "engine/ui/selectable.h"

namespace Engine {

// A control that raises onClick when clicked (pressed and released on it without a drag) or
// submitted while selected.
class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    WiredEvent<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;

protected:
    void UpdateVisuals() override;

private:
    void Press();

    double _submitFlashEnd = 0;
};

} // namespace Engine

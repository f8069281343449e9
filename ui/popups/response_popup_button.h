#pragma once

#include "engine/assets/wired_event.h"
#include "engine/core/component.h"

#include <string_view>

namespace Engine {
class Button;
class Text;
} // namespace Engine

namespace Veltra::UI {

class ResponsePopupButton;
using ResponseButtonWiredEvent = Engine::WiredEvent<ResponsePopupButton*>;

// One answer of the response popup: a label and the response id it stands for.
class ResponsePopupButton : public Engine::Component {
public:
    // Set in the template.
    Engine::Weak<Engine::Button> _button;
    Engine::Weak<Engine::Text> _label;
    // Raised by OnButtonClick with the button itself.
    ResponseButtonWiredEvent onClick;

    Engine::Button* Button() const { return _button.Get(); }
    int ID() const { return _id; }
    bool CloseOnClick() const { return _closeOnClick; }

    virtual void Initialize(std::string_view text, int id, bool closeOnClick);
    // Bound to the button's click in the template.
    void OnButtonClick();

private:
    int _id = 0;
    bool _closeOnClick = true;
};

} // namespace Veltra::UI

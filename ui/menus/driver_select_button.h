#pragma once

// A button for one driver: it shows the driver's id and reports it when pressed.
//
//     button->Initialize("farmer");
//     button->onDriverSelected.Add([](const std::string& id) { ... });

#include "engine/assets/wired_event.h"
#include "engine/core/component.h"

#include <string>

namespace Engine {
class SkeletonGraphic;
class Text;
} // namespace Engine

namespace Veltra::UI {

class DriverSelectButton : public Engine::Component {
public:
    // Set in the editor.
    Engine::Weak<Engine::SkeletonGraphic> skeletonGraphic;
    Engine::Weak<Engine::Text> label;
    Engine::WiredEvent<const std::string&> onDriverSelected;

    const std::string& DriverID() const { return _driverID; }

    // Keeps the id and shows it on the label.
    void Initialize(const std::string& id);
    // Raises onDriverSelected with the id.
    void OnClick();

private:
    std::string _driverID;
};

} // namespace Veltra::UI

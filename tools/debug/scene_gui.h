#pragma once

// An on-screen text overlay filled line by line: what was labelled in the latest frame that
// labelled anything.
//
//     SceneGUI::Label("speed " + std::to_string(speed));

#include "core/patterns/scene_manager.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {
class Text;
}

namespace Veltra {

class SceneGUI : public Patterns::SceneManager<SceneGUI> {
public:
    // Ignored in an immediate-mode layout pass; the first label of a frame clears the last frame's.
    static void Label(std::string_view label);
    static const std::string& Content();

    // Set in the editor.
    Engine::Weak<Engine::Text> text;

protected:
    void OnUpdate() override;
};

} // namespace Veltra

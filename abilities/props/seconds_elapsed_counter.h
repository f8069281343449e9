#pragma once

// A UI text that counts whole seconds of real time from StartTimer, hidden until started and
// again after StopTimer; it goes on counting while the game is paused.

#include "engine/core/component.h"

namespace Engine {
class Text;
}

namespace Veltra::Abilities {

class SecondsElapsedCounter : public Engine::Component {
public:
    // Set in the editor.
    Engine::Weak<Engine::Text> m_text;
    // Real seconds since start-up at StartTimer.
    float m_startTime = 0;

    // Bound in the editor.
    void StartTimer();
    void StopTimer();

protected:
    void OnCreate() override;
    void OnUpdate() override;
};

} // namespace Veltra::Abilities

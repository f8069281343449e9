#pragma once

#include "engine/core/component.h"

namespace Veltra {

// The current game mode: the one most recently enabled and not yet disabled.
class GameMode : public Engine::Component {
public:
    static GameMode* CurrentGameMode() { return _currentGameMode.Get(); }
    bool IsCurrent() const { return _currentGameMode.Get() == this; }

protected:
    void OnEnable() override { _currentGameMode = this; }
    void OnDisable() override {
        if (IsCurrent()) _currentGameMode = nullptr;
    }

private:
    static inline Engine::Weak<GameMode> _currentGameMode;
};

} // namespace Veltra

#pragma once

#include "engine/core/component.h"

#include <cstdint>

namespace Veltra {

// The hold-to-record screen recorder of a play area. Recording itself comes with the media
// work; here is what leaving an area asks of it.
class SceneRecording : public Engine::Component {
public:
    enum class State : std::int32_t { Standby = 0, Preparing = 1, Recording = 2, Saving = 3 };

    State CurrentState() const { return _state; }
    // While recording: stops and stores the video (Saving until the file is stored, then Standby).
    virtual void CheckIfNeedToSave();

protected:
    State _state = State::Standby;
};

} // namespace Veltra

#include "media/recording/scene_recording.h"

namespace Veltra {

void SceneRecording::CheckIfNeedToSave() {
    // Nothing is recorded yet, so there is no file to store.
    if (_state == State::Recording) _state = State::Standby;
}

} // namespace Veltra

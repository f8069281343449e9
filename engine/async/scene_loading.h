#pragma once

#include "engine/async/async_operation.h"
#include "engine/core/scene.h"

#include <string_view>

namespace Engine {

// Scene loads spread over frames. A load reports progress for a few frames, up to 0.9, then
// builds and activates its scene at the start of a frame (after that frame's synchronous
// loads), unless its activation is held back; it is done, with progress 1, in that frame.
// Loads activate in the order they were asked for, one per frame; a held-back load holds back
// the ones after it.
struct AsyncScenes {
    // An unknown name logs an error and gives an operation that is done and failed.
    static AsyncOperation LoadAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Done at the start of the next frame, once the scene is gone; a scene that cannot be
    // unloaded logs an error and gives a failed operation.
    static AsyncOperation UnloadAsync(Scene scene);
    static AsyncOperation UnloadAsync(std::string_view name);
    // Whether a load of the named scene has been asked for and has not built it yet (a
    // synchronous load waiting for the next frame, or an asynchronous one under way).
    static bool IsLoading(std::string_view name);
};

} // namespace Engine

#pragma once

// Keeps a child's play when the program ends: on quit (the window closed, or a headless run
// reached its frame limit) the SaveGame beside this component saves, while a play area or the
// character maker is the current area and no load runs. Pausing saves nothing.
//
//     const bool saved = SaveOnQuit::QuitAndFinishSaving(runtime);   // instead of runtime.Quit() at the end of main

#include "engine/core/component.h"

namespace Engine {
class Runtime;
}

namespace Veltra {

class SaveOnQuit : public Engine::Component {
public:
    // Frames a quit waits at most for the saves to end (5 s at 60 frames a second).
    static constexpr int kMaxQuitFrames = 300;

    // Runs the quit hooks, then steps frames until no save is running or waiting, within the bound.
    // False when a save failed meanwhile or did not end within the bound: the play is not on disk.
    static bool QuitAndFinishSaving(Engine::Runtime& runtime);

protected:
    void OnApplicationQuit() override;
};

} // namespace Veltra

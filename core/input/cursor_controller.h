#pragma once

#include "core/patterns/scene_manager.h"

namespace Veltra {

// Locks the mouse cursor to the window and hides it (desktop builds and the editor), once per
// engine run when asked to at start; left shift with the back-quote key toggles it.
class CursorController : public Patterns::SceneManager<CursorController> {
public:
    bool applyOnStart = false;
    bool dontDestroyOnLoad = false;

    // Whether a controller has locked the cursor at start in this run.
    static bool DidInitialize();

protected:
    void OnStart() override;
    void OnUpdate() override;
};

} // namespace Veltra

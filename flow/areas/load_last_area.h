#pragma once

// The way back to the area left most recently (for menus such as the map): hands a
// BaseAreaLoadingCommand for it to the hub scene, saving first when asked.

#include "engine/assets/addressables.h"
#include "engine/async/routine.h"
#include "engine/core/component.h"

#include <vector>

namespace Veltra {

class LoadLastArea : public Engine::Component {
public:
    // Set in the editor.
    // The areas it may return to; empty: any.
    std::vector<Engine::AssetReference> validLastScenes;
    // Where it goes when no last area is recorded or the last one is not valid.
    Engine::AssetReference fallbackScene;
    bool loadSaveFromPersistentData = false;
    bool showLoadingScreen = true;
    bool saveBeforeLoading = true;

    bool CurrentlyLoading() const { return _currentlyLoading; }

    // Ignored while a switch runs here or the loading controller loads.
    void Load();

private:
    static Engine::Routine SaveFirstRoutine(Engine::Weak<LoadLastArea> self);
    static Engine::Routine LoadBoostrap(Engine::Weak<LoadLastArea> self);
    Engine::AssetReference ChooseScene() const;

    bool _currentlyLoading = false;
};

} // namespace Veltra

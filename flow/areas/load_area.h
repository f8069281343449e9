#pragma once

// The way out of an area to a fixed one: hands a BaseAreaLoadingCommand to the hub scene and
// loads "BootstrapScene", saving first through the SaveGame on its own object when asked.
//
//     loadArea->Load();   // behind a menu button, or an actor's load-area interaction
//
// While a screen recording runs it first asks whether to stop and store it (declining abandons
// the switch), and it freezes the old scene once its own loading screen covers it.

#include "engine/assets/addressables.h"
#include "engine/core/component.h"
#include "flow/loading/loading_ui.h"

#include <memory>

namespace Veltra {

class Actor;
class SceneRecording;

class LoadArea : public Engine::Component {
public:
    // Set in the editor.
    Engine::AssetReference areaScene;
    // May be empty.
    Engine::Weak<SceneRecording> sceneRecording;
    bool loadSaveFromPersistentData = false;
    bool showLoadingScreen = true;
    bool saveBeforeLoading = true;
    // The day-and-night actor of the scene; the new area starts toward the same half of the day.
    Engine::Weak<Actor> sunAndMoonActor;
    bool shouldSetCameraPosition = false;
    float setCameraPositionX = 0; // world units
    Loading::LoadingUI::TransitionTypes transitionType = Loading::LoadingUI::TransitionTypes::Fade;

    // Set once the switch has been handed to the hub scene.
    bool CurrentlyLoading() const { return _currentlyLoading; }

    // Ignored while a switch runs here (from the routine's start) or the loading controller loads.
    void Load();
    // Freezes the scene about to be replaced: actors, drag components, visual scripts,
    // skeletal animation and 2D physics. Nothing is enabled again.
    static void DisableElementsWhileLoading();

private:
    static Engine::Routine LoadRoutine(Engine::Weak<LoadArea> self, bool shouldSave);
    // Asks whether to stop the running recording; `goOn` false when the player declines.
    static Engine::Routine StopRecordingStep(Engine::Weak<LoadArea> self, std::shared_ptr<bool> goOn);
    static Engine::Routine CoverSceneStep(Engine::Weak<LoadArea> self);
    // Behind the loading screen, the play area's run-time actors go a share per frame when there
    // are more than a frame's share, so that the frame its scene is unloaded in stays short.
    static Engine::Routine ReleaseActorsStep();
    void LoadBoostrap();

    bool _busy = false;
    bool _currentlyLoading = false;
};

} // namespace Veltra

#include "flow/areas/load_area.h"

#include "actors/actor.h"
#include "actors/base_2d_actor.h"
#include "core/id/unique_id.h"
#include "actors/drag/hoistel.h"
#include "actors/states/actor_state_machine.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/scripting/script_machine.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_renderer.h"
#include "flow/areas/area_switch.h"
#include "flow/areas/play_area.h"
#include "flow/loading/area_loading_command.h"
#include "media/recording/scene_recording.h"
#include "ui/popups/exit_while_recording_ui.h"
#include "ui/popups/popup_template_ui.h"
#include "ui/popups/popup_ui.h"

#include <utility>
#include <vector>

namespace Veltra {

using Engine::Debug;
using Loading::LoadingUI;

namespace {

// Those found earlier in one walk that a find of their kind would find now: the disabling of
// another kind since may have deactivated objects.
template <typename T> std::vector<T*> StillFound(std::vector<T*> found) {
    std::erase_if(found, [](const T* component) { return !component->GetGameObject()->ActiveInHierarchy(); });
    return found;
}

template <typename T> void DisableAll(const std::vector<T*>& found) {
    for (T* component : found) component->SetEnabled(false);
}

// The half of the day the new area starts toward; empty leaves it as its scene starts it.
std::string SunAndMoonFor(Actor* sunAndMoon) {
    const ActorStateMachine* machine = sunAndMoon ? sunAndMoon->StateMachine() : nullptr;
    const StateMachines::State* current = machine ? machine->CurrentState() : nullptr;
    const std::string id = current ? current->ID() : std::string();
    if (id == "sun_and_moon.to_night" || id == "sun_and_moon.night") return "sun_and_moon.to_night";
    if (id == "sun_and_moon.to_day" || id == "sun_and_moon.day") return "sun_and_moon.to_day";
    return {};
}

bool IsRecording(const SceneRecording* recorder) {
    return recorder && recorder->State() == RecordingStates::Recording;
}

} // namespace

void LoadArea::Load() {
    if (_busy || _currentlyLoading || internal::LoadInProgress()) return;
    // Busy while the routine runs: a second request while it asks, covers or saves is ignored.
    // A start the engine refuses (an inactive object) leaves it free for the next request.
    _busy = true;
    if (Engine::StartRoutine(this, LoadRoutine(this, saveBeforeLoading)) == Engine::RoutineHandle()) _busy = false;
}

Engine::Routine LoadArea::LoadRoutine(Engine::Weak<LoadArea> self, bool shouldSave) {
    co_await Engine::NextFrame();
    if (IsRecording(self->sceneRecording.Get())) {
        auto goOn = std::make_shared<bool>(true);
        Engine::RoutineHandle asking = Engine::StartRoutine(self.Get(), StopRecordingStep(self, goOn));
        co_await asking;
        if (!*goOn) {
            self->_busy = false;
            co_return;
        }
    }
    if (self->showLoadingScreen && !LoadingUI::Instance()->IsVisible()) {
        Engine::RoutineHandle covering = Engine::StartRoutine(self.Get(), CoverSceneStep(self));
        co_await covering;
    }
    if (shouldSave) {
        Engine::RoutineHandle saving = Engine::StartRoutine(self.Get(), internal::SaveBeforeLeaving(self, "[LoadArea]"));
        co_await saving;
    }
    if (self->showLoadingScreen && LoadingUI::Instance()->IsVisible()) {
        Engine::RoutineHandle releasing = Engine::StartRoutine(self.Get(), ReleaseActorsStep());
        co_await releasing;
    }
    self->LoadBoostrap();
}

Engine::Routine LoadArea::StopRecordingStep(Engine::Weak<LoadArea> self, std::shared_ptr<bool> goOn) {
    using UI::PopupTemplateUI;
    PopupTemplateUI* popups = PopupTemplateUI::Exists() ? PopupTemplateUI::Instance() : nullptr;
    Engine::Weak<UI::PopupUI> popup = popups ? popups->ShowPopup(PopupTemplateUI::TemplateType::ExitWhileRecording) : nullptr;
    if (popup) {
        // Ends too when the popup leaves the stack without hiding, so no template can hang the switch.
        auto answered = UI::PopupUI::WhileShown(popup);
        co_await answered;
        const auto* question = dynamic_cast<const UI::ExitWhileRecordingUI*>(popup.Get());
        if (!question || !question->Result()) {
            *goOn = false;
            co_return;
        }
    } else {
        // Nobody can be asked: the video is kept rather than lost, and the switch goes on.
        Debug::LogError("[LoadArea] " + self->GetGameObject()->GetName() +
                        " found no exit-while-recording popup; stopping and storing the recording");
    }
    Engine::Weak<SceneRecording> recorder = self->sceneRecording;
    if (!recorder) co_return;
    recorder->CheckIfNeedToSave();
    auto stored = Engine::WaitUntil([recorder] { return !recorder || recorder->State() == RecordingStates::Standby; });
    co_await stored;
}

Engine::Routine LoadArea::CoverSceneStep(Engine::Weak<LoadArea> self) {
    LoadingUI* screen = LoadingUI::Instance();
    screen->Show(self->transitionType);
    Engine::Weak<LoadingUI> weakScreen = screen;
    auto covered = Engine::WaitWhile([weakScreen] {
        return weakScreen && (weakScreen->CurrentState() == LoadingUI::States::FadingIn ||
                              weakScreen->CurrentState() == LoadingUI::States::Off);
    });
    co_await covered;
    DisableElementsWhileLoading();
}

Engine::Routine LoadArea::ReleaseActorsStep() {
    constexpr std::size_t kReleasesPerFrame = 200;
    PlayArea* area = Engine::FindObjectOfType<PlayArea>();
    if (!area) co_return;
    std::vector<Engine::Weak<Base2DActor>> runtimeActors;
    for (const Engine::Weak<Base2DActor>& actor : area->Actors()) {
        const ID::UniqueID* id = actor ? actor->UniqueID() : nullptr;
        if (id && !id->IsSceneObject()) runtimeActors.push_back(actor);
    }
    // A farm of a frame's share goes with its scene, as it always has.
    if (runtimeActors.size() <= kReleasesPerFrame) co_return;
    // Not in the frame the save ended in, which may have waited for the slot's write.
    co_await Engine::NextFrame();
    std::size_t released = 0;
    for (const Engine::Weak<Base2DActor>& actor : runtimeActors) {
        // One held by another went with its holder. The area's lists test the rest as none.
        if (!actor) continue;
        Engine::Object::Destroy(actor->GetGameObject());
        if (++released % kReleasesPerFrame == 0) co_await Engine::NextFrame();
    }
    co_await Engine::NextFrame();
}

void LoadArea::LoadBoostrap() {
    auto command = std::make_shared<Loading::BaseAreaLoadingCommand>(areaScene);
    command->loadSaveSlotFromPersistentData = loadSaveFromPersistentData;
    command->showLoadingScreen = showLoadingScreen;
    command->shouldSetCameraPosition = shouldSetCameraPosition;
    command->setCameraPositionX = setCameraPositionX;
    command->setSunAndMoon = SunAndMoonFor(sunAndMoonActor.Get());
    command->transitionType = transitionType;
    _currentlyLoading = true;
    internal::HandOver(std::move(command));
}

void LoadArea::DisableElementsWhileLoading() {
    // One walk of the scene for all five kinds: on a crowded farm each walk costs a frame's time.
    std::vector<Actor*> actors;
    std::vector<Studio::Brackwell::Hoistel::Components::Hoistel*> draggables;
    std::vector<Engine::ScriptMachine*> machines;
    // Skeleton animations are skeleton renderers too.
    std::vector<Engine::SkeletonRenderer*> skeletons;
    std::vector<Engine::Rigidbody2D*> bodies;
    Engine::ForEachObject([&](const Engine::GameObject& object) {
        object.GetComponents(actors);
        object.GetComponents(draggables);
        object.GetComponents(machines);
        object.GetComponents(skeletons);
        object.GetComponents(bodies);
    });
    DisableAll(actors);
    DisableAll(StillFound(std::move(draggables)));
    DisableAll(StillFound(std::move(machines)));
    DisableAll(StillFound(std::move(skeletons)));
    for (Engine::Rigidbody2D* body : StillFound(std::move(bodies))) body->SetSimulated(false);
}

} // namespace Veltra

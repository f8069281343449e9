#pragma once

// The whole game's content driven as a child drives it, for the content tests: the game starts
// in the main menu, whose key goes to the farm.

#include "content/leave_on_key.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/input/input_injector.h"
#include "flow/loading/loading_controller.h"

#include <string_view>

namespace Farmyard::Testing {

// Frames until `scene` is up and nothing loads any more; false when it is not within `maxFrames`.
inline bool ArriveIn(Engine::Runtime& runtime, std::string_view scene, int maxFrames = 1200) {
    for (int i = 0; i < maxFrames; ++i) {
        runtime.Step();
        const bool idle =
            Veltra::Loading::LoadingController::Exists() && !Veltra::Loading::LoadingController::Instance()->IsLoading();
        if (idle && Engine::Scenes::GetActive().Name() == scene) return true;
    }
    return false;
}

// The key that leaves the menu for the farm and the farm for the menu, pressed and let go.
inline void PressLeaveKey(Engine::Runtime& runtime) {
    Engine::InputInjector::KeyDown(Farmyard::Content::LeaveOnKey::kKey);
    runtime.Step();
    Engine::InputInjector::KeyUp(Farmyard::Content::LeaveOnKey::kKey);
    runtime.Step();
}

// From the start of the program (content registered, the first scene asked for) to the farm.
inline bool StartAndGoToTheFarm(Engine::Runtime& runtime) {
    if (!ArriveIn(runtime, "MainMenu")) return false;
    PressLeaveKey(runtime);
    return ArriveIn(runtime, "Farm");
}

} // namespace Farmyard::Testing

#pragma once

// The whole game's content driven as a child drives it, for the content tests: the game starts
// in the main menu, whose play button leads to the map, whose farm leads to the farm; the
// farm's home button (after its question) leads back to the map.

#include "content/content.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/input/input_injector.h"
#include "engine/math/vector2.h"
#include "flow/loading/loading_controller.h"

#include <string>
#include <string_view>

namespace Farmyard::Testing {

// Screen points (pixels from the bottom left of the 1280 x 720 screen) of the menus' buttons.
inline constexpr Engine::Vector2 kMenuPlay{640, 400};
inline constexpr Engine::Vector2 kMenuParents{1170, 660};
inline constexpr Engine::Vector2 kMenuMovies{500, 180};
inline constexpr Engine::Vector2 kMapFarm{440, 360};
inline constexpr Engine::Vector2 kMapHome{90, 660};
inline constexpr Engine::Vector2 kMapParents{1170, 660};
// The parental gate's answer field, its OK and its close button.
inline constexpr Engine::Vector2 kGateAnswer{750, 360};
inline constexpr Engine::Vector2 kGateOk{640, 250};
inline constexpr Engine::Vector2 kGateClose{920, 500};
// The farm's home button and its question's yes and no.
inline constexpr Engine::Vector2 kFarmHome{90, 660};
inline constexpr Engine::Vector2 kFarmYes{510, 270};
inline constexpr Engine::Vector2 kFarmNo{770, 270};
// The farm HUD's tray buttons at the bottom corners: the character tray, the vehicle tray, the
// stored-actor tray.
inline constexpr Engine::Vector2 kCharactersButton{80, 52};
inline constexpr Engine::Vector2 kVehiclesButton{225, 52};
inline constexpr Engine::Vector2 kStoredButton{1090, 52};

// The lines of an `--input` session from the start to the farm: play on the main menu (up by
// frame 370), then the farm on the map (up by frame 480). The farm takes touches from frame
// kSessionFarmFrame on.
inline constexpr const char* kSessionToTheFarm = "370 touch 0 began 640 400\n372 touch 0 ended 640 400\n"
                                                 "480 touch 0 began 440 360\n482 touch 0 ended 440 360\n";
inline constexpr int kSessionFarmFrame = 750;

// Session lines that leave the farm from `frame` on: a second finger taps home, Return says yes.
inline std::string SessionLeavingTheFarm(int frame) {
    const auto at = [frame](int offset) { return std::to_string(frame + offset); };
    return at(0) + " touch 1 began 90 660\n" + at(2) + " touch 1 ended 90 660\n" + at(6) + " key Return down\n" +
           at(8) + " key Return up\n";
}

// Session lines that tap the farm on the map at `frame` (the map is up some 200 frames after the
// farm was left).
inline std::string SessionMapToTheFarm(int frame) {
    return std::to_string(frame) + " touch 0 began 440 360\n" + std::to_string(frame + 2) + " touch 0 ended 440 360\n";
}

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

// A finger taps the screen point `at`: down for a frame, then up and one more frame.
inline void TapAt(Engine::Runtime& runtime, Engine::Vector2 at) {
    Engine::InputInjector::TouchDown(0, at);
    runtime.Step();
    Engine::InputInjector::TouchUp(0, at);
    runtime.Step();
}

// From the main menu, once it is up: play, then the farm on the map.
inline bool FromTheMenuToTheFarm(Engine::Runtime& runtime) {
    TapAt(runtime, kMenuPlay);
    if (!ArriveIn(runtime, "MapMenu")) return false;
    TapAt(runtime, kMapFarm);
    return ArriveIn(runtime, "Farm");
}

// From the farm to the map by the home button and its yes; the farm saves on the way.
inline bool FromTheFarmToTheMap(Engine::Runtime& runtime) {
    TapAt(runtime, kFarmHome);
    runtime.StepFrames(2);
    TapAt(runtime, kFarmYes);
    return ArriveIn(runtime, "MapMenu");
}

// From the start of the program (content registered, the first scene asked for) to the farm.
inline bool StartAndGoToTheFarm(Engine::Runtime& runtime) {
    if (!ArriveIn(runtime, "MainMenu")) return false;
    return FromTheMenuToTheFarm(runtime);
}

// The program started again on the data folder at `dataPath` (content registered, the first
// scene asked for), as the next start finds what the last one saved, with its log.
struct NextStart {
    explicit NextStart(const std::string& dataPath) : runtime(Settings(dataPath)) {
        Content::RegisterAll();
        Engine::Scenes::Load(0);
    }
    static Engine::RuntimeSettings Settings(const std::string& dataPath) {
        Engine::RuntimeSettings settings;
        settings.dataPath = dataPath;
        return settings;
    }
    Engine::Runtime runtime;
    Engine::LogCapture log;
};

} // namespace Farmyard::Testing

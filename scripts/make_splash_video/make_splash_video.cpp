// Remakes the splash video from the farm with the program's own recorder: the game starts
// headless, goes to the farm as a child would, and 2 s of it are recorded at 320 x 180 with
// the farm's sound. Run through scripts/make_splash_video.sh.
#include "content/content.h"
#include "engine/capture/screen_recorder.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/input/input_injector.h"
#include "engine/render/screen.h"
#include "flow/loading/loading_controller.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

namespace {

bool ArriveIn(Engine::Runtime& runtime, std::string_view scene) {
    for (int i = 0; i < 1200; ++i) {
        runtime.Step();
        const bool idle =
            Veltra::Loading::LoadingController::Exists() && !Veltra::Loading::LoadingController::Instance()->IsLoading();
        if (idle && Engine::Scenes::GetActive().Name() == scene) return true;
    }
    return false;
}

// A finger taps a point given on the 1280 x 720 screen the menus are laid out for; the screen
// here is a quarter of that.
void Tap(Engine::Runtime& runtime, Engine::Vector2 at) {
    const Engine::Vector2 scaled{at.x / 4, at.y / 4};
    Engine::InputInjector::TouchDown(0, scaled);
    runtime.Step();
    Engine::InputInjector::TouchUp(0, scaled);
    runtime.Step();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_splash_video OUTPUT.mp4\n");
        return 2;
    }
    const std::filesystem::path output = argv[1];
    const std::filesystem::path work = std::filesystem::temp_directory_path() / "farmyard_splash_video";
    std::error_code io;
    std::filesystem::remove_all(work, io);
    Engine::RuntimeSettings settings;
    settings.dataPath = (work / "data").string();
    settings.headless = true;
    Engine::Runtime runtime(settings);
    Engine::Screen::SetResolution(320, 180);
    Farmyard::Content::RegisterAll();
    Engine::Scenes::Load(0);
    if (!ArriveIn(runtime, "MainMenu")) {
        std::fprintf(stderr, "make_splash_video: the main menu never came\n");
        return 1;
    }
    // Play, then the farm on the map.
    Tap(runtime, {640, 400});
    if (!ArriveIn(runtime, "MapMenu")) {
        std::fprintf(stderr, "make_splash_video: the map never came\n");
        return 1;
    }
    Tap(runtime, {440, 360});
    if (!ArriveIn(runtime, "Farm")) {
        std::fprintf(stderr, "make_splash_video: the farm never came\n");
        return 1;
    }
    runtime.StepSeconds(0.5); // the farm's sound under way

    Engine::ScreenRecorderSettings recording;
    recording.folder = (work / "recording").string();
    Engine::ScreenRecorder recorder(recording);
    recorder.Prepare();
    runtime.Step();
    if (!recorder.Start().IsResolved()) return 1;
    runtime.StepSeconds(2.0);
    Engine::Promise<std::string> done = recorder.Stop();
    for (int i = 0; i < 5000 && done.IsPending(); ++i) {
        runtime.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!done.IsResolved()) {
        std::fprintf(stderr, "make_splash_video: the recording failed\n");
        return 1;
    }
    std::filesystem::create_directories(output.parent_path(), io);
    std::filesystem::copy_file(done.Value(), output, std::filesystem::copy_options::overwrite_existing, io);
    std::filesystem::remove_all(work, io);
    if (io) {
        std::fprintf(stderr, "make_splash_video: cannot write %s: %s\n", output.c_str(), io.message().c_str());
        return 1;
    }
    std::printf("%s: %ju bytes\n", output.c_str(), static_cast<std::uintmax_t>(std::filesystem::file_size(output, io)));
    return 0;
}

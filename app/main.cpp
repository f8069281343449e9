#include "app/command_line.h"
#include "content/content.h"
#include "engine/app/quit_signals.h"
#include "engine/audio/audio.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/input/input_session.h"
#include "engine/input/input_session_player.h"
#include "engine/render/frame_drawer.h"
#include "engine/render/screen_capture.h"
#include "engine/window/window.h"
#include "flow/save/save_on_quit.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

int main(int argc, char** argv) {
    // Before anything else: an interrupted or cut-off run still quits through its save.
    Engine::QuitSignals::Install();
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    Farmyard::App::Options options;
    std::string error;
    const std::string_view usage = Farmyard::App::Usage();
    if (!Farmyard::App::ParseArguments(arguments, options, error)) {
        std::fprintf(stderr, "farmyard: %s\n%.*s", error.c_str(), static_cast<int>(usage.size()), usage.data());
        return 2;
    }
    if (options.help) {
        std::fwrite(usage.data(), 1, usage.size(), stdout);
        return 0;
    }
    const bool windowed = !options.headless && Engine::Window::IsDisplayAvailable();
    if (!options.headless && !windowed)
        std::fprintf(stderr, "farmyard: no display found; running headless, without a window or sound\n");
    Engine::RuntimeSettings settings;
    settings.dataPath = options.dataDir;
    settings.headless = !windowed;
    // A headless run shows nothing but its screenshot.
    settings.drawHeadless = !options.screenshot.empty();
    // A bad session stops the program before its first frame.
    Engine::InputSession session;
    if (!options.input.empty()) {
        std::string error;
        if (!Engine::InputSession::Load(options.input, session, error)) {
            std::fprintf(stderr, "farmyard: %s\n", error.c_str());
            return 2;
        }
    }
    Engine::Runtime runtime(settings);
    Engine::InputSessionPlayer player(std::move(session));
    // The window first: pictures are drawn for the screen it gives.
    const bool opened = windowed && Engine::Window::Open();
    if (windowed && !opened) std::fprintf(stderr, "farmyard: could not open a window; running headless, without a window or sound\n");
    Farmyard::Content::RegisterAll();
    Engine::Scenes::Load(0);

    const auto running = [&runtime] { return !runtime.QuitRequested() && !Engine::QuitSignals::Received(); };
    if (opened) {
        Engine::Audio::OpenDevice(); // without one, sounds play on silently
        // Real time at the target frame rate, until the window closes or the frames run out.
        for (long frame = 0; (options.frames < 0 || frame < options.frames) && running(); ++frame)
            runtime.Step(Engine::Window::WaitForNextFrame());
    } else {
        // Headless frames run back to back, each 1/60 s of the engine's clock.
        const long frames = options.frames >= 0 ? options.frames : 3600;
        for (long frame = 0; frame < frames && running(); ++frame) runtime.Step(1.0 / 60.0);
    }
    if (const int signal = Engine::QuitSignals::Received())
        Engine::Debug::Log(Engine::format("[Farmyard] quitting on signal {}", signal));

    // The picture is of the last frame, but its file is written after the save: nothing at the
    // picture's path can hold up or cost the child's play.
    std::vector<std::uint8_t> picture;
    bool pictured = options.screenshot.empty() || Engine::ScreenCapture::CaptureScreenshotPng(picture);
    // Closing the window, running out of frames or a quit signal is the same quit: a play area saves first.
    const bool saved = Veltra::SaveOnQuit::QuitAndFinishSaving(runtime);
    if (!saved) Engine::Debug::LogError("[Farmyard] the play could not be saved before quitting");
    if (!options.screenshot.empty() && pictured) pictured = Engine::FrameDrawer::WritePng(options.screenshot, picture);
    Engine::Debug::Log(Engine::format("[Farmyard] stopped after {} frames", Engine::Time::FrameCount()));
    return saved && pictured ? 0 : 1;
}

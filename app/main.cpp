#include "content/content.h"
#include "engine/audio/audio.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/input/input_session.h"
#include "engine/input/input_session_player.h"
#include "engine/render/screen_capture.h"
#include "engine/window/window.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

namespace {

struct Options {
    bool headless = false;
    long frames = -1;
    std::string dataDir;
    std::string screenshot;
    std::string input;
};

std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/farmyard";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/farmyard";
    return "farmyard-data";
}

bool Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string text;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames") {
            if (!value(text)) return false;
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), options.frames);
            if (error != std::errc() || end != text.data() + text.size() || options.frames < 0) return false;
        } else if (arg == "--data-dir") {
            if (!value(options.dataDir) || options.dataDir.empty()) return false;
        } else if (arg == "--screenshot") {
            if (!value(options.screenshot)) return false;
        } else if (arg == "--input") {
            if (!value(options.input) || options.input.empty()) return false;
        } else {
            return false;
        }
    }
    if (options.dataDir.empty()) options.dataDir = DefaultDataDir();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: farmyard [--headless] [--frames N] [--data-dir DIR] [--screenshot FILE] [--input FILE]\n");
        return 2;
    }
    const bool windowed = !options.headless && Engine::Window::IsDisplayAvailable();
    Engine::RuntimeSettings settings;
    settings.dataPath = options.dataDir;
    settings.headless = !windowed;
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
    Farmyard::Content::RegisterAll();
    Engine::Scenes::Load(0);

    if (windowed && Engine::Window::Open()) {
        Engine::Audio::OpenDevice(); // without one, sounds play on silently
        // Real time at the target frame rate, until the window closes or the frames run out.
        for (long frame = 0; (options.frames < 0 || frame < options.frames) && !runtime.QuitRequested(); ++frame)
            runtime.Step(Engine::Window::WaitForNextFrame());
    } else {
        // Headless frames run back to back, each 1/60 s of the engine's clock.
        const long frames = options.frames >= 0 ? options.frames : 3600;
        for (long frame = 0; frame < frames && !runtime.QuitRequested(); ++frame) runtime.Step(1.0 / 60.0);
    }

    bool ok = true;
    if (!options.screenshot.empty()) ok = Engine::ScreenCapture::CaptureScreenshot(options.screenshot);
    runtime.Quit();
    Engine::Debug::Log(Engine::format("[Farmyard] stopped after {} frames", Engine::Time::FrameCount()));
    return ok ? 0 : 1;
}

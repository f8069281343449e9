/*
 * Connects the engine to an SDL window: it reads SDL events into the input layer early in a frame
 * and paints and presents the scene at the draw stage. One host, kept as a service of the runtime,
 * owns the window, renderer and painter and registers itself as a system while the window is open;
 * the static functions at the end only forward to it. Sizes exist in two units, window points and
 * renderer pixels, and the host keeps the ratio between them so that input positions and resize
 * requests can be converted. The frame wait is separate from the stages and must be called by the
 * main loop.
 */
#include "engine/window/window.h"

#include "engine/app/application.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/cursor.h"
#include "engine/input/input_injector.h"
#include "engine/input/input_system.h"
#include "engine/render/render_system.h"
#include "engine/render/scene_painter.h"
#include "engine/render/screen_frames.h"
#include "engine/render/screen.h"

#include <SDL.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace Engine {

namespace {

// SDL's dummy and offscreen drivers start without a screen that anyone can see, so they do not
// count; null means no driver is active.
bool IsRealDriver(const char* driver) {
    return driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
}

// Works on scancodes, which name key positions, so the result does not change with the keyboard
// layout. The range cases rely on KeyCode listing the same keys consecutively and in the same
// order: SDL_SCANCODE_C lies 2 after A and becomes KeyCode::A + 2.
KeyCode ToKeyCode(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (code - SDL_SCANCODE_A));
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (code - SDL_SCANCODE_1));
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (code - SDL_SCANCODE_F1));
    if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (code - SDL_SCANCODE_KP_1));
    switch (code) {
    // SDL places 0 after 9, on the main row and on the keypad, so both zeros fall outside the
    // ranges above.
    case SDL_SCANCODE_0: return KeyCode::Alpha0;
    case SDL_SCANCODE_KP_0: return KeyCode::Keypad0;
    case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
    case SDL_SCANCODE_TAB: return KeyCode::Tab;
    case SDL_SCANCODE_RETURN: return KeyCode::Return;
    case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
    case SDL_SCANCODE_SPACE: return KeyCode::Space;
    case SDL_SCANCODE_DELETE: return KeyCode::Delete;
    case SDL_SCANCODE_INSERT: return KeyCode::Insert;
    case SDL_SCANCODE_HOME: return KeyCode::Home;
    case SDL_SCANCODE_END: return KeyCode::End;
    case SDL_SCANCODE_PAGEUP: return KeyCode::PageUp;
    case SDL_SCANCODE_PAGEDOWN: return KeyCode::PageDown;
    case SDL_SCANCODE_UP: return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
    case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
    case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
    case SDL_SCANCODE_APOSTROPHE: return KeyCode::Quote;
    case SDL_SCANCODE_COMMA: return KeyCode::Comma;
    case SDL_SCANCODE_MINUS: return KeyCode::Minus;
    case SDL_SCANCODE_PERIOD: return KeyCode::Period;
    case SDL_SCANCODE_SLASH: return KeyCode::Slash;
    case SDL_SCANCODE_SEMICOLON: return KeyCode::Semicolon;
    case SDL_SCANCODE_EQUALS: return KeyCode::Equals;
    case SDL_SCANCODE_LEFTBRACKET: return KeyCode::LeftBracket;
    case SDL_SCANCODE_BACKSLASH: return KeyCode::Backslash;
    case SDL_SCANCODE_RIGHTBRACKET: return KeyCode::RightBracket;
    case SDL_SCANCODE_GRAVE: return KeyCode::BackQuote;
    case SDL_SCANCODE_KP_PERIOD: return KeyCode::KeypadPeriod;
    case SDL_SCANCODE_KP_DIVIDE: return KeyCode::KeypadDivide;
    case SDL_SCANCODE_KP_MULTIPLY: return KeyCode::KeypadMultiply;
    case SDL_SCANCODE_KP_MINUS: return KeyCode::KeypadMinus;
    case SDL_SCANCODE_KP_PLUS: return KeyCode::KeypadPlus;
    case SDL_SCANCODE_KP_ENTER: return KeyCode::KeypadEnter;
    case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
    case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
    case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
    case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
    case SDL_SCANCODE_LALT: return KeyCode::LeftAlt;
    case SDL_SCANCODE_RALT: return KeyCode::RightAlt;
    case SDL_SCANCODE_LGUI: return KeyCode::LeftCommand;
    case SDL_SCANCODE_RGUI: return KeyCode::RightCommand;
    case SDL_SCANCODE_CAPSLOCK: return KeyCode::CapsLock;
    case SDL_SCANCODE_MENU: return KeyCode::Menu;
    case SDL_SCANCODE_PAUSE: return KeyCode::Pause;
    case SDL_SCANCODE_PRINTSCREEN: return KeyCode::Print;
    // PumpEvents() drops keys that come back as None.
    default: return KeyCode::None;
    }
}

// SDL numbers the middle button before the right one, while the engine's order is left 0, right 1,
// middle 2. Unknown buttons give -1, which the caller ignores.
int ToMouseButton(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    case SDL_BUTTON_X2: return 4;
    default: return -1;
    }
}

// Owns the SDL objects from Open() to Close(). It can exist without a window, before a successful
// open or after a close, so code reached from outside must allow for a null window.
class WindowHost final : public RuntimeService, public EngineSystem {
public:
    // Draws after every other system has had its say at the draw stage.
    static constexpr int kOrder = 1000;

    WindowHost() : _runtime(Runtime::TryCurrent()) {}
    ~WindowHost() override { Close(); }

    static WindowHost* Find() { return Runtime::TryService<WindowHost>(); }

    int Order() const override { return kOrder; }

    bool IsOpen() const { return _window != nullptr; }

    bool Open(const WindowSettings& settings) {
        // An open window is kept as it is and the new settings are ignored.
        if (_window) return true;
        if (!_runtime) {
            Debug::LogError("[Window] cannot open a window without an engine runtime");
            return false;
        }
        if (settings.width <= 0 || settings.height <= 0) {
            Debug::LogError(format("[Window] a window of {} x {} pixels is not possible", settings.width, settings.height));
            return false;
        }
        // Touches arrive as touches; the input layer lets the first finger act as the mouse.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Debug::LogWarning(format("[Window] no display: {}", SDL_GetError()));
            return false;
        }
        // From here on Close() has to give the video subsystem back, even if creating the window
        // fails.
        _videoStarted = true;
        // High-DPI output lets the renderer have more pixels than the window has points, which is
        // why the two sizes are tracked apart.
        Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
        if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
        _window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                                   settings.height, flags);
        if (_window) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED);
        // Without an accelerated renderer the window still opens and draws in software.
        if (_window && !_renderer) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
        // Covers both failures, since without a window there is no renderer either. The error text
        // is read before Close() makes further SDL calls.
        if (!_renderer) {
            Debug::LogWarning(format("[Window] could not open a window: {}", SDL_GetError()));
            Close();
            return false;
        }
        _painter = std::make_unique<internal::ScenePainter>(_renderer);
        // Made now, not lazily while the frame walks its systems.
        internal::InputSystem::Get();
        internal::RenderSystem::Get();
        InputInjector::SetTouchSupported(SDL_GetNumTouchDevices() > 0);
        // Done before the host joins the systems, so the first stage it runs already has the real
        // size and pixel ratio.
        SyncScreenFromWindow();
        _runtime->AddSystem(this);
        Debug::Log(format("[Window] opened {} x {}", Screen::Width(), Screen::Height()));
        return true;
    }

    // Undoes Open() in reverse: the host leaves the systems first, the painter goes before the
    // renderer it draws with, and the renderer before its window. It also runs after a
    // half-finished open and again from the destructor, hence the checks and the resets to null.
    void Close() {
        if (_runtime) _runtime->RemoveSystem(this);
        _painter.reset();
        if (_renderer) SDL_DestroyRenderer(_renderer);
        if (_window) SDL_DestroyWindow(_window);
        _renderer = nullptr;
        _window = nullptr;
        if (_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        _videoStarted = false;
    }

    void RunStage(FrameStage stage) override {
        if (!_window) return;
        // Events are read early in the frame so the input stage sees them.
        if (stage == FrameStage::Loads) PumpEvents();
        if (stage == FrameStage::Draw) Draw();
    }

    // Waits until one frame period after the previous call's end and returns the seconds that
    // really passed. At 50 frames per second, with the last frame at 10.000 and now 10.005, it
    // waits until 10.020 and returns about 0.020. If now is already 10.030 it returns 0.030 at
    // once, and the next period counts from there, so lost time is not made up by short frames. A
    // target of 0 or less means 60.
    double WaitForNextFrame() {
        const int rate = Application::TargetFrameRate() > 0 ? Application::TargetFrameRate() : 60;
        const double period = 1.0 / rate;
        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        auto now = [frequency] { return static_cast<double>(SDL_GetPerformanceCounter()) / frequency; };
        // The first call has no earlier frame; pretending there was one a period ago makes it
        // return about one period without waiting.
        if (_lastFrame < 0) _lastFrame = now() - period;
        const double due = _lastFrame + period;
        // The delay is cut to whole milliseconds, and the loop below spins through the remaining
        // fraction for accuracy.
        if (const double wait = due - now(); wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
        while (now() < due) {}
        const double current = now();
        const double elapsed = current - _lastFrame;
        _lastFrame = current;
        return elapsed;
    }

private:
    void SyncScreenFromWindow() {
        int width = 0, height = 0, pointWidth = 0, pointHeight = 0;
        SDL_GetRendererOutputSize(_renderer, &width, &height);
        SDL_GetWindowSize(_window, &pointWidth, &pointHeight);
        // A window 800 points wide with 1600 pixels of output gives 2; a size of 0 falls back to 1
        // instead of dividing by zero.
        _pixelsPerPointX = pointWidth > 0 ? static_cast<float>(width) / static_cast<float>(pointWidth) : 1.0f;
        _pixelsPerPointY = pointHeight > 0 ? static_cast<float>(height) / static_cast<float>(pointHeight) : 1.0f;
        Screen::SetResolution(width, height);
        // Remembering the size just given to Screen keeps Draw() from taking it for a request by
        // the game.
        _screenWidth = width;
        _screenHeight = height;
    }

    // Window points, origin top-left, to screen pixels, origin bottom-left.
    Vector2 ToScreen(float x, float y) const {
        // With 2 pixels per point and a screen 1200 pixels high, the point (100, 50) becomes (200,
        // 1100).
        return {x * _pixelsPerPointX, static_cast<float>(_screenHeight) - y * _pixelsPerPointY};
    }

    // Maps SDL's arbitrary finger ids to the small indices 0 to 9 that the input layer receives; a
    // finger keeps its slot until it lifts. The id is looked up first, so a known finger never
    // takes a second slot. Gives -1 for an unknown finger without a claim, or when all ten slots
    // are taken.
    int FingerSlot(SDL_FingerID id, bool claim) {
        for (std::size_t i = 0; i < _fingers.size(); ++i)
            if (_fingerUsed[i] && _fingers[i] == id) return static_cast<int>(i);
        if (!claim) return -1;
        for (std::size_t i = 0; i < _fingers.size(); ++i)
            if (!_fingerUsed[i]) {
                _fingerUsed[i] = true;
                _fingers[i] = id;
                return static_cast<int>(i);
            }
        return -1;
    }

    void PumpEvents() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            switch (event.type) {
            case SDL_QUIT: Application::Quit(); break;
            case SDL_WINDOWEVENT:
                // SDL sends this event for resizes by the user and for those made through
                // SDL_SetWindowSize, so the size Draw() asked for is replaced here by the one
                // really obtained.
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) SyncScreenFromWindow();
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) _runtime->SetFocus(true);
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) _runtime->SetFocus(false);
                break;
            case SDL_MOUSEMOTION:
                // Mouse events that SDL made from touches are skipped here and below, as the
                // finger events already report them.
                if (event.motion.which != SDL_TOUCH_MOUSEID)
                    InputInjector::MouseMove(ToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                const int button = ToMouseButton(event.button.button);
                if (event.button.which == SDL_TOUCH_MOUSEID || button < 0) break;
                const Vector2 at = ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
                if (event.type == SDL_MOUSEBUTTONDOWN)
                    InputInjector::MouseDown(button, at);
                else
                    InputInjector::MouseUp(button, at);
                break;
            }
            case SDL_MOUSEWHEEL:
                if (event.wheel.which != SDL_TOUCH_MOUSEID) InputInjector::MouseScroll({event.wheel.preciseX, event.wheel.preciseY});
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const KeyCode key = ToKeyCode(event.key.keysym.scancode);
                // A held key makes SDL repeat its key-down; only the first one is passed on.
                if (key == KeyCode::None || event.key.repeat) break;
                if (event.type == SDL_KEYDOWN)
                    InputInjector::KeyDown(key);
                else
                    InputInjector::KeyUp(key);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                InputInjector::SetTouchSupported(true);
                // Only a touch-down may claim a slot. An eleventh finger gets none, so its later
                // moves and its lift are ignored as well.
                const int slot = FingerSlot(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
                if (slot < 0) break;
                // SDL gives finger positions as fractions of the window from the top left: (0.25,
                // 0.25) on 800 x 600 pixels becomes (200, 450) from the bottom left.
                const Vector2 at(event.tfinger.x * static_cast<float>(_screenWidth),
                                 (1.0f - event.tfinger.y) * static_cast<float>(_screenHeight));
                if (event.type == SDL_FINGERDOWN) InputInjector::TouchDown(slot, at);
                if (event.type == SDL_FINGERMOTION) InputInjector::TouchMove(slot, at);
                if (event.type == SDL_FINGERUP) {
                    InputInjector::TouchUp(slot, at);
                    // Freed only after the lift was reported, so that the next finger can take the
                    // index.
                    _fingerUsed[static_cast<std::size_t>(slot)] = false;
                }
                break;
            }
            default: break;
            }
        }
    }

    void ApplyCursor() {
        const CursorLockMode lock = Cursor::LockState();
        const bool visible = Cursor::Visible();
        // Runs at each draw, so SDL is called only when the wanted state differs from the one last
        // applied.
        if (lock == _appliedLock && visible == _appliedVisible) return;
        _appliedLock = lock;
        _appliedVisible = visible;
        // Each lock mode other than None confines the pointer to the window in the same way.
        SDL_SetWindowGrab(_window, lock != CursorLockMode::None ? SDL_TRUE : SDL_FALSE);
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    }

    void Draw() {
        // The game asked for another screen size: the window follows.
        if (Screen::Width() != _screenWidth || Screen::Height() != _screenHeight) {
            const int width = Screen::Width(), height = Screen::Height();
            // SDL takes points, so 1600 pixels at 2 per point ask for 800. A size of 0 or less
            // leaves the window alone, yet is recorded below so that it is not handled again at
            // each draw.
            if (width > 0 && height > 0)
                SDL_SetWindowSize(_window, static_cast<int>(static_cast<float>(width) / _pixelsPerPointX),
                                  static_cast<int>(static_cast<float>(height) / _pixelsPerPointY));
            _screenWidth = width;
            _screenHeight = height;
        }
        ApplyCursor();
        int width = 0, height = 0;
        // Asked afresh, because the output may not have the requested size yet or at all.
        SDL_GetRendererOutputSize(_renderer, &width, &height);
        _painter->Paint(width, height);
        KeepFrameIfAskedFor(width, height);
        SDL_RenderPresent(_renderer);
    }

    // Read back before presenting: afterwards the drawn picture is gone.
    void KeepFrameIfAskedFor(int width, int height) {
        internal::ScreenFrames* frames = internal::ScreenFrames::Find();
        if (!frames || !frames->IsRequested() || width <= 0 || height <= 0) return;
        // Four bytes per pixel; widening to size_t before multiplying avoids overflow of int for
        // large sizes.
        _readback.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        // Rows are packed without padding, so the pitch is width * 4. If the read fails nothing is
        // delivered.
        if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, _readback.data(), width * 4) == 0)
            frames->PutDrawn(_readback.data(), width, height, width * 4);
    }

    Runtime* _runtime;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<internal::ScenePainter> _painter;
    bool _videoStarted = false;
    // The size last exchanged with Screen, in pixels; a Screen that differs from it at the draw
    // stage means a resize request.
    int _screenWidth = 0, _screenHeight = 0;
    float _pixelsPerPointX = 1.0f, _pixelsPerPointY = 1.0f;
    // An id here counts only while the flag at the same index in _fingerUsed is set, since 0 may
    // be a real finger id.
    std::array<SDL_FingerID, 10> _fingers{};
    std::array<bool, 10> _fingerUsed{};
    CursorLockMode _appliedLock = CursorLockMode::None;
    bool _appliedVisible = true;
    // Seconds on the performance counter; negative until the first wait.
    double _lastFrame = -1;
    // Kept between captures so that frames of the same size reuse its memory.
    std::vector<std::uint8_t> _readback;
};

} // namespace

// Tells whether a window could really be seen, by starting the video subsystem briefly and looking
// at the driver and the number of displays.
bool Window::IsDisplayAvailable() {
    // Without a desktop session and no driver asked for, probing would only print the system's complaints.
    const bool session = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER");
    if (!session) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const bool real = IsRealDriver(SDL_GetCurrentVideoDriver()) && SDL_GetNumVideoDisplays() > 0;
    // SDL counts the starts of a subsystem, so this ends only the probe's own start and a window
    // that is already open keeps its video.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return real;
}

bool Window::Open(const WindowSettings& settings) {
    if (!Runtime::TryCurrent()) {
        Debug::LogError("[Window] cannot open a window without an engine runtime");
        return false;
    }
    return Runtime::Service<WindowHost>().Open(settings);
}

bool Window::IsOpen() {
    const WindowHost* host = WindowHost::Find();
    return host && host->IsOpen();
}

void Window::Close() {
    if (WindowHost* host = WindowHost::Find()) host->Close();
}

// Once a host exists it paces frames even while its window is closed, as the wait needs only the
// clock. Without a host it returns a nominal 1/60 s at once and does not sleep.
double Window::WaitForNextFrame() {
    WindowHost* host = WindowHost::Find();
    return host ? host->WaitForNextFrame() : 1.0 / 60.0;
}

} // namespace Engine

/*
 * Answers questions about the running program from the shared runtime state, which TryState may
 * report as absent. Each accessor that reads it then has a fallback: an empty path, version
 * "0.0.0", no editor, headless, focused, frame rate -1 and not quitting. Setters do nothing in
 * that case.
 */
#include "engine/app/application.h"

#include "engine/core/log.h"
#include "engine/core/runtime_state.h"

namespace Engine {

using internal::TryState;

const std::string& Application::PersistentDataPath() {
    // Static because a reference is returned and must stay valid after the call.
    static const std::string none;
    auto* s = TryState();
    return s ? s->dataPath : none;
}

const std::string& Application::Version() {
    static const std::string none = "0.0.0";
    auto* s = TryState();
    return s ? s->settings.version : none;
}

RuntimePlatform Application::Platform() { return IsEditor() ? RuntimePlatform::Editor : RuntimePlatform::LinuxPlayer; }

bool Application::IsEditor() {
    auto* s = TryState();
    return s && s->settings.editor;
}

bool Application::IsMobilePlatform() { return false; }

bool Application::IsHeadless() {
    auto* s = TryState();
    return !s || s->settings.headless;
}

bool Application::IsFocused() {
    auto* s = TryState();
    return !s || s->focused;
}

int Application::TargetFrameRate() {
    auto* s = TryState();
    return s ? s->targetFrameRate : -1;
}

void Application::SetTargetFrameRate(int framesPerSecond) {
    if (auto* s = TryState()) s->targetFrameRate = framesPerSecond;
}

void Application::Quit() {
    // Only raises the flag that IsQuitting reads; nothing stops inside this call.
    if (auto* s = TryState()) s->quitRequested = true;
}

bool Application::IsQuitting() {
    auto* s = TryState();
    return s && s->quitRequested;
}

} // namespace Engine

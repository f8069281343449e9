/*
 * Keeps the immediate-mode GUI's colours, current event type and labels in one state object held
 * by the runtime. Label adds text only outside a layout pass, and RunLayoutPass switches the event
 * type around a callback. The list is emptied by the first label of a new frame, not at the
 * frame's end.
 */
#include "engine/ui/gui.h"

#include "engine/core/runtime.h"
#include "engine/core/time.h"

namespace Engine {

namespace {

struct GUIState final : RuntimeService {
    Engine::Color color = Engine::Color::White();
    Engine::Color contentColor = Engine::Color::White();
    Engine::Color backgroundColor = Engine::Color::White();
    GUIEventType eventType = GUIEventType::Repaint;
    std::vector<std::string> labels;
    // No frame counted from zero up matches -1, so the first label starts a fresh list.
    std::int64_t labelsFrame = -1;
};

GUIState& State() { return Runtime::Service<GUIState>(); }

} // namespace

const Color& GUI::Color() { return State().color; }
void GUI::SetColor(const Engine::Color& color) { State().color = color; }
const Color& GUI::ContentColor() { return State().contentColor; }
void GUI::SetContentColor(const Engine::Color& color) { State().contentColor = color; }
const Color& GUI::BackgroundColor() { return State().backgroundColor; }
void GUI::SetBackgroundColor(const Engine::Color& color) { State().backgroundColor = color; }
GUIEventType GUI::CurrentEventType() { return State().eventType; }

void GUI::RunLayoutPass(const std::function<void()>& pass) {
    GUIState& state = State();
    // Saving the type, rather than assuming repaint, lets passes nest: an inner pass hands back
    // Layout to the outer one.
    const GUIEventType before = state.eventType;
    state.eventType = GUIEventType::Layout;
    // Restored even when the pass throws, so later labels are not lost.
    struct Restore {
        GUIState& state;
        GUIEventType type;
        ~Restore() { state.eventType = type; }
    } restore{state, before};
    // Calling an empty std::function would throw.
    if (pass) pass();
}

void GUI::Label(std::string_view text) {
    GUIState& state = State();
    if (state.eventType == GUIEventType::Layout) return;
    const std::int64_t frame = Time::FrameCount();
    // A frame without labels never gets here, so the earlier labels stay readable.
    if (state.labelsFrame != frame) {
        state.labels.clear();
        state.labelsFrame = frame;
    }
    state.labels.emplace_back(text);
}

// Returns the live list: a later Label may clear or grow it, so copy it to keep it.
const std::vector<std::string>& GUI::Labels() { return State().labels; }

} // namespace Engine

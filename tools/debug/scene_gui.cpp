/*
 * Gathers labels into one string in the run's state, which the overlay component copies to its
 * text on each update. Labels can therefore be added without an overlay.
 */
#include "tools/debug/scene_gui.h"

#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/ui/gui.h"
#include "engine/ui/text.h"

namespace Veltra {

namespace {
struct LabelState {
    std::string content;
    std::int64_t lastFrame = -1;
};
LabelState& Labels() { return Engine::Runtime::RunState<LabelState>(); }
} // namespace

void SceneGUI::Label(std::string_view label) {
    if (Engine::GUI::CurrentEventType() == Engine::GUIEventType::Layout) return;
    LabelState& state = Labels();
    const std::int64_t frame = Engine::Time::FrameCount();
    // Clearing waits for the next label, so the text stays through frames that add none.
    if (state.lastFrame < frame) state.content.clear();
    state.content.append(label);
    state.content.push_back('\n');
    state.lastFrame = frame;
}

const std::string& SceneGUI::Content() { return Labels().content; }

void SceneGUI::OnUpdate() {
    if (Engine::Text* shown = text.Get()) shown->SetText(Labels().content);
}

} // namespace Veltra

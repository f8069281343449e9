/*
 * Answers how many displays are connected and which are active, from state held by the render
 * system; a Display is just an index into it. Without a render system there is one display, number
 * 0, and it counts as active.
 */
#include "engine/render/display.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"

namespace Engine {

using internal::RenderSystem;

int Display::Count() {
    const RenderSystem* system = RenderSystem::Find();
    return system ? system->connectedDisplays : 1;
}

Display Display::Get(int index) {
    if (index < 0 || index >= Count()) {
        Debug::LogError(format("[Display] display {} is not connected ({} displays)", index, Count()));
        return Display(0);
    }
    return Display(index);
}

void Display::SetConnectedCount(int count) {
    if (count < 1 || count > MaxDisplays) {
        Debug::LogError(format("[Display] {} displays cannot be connected; 1 to {} can", count, MaxDisplays));
        return;
    }
    RenderSystem* system = RenderSystem::Get();
    if (!system) return;
    system->connectedDisplays = count;
    // Growing adds inactive displays and shrinking forgets flags: going from 4 to 2 and back to 4
    // leaves displays 2 and 3 inactive until activated again.
    system->displayActive.resize(static_cast<std::size_t>(count), false);
    system->displayActive[0] = true;
}

bool Display::Active() const {
    if (_index == 0) return true;
    const RenderSystem* system = RenderSystem::Find();
    // A Display value can outlive a drop in the count, so its index is checked before it reaches
    // the vector.
    return system && _index < system->connectedDisplays && system->displayActive[static_cast<std::size_t>(_index)];
}

void Display::Activate() const {
    RenderSystem* system = RenderSystem::Get();
    if (!system || _index >= system->connectedDisplays) return;
    system->displayActive[static_cast<std::size_t>(_index)] = true;
}

int Display::SystemWidth() const { return Screen::Width(); }
int Display::SystemHeight() const { return Screen::Height(); }

} // namespace Engine

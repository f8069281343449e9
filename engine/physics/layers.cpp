/*
 * Keeps one process-wide table of layer names and searches it to turn names into layer numbers and
 * bit masks. When two layers share a name, the lower one answers.
 */
#include "engine/physics/layers.h"

#include "engine/core/format.h"
#include "engine/core/log.h"

#include <array>

namespace Engine {

namespace {
std::array<std::string, Layers::Count>& Names() {
    static std::array<std::string, Layers::Count> names = [] {
        std::array<std::string, Layers::Count> initial;
        initial[0] = "Default";
        return initial;
    }();
    return names;
}
} // namespace

int Layers::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this test an empty name would match the first
    // of them.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int layer = 0; layer < Count; ++layer)
        if (names[static_cast<std::size_t>(layer)] == name) return layer;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (!IsValid(layer)) return {};
    return Names()[static_cast<std::size_t>(layer)];
}

void Layers::SetLayerName(int layer, std::string_view name) {
    if (!IsValid(layer)) {
        Debug::LogError(format("[Layers] layer {} is out of range 0..{}", layer, Count - 1));
        return;
    }
    Names()[static_cast<std::size_t>(layer)] = name;
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (std::string_view name : names) {
        const int layer = Layers::NameToLayer(name);
        // Layers 0 and 3 give 1 | 8 = 9. The one is unsigned so that layer 31 can set the top bit.
        if (layer >= 0) mask |= 1u << layer;
    }
    return static_cast<int>(mask);
}

} // namespace Engine

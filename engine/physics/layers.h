#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine {

// The 32 object layers and their names. Names are project settings: content names its layers
// once at start-up and every runtime of the process sees them. Layer 0 is "Default".
struct Layers {
    static constexpr int Count = 32;

    // -1 for a name no layer has.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed layer or one out of range.
    static std::string LayerToName(int layer);
    // An empty name clears the layer's name.
    static void SetLayerName(int layer, std::string_view name);
    static bool IsValid(int layer) { return layer >= 0 && layer < Count; }
};

// A set of layers as a bit mask: bit n is layer n; -1 is every layer.
struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int bits) : value(bits) {}
    constexpr operator int() const { return value; }

    static constexpr int Everything = -1;
    static constexpr int Nothing = 0;

    // The mask of the named layers; names no layer has are left out.
    static int GetMask(std::initializer_list<std::string_view> names);
    template <typename... Names> static int GetMask(const Names&... names) {
        return GetMask({std::string_view(names)...});
    }
    static constexpr bool Contains(int mask, int layer) {
        return layer >= 0 && layer < Layers::Count && (static_cast<unsigned>(mask) >> layer) & 1u;
    }
};

} // namespace Engine

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// A drawing layer: renderers on a layer with a higher value are drawn over those below.
// "Default" has id 0; content registers the others, each above the last.
struct SortingLayer {
    int id = 0;
    std::string name;
    int value = 0;

    static const std::vector<SortingLayer>& Layers();
    static bool IsValid(int id);
    // -1 for an unknown name.
    static int NameToID(std::string_view name);
    // Empty for an unknown id.
    static std::string IDToName(int id);
    // 0 for an unknown id or name.
    static int GetLayerValueFromID(int id);
    static int GetLayerValueFromName(std::string_view name);
};

struct SortingLayers {
    // Adds a layer above every one registered so far and returns its id; a name already
    // registered keeps its place and id.
    static int Register(std::string_view name);
};

} // namespace Engine

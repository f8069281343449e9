/*
 * Looks up sorting layers in the render system's list, or in a fixed list with only "Default" when
 * there is no render system, so that lookups still work then. Register appends to the render
 * system's list, and searches go through it from the front.
 */
#include "engine/render/sorting_layer.h"

#include "engine/core/log.h"
#include "engine/render/render_system.h"

namespace Engine {

using internal::RenderSystem;

namespace {
const std::vector<SortingLayer>& DefaultLayers() {
    static const std::vector<SortingLayer> layers = {{0, "Default", 0}};
    return layers;
}

const SortingLayer* FindLayer(int id) {
    for (const SortingLayer& layer : SortingLayer::Layers())
        if (layer.id == id) return &layer;
    return nullptr;
}
} // namespace

const std::vector<SortingLayer>& SortingLayer::Layers() {
    // Returns a reference into the list in use, so one taken before a Register call may have its
    // elements moved by the push_back.
    const RenderSystem* system = RenderSystem::Find();
    return system ? system->layers : DefaultLayers();
}

bool SortingLayer::IsValid(int id) { return FindLayer(id) != nullptr; }

int SortingLayer::NameToID(std::string_view name) {
    for (const SortingLayer& layer : Layers())
        if (layer.name == name) return layer.id;
    return -1;
}

std::string SortingLayer::IDToName(int id) {
    const SortingLayer* layer = FindLayer(id);
    return layer ? layer->name : std::string();
}

int SortingLayer::GetLayerValueFromID(int id) {
    const SortingLayer* layer = FindLayer(id);
    // 0 is also the value of the built-in "Default" layer, so an unknown id sorts level with it.
    return layer ? layer->value : 0;
}

int SortingLayer::GetLayerValueFromName(std::string_view name) {
    for (const SortingLayer& layer : Layers())
        if (layer.name == name) return layer.value;
    return 0;
}

int SortingLayers::Register(std::string_view name) {
    if (name.empty()) {
        Debug::LogError("[SortingLayers] a sorting layer needs a name");
        return -1;
    }
    RenderSystem* system = RenderSystem::Get();
    if (!system) {
        Debug::LogError("[SortingLayers] cannot register a sorting layer without an engine runtime");
        return -1;
    }
    // Looked up before an id is taken, so registering a name twice uses up no number.
    if (int existing = SortingLayer::NameToID(name); existing >= 0) return existing;
    SortingLayer layer;
    layer.id = system->nextLayerId++;
    layer.name = std::string(name);
    // The value is the position in the list: with three layers already there, the new one gets 3.
    layer.value = static_cast<int>(system->layers.size());
    system->layers.push_back(std::move(layer));
    return system->layers.back().id;
}

} // namespace Engine

/*
 * Keeps a per-runtime table from path to asset and answers lookups by scanning it in registration
 * order. Assets are held weakly, so registering one does not keep it alive, and a destroyed one
 * reads as missing. Asynchronous requests do their lookup at once and defer only the completion,
 * through the Addressables queue.
 */
#include "engine/assets/resources.h"

#include "engine/assets/addressables.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace Engine {

namespace {

class ResourceTable final : public RuntimeService {
public:
    std::vector<std::pair<std::string, Weak<Asset>>> entries;
};

// Strips trailing slashes only: "a/b//" becomes "a/b", while leading slashes and letter case still
// count.
std::string Normalise(std::string_view path) {
    std::string text(path);
    while (!text.empty() && text.back() == '/') text.pop_back();
    return text;
}

} // namespace

void Resources::Register(std::string_view path, Asset* asset) {
    if (path.empty() || !asset) {
        Debug::LogError("[Resources] a resource needs a path and an asset");
        return;
    }
    auto& table = Runtime::Service<ResourceTable>();
    std::string key = Normalise(path);
    for (auto& [existing, weak] : table.entries)
        if (existing == key) {
            // Registering a path again swaps the asset but keeps the entry's original place in the
            // order.
            weak = asset;
            return;
        }
    table.entries.emplace_back(std::move(key), Weak<Asset>(asset));
}

Asset* Resources::LoadAsset(std::string_view path) {
    // Lookups do not create the table; before the first registration they simply find nothing.
    auto* table = Runtime::TryService<ResourceTable>();
    if (!table) return nullptr;
    std::string key = Normalise(path);
    for (auto& [existing, weak] : table->entries)
        if (existing == key) return weak.Get();
    return nullptr;
}

std::vector<Asset*> Resources::Under(std::string_view folder) {
    std::vector<Asset*> result;
    auto* table = Runtime::TryService<ResourceTable>();
    if (!table) return result;
    std::string prefix = Normalise(folder);
    // The slash keeps "ui" from matching "uix/a"; it also leaves out an entry at exactly "ui". An
    // empty folder gives an empty prefix, which matches every entry.
    if (!prefix.empty()) prefix += '/';
    for (auto& [path, weak] : table->entries)
        if (path.compare(0, prefix.size(), prefix) == 0)
            if (Asset* asset = weak.Get()) result.push_back(asset);
    return result;
}

ResourceRequest::ResourceRequest() : _state(std::make_shared<State>()) {}

ResourceRequest Resources::LoadAsync(std::string_view path) {
    ResourceRequest request;
    auto state = request._state;
    Asset* asset = LoadAsset(path);
    if (!asset) {
        std::string message = format("[Resources] nothing is registered at '{}'", path);
        Debug::LogError(message);
        // A missing path has already failed when the request is returned, without waiting a frame.
        state->operation.Fail(message);
        return request;
    }
    state->asset = asset;
    // The callback shares ownership of the state, so `percent` and the operation outlive a request
    // that the caller drops.
    Addressables::Enqueue(state->percent, [state] {
        // Checked again because the asset is held weakly and may be destroyed between the request
        // and this callback.
        if (state->asset)
            state->operation.Finish();
        else
            state->operation.Fail("[Resources] the asset went before its load finished");
    });
    return request;
}

AsyncOperation Resources::UnloadUnusedAssets() {
    // The request serves only as a source of state; no asset is released here, the operation just
    // completes later.
    ResourceRequest request;
    auto state = request._state;
    Addressables::Enqueue(state->percent, [state] { state->operation.Finish(); });
    return state->operation;
}

std::string Resources::PathOf(const Asset* asset) {
    auto* table = Runtime::TryService<ResourceTable>();
    // The null check matters beyond empty input: a null asset would otherwise equal the first
    // entry whose asset was destroyed.
    if (!table || !asset) return {};
    for (auto& [path, weak] : table->entries)
        if (weak.Get() == asset) return path;
    return {};
}

} // namespace Engine

#pragma once

#include "engine/assets/asset.h"
#include "engine/async/async_operation.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// An asynchronous load of a built-in resource: its asset once it is done.
class ResourceRequest {
public:
    ResourceRequest();
    const AsyncOperation& Operation() const { return _state->operation; }
    bool IsDone() const { return _state->operation.IsDone(); }
    Asset* GetAsset() const { return IsDone() ? _state->asset.Get() : nullptr; }
    template <typename T> T* Get() const { return dynamic_cast<T*>(GetAsset()); }
    auto operator co_await() const { return _state->operation.operator co_await(); }

private:
    friend struct Resources;
    struct State {
        AsyncOperation operation;
        Weak<Asset> asset;
        float percent = 0;
    };
    std::shared_ptr<State> _state;
};

// Built-in resources: assets and templates that content registers under a path
// ("UpdateController", "DownloadbleImages/page1").
struct Resources {
    static void Register(std::string_view path, Asset* asset);
    static Asset* LoadAsset(std::string_view path);
    template <typename T> static T* Load(std::string_view path) { return dynamic_cast<T*>(LoadAsset(path)); }
    // Every asset of type T directly or deeper under `folder`, in registration order.
    template <typename T> static std::vector<T*> LoadAll(std::string_view folder) {
        std::vector<T*> result;
        for (Asset* asset : Under(folder))
            if (T* typed = dynamic_cast<T*>(asset)) result.push_back(typed);
        return result;
    }
    static std::vector<Asset*> Under(std::string_view folder);
    // A load that finishes at the start of a later frame; a missing path fails it.
    static class ResourceRequest LoadAsync(std::string_view path);
    // Nothing here is held that no one uses; done at the start of the next frame.
    static AsyncOperation UnloadUnusedAssets();
    static std::string PathOf(const Asset* asset);
};

} // namespace Engine

#pragma once

#include "engine/assets/asset.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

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
    static std::string PathOf(const Asset* asset);
};

} // namespace Engine

#include "engine/assets/asset.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <algorithm>
#include <exception>

namespace Engine {

namespace {

class AssetStore final : public RuntimeService {
public:
    ~AssetStore() override {
        // Newest first, so an asset made from another goes before it.
        while (!owned.empty()) {
            std::unique_ptr<Asset> last = std::move(owned.back());
            owned.pop_back();
            all.pop_back();
            last.reset();
        }
    }
    std::vector<std::unique_ptr<Asset>> owned;
    std::vector<Asset*> all; // the same order, for walking without touching ownership
};

template <typename F> void Guarded(Asset* asset, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Debug::LogError(format("Exception in asset {}: {}", asset->GetName(), e.what()));
    }
}

} // namespace


Asset* Assets::Adopt(std::unique_ptr<Asset> asset) {
    if (!asset) return nullptr;
    auto& store = Runtime::Service<AssetStore>();
    Asset* raw = asset.get();
    store.owned.push_back(std::move(asset));
    store.all.push_back(raw);
    Guarded(raw, [raw] { raw->OnCreate(); });
    Guarded(raw, [raw] { raw->OnEnable(); });
    return raw;
}

const std::vector<Asset*>& Assets::All() {
    static const std::vector<Asset*> none;
    auto* store = Runtime::TryService<AssetStore>();
    return store ? store->all : none;
}

void Asset::DestroyNow() {
    if (_destroying) return;
    _destroying = true;
    Guarded(this, [this] { OnDisable(); });
    Guarded(this, [this] { OnDestroy(); });
    CutLifeline();
    auto* store = Runtime::TryService<AssetStore>();
    if (!store) return;
    auto it = std::find_if(store->owned.begin(), store->owned.end(), [this](auto& p) { return p.get() == this; });
    if (it == store->owned.end()) return;
    store->all.erase(store->all.begin() + (it - store->owned.begin()));
    std::unique_ptr<Asset> owned = std::move(*it);
    store->owned.erase(it);
}

} // namespace Engine

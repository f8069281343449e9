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
    // Destroyed ones leave an empty place, taken out once they are half of the places: a crowd's
    // assets go a few thousand in a frame, and each erase moved all those made after it.
    std::vector<std::unique_ptr<Asset>> owned;
    std::vector<Asset*> all; // the same order, for walking without touching ownership
    std::size_t empty = 0;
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
    raw->_storeIndex = static_cast<std::uint32_t>(store.owned.size());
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
    const std::size_t at = _storeIndex;
    if (at >= store->owned.size() || store->owned[at].get() != this) return;
    std::unique_ptr<Asset> owned = std::move(store->owned[at]);
    store->all[at] = nullptr;
    if (++store->empty * 2 < store->owned.size()) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < store->owned.size(); ++i) {
        if (!store->owned[i]) continue;
        store->owned[kept] = std::move(store->owned[i]);
        store->all[kept] = store->all[i];
        store->owned[kept]->_storeIndex = static_cast<std::uint32_t>(kept);
        ++kept;
    }
    store->owned.resize(kept);
    store->all.resize(kept);
    store->empty = 0;
}

} // namespace Engine

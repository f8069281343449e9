#pragma once

#include "engine/core/object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

// A data asset: authored values shared by every scene that refers to it. Content creates
// them at start; game code may clone them at run time.
class Asset : public Object {
public:
    Asset() = default;
    ~Asset() override = default;

    // A copy of this asset with its own identity, or none for a type that cannot be copied.
    virtual std::unique_ptr<Asset> CloneAsset() const { return nullptr; }

protected:
    Asset(const Asset& other) = default;

    // At creation (content creating it, or a clone being made), then on enable.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    void DestroyNow() override;

private:
    friend struct Assets;
    bool _destroying = false;
    // Where the asset store keeps it, so that a destruction finds it without a search.
    std::uint32_t _storeIndex = 0;
};

// Base for concrete asset types: gives them cloning through their copy constructor.
template <typename Derived, typename Base = Asset>
class AssetType : public Base {
public:
    using Base::Base;
    std::unique_ptr<Asset> CloneAsset() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

// The runtime's store of data assets. Assets live until destroyed or the runtime ends.
struct Assets {
    template <typename T, typename... Args> static T* Create(std::string_view name = {}, Args&&... args) {
        static_assert(std::is_base_of_v<Asset, T>);
        auto asset = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = asset.get();
        if (!name.empty()) raw->SetName(name);
        Adopt(std::move(asset));
        return raw;
    }

    // A run-time copy (named like the original with " (Clone)"); none when the type cannot copy.
    template <typename T> static T* Clone(const T* original) {
        if (!original || original->IsDestroyed()) return nullptr;
        std::unique_ptr<Asset> copy = original->CloneAsset();
        T* typed = dynamic_cast<T*>(copy.get());
        if (!typed) return nullptr;
        copy->SetName(original->GetName() + " (Clone)");
        Adopt(std::move(copy));
        return typed;
    }

    // First live asset of type T with that name, in creation order.
    template <typename T = Asset> static T* Find(std::string_view name) {
        for (Asset* asset : All())
            if (asset && asset->GetName() == name)
                if (T* typed = dynamic_cast<T*>(asset)) return typed;
        return nullptr;
    }
    template <typename T> static std::vector<T*> FindAll() {
        std::vector<T*> result;
        for (Asset* asset : All())
            if (T* typed = dynamic_cast<T*>(asset)) result.push_back(typed);
        return result;
    }

    static Asset* Adopt(std::unique_ptr<Asset> asset);
    static const std::vector<Asset*>& All();
};

} // namespace Engine

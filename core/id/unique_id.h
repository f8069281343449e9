#pragma once

#include "core/id/i_unique_id.h"
#include "engine/core/component.h"

#include <optional>
#include <string>
#include <string_view>

namespace Veltra::ID {

// The identity of an actor or scene object across saves; its save chunk is named after it.
// Objects placed by a scene's author carry a fixed "so:" id, run-time ones a random one.
class UniqueID : public Engine::Component, public IUniqueID {
public:
    static constexpr std::string_view SceneObjectPrefix = "so:";
    static constexpr std::string_view StoreBoughtPrefix = "storebought:";
    static constexpr std::string_view StoreNotBoughtPrefix = "storenotbought:";

    bool randomizeOnAwake = false;

    const std::string& ID() const override { return _id; }
    bool IsSceneObject() const;
    bool IsNotBoughtStoreItem() const;
    bool IsBoughtStoreItem() const;

    // The prefix followed by a new random version-4 UUID (36 lower-case characters).
    void Randomize(std::string_view prefix = {});
    void RandomizeIfEmpty(std::string_view prefix = {});
    void SetID(std::string_view id);

protected:
    void OnCreate() override;

private:
    void ClearCaches();

    std::string _id;
    mutable std::optional<bool> _IsSceneObject;
    mutable std::optional<bool> _IsNotBoughtStoreItem;
    mutable std::optional<bool> _IsBoughtStoreItem;
};

} // namespace Veltra::ID

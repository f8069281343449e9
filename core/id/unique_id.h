#pragma once

#include "core/id/i_unique_id.h"
#include "engine/core/callback_list.h"
#include "engine/core/component.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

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

    // The prefix followed by a new random version-4 UUID (36 lower-case characters): from the
    // engine's repeatable stream in a headless run, from the system's random source in a window.
    void Randomize(std::string_view prefix = {});
    void RandomizeIfEmpty(std::string_view prefix = {});
    void SetID(std::string_view id);

    // Ids made from now on in this engine run differ from `savedIds` (the ids of the save just
    // read); headless, `saveDigest` (a digest of that save) is mixed into them.
    static void KeepNewIdsApartFrom(std::uint64_t saveDigest, std::unordered_set<std::string> savedIds);

    // Raised after an id of this engine run changed, with its component and the id it had, for
    // registries kept by id; none outside a run.
    using IdChangedEvent = Engine::CallbackList<UniqueID*, std::string_view>;
    static IdChangedEvent* IdChanged();

protected:
    void OnCreate() override;

private:
    void ClearCaches();
    void Changed(const std::string& oldId);

    std::string _id;
    mutable std::optional<bool> _IsSceneObject;
    mutable std::optional<bool> _IsNotBoughtStoreItem;
    mutable std::optional<bool> _IsBoughtStoreItem;
};

} // namespace Veltra::ID

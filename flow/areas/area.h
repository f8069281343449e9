#pragma once

#include "core/timing/ovistat.h"
#include "engine/assets/addressables.h"
#include "engine/assets/game_event.h"
#include "engine/async/promise.h"
#include "engine/core/component.h"
#include "flow/save/storage_chunk.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Veltra {

namespace ID {
class UniqueID;
}
namespace Loading {
class LoadingCommand;
}
namespace Tags {
class Tag;
class TagQuery;
} // namespace Tags
class ActorFactoryCollection;
class ActorTemplate;
class AreaCollection;
class Base2DActor;
class SaveSlot;
class StorageContainer;

// The root component of an area scene: the loading command's entry point, the registry of the
// scene's actors ordered by priority, and the owner of the scene's "area:" chunk, named after
// the scene reference's GUID.
//
//     area->AddActor(cow);
//     Base2DActor* same = area->FindActor(cowId);
//     area->SaveActor(cow->GetStorageChunk(storage), cow).Then([] { ... });
class Area : public Engine::Component {
public:
    ~Area() override;

    // Set in the editor.
    // The live collection whose first active and enabled member is the current area.
    Engine::Weak<AreaCollection> _collection;
    // The area's own scene; its GUID names the area's chunk.
    Engine::AssetReference _rootScene;
    // Its first active and enabled member creates the actors the area loads.
    Engine::Weak<ActorFactoryCollection> _actorFactories;
    // Visual-script events fired on the area's object; empty: none.
    std::string _graphLoadFinishedEventName;
    std::string _graphLoadFromSaveSlotEventName;
    // Raised with the area when it has finished loading.
    Engine::Weak<Engine::ObjectGameEvent> _onLoadFinished;
    // Loading this area first clears all save data.
    bool AlwaysClearSaveData = false;

    AreaCollection* Collection() const { return _collection.Get(); }
    const Engine::AssetReference& RootScene() const { return _rootScene; }
    ActorFactoryCollection* ActorFactories() const { return _actorFactories.Get(); }
    Engine::ObjectGameEvent* OnLoadFinished() const { return _onLoadFinished.Get(); }

    // Prepares the freshly loaded area for the command; the promise reports progress 0 to 1.
    virtual Engine::Promise<void> InitializeArea(Loading::LoadingCommand* command) = 0;
    virtual Engine::Promise<void> LoadFromSaveSlot(SaveSlot* saveSlot) = 0;
    virtual Engine::Promise<void> SaveToSaveSlot(SaveSlot* saveSlot) = 0;
    virtual void OnAreaLoadedFromSaveSlot(SaveSlot* saveSlot);
    virtual void OnAreaLoadFinished();

    // "area:" + the root scene's GUID, created when missing; none without a root scene.
    std::shared_ptr<StorageChunk> GetStorageChunk(StorageContainer& storage) const;

    // Registry. Every registered actor is listed once, by priority, equal priorities in the
    // order they came; an id already registered to another live actor is refused with a warning.
    void AddActor(Base2DActor* actor);
    // Also forgets every id that still named the actor, and whatever destroyed actors left.
    void RemoveActor(Base2DActor* actor);
    // The live registered actor with that id now, or none (with a log line unless suppressed).
    Base2DActor* FindActor(std::string_view id, bool suppressNotFoundWarning = false);
    // Each appends to `actors` in registry order and returns how many it appended.
    int FindAllActorsOfType(const ActorTemplate* actorTemplate, std::vector<Base2DActor*>& actors);
    int FindAllActorWithTag(const Tags::Tag* tag, std::vector<Base2DActor*>& actors);
    int FindAllActorWithTagQuery(const Tags::TagQuery* query, std::vector<Base2DActor*>& actors);
    // The registered actors, by priority; destroyed ones are dropped first.
    const std::vector<Engine::Weak<Base2DActor>>& Actors();

    // Finds the actor of `chunk` here, or creates it with the current factory under
    // `overrideParent` (none: under the area), and restores it; resolves with the actor or none.
    // Rejected only when the area goes before it has finished.
    Engine::Promise<Base2DActor*> LoadActor(std::shared_ptr<StorageChunk> chunk, bool isSceneObject,
                                            Engine::Transform* overrideParent = nullptr);
    // Saves the actor into `chunk`. Rejected only when the area goes before it has finished.
    Engine::Promise<void> SaveActor(std::shared_ptr<StorageChunk> chunk, Base2DActor* actor);

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnStart() override {}

private:
    void PurgeDestroyed();
    void Forget(const Base2DActor* actor);
    // Keeps _actorsById current when an actor's id changes.
    void OnIdChanged(ID::UniqueID* uniqueId, std::string_view oldId);
    void StopHearingIdChanges();
    // Drops the entries of _actorsById that `drop` names, and the ids left with none.
    template <typename Test> void DropFromIds(Test&& drop);

    // Transparent, so that a lookup by a view of an id makes no string.
    struct IdHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view id) const noexcept { return std::hash<std::string_view>{}(id); }
    };
    std::unordered_map<std::string, Engine::Weak<Base2DActor>, IdHash, std::equal_to<>> _actorsIdsToActors;
    std::vector<Engine::Weak<Base2DActor>> _actors;
    // Every actor of _actors under the id it has now, so that a miss in _actorsIdsToActors
    // costs a lookup, not a walk over every actor.
    std::unordered_map<std::string, std::vector<Engine::Weak<Base2DActor>>, IdHash, std::equal_to<>> _actorsById;
    std::uint64_t _idChangedToken = 0;
};

} // namespace Veltra

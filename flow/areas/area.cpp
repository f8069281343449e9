/*
 * Keeps an area's actors in a list of weak references sorted by priority, with two id maps beside
 * it: one remembers the answer for an id, the other groups the listed actors by their current id.
 * AddActor fills all three, FindActor tries the remembered answer before the group, and a change
 * of id moves an actor between groups. Loading and saving an actor run as routines on the area,
 * each behind a promise. Creation enters the area in its collection and opens a reference scope;
 * destruction undoes both.
 */
#include "flow/areas/area.h"

#include "actors/actor_template.h"
#include "actors/base_2d_actor.h"
#include "actors/factories/base_actor_factory.h"
#include "actors/factories/actor_factory_collection.h"
#include "flow/areas/area_actor_comparer.h"
#include "flow/areas/area_collection.h"
#include "core/id/unique_id.h"
#include "core/references/object_reference_stack.h"
#include "core/tags/tag_container.h"
#include "core/tags/tag_query.h"
#include "engine/core/log.h"
#include "engine/scripting/custom_event.h"
#include "flow/save/save_slot.h"
#include "flow/save/storage_chunk_helper.h"
#include "flow/save/storage_container.h"

#include <algorithm>

namespace Veltra {

using Engine::Debug;

namespace {

// Registered actors live in Weak slots; these read them.
template <typename Test>
int AppendMatching(const std::vector<Engine::Weak<Base2DActor>>& list, std::vector<Base2DActor*>& out, Test&& test) {
    int appended = 0;
    for (const auto& slot : list)
        if (Base2DActor* actor = slot.Get(); actor && test(*actor)) {
            out.push_back(actor);
            ++appended;
        }
    return appended;
}

} // namespace

void Area::OnAreaLoadedFromSaveSlot(SaveSlot* saveSlot) {
    // With no event name set, nothing is triggered. A null slot reaches the graph as -1.
    if (_graphLoadFromSaveSlotEventName.empty()) return;
    // A graph variable cannot hold the slot itself; it gets the slot's number.
    Engine::CustomEvent::Trigger(GetGameObject(), _graphLoadFromSaveSlotEventName,
                                 saveSlot ? saveSlot->SlotIndex() : -1);
}

void Area::OnAreaLoadFinished() {
    if (!_graphLoadFinishedEventName.empty())
        Engine::CustomEvent::Trigger(GetGameObject(), _graphLoadFinishedEventName);
    if (Engine::ObjectGameEvent* loadFinished = _onLoadFinished.Get()) loadFinished->Raise(this, this);
}

std::shared_ptr<StorageChunk> Area::GetStorageChunk(StorageContainer& storage) const {
    // Without a GUID, every such area would share the one chunk named "area:".
    if (_rootScene.AssetGUID().empty()) return nullptr;
    return storage.GetChunk("area:" + _rootScene.AssetGUID());
}

// Registry

template <typename Test> void Area::DropFromIds(Test&& drop) {
    // Erasing hands back the next entry, so the walk stays valid while emptied ids are taken out.
    for (auto named = _actorsById.begin(); named != _actorsById.end();) {
        std::erase_if(named->second, drop);
        named = named->second.empty() ? _actorsById.erase(named) : std::next(named);
    }
}

void Area::AddActor(Base2DActor* actor) {
    if (!actor || actor->IsDestroyed()) {
        Debug::LogError("[Area] Cannot add a missing actor.");
        return;
    }
    // Dead slots must go before the sorted insert: the comparer reads them as priority 0, so 9,
    // dead, 5 would read as 9, 0, 5 and the binary search would no longer run over a sorted list.
    PurgeDestroyed();
    const std::string& id = actor->ID();
    auto found = _actorsIdsToActors.find(id);
    if (found != _actorsIdsToActors.end()) {
        // An entry of an actor that has since gone or changed its id names nobody any more.
        Base2DActor* holder = found->second.Get();
        if (holder && holder->ID() == id) {
            Debug::LogWarning("Tried to add an actor already present in Actors. ID: " + id + ", name " +
                              actor->DisplayName() + ". Not adding actor, and ignoring.");
            return;
        }
    }
    // An actor whose id changed since it was added gets past the check above. It keeps its one
    // place in the list, and only the remembered id is written below.
    const bool listed = std::any_of(_actors.begin(), _actors.end(), [actor](const auto& a) { return a == actor; });
    if (!listed) {
        // After every actor of the same priority: equals keep the order they came in.
        auto at = std::upper_bound(_actors.begin(), _actors.end(), actor,
                                   [](const Base2DActor* added, const Engine::Weak<Base2DActor>& listed) {
                                       // Adding priority 5 to 9, 5, 5, 1 compares as 1, 0, 0, -1,
                                       // so the new actor lands just before the 1.
                                       return AreaActorComparer::Compare(added, listed.Get()) < 0;
                                   });
        _actors.emplace(at, actor);
        _actorsById[id].emplace_back(actor);
        // Listening starts with the first actor listed, and a token of 0 means not listening. The
        // handler captures a bare `this`, so it has to be removed before the area is freed.
        if (_idChangedToken == 0)
            if (auto* changed = ID::UniqueID::IdChanged())
                _idChangedToken = changed->Add([this](ID::UniqueID* uniqueId, std::string_view oldId) {
                    OnIdChanged(uniqueId, oldId);
                });
    }
    _actorsIdsToActors.insert_or_assign(id, actor);
}

void Area::RemoveActor(Base2DActor* actor) {
    std::erase_if(_actors, [actor](const auto& a) { return !a || a == actor; });
    // Walks every group instead of looking up the actor's id, because dead entries under other ids
    // go in the same pass.
    DropFromIds([actor](const Engine::Weak<Base2DActor>& a) { return !a || a == actor; });
    Forget(actor);
}

void Area::Forget(const Base2DActor* actor) {
    // Matches on the actor, not the key: after a change of id it can be remembered under both the
    // old id and the new one.
    std::erase_if(_actorsIdsToActors, [actor](const auto& entry) {
        const Base2DActor* named = entry.second.Get();
        return !named || named == actor;
    });
}

void Area::PurgeDestroyed() {
    // The groups hold the same actors as the list, so they are walked only when the list lost one.
    // Remembered ids are left alone, since AddActor and FindActor check each of those when they
    // read it.
    if (std::erase_if(_actors, [](const auto& a) { return !a; }) == 0) return;
    DropFromIds([](const Engine::Weak<Base2DActor>& a) { return !a; });
}

void Area::OnIdChanged(ID::UniqueID* uniqueId, std::string_view oldId) {
    auto named = _actorsById.find(oldId);
    // The event is shared by all unique ids, so the old id may well belong to nothing registered
    // here.
    if (named == _actorsById.end()) return;
    std::vector<Base2DActor*> renamed;
    std::erase_if(named->second, [&](const Engine::Weak<Base2DActor>& slot) {
        Base2DActor* actor = slot.Get();
        if (!actor) return true;
        // Actors can share an id, so only those on the object whose id changed leave the group.
        if (actor->GetGameObject() != uniqueId->GetGameObject()) return false;
        renamed.push_back(actor);
        return true;
    });
    if (named->second.empty()) _actorsById.erase(named);
    // Refiled only after the old group is dealt with, because inserting a new id may rehash the
    // map and invalidate `named`.
    for (Base2DActor* actor : renamed) _actorsById[actor->ID()].emplace_back(actor);
}

Base2DActor* Area::FindActor(std::string_view id, bool suppressNotFoundWarning) {
    if (auto found = _actorsIdsToActors.find(id); found != _actorsIdsToActors.end()) {
        Base2DActor* actor = found->second.Get();
        // OnIdChanged does not touch remembered ids, so a hit counts only if the actor still has
        // that id; otherwise the entry is dropped and the group is asked.
        if (actor && actor->ID() == id) return actor;
        _actorsIdsToActors.erase(found);
    }
    if (auto named = _actorsById.find(id); named != _actorsById.end()) {
        // The first in registry order that has the id now; ids are rarely shared.
        Base2DActor* first = nullptr;
        int live = 0;
        for (const auto& slot : named->second)
            if (Base2DActor* actor = slot.Get(); actor && actor->ID() == id && ++live == 1) first = actor;
        // A group is in order of adding and renaming, not priority. If priority 1 was added before
        // priority 9 under the same id, the group offers the 1 first, while this walk finds the 9.
        if (live > 1)
            for (const auto& slot : _actors)
                if (Base2DActor* actor = slot.Get(); actor && actor->ID() == id) {
                    first = actor;
                    break;
                }
        if (first) {
            // The next lookup of this id ends at the first map.
            _actorsIdsToActors.insert_or_assign(std::string(id), first);
            return first;
        }
    }
    if (!suppressNotFoundWarning)
        Debug::Log("[Area] Tried to find actor with id " + std::string(id) +
                   ", but couldn't in either _actorsIdsToActors nor Actors. Was it Added properly? Do you expect it "
                   "to be missing?");
    return nullptr;
}

int Area::FindAllActorsOfType(const ActorTemplate* actorTemplate, std::vector<Base2DActor*>& actors) {
    // Compares template pointers, so a null template finds the actors that have none.
    return AppendMatching(_actors, actors, [actorTemplate](Base2DActor& a) { return a.Template() == actorTemplate; });
}

int Area::FindAllActorWithTag(const Tags::Tag* tag, std::vector<Base2DActor*>& actors) {
    return AppendMatching(_actors, actors, [tag](Base2DActor& a) {
        const Tags::TagContainer* tags = a.GetTagContainer();
        return tags && tags->HasTag(tag, Tags::TagComparisonOperation::Match);
    });
}

int Area::FindAllActorWithTagQuery(const Tags::TagQuery* query, std::vector<Base2DActor*>& actors) {
    if (!query) return 0;
    return AppendMatching(_actors, actors, [query](Base2DActor& a) { return query->Match(a.GetTagContainer()); });
}

const std::vector<Engine::Weak<Base2DActor>>& Area::Actors() {
    // The caller gets the live list itself; adding or removing an actor while iterating over it
    // invalidates the iterators.
    PurgeDestroyed();
    return _actors;
}

// Storage

Engine::Promise<Base2DActor*> Area::LoadActor(std::shared_ptr<StorageChunk> chunk, bool isSceneObject,
                                              Engine::Transform* overrideParent) {
    Engine::Promise<Base2DActor*> promise;
    ActorFactoryCollection* factories = _actorFactories.Get();
    // With no collection or no active member the factory is null, and the routine is started all
    // the same.
    BaseActorFactory* factory = factories ? factories->FirstActiveAndEnabled() : nullptr;
    Engine::RoutineHandle routine = Engine::StartRoutine(
        this, StorageChunkHelper::LoadActorRoutine(this, std::move(chunk), isSceneObject, promise, this, factory,
                                                   overrideParent));
    // A load whose area goes away must not leave its caller waiting for ever.
    if (promise.IsPending()) promise.BindToRoutine(routine);
    return promise;
}

Engine::Promise<void> Area::SaveActor(std::shared_ptr<StorageChunk> chunk, Base2DActor* actor) {
    Engine::Promise<void> promise;
    Engine::RoutineHandle routine =
        Engine::StartRoutine(this, StorageChunkHelper::SaveActorRoutine(this, std::move(chunk), actor, promise));
    // If the routine has already settled the promise by the time it is started, there is nothing
    // left to bind.
    if (promise.IsPending()) promise.BindToRoutine(routine);
    return promise;
}

// Lifecycle

void Area::OnCreate() {
    if (AreaCollection* collection = _collection.Get()) collection->Add(this);
    // Paired with the PopScope in OnDestroy, so a subclass overriding either method must call the
    // base one, as BaseArea does.
    ObjectReferenceStack::PushScope("area");
}

void Area::OnDestroy() {
    if (AreaCollection* collection = _collection.Get()) collection->Remove(this);
    ObjectReferenceStack::PopScope();
    StopHearingIdChanges();
}

// Covers an area freed without OnDestroy; after a normal teardown the token is already 0 and this
// does nothing.
Area::~Area() { StopHearingIdChanges(); }

void Area::StopHearingIdChanges() {
    if (_idChangedToken == 0) return;
    if (auto* changed = ID::UniqueID::IdChanged()) changed->Remove(_idChangedToken);
    _idChangedToken = 0;
}

} // namespace Veltra

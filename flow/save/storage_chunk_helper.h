#pragma once

#include "engine/async/promise.h"
#include "engine/async/routine.h"
#include "engine/core/object.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

#include <memory>

namespace Engine {
class Component;
class Transform;
} // namespace Engine

namespace Veltra {

// A storage object's Save or Load: `make(promise, owner)` builds its routine, run on the caller
// (or on `self` when there is none), whose promise is returned.
template <typename Make>
Engine::Promise<void> StartStorageRoutine(Engine::Component* self, Engine::Component* caller, Make make) {
    Engine::Promise<void> promise;
    Engine::Component* owner = caller ? caller : self;
    Engine::StartRoutine(owner, make(promise, owner));
    return promise;
}

class Actor;
class Area;
class Base2DActor;
class BaseActorFactory;
class StorageChunk;

// The two routines that save one actor into its own "actor:" chunk and find or create it from
// one. They fix the keys every such chunk carries:
//
//     "id"             String   the actor's unique id
//     "factory_key"    String   its template's asset key, to create it when it is missing
//     "previous_scene_id" String the scene-object id it had before a character took it, if any
//     "position"       chunk    world position: "x", "y", "z"
//     "rotation"       chunk    world rotation: "x", "y", "z", "w"
//     "current_state"  String   id of the machine's current state
//     "state:" + id    chunk    what each storable state saves
//     "__blackboard"   chunk    what a storable blackboard saves
//
// An actor that is an IStorageObject gets "id" and "factory_key" and writes the rest itself
// (objects and pawns keep their place in a child chunk per area). Its rejected load rejects
// the actor's restore.
// Start either on `caller` (which runs the nested saves too); each settles on every error, so
// that a loop over many actors goes on. Progress goes through the promise.
struct StorageChunkHelper {
    static constexpr const char* PreviousSceneIdKey = "previous_scene_id";
    // How far from the origin a saved place may lie on each axis in any area: near enough for
    // the physics and for a float's steps to stay fine.
    static constexpr float WorldExtent = 10000.0f;

    // Whether a place read from a save lies in the world: finite, and inside the world's bounds,
    // which in a play area are what its camera can show and half a view more on every side.
    static bool IsPlaceInWorld(const Area* area, const Engine::Vector3& place);
    // Whether a rotation read from a save is one: finite, and not all zeros.
    static bool IsRotation(const Engine::Quaternion& rotation);

    static Engine::Routine SaveActorRoutine(Engine::Weak<Engine::Component> caller, std::shared_ptr<StorageChunk> chunk,
                                            Engine::Weak<Actor> actor, Engine::Promise<void> promise);

    // Resolves with the actor found in `activeArea` or made by `activeActorFactory` under
    // `overrideParent` (none: the caller's transform), or with none when there is no actor to
    // find or make. `isSceneObject` is not used. Rejected, with the logged message, when the
    // actor is there but its place could not be read or its restore did not finish; one made
    // for the chunk is then registered with `activeArea` all the same.
    static Engine::Routine LoadActorRoutine(Engine::Weak<Engine::Component> caller, std::shared_ptr<StorageChunk> chunk,
                                            bool isSceneObject, Engine::Promise<Base2DActor*> promise,
                                            Engine::Weak<Area> activeArea, Engine::Weak<BaseActorFactory> activeActorFactory,
                                            Engine::Weak<Engine::Transform> overrideParent);
};

} // namespace Veltra

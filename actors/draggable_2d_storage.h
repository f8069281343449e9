#pragma once

// What the object and pawn save formats share: vectors and rotations in child chunks, the
// machine's storable states one after the other, and the return onto the saved parent.

#include "core/timing/ovistat.h"
#include "engine/async/promise.h"
#include "engine/async/routine.h"
#include "engine/core/object.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

#include <memory>
#include <string_view>

namespace Engine {
class Component;
class Transform;
}

namespace Veltra {

class ActorStateMachine;
class Area;
class Base2DActor;
class StorageChunk;

namespace Draggable2DStorage {

void WriteVector(StorageChunk& chunk, Engine::Vector3 v);
void WriteRotation(StorageChunk& chunk, Engine::Quaternion q);
// A missing or damaged value reads as 0 (w as 1), after the logged warning for damage.
Engine::Vector3 ReadVector(StorageChunk& chunk);
// The place of `self` on the actor `parent` as the loads read it ("parent_local_position" and
// "parent_local_rotation"): in the parent actor's own frame, whatever holder inside it carries
// `self`.
void WriteParentPlace(StorageChunk& chunk, const Engine::Transform& self, const Engine::Transform& parent);
Engine::Quaternion ReadRotation(StorageChunk& chunk);

// The chunk "state:" + `stateId` of `actorChunk` a state saves into or loads from. A load that
// finds none gets a loose empty one, so that loading adds nothing to the tree: most restored
// actors' states save nothing, and the save writes their empty chunks all the same.
std::shared_ptr<StorageChunk> StateChunk(StorageChunk& actorChunk, std::string_view stateId, bool saving);

// Saves or loads the machine's storable states one at a time into "state:" + id of `chunk`,
// passing their progress on to `promise` as base + scale × k × p / n.
Engine::Routine StoreStates(bool saving, Engine::Weak<ActorStateMachine> machine, std::shared_ptr<StorageChunk> chunk,
                            Engine::Weak<Engine::Component> caller, Quillfen::OvistatContext context,
                            Engine::Promise<void> promise, float base, float scale);

// Puts `actor` back on the actor its chunk names in "parent_draggable": that one is looked for
// in `area` once per fixed step for up to 0.2 s of scene time, as it may still be loading. A
// character parent places what it holds itself. `placed` is set when the actor needs no other
// place; otherwise the reason is logged. `jumpAfterPlacing` moves it onto the point once more
// after the holder took it.
Engine::Routine PlaceOnSavedParent(Engine::Weak<Base2DActor> actor, std::shared_ptr<StorageChunk> chunk,
                                   Engine::Weak<Area> area, bool muteSound, bool jumpAfterPlacing,
                                   std::shared_ptr<bool> placed);

// True when `parent` is `actor` itself or rests on it: a saved parent so would take the actor
// out of the world.
bool IsSelfOrResting(const Base2DActor& parent, const Base2DActor& actor);

// The saved place: the area chunk's (`inArea`, when given), else the actor chunk's of a slot
// written before places were kept per area; reads without making a chunk. A value of another
// kind throws StorageTypeError.
struct SavedPose {
    Engine::Vector3 position{0, 0, 0};
    Engine::Quaternion rotation = Engine::Quaternion::Identity();
};
SavedPose ReadPose(StorageChunk& actorChunk, StorageChunk* inArea);

// The pose an actor takes when no parent took it: at `position` (x and y), under the area.
void MoveToLoadedPose(Base2DActor& actor, Area* area, Engine::Vector3 position, Engine::Quaternion rotation);

} // namespace Draggable2DStorage
} // namespace Veltra

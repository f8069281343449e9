#pragma once

// How content builds the objects of the play world's actors: the shared drag configuration,
// tag queries, and the body, drag component, id and kind every 2D actor of an area starts with.

#include "content/player_controller.h"
#include "content/sounds.h"

#include "actors/actor_template.h"
#include "actors/base_2d_actor_collection.h"
#include "actors/factories/addressable_actor_factory.h"
#include "actors/drag/hoistel.h"
#include "core/id/unique_id.h"
#include "core/tags/tag.h"
#include "core/tags/tag_container.h"
#include "core/tags/tag_query.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "flow/areas/area_collection.h"
#include "flow/areas/play_area.h"
#include "flow/sound/sound_set.h"

#include <functional>
#include <string>
#include <vector>

namespace Farmyard::Content {

// Object layers of the ground and of what actors are placed on.
inline constexpr int kGroundLayer = 8;
inline constexpr int kPlacementLayer = 9;
// The object layer of the trays' areas, which the touch controller tells a touch over a tray by.
inline constexpr int kTrayLayer = 10;
// World x of the ends of the farm's ground. The west reaches farther: the machines, vehicles
// and growing things beyond the toy box.
inline constexpr float kFarmWestEnd = -52;
inline constexpr float kFarmEastEnd = 32;
// Collections the areas' actors share.
inline constexpr const char* kAreas = "Areas";
inline constexpr const char* kDraggingActors = "DraggingActors";

Studio::Brackwell::Hoistel::Data::HoistelConfig* DragConfig();
Veltra::Tags::TagContainer* TagsOf(const std::string& name, const std::vector<std::string>& paths);
// What may be put on a holder: actors with one of `paths` or a tag below one.
Veltra::Tags::TagQuery* Accepting(const std::string& name, const std::vector<std::string>& paths);

// Makes `actor` hold what `query` accepts (at most `maxStackSize`, 0 for any number) on a
// placement edge from `from` to `to` in its own space, named `name`. What lands on it is the
// actor's own, also while it rides on something else.
void HoldOnEdge(Veltra::Base2DActor* actor, Engine::Vector2 from, Engine::Vector2 to, Veltra::Tags::TagQuery* query,
                int maxStackSize, const char* name = "Top");
// The same on the top edge of its body, so that a thing let go lower down still rests on it
// rather than inside the body.
void HoldOnTop(Veltra::Base2DActor* actor, Veltra::Tags::TagQuery* query, int maxStackSize);

// The process's actor factory, made at start-up before any area; none before.
Veltra::AddressableActorFactory* ProcessFactory();

// Calls `loaded` from a listener on `on` at every run of the farm's load-finished hook (the
// event is made with the first listener).
void WhenFarmLoaded(Veltra::PlayArea* farm, Engine::GameObject& on, std::function<void(Engine::Object*)> loaded);

// The key in the asset catalogue that the actor factory makes an actor of the kind `id` from:
// the kind's factory key, saved with every actor of it.
inline std::string FactoryKey(const std::string& id) { return "actors/" + id; }

// A new object `name` of the area at `at`, under `parent` when given, for an actor to be dressed on.
Engine::GameObject* Spot(Veltra::PlayArea* area, const std::string& name, Engine::Vector3 at,
                         Engine::Transform* parent = nullptr);

// Puts into the asset catalogue, under the factory key of `id`, a template that dresses a new
// object as `dress` dresses the scene's one; what it makes is a run-time actor with an id of
// its own, never the scene object. Every kind the farm shows has one, so that what a character
// holds can be made again where the character goes.
void RegisterKind(const std::string& name, const std::string& id, std::function<void(Engine::GameObject&)> dress);

// An actor on `object`: its body (a kinematic box of `size` standing on its origin), its drag
// component (driven by the touch controller), the scene id "so:" + `id`, its kind with `tag` and the factory key
// of `id`, its centre halfway up, and its drag events wired to it.
template <typename T>
T* Dress2D(Engine::GameObject* object, const std::string& name, const std::string& id, Engine::Vector2 size,
           const std::string& tag) {
    using namespace Engine;
    object->SetLayer(kPlacementLayer);
    object->AddComponent<Veltra::ID::UniqueID>()->SetID(std::string(Veltra::ID::UniqueID::SceneObjectPrefix) + id);
    object->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    auto* body = object->AddComponent<BoxCollider2D>();
    body->SetSize(size);
    body->SetOffset({0, size.y / 2});
    GameObject* centre = GameObject::Create("Centre", object->GetTransform());
    centre->GetTransform()->SetLocalPosition({0, size.y / 2, 0});

    auto* draggable = object->AddComponent<Studio::Brackwell::Hoistel::Components::Hoistel>();
    draggable->_config = DragConfig();
    // The touch controller hears these.
    draggable->_grabbedEvent = Assets::Find<VoidGameEvent>(kHoistelGrabbed);
    draggable->_releasedEvent = Assets::Find<VoidGameEvent>(kHoistelReleased);
    draggable->_placedEvent = Assets::Find<ObjectGameEvent>(kHoistelPlaced);
    draggable->_placedSounds = Assets::Find<Veltra::SoundSet>(kPlacedSounds);

    // One kind for the scene's actor and for every one the factory makes of it.
    auto* kind = Assets::Find<Veltra::ActorTemplate>(name + "Template");
    if (!kind) {
        kind = Assets::Create<Veltra::ActorTemplate>(name + "Template");
        kind->displayName = name;
        kind->tags = TagsOf(name + "Tags", {tag});
        kind->addressableLocation = FactoryKey(id);
    }
    auto* actor = object->AddComponent<T>();
    actor->_template = kind;
    actor->_centerTransform = centre->GetTransform();
    actor->_areas = Assets::Find<Veltra::AreaCollection>(kAreas);
    actor->_draggingActors = Assets::Find<Veltra::Base2DActorCollection>(kDraggingActors);
    actor->touchSounds = Assets::Find<Veltra::SoundSet>(kTouchSounds);
    actor->pickedUpSounds = Assets::Find<Veltra::SoundSet>(kPickedUpSounds);
    actor->draggedSounds = Assets::Find<Veltra::SoundSet>(kDraggedSounds);
    actor->placedSounds = Assets::Find<Veltra::SoundSet>(kPlacedSounds);
    actor->WireDragEvents(draggable);
    return actor;
}

// An actor of an area dressed as `Dress2D` does, on a new object at `at`.
template <typename T>
T* Actor2D(Veltra::PlayArea* area, const std::string& name, const std::string& id, Engine::Vector3 at,
           Engine::Vector2 size, const std::string& tag, Engine::Transform* parent = nullptr) {
    return Dress2D<T>(Spot(area, name, at, parent), name, id, size, tag);
}

} // namespace Farmyard::Content

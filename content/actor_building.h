#pragma once

// How content builds the objects of the play world's actors: the shared drag configuration,
// tag queries, and the body, drag component, id and kind every 2D actor of an area starts with.

#include "content/sounds.h"

#include "actors/actor_template.h"
#include "actors/base_2d_actor_collection.h"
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

#include <string>
#include <vector>

namespace Farmyard::Content {

// Object layers of the ground and of what actors are placed on.
inline constexpr int kGroundLayer = 8;
inline constexpr int kPlacementLayer = 9;
// Collections the areas' actors share.
inline constexpr const char* kAreas = "Areas";
inline constexpr const char* kDraggingActors = "DraggingActors";

Studio::Brackwell::Hoistel::Data::HoistelConfig* DragConfig();
Veltra::Tags::TagContainer* TagsOf(const std::string& name, const std::vector<std::string>& paths);
// What may be put on a holder: actors with one of `paths` or a tag below one.
Veltra::Tags::TagQuery* Accepting(const std::string& name, const std::vector<std::string>& paths);

// An actor of an area: its body (a kinematic box of `size` standing on its origin), its drag
// component driving itself, the scene id "so:" + `id`, its kind with `tag`, its centre halfway
// up, and its drag events wired to it. Actor2DOn builds it on an object already made (a
// template's root), of `kind` when one is given.
template <typename T>
T* Actor2DOn(Engine::GameObject& root, const std::string& name, const std::string& id, Engine::Vector3 at,
             Engine::Vector2 size, const std::string& tag, Veltra::ActorTemplate* kind = nullptr) {
    using namespace Engine;
    GameObject* object = &root;
    object->SetLayer(kPlacementLayer);
    object->GetTransform()->SetPosition(at);
    object->AddComponent<Veltra::ID::UniqueID>()->SetID(std::string(Veltra::ID::UniqueID::SceneObjectPrefix) + id);
    object->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    auto* body = object->AddComponent<BoxCollider2D>();
    body->SetSize(size);
    body->SetOffset({0, size.y / 2});
    GameObject* centre = GameObject::Create("Centre", object->GetTransform());
    centre->GetTransform()->SetLocalPosition({0, size.y / 2, 0});

    auto* draggable = object->AddComponent<Studio::Brackwell::Hoistel::Components::Hoistel>();
    draggable->_config = DragConfig();
    // Self-driven even where the play area leaves dragging to the touch controller.
    draggable->OverrideSelectionDisableSelfUpdates = true;
    draggable->_placedSounds = Assets::Find<Veltra::SoundSet>(kPlacedSounds);

    if (!kind) {
        kind = Assets::Create<Veltra::ActorTemplate>(name + "Template");
        kind->displayName = name;
        kind->tags = TagsOf(name + "Tags", {tag});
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

template <typename T>
T* Actor2D(Veltra::PlayArea* area, const std::string& name, const std::string& id, Engine::Vector3 at,
           Engine::Vector2 size, const std::string& tag, Engine::Transform* parent = nullptr) {
    Engine::GameObject* object = Engine::GameObject::Create(name, parent ? parent : area->GetTransform());
    return Actor2DOn<T>(*object, name, id, at, size, tag);
}

} // namespace Farmyard::Content

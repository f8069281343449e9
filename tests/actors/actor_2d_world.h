#pragma once

// A side view for the 2D actors: the drag tests' camera and configuration, a play area with
// its game settings, ground on the layer "Ground", and actors on the layer "Placement" whose
// origin is their bottom middle (so an actor resting at y stands on y). Touches are driven as
// the touch controller drives them.

#include "actors/actor_template.h"
#include "actors/base_2d_actor.h"
#include "actors/draggable_2d_object.h"
#include "actors/drag/hoistel.h"
#include "flow/areas/area_collection.h"
#include "actors/base_2d_actor_collection.h"
#include "core/tags/tag.h"
#include "core/tags/tag_container.h"
#include "core/tags/tag_query.h"
#include "engine/physics/layers.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "flow/areas/play_area.h"
#include "flow/settings/game_settings.h"
#include "tests/actors/drag/hoistel_test_world.h"

#include <string>
#include <vector>

namespace Farmyard::Testing {

class Actor2DWorld : public HoistelTestWorld {
public:
    static constexpr int kGroundLayer = 8;
    static constexpr int kPlacementLayer = 9;

    Actor2DWorld() {
        Engine::Layers::SetLayerName(kGroundLayer, "Ground");
        Engine::Layers::SetLayerName(kPlacementLayer, "Placement");
        config->SetGrabMask(Engine::LayerMask::Everything);
        config->SetPlacementMask(1 << kPlacementLayer);
        config->SetGroundMask(1 << kGroundLayer);
        areas = Engine::Assets::Create<Veltra::AreaCollection>("Areas");
        dragging = Engine::Assets::Create<Veltra::Base2DActorCollection>("Dragging");
        Engine::BuildScope build;
        settings = Engine::GameObject::Create("GameSettings")->AddComponent<Veltra::GameSettings>();
        settings->fallingSpeedCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
        area = Engine::GameObject::Create("Area")->AddComponent<Veltra::PlayArea>();
        area->_collection = areas;
    }

    // A static band of ground whose top is at `top`, from `left` to `right`.
    Engine::GameObject* Ground(float left, float right, float top) {
        Engine::BuildScope build;
        Engine::GameObject* ground = Engine::GameObject::Create("Ground", area->GetTransform());
        ground->SetLayer(kGroundLayer);
        ground->GetTransform()->SetPosition({(left + right) / 2, top - 0.5f, 0});
        ground->AddComponent<Engine::BoxCollider2D>()->SetSize({right - left, 1});
        return ground;
    }

    // A box of `size` standing at `at`, drawn by a sprite of its size, its drag events wired to
    // the actor. Surfaces hold what lands on their top edge.
    template <typename T = Veltra::Draggable2DObject>
    T* Actor(const std::string& name, Engine::Vector3 at, Engine::Vector2 size = {1, 1},
             Engine::Transform* parent = nullptr, Veltra::ActorTemplate* kind = nullptr) {
        T* actor = nullptr;
        {
            Engine::BuildScope build;
            Engine::GameObject* object = Engine::GameObject::Create(name, parent ? parent : area->GetTransform());
            object->SetLayer(kPlacementLayer);
            object->GetTransform()->SetPosition(at);
            object->AddComponent<Engine::Rigidbody2D>()->SetBodyType(Engine::RigidbodyType2D::Kinematic);
            auto* box = object->AddComponent<Engine::BoxCollider2D>();
            box->SetSize(size);
            box->SetOffset({0, size.y / 2});
            auto* renderer = object->AddComponent<Engine::SpriteRenderer>();
            renderer->SetSprite(Engine::Sprite::Create(nullptr, Engine::Rect(0, 0, size.x * 100, size.y * 100), {0.5f, 0}));
            object->AddComponent<Hoistel>()->_config = config;
            actor = object->AddComponent<T>();
            actor->_areas = areas;
            actor->_draggingActors = dragging;
            actor->_template = kind ? kind : Kind(name);
        }
        actor->WireDragEvents(actor->Draggable());
        return actor;
    }

    // An actor that holds what is put on it when its tags are in `accepts` (anything: empty).
    template <typename T = Veltra::Draggable2DObject>
    T* Surface(const std::string& name, Engine::Vector3 at, Engine::Vector2 size, int maxStackSize = 0,
               std::vector<std::string> accepts = {}, Engine::Transform* parent = nullptr) {
        T* surface = Actor<T>(name, at, size, parent);
        surface->_dropSnapCollider = surface->template GetComponent<Engine::BoxCollider2D>();
        surface->_maxStackSize = maxStackSize;
        surface->_tagQueryForObjectsToPlaceOnToThis = Query(name + "Accepts", accepts.empty() ? std::vector<std::string>{"Thing"} : accepts);
        return surface;
    }

    // Every actor's kind carries "Thing" and "Thing.<name>".
    Veltra::ActorTemplate* Kind(const std::string& name) {
        auto* kind = Engine::Assets::Create<Veltra::ActorTemplate>(name + "Kind");
        kind->displayName = name;
        kind->tags = Engine::Assets::Create<Veltra::Tags::TagContainer>(
            name + "Tags", std::vector<Veltra::Tags::Tag*>{Veltra::Tags::Tag::CreateTag("Thing." + name)});
        return kind;
    }

    Veltra::Tags::TagQuery* Query(const std::string& name, const std::vector<std::string>& tags) {
        std::vector<Veltra::Tags::Tag*> queried;
        for (const std::string& tag : tags) queried.push_back(Veltra::Tags::Tag::CreateTag(tag));
        auto* query = Engine::Assets::Create<Veltra::Tags::TagQuery>(name);
        query->queryTags = Engine::Assets::Create<Veltra::Tags::TagContainer>(name + "Tags", queried);
        query->tagComparisonOperation = Veltra::Tags::TagComparisonOperation::MatchOrHasParent;
        return query;
    }

    static Engine::Vector3 At(const Veltra::Base2DActor* actor) { return actor->GetTransform()->Position(); }

    // The touch controller's calls for a finger put on the actor's centre and held there.
    void Grab(Veltra::Base2DActor* actor) {
        const Engine::Vector2 centre = actor->Center();
        const Engine::Vector3 pointer = Screen(centre.x, centre.y);
        actor->Draggable()->UpdateSelection(0, pointer, true, true, ::DragState::Held);
        actor->Draggable()->TryGrab(pointer);
        runtime.Step();
    }

    // Moves the held finger so that the actor's centre follows to (x, y), and lets it arrive.
    void DragTo(Veltra::Base2DActor* actor, float x, float y) {
        actor->Draggable()->UpdateSelection(0, Screen(x, y), true, false, ::DragState::Held);
        runtime.StepFrames(30);
    }

    // The finger moves a little every frame, as the touch controller reports it.
    void DragSmoothly(Veltra::Base2DActor* actor, float x, float y, int frames = 20) {
        const Engine::Vector2 from = actor->Center();
        for (int i = 1; i <= frames; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(frames);
            actor->Draggable()->UpdateSelection(0, Screen(from.x + (x - from.x) * t, from.y + (y - from.y) * t), true,
                                                false, ::DragState::Held);
            runtime.Step();
        }
    }

    void Release(Veltra::Base2DActor* actor) {
        const Engine::Vector2 centre = actor->Center();
        actor->Draggable()->UpdateSelection(0, Screen(centre.x, centre.y), false, false,
                                            ::DragState::Released);
    }

    // Grabs, carries the actor's centre to (x, y) and lets go.
    void Carry(Veltra::Base2DActor* actor, float x, float y) {
        Grab(actor);
        DragTo(actor, x, y);
        Release(actor);
    }

    Veltra::AreaCollection* areas = nullptr;
    Veltra::Base2DActorCollection* dragging = nullptr;
    Veltra::GameSettings* settings = nullptr;
    Veltra::PlayArea* area = nullptr;
};

} // namespace Farmyard::Testing

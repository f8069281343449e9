#include "content/test_area.h"

#include "content/sounds.h"

#include "actors/actor_template.h"
#include "actors/base_2d_actor_collection.h"
#include "actors/draggable_2d_object.h"
#include "actors/drag/hoistel.h"
#include "actors/drag/hoistel_constants.h"
#include "actors/static_2d_object.h"
#include "core/id/unique_id.h"
#include "core/tags/tag.h"
#include "core/tags/tag_container.h"
#include "core/tags/tag_query.h"
#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/sorting_layer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "flow/areas/area_collection.h"
#include "flow/areas/play_area.h"
#include "flow/settings/game_settings.h"
#include "flow/sound/sound_set.h"

#include <string>
#include <vector>

namespace Farmyard::Content {

using namespace Engine;
using namespace Veltra;
using Studio::Brackwell::Hoistel::Components::Hoistel;
using Studio::Brackwell::Hoistel::Data::HoistelConfig;

namespace {

constexpr int kGroundLayer = 8;
constexpr int kPlacementLayer = 9;
const char* const kAreas = "Areas";
const char* const kDraggingActors = "DraggingActors";
const char* const kGrabbedSortingLayer = "Grabbed";
const char* const kSelectionSortingLayer = "Selection";

HoistelConfig* DragConfig() {
    return Resources::Load<HoistelConfig>(Studio::Brackwell::Hoistel::Data::Constants::Hold2dConfigName);
}

// A coloured rectangle standing on its object's origin.
SpriteRenderer* Block(GameObject* object, Vector2 offset, Vector2 size, Color color, int order) {
    GameObject* block = object;
    if (offset.x != 0 || offset.y != 0) {
        block = GameObject::Create(object->GetName() + " part", object->GetTransform());
        block->GetTransform()->SetLocalPosition({offset.x, offset.y, 0});
    }
    auto* renderer = block->AddComponent<SpriteRenderer>();
    renderer->SetSprite(Sprite::Create(nullptr, Rect(0, 0, size.x * 100, size.y * 100), {0.5f, 0}));
    renderer->SetColor(color);
    renderer->SetSortingOrder(order);
    return renderer;
}

Tags::TagContainer* TagsOf(const std::string& name, const std::vector<std::string>& paths) {
    std::vector<Tags::Tag*> tags;
    for (const std::string& path : paths) tags.push_back(Tags::Tag::CreateTag(path));
    return Assets::Create<Tags::TagContainer>(name, tags);
}

// What may be put on a holder: actors with one of `paths` or a tag below one.
Tags::TagQuery* Accepting(const std::string& name, const std::vector<std::string>& paths) {
    auto* query = Assets::Create<Tags::TagQuery>(name);
    query->queryTags = TagsOf(name + "Tags", paths);
    query->tagComparisonOperation = Tags::TagComparisonOperation::MatchOrHasParent;
    return query;
}

// An actor of the test area: its body (a kinematic box of `size` standing on its origin), its
// drag component driving itself, its kind with `tag`, and its drag events wired to it.
template <typename T>
T* Actor2D(PlayArea* area, const char* name, Vector3 at, Vector2 size, const std::string& tag,
           Transform* parent = nullptr) {
    GameObject* object = GameObject::Create(name, parent ? parent : area->GetTransform());
    object->SetLayer(kPlacementLayer);
    object->GetTransform()->SetPosition(at);
    object->AddComponent<ID::UniqueID>()->SetID(std::string(ID::UniqueID::SceneObjectPrefix) + "test_area." + name);
    object->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    auto* body = object->AddComponent<BoxCollider2D>();
    body->SetSize(size);
    body->SetOffset({0, size.y / 2});
    GameObject* centre = GameObject::Create("Centre", object->GetTransform());
    centre->GetTransform()->SetLocalPosition({0, size.y / 2, 0});

    auto* draggable = object->AddComponent<Hoistel>();
    draggable->_config = DragConfig();
    // Self-driven even where the play area leaves dragging to the touch controller.
    draggable->OverrideSelectionDisableSelfUpdates = true;
    draggable->_placedSounds = Assets::Find<SoundSet>(kPlacedSounds);

    auto* kind = Assets::Create<ActorTemplate>(std::string(name) + "Template");
    kind->displayName = name;
    kind->tags = TagsOf(std::string(name) + "Tags", {tag});
    auto* actor = object->AddComponent<T>();
    actor->_template = kind;
    actor->_centerTransform = centre->GetTransform();
    actor->_areas = Assets::Find<AreaCollection>(kAreas);
    actor->_draggingActors = Assets::Find<Base2DActorCollection>(kDraggingActors);
    actor->touchSounds = Assets::Find<SoundSet>(kTouchSounds);
    actor->pickedUpSounds = Assets::Find<SoundSet>(kPickedUpSounds);
    actor->draggedSounds = Assets::Find<SoundSet>(kDraggedSounds);
    actor->placedSounds = Assets::Find<SoundSet>(kPlacedSounds);
    actor->WireDragEvents(draggable);
    return actor;
}

// Makes `actor` hold what `query` accepts on the top of its body.
void HoldOnTop(Base2DActor* actor, Tags::TagQuery* query, int maxStackSize) {
    actor->_dropSnapCollider = actor->GetComponent<BoxCollider2D>();
    actor->_tagQueryForObjectsToPlaceOnToThis = query;
    actor->_maxStackSize = maxStackSize;
    // What lands on it is its own, also while it rides on something else.
    actor->Draggable()->sendPlaceToParent = false;
}

} // namespace

void RegisterTestAreaAssets() {
    Layers::SetLayerName(kGroundLayer, "Ground");
    Layers::SetLayerName(kPlacementLayer, "Placement");
    SortingLayers::Register(kGrabbedSortingLayer);
    SortingLayers::Register(kSelectionSortingLayer);
    if (HoistelConfig* config = DragConfig()) {
        config->SetGroundMask(1 << kGroundLayer);
        config->SetPlacementMask(1 << kPlacementLayer);
    }
    Assets::Create<AreaCollection>(kAreas);
    Assets::Create<Base2DActorCollection>(kDraggingActors);
}

void BuildTestArea(PlayArea* area, GameSettings* settings) {
    area->_collection = Assets::Find<AreaCollection>(kAreas);
    settings->fallingSpeedCurve = AnimationCurve::Linear(0, 0, 1, 1);
    settings->grabbedLayer = SortingLayer::NameToID(kGrabbedSortingLayer);
    settings->selectionLayer = SortingLayer::NameToID(kSelectionSortingLayer);

    // The ground the farm's green band shows, its top at y -3.
    GameObject* ground = GameObject::Create("Ground collider", area->GetTransform());
    ground->SetLayer(kGroundLayer);
    ground->GetTransform()->SetPosition({0, -4, 0});
    ground->AddComponent<BoxCollider2D>()->SetSize({20, 2});

    Tags::TagQuery* anything = Accepting("AnyThing", {"Thing"});

    // A table never moves; things land on its top.
    auto* table = Actor2D<Static2DObject>(area, "Table", {-6.5f, -1.9f, 0}, {2.6f, 0.25f}, "Thing.Furniture.Table");
    Block(table->GetGameObject(), {0, 0}, {2.6f, 0.25f}, Color(0.55f, 0.35f, 0.2f, 1), 2);
    for (float x : {-1.1f, 1.1f}) Block(table->GetGameObject(), {x, -1.1f}, {0.2f, 1.1f}, Color(0.45f, 0.28f, 0.15f, 1), 1);
    table->Draggable()->isDropOnly = true;
    HoldOnTop(table, anything, 0);

    // A crate takes up to four things, and can be carried with its load.
    auto* crate = Actor2D<Draggable2DObject>(area, "Crate", {3, -3, 0}, {1.6f, 1}, "Thing.Box.Crate");
    Block(crate->GetGameObject(), {0, 0}, {1.6f, 1}, Color(0.6f, 0.4f, 0.2f, 1), 4);
    HoldOnTop(crate, anything, 4);

    // A bucket takes fruit only.
    auto* bucket = Actor2D<Draggable2DObject>(area, "Bucket", {0.5f, -3, 0}, {0.7f, 0.8f}, "Thing.Box.Bucket");
    Block(bucket->GetGameObject(), {0, 0}, {0.7f, 0.8f}, Color(0.55f, 0.6f, 0.68f, 1), 5);
    HoldOnTop(bucket, Accepting("Fruit", {"Thing.Fruit"}), 2);

    Block(Actor2D<Draggable2DObject>(area, "Chick", {-3, -3, 0}, {0.8f, 0.8f}, "Thing.Animal.Chick")->GetGameObject(),
          {0, 0}, {0.8f, 0.8f}, Color(1.0f, 0.85f, 0.2f, 1), 6);
    Block(Actor2D<Draggable2DObject>(area, "Apple", {-1.2f, -3, 0}, {0.5f, 0.5f}, "Thing.Fruit.Apple")->GetGameObject(),
          {0, 0}, {0.5f, 0.5f}, Color(0.85f, 0.15f, 0.15f, 1), 6);
    // The pear starts on the table, which holds it from the first frame.
    Block(Actor2D<Draggable2DObject>(area, "Pear", {-6.8f, -1.65f, 0}, {0.45f, 0.6f}, "Thing.Fruit.Pear",
                                     table->GetTransform())
              ->GetGameObject(),
          {0, 0}, {0.45f, 0.6f}, Color(0.6f, 0.8f, 0.2f, 1), 6);
}

} // namespace Farmyard::Content

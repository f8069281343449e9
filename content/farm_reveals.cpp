#include "content/farm_reveals.h"

#include "content/actor_building.h"
#include "content/test_area.h"

#include "abilities/props/show_object_after_trigger.h"
#include "abilities/spawners/spawn_item_in_time.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/svg_pictures.h"
#include "flow/areas/area_collection.h"
#include "flow/areas/play_area.h"

namespace Farmyard::Content {

using namespace Engine;
using namespace Veltra;

namespace {

constexpr const char* kTreeAppleTemplate = "TreeApple";

SpriteRenderer* Picture(GameObject* object, const char* picture, int order) {
    auto* renderer = object->AddComponent<SpriteRenderer>();
    renderer->SetSprite(SvgPictures::Load(picture));
    renderer->SetSortingOrder(order);
    return renderer;
}

void BuildHole(PlayArea* farm) {
    GameObject* hole = GameObject::Create("Hole", farm->GetTransform());
    hole->GetTransform()->SetPosition({kFarmHoleX, -3.1f, 0});
    Picture(hole, "farm/hole", 1);
    // Met by a thing that rests on the ground over the hole, not by one carried above it.
    auto* trigger = hole->AddComponent<BoxCollider2D>();
    trigger->SetSize({1.2f, 0.3f});
    trigger->SetOffset({0, 0.15f});
    trigger->SetIsTrigger(true);

    GameObject* toy = GameObject::Create("HiddenToy", hole->GetTransform());
    toy->GetTransform()->SetLocalPosition({0, 0.05f, 0});
    SpriteRenderer* toyPicture = Picture(toy, "farm/toy_top", 7);
    toyPicture->SetColor({1, 1, 1, 0});

    auto* reveal = hole->AddComponent<ShowObjectAfterTrigger>();
    reveal->objectsToDisappearUntilTrigger = {toyPicture};
    reveal->_triggerObjectTag = Accepting("HoleTakes", {"Thing.Animal.Chick"});
    // The countdown from the farm's start ends at once: a revealed toy then stays.
    reveal->timeUntilDisappearInSeconds = 1;
}

void BuildAppleTree(PlayArea* farm) {
    GameObject* tree = GameObject::Create("AppleTree", farm->GetTransform());
    tree->GetTransform()->SetPosition({kFarmAppleTreeX, -3, 0});
    Picture(tree, "farm/apple_tree", 1);
    auto* spawner = tree->AddComponent<SpawnItemInTime>();
    spawner->itemToSpawn = Assets::Find<ObjectTemplate>(kTreeAppleTemplate);
    spawner->ParentObjectTransform = farm->GetTransform();
    // Two apples hanging in the crown.
    spawner->spawnLocations = {{kFarmAppleTreeX - 0.6f, -0.9f}, {kFarmAppleTreeX + 0.55f, -0.7f}};
    spawner->minSpawnTime = 4;
    spawner->maxSpawnTime = 6;
    spawner->_areas = Assets::Find<AreaCollection>(kAreas);
    spawner->shouldStartSpawned = true;
}

} // namespace

void RegisterFarmRevealAssets() {
    // Apples of the farm's apple kind: the factory makes them again as apples on the next visit.
    ObjectTemplate::Create(kTreeAppleTemplate, [](GameObject& root) { DressApple(root, "test_area.Apple"); });
}

void BuildFarmReveals(PlayArea* farm) {
    BuildHole(farm);
    BuildAppleTree(farm);
}

} // namespace Farmyard::Content

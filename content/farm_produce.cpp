/*
 * Dresses the milk bottle and the bucket, and gives characters, food and shop shelves the parts
 * for eating and buying. The bucket's ability holds the bottle's template, found by name, so
 * RegisterFarmProduceAssets comes before BuildFarmProduce. Eating has two halves: GiveAppetite
 * gives the character a food filter and a mouth trigger, while MakeEdible gives the food the
 * ability that runs on release. MakeBuyable takes the same path through RunOnTouch, with the press
 * tag.
 */
#include "content/farm_produce.h"

#include "content/ability_building.h"
#include "content/actor_building.h"
#include "content/pictures.h"
#include "content/player_controller.h"

#include "abilities/character_abilities/produce_item_ability.h"
#include "abilities/character_abilities/self_destructive_consume_ability.h"
#include "abilities/character_abilities/unlock_swap_object_ability.h"
#include "abilities/interactions/interaction_kinds.h"
#include "actors/characters/draggable_2d_character.h"
#include "actors/draggable_2d_object.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/svg_pictures.h"
#include "items/swap_shop/swapshop_display.h"

#include <string>

namespace Farmyard::Content {

using namespace Engine;
using namespace Veltra;

namespace {

// In front of the animal that made it.
constexpr int kProduceOrder = 8;
constexpr int kBucketOrder = 5;
constexpr const char* kMilk = "Milk";
// Where the bottle lands from the cow's feet, at most.
constexpr float kMilkSpread = 0.6f;

void Milk(GameObject& object) {
    auto* milk = Dress2D<Draggable2DObject>(&object, kMilk, "farm.milk", {0.36f, 0.6f}, "Thing.Food.Milk");
    ActorTemplate* kind = milk->_template.Get();
    kind->inventoryID = std::string("milk");
    // Once the kind has a preview, later bottles of it skip the load.
    if (!kind->previewSprite) kind->previewSprite = SvgPictures::Load("farm/milk");
    Picture("farm/milk", milk->GetTransform(), {0, 0, 0}, kProduceOrder);
}

void MilkBucket(GameObject& object) {
    auto* bucket = Dress2D<Draggable2DObject>(&object, "MilkBucket", "farm.milk_bucket", {0.7f, 0.8f}, "Thing.Tool.MilkBucket");
    Picture("farm/bucket", bucket->GetTransform(), {0, 0, 0}, kBucketOrder);
    GiveAbility(bucket, AbilityDefinition<ProduceItemAbility>("milk", kDraggingAbilityTag, [](ProduceItemAbility& milking) {
        auto* milkable = Assets::Find<Tags::TagQuery>("Milkable");
        // The query is looked up by name first and made just when it is missing, so a further
        // bucket can use the same one.
        milking.actorTagFilter = milkable ? milkable : Accepting("Milkable", {"Thing.Animal.Cow"});
        milking._producedItemTemplate = Assets::Find<ObjectTemplate>(kMilk);
        milking._maximumSpawnedDistanceFromActor = kMilkSpread;
        milking._cooldownSecondsPerAnimal = kMilkCooldownSeconds;
        milking._areas = Assets::Find<AreaCollection>(kAreas);
    }));
}

// Gives the actor `ability` and runs it on the touch event that `tag` names.
AbilityInteraction* RunOnTouch(Base2DActor* actor, CharacterAbilityDefinition* ability, const char* tag) {
    auto* interaction = actor->GetGameObject()->AddComponent<AbilityInteraction>();
    const std::string tagsName = std::string(tag) + ".Interactions";
    // The container is named after the tag, so actors that react to the same tag share one
    // container instead of each making its own.
    auto* tags = Assets::Find<Tags::TagContainer>(tagsName);
    interaction->_tags = tags ? tags : TagsOf(tagsName, {tag});
    // The interaction and the actor must get the same definition: the one names what to run, the
    // other owns it.
    interaction->_ability = ability;
    GiveAbility(actor, ability);
    return interaction;
}

} // namespace

void RegisterFarmProduceAssets() {
    RegisterKind(kMilk, "farm.milk", Milk);
    RegisterKind("MilkBucket", "farm.milk_bucket", MilkBucket);
}

void BuildFarmProduce(PlayArea* farm) { MilkBucket(*Spot(farm, "MilkBucket", {kFarmMilkBucketX, -3, 0})); }

void GiveAppetite(Draggable2DCharacter* character) {
    // A null character is passed over, so a caller need not check first.
    if (!character) return;
    auto* food = Assets::Find<Tags::TagQuery>("CharacterFood");
    character->_foodObjectFilterQuery = food ? food : Accepting("CharacterFood", {"Thing.Fruit.Apple"});
    // The mouth: a trigger at the face, above the hands, so that fruit given to a hand is kept.
    GameObject* mouth = GameObject::Create("Mouth", character->GetTransform());
    auto* area = mouth->AddComponent<BoxCollider2D>();
    // With the offset below, the box reaches from 1.05 to 1.45 above the mouth object's origin and
    // 0.3 to either side.
    area->SetSize({0.6f, 0.4f});
    area->SetOffset({0, 1.25f});
    area->SetIsTrigger(true);
    character->_foodConsumeCollider = area;
}

// The ability sits on the food, not on the eater. Its layer setting is a bit mask, hence the
// shift: a layer numbered 3, for example, would give 8.
void MakeEdible(Base2DActor* food) {
    RunOnTouch(food, AbilityDefinition<EatingAbility>("eat", "", [](EatingAbility& eating) {
                   // Characters and animals stand on the placement layer.
                   eating.overlapLayers = 1 << kPlacementLayer;
               }),
               kReleasedInteractionTag);
}

void MakeBuyable(SwapshopDisplay* display) {
    RunOnTouch(display, AbilityDefinition<UnlockSwapObjectAbility>("buy", "", [](UnlockSwapObjectAbility&) {}),
               kPressedInteractionTag);
}

} // namespace Farmyard::Content

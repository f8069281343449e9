/*
 * Dresses a duckling and a sieve, each by one function that serves both the registered kind and
 * the object placed on the farm. The sieve's ability does nothing itself: what the player sees
 * comes from a shake and a spawn effect on the same object. The sparkle is found by name in the
 * asset catalogue, so the assets must be registered before the farm is built.
 */
#include "content/farm_duckling.h"

#include "content/ability_building.h"
#include "content/actor_building.h"
#include "content/pictures.h"

#include "abilities/character_abilities/base_action_ability.h"
#include "abilities/character_abilities/character_ability.h"
#include "abilities/character_abilities/character_ability_manager.h"
#include "abilities/character_abilities/shake_ability_effect.h"
#include "abilities/character_abilities/spawn_object_ability_effect.h"
#include "actors/draggable_2d_object.h"
#include "actors/presentation/orientating_actor.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/svg_pictures.h"
#include "flow/areas/play_area.h"

namespace Farmyard::Content {

using namespace Engine;
using namespace Veltra;

namespace {

constexpr const char* kSparkle = "Sparkle";

// Its picture is its flip point: the body, its shadow and what it carries stay unmirrored.
void Duckling(GameObject& object) {
    auto* duckling = Dress2D<OrientatingActor>(&object, "Duckling", "farm.duckling", {0.7f, 0.6f}, "Thing.Animal.Duckling");
    duckling->_flipPoint = Picture("farm/duckling", duckling->GetTransform(), {0, 0, 0}, 6)->GetTransform();
}

// Picked up, it shakes its picture for half a second and a sparkle rises above it for a second.
void Sieve(GameObject& object) {
    auto* sieve = Dress2D<Draggable2DObject>(&object, "Sieve", "farm.sieve", {0.9f, 0.35f}, "Thing.Tool.Sieve");
    Transform* picture = Picture("farm/sieve", sieve->GetTransform(), {0, 0, 0}, 5)->GetTransform();
    auto* shake = object.AddComponent<ShakeAbilityEffect>();
    // The picture is shaken, not the sieve's own transform, which leaves the dragged body where
    // the player holds it.
    shake->_shakeTarget = picture;
    shake->_shakeTime = 0.5f;
    auto* sparkle = object.AddComponent<SpawnObjectAbilityEffect>();
    sparkle->_template = Assets::Find<ObjectTemplate>(kSparkle);
    sparkle->_spawnParent = sieve->GetTransform();
    sparkle->_positionOffset = {0, 0.8f, 0};
    sparkle->_despawnTime = Optional<float>(1);
    // It stays where the sieve was picked up.
    sparkle->_deparentAfterSpawn = true;
    // The action's body is empty: the ability gives the two effects above something to run with
    // while the sieve is dragged.
    GiveAbility(sieve, AbilityDefinition<BaseActionAbility>("sift", kDraggingAbilityTag, [](BaseActionAbility&) {}));
}

} // namespace

void RegisterFarmDucklingAssets() {
    // Made ahead of the kinds, as Sieve looks this template up by name when it dresses an object.
    ObjectTemplate::Create(kSparkle, [](GameObject& root) {
        auto* renderer = root.AddComponent<SpriteRenderer>();
        renderer->SetSprite(SvgPictures::Load("effects/sparkle"));
        // Higher than the sieve's 5 and the duckling's 6, so the sparkle is drawn over both.
        renderer->SetSortingOrder(22);
    });
    RegisterKind("Duckling", "farm.duckling", Duckling);
    RegisterKind("Sieve", "farm.sieve", Sieve);
}

void BuildFarmDuckling(PlayArea* farm) {
    Duckling(*Spot(farm, "Duckling", {kFarmDucklingX, -3, 0}));
    Sieve(*Spot(farm, "Sieve", {kFarmSieveX, -3, 0}));
}

} // namespace Farmyard::Content

/*
 * Builds a patch of sprouts that grows when watered, the can and sprinkler that water it, and a
 * tree that a saw fells. Tools and plants meet through states: a carried tool runs an ability that
 * notifies states it overlaps, and those states, kept in one machine per kind, decide what
 * follows. Listeners on the sprouts and the tree then turn each change of state into pictures,
 * crops or a new body shape. Sounds, the carrot kind and the play areas are found by name, so they
 * must be registered before anything here is dressed.
 */
#include "content/farm_growth.h"

#include "content/ability_building.h"
#include "content/actor_building.h"
#include "content/farm_field.h"
#include "content/player_controller.h"
#include "content/sounds.h"

#include "abilities/character_abilities/character_ability_manager.h"
#include "abilities/character_abilities/notify_state_overlap_2d_ability.h"
#include "abilities/states/container_states.h"
#include "abilities/states/plant_growth_states.h"
#include "abilities/states/tree_states.h"
#include "actors/actor_template.h"
#include "actors/draggable_2d_object.h"
#include "actors/draggable_2d_object_spawner.h"
#include "actors/states/actor_state.h"
#include "actors/states/actor_state_machine.h"
#include "core/state_machines/state.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/svg_pictures.h"
#include "engine/scripting/script_machine.h"
#include "flow/sound/play_sound_set_helper.h"
#include "flow/sound/sound_set.h"
#include "items/farming/field.h"
#include "items/farming/planted_2d_object.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Farmyard::Content {

using namespace Engine;
using namespace Veltra;

namespace {

constexpr const char* kPourSound = "WaterPourSounds";
constexpr const char* kSawSound = "SawSounds";

// These ids name the assets, link one state to the next and are compared in the listeners. They
// differ from the carrot plant's ids, which keeps the two plants' states apart in the catalogue.
constexpr const char* kSprout = "sprouts.sprout";
constexpr const char* kGrowing = "sprouts.growing";
constexpr const char* kRipe = "sprouts.ripe";
constexpr const char* kCanFull = "can.full";
constexpr const char* kCanEmpty = "can.empty";
constexpr const char* kSprinkling = "sprinkler.sprinkling";
constexpr const char* kStanding = "tree.standing";
constexpr const char* kFelled = "tree.felled";
constexpr const char* kPlantTag = "Thing.Plant";
// Game seconds the watered carrots grow before they ripen by themselves.
constexpr float kGrowingSeconds = 20;
// The can pours a unit every 1.5 s, three in all; the sprinkler every 2 s.
constexpr int kCanPours = 3;
// Three pours at this pace empty a full can after 4.5 s of pouring.
constexpr float kCanPourSeconds = 1.5f;
constexpr float kSprinklerSeconds = 2;
constexpr int kOrder = 6;
// West to east: the tree, the saw, the field, the can and the sprinkler.
const Vector3 kTreeAt{-27.2f, -3, 0};
const Vector3 kSawAt{-25.8f, -3, 0};
const Vector3 kFieldAt{-23.6f, -3, 0};
const Vector3 kCanAt{-21.65f, -3, 0};
const Vector3 kSprinklerAt{-20.9f, -3, 0};
const float kCropXs[] = {-0.6f, 0.6f};
// Used for the tree's first body and again whenever its state changes, so both places stay in
// step.
const Vector2 kStandingSize{1.4f, 2.9f};
const Vector2 kFelledSize{2.9f, 1.0f};

SpriteRenderer* Picture(Transform* parent, const char* name, const char* picture, Vector3 at = {0, 0, 0}) {
    GameObject* object = GameObject::Create(name, parent);
    object->GetTransform()->SetLocalPosition(at);
    auto* renderer = object->AddComponent<SpriteRenderer>();
    renderer->SetSprite(SvgPictures::Load(picture));
    renderer->SetSortingOrder(kOrder);
    return renderer;
}

// Returns the exact type, so the caller can fill in that state's own fields before it goes into
// the list.
template <typename S> S* MakeState(const char* id) {
    auto* state = Assets::Create<S>(id);
    state->SetID(id);
    return state;
}

// A machine of `states` with the first as the default, made once per kind.
void GiveStates(ActorTemplate* kind, const std::function<std::vector<ActorState*>()>& states) {
    // The states come from a function, not a finished list, so that none are created when the kind
    // has its machine already. The function must return at least one.
    if (!kind || kind->stateMachine) return;
    const std::vector<ActorState*> made = states();
    auto* machine = Assets::Create<ActorStateMachine>(kind->GetName() + ".machine");
    machine->SetDefaultStates(std::vector<StateMachines::State*>(made.begin(), made.end()));
    kind->stateMachine = machine;
    kind->defaultState = made.front();
}

std::string StateOf(const Actor* actor) {
    // A missing actor, machine or current state gives an empty string, which equals none of the
    // ids above, so callers need no check of their own.
    const ActorStateMachine* machine = actor ? actor->StateMachine() : nullptr;
    const StateMachines::State* current = machine ? machine->CurrentState() : nullptr;
    return current ? current->ID() : std::string();
}

// Calls `changed` with the actor's new state id and the one before at every change of state.
void OnStateChanged(Actor* actor, std::function<void(const std::string& now, const std::string& before)> changed) {
    // The actor must not be null. Each call adds a script machine of its own to the actor's
    // object.
    auto* graph = actor->GetGameObject()->AddComponent<ScriptMachine>();
    Weak<Actor> self = actor;
    // Shared, because the listener's body is const and could not change a plain captured string,
    // and because copies of the listener then agree on the last state. It is empty until the first
    // change.
    auto before = std::make_shared<std::string>();
    graph->AddCustomEventListener(Actor::StateChangedEventName, [self, before, changed](const CustomEventArgs&) {
        if (!self) return;
        const std::string now = StateOf(self.Get());
        // The old id is passed on before it is overwritten on the next line; the other way round,
        // both arguments would be the same.
        changed(now, *before);
        *before = now;
    });
}

Tags::TagQuery* Plants() {
    // The can and the sprinkler both ask for this query. The first to do so creates it and the
    // other gets the same one.
    if (auto* known = Assets::Find<Tags::TagQuery>("PlantsQuery")) return known;
    return Accepting("PlantsQuery", {kPlantTag});
}

Planted2DObject* Sprouts(GameObject& object) {
    auto* plant = Dress2D<Planted2DObject>(&object, "Sprouts", "farm.sprouts", {2.4f, 0.25f}, kPlantTag + std::string(".Sprouts"));
    plant->Draggable()->isDropOnly = true;
    plant->Draggable()->sendPlaceToParent = false;
    // Growth runs one way: sprout, growing, ripe. The sprout comes first as the default, and the
    // ripe state is a plain one with no next state set.
    GiveStates(plant->_template.Get(), [] {
        auto* sprout = MakeState<PlantSproutState>(kSprout);
        sprout->_nextGrowthStateID = std::string(kGrowing);
        auto* growing = MakeState<PlantGrowthState>(kGrowing);
        growing->_nextGrowthStateID = std::string(kRipe);
        growing->_growthStateChangedCooldown = kGrowingSeconds;
        return std::vector<ActorState*>{sprout, growing, MakeState<ActorState>(kRipe)};
    });
    std::vector<Weak<GameObject>> leaves;
    for (float x : kCropXs) {
        GameObject* spot = GameObject::Create("CropSpot", plant->GetTransform());
        spot->GetTransform()->SetLocalPosition({x, 0, 0});
        auto* spawner = spot->AddComponent<Draggable2DObjectSpawner>();
        spawner->_spawnTemplate = Assets::Find<ObjectTemplate>("Carrot");
        // Manual, so the carrots wait for the listener below to set the spawners off.
        spawner->_spawnTrigger = Draggable2DObjectSpawner::SpawnTrigger::Manual;
        spawner->_areas = Assets::Find<AreaCollection>(kAreas);
        plant->_cropSpawners.emplace_back(spawner);
        leaves.emplace_back(Picture(plant->GetTransform(), "Sprout", "farm/sprout", {x, 0.1f, 0})->GetGameObject());
    }
    // The stand-in for its graph: small leaves while sprouting, big ones while growing, carrots
    // once grown. A load puts it back into its state from the sprout: no carrots are made then.
    Weak<Planted2DObject> self = plant;
    // Grown in play, the calls are growing after sprout, then ripe after growing, and the second
    // makes the carrots. A load straight to ripe comes as ripe after sprout and makes none, so
    // carrots already saved are not doubled.
    OnStateChanged(plant, [self, leaves](const std::string& now, const std::string& before) {
        for (const Weak<GameObject>& leaf : leaves) {
            if (!leaf) continue;
            leaf->SetActive(now == kSprout || now == kGrowing);
            // The size goes back to 1 outside the growing state, so leaves shown again as sprouts
            // are small.
            const float size = now == kGrowing ? 1.6f : 1;
            leaf->GetTransform()->SetLocalScale({size, size, 1});
        }
        if (self && now == kRipe && before == kGrowing) self->TriggerCropSpawners();
    });
    return plant;
}

Field* GrowField(GameObject& object) {
    auto* field = Dress2D<Field>(&object, "GrowField", "farm.field.grow", {3, 0.25f}, "Thing.Farming.Field");
    field->Draggable()->isDropOnly = true;
    // Picture gives everything order 6; the soil is lowered to 1 to stay behind the leaves and
    // crops.
    Picture(field->GetTransform(), "Soil", "farm/field", {0, 0.05f, 0})->SetSortingOrder(1);
    GiveStates(field->_template.Get(), [] {
        return std::vector<ActorState*>{MakeState<ActorState>(kFieldEmpty), MakeState<ActorState>(kFieldPlanted)};
    });
    field->_plantedStateID = std::string(kFieldPlanted);
    field->_unplantedStateID = std::string(kFieldEmpty);
    return field;
}

void WateringCan(GameObject& object) {
    auto* can = Dress2D<Draggable2DObject>(&object, "WateringCan", "farm.watering_can", {0.8f, 0.75f}, "Thing.Tool.WateringCan");
    Picture(can->GetTransform(), "Picture", "farm/watering_can");
    GiveStates(can->_template.Get(), [] {
        // The can starts full, being in the first state of the list. When its count of three has
        // drained, the machine goes to the state named here.
        auto* full = MakeState<TimedDrainContainerState>(kCanFull);
        full->_maxCount = kCanPours;
        full->_drainCountCooldown = kCanPourSeconds;
        full->_emptyStateID = std::string(kCanEmpty);
        // The query is set together with the flag that turns filtering on, so pouring is meant for
        // plants alone.
        full->_filter._filterOverlappedByTagQuery = true;
        full->_filter._overlappedTagQuery = Plants();
        return std::vector<ActorState*>{full, MakeState<ActorState>(kCanEmpty)};
    });
    GiveAbility(can, CarriedNotifyAbility("water", kPourSound));
}

void Sprinkler(GameObject& object) {
    auto* sprinkler = Dress2D<Draggable2DObject>(&object, "Sprinkler", "farm.sprinkler", {0.75f, 0.95f}, "Thing.Tool.Sprinkler");
    Picture(sprinkler->GetTransform(), "Picture", "farm/sprinkler");
    GiveStates(sprinkler->_template.Get(), [] {
        // This is the sprinkler's one state. It has no count to drain and so, unlike the can,
        // names no empty state to go to.
        auto* sprinkling = MakeState<SprinklerWaterState>(kSprinkling);
        sprinkling->_waterCooldown = kSprinklerSeconds;
        sprinkling->_filter._filterOverlappedByTagQuery = true;
        sprinkling->_filter._overlappedTagQuery = Plants();
        return std::vector<ActorState*>{sprinkling};
    });
    GiveAbility(sprinkler, CarriedNotifyAbility("sprinkle", kPourSound));
}

void Saw(GameObject& object) {
    auto* saw = Dress2D<Draggable2DObject>(&object, "Saw", "farm.saw", {1.2f, 0.6f}, "Thing.Tool.Saw");
    Picture(saw->GetTransform(), "Picture", "farm/saw");
    // The saw has no states: the change from standing to felled is set up in the tree's own
    // machine.
    GiveAbility(saw, CarriedNotifyAbility("saw_tree", kSawSound));
}

void Tree(GameObject& object) {
    auto* tree = Dress2D<Draggable2DObject>(&object, "Tree", "farm.tree", kStandingSize, "Thing.Plant.Tree");
    GiveStates(tree->_template.Get(), [] {
        auto* standing = MakeState<UnharvestedState>(kStanding);
        standing->_harvestStateId = std::string(kFelled);
        return std::vector<ActorState*>{standing, MakeState<HarvestedState>(kFelled)};
    });
    Weak<GameObject> upright = Picture(tree->GetTransform(), "Standing", "farm/tree")->GetGameObject();
    Weak<GameObject> lying = Picture(tree->GetTransform(), "Felled", "farm/tree_felled")->GetGameObject();
    // Matches the default standing state, so the tree looks right before its first change of
    // state.
    lying->SetActive(false);
    Weak<BoxCollider2D> body = tree->GetComponent<BoxCollider2D>();
    Weak<Transform> centre = tree->_centerTransform;
    OnStateChanged(tree, [upright, lying, body, centre](const std::string& now, const std::string&) {
        // Any state but felled, an empty id included, counts as standing.
        const bool felled = now == kFelled;
        if (upright) upright->SetActive(!felled);
        if (lying) lying->SetActive(felled);
        const Vector2 size = felled ? kFelledSize : kStandingSize;
        if (body) {
            body->SetSize(size);
            // Half the height keeps the body's bottom at the tree's origin: 2.9 high gives an
            // offset of 1.45, and 1.0 when felled gives 0.5. Without it the felled body would hang
            // above the ground.
            body->SetOffset({0, size.y / 2});
        }
        // The centre moves with the body, or it would stay at the standing tree's middle, above
        // the felled trunk.
        if (centre) centre->SetLocalPosition({0, size.y / 2, 0});
    });
}

} // namespace

CharacterAbilityDefinition* CarriedNotifyAbility(const char* id, const char* sound) {
    // The name is captured as a pointer and not copied, so it must still be valid when the lambda
    // runs; a constant or a literal will do.
    return AbilityDefinition<NotifyStateOverlap2DAbility>(id, kDraggingAbilityTag, [sound](NotifyStateOverlap2DAbility& ability) {
        // Null means a silent ability: no sound helper is added and the sound settings keep their
        // defaults.
        if (!sound) return;
        // Heard while it works on something, one play at a time.
        ability.soundSetHelper = ability.GetGameObject()->AddComponent<PlaySoundSetHelper>();
        ability.soundToPlay = Assets::Find<SoundSet>(sound);
        ability.onlyPlaySoundOnSuccess = true;
        ability.playSoundOnce = true;
    });
}

void RegisterFarmGrowthAssets() {
    // Water on leaves: soft noise; the saw: a rasp of teeth, back and forth. The same each run.
    SoundSetOf(kPourSound, {SynthesizedClip("water_pour", 0.8f, [state = std::uint32_t{2024}](float t) mutable {
                   // Each sample moves the state on, wrapping at 32 bits, so the noise depends on
                   // samples being asked for in order.
                   state = state * 1664525u + 1013904223u;
                   // The top 24 bits over 2^24 give 0 up to just under 1, stretched to -1 up to
                   // just under 1: a shifted value of 2^23 gives 0.5 and so 0.
                   const float noise = static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2 - 1;
                   // Half a sine wave over the clip: silent at 0, loudest at 0.4 s with 0.15,
                   // silent again at 0.8 s, so it neither starts nor ends with a click.
                   return 0.15f * noise * std::sin(3.14159265f * t / 0.8f);
               })},
               false);
    SoundSetOf(kSawSound, {SynthesizedClip("saw_rasp", 0.6f, [](float t) {
                   // A ramp from -1 to 1 that restarts 140 times a second, which makes 84 teeth in
                   // the 0.6 s clip.
                   const float tooth = std::fmod(t * 140, 1.0f) * 2 - 1;
                   // The volume falls to zero at 0, 0.3 and 0.6 s and peaks at 0.15 and 0.45 s,
                   // giving two strokes of the saw.
                   return 0.2f * tooth * std::fabs(std::sin(3.14159265f * t / 0.3f));
               })},
               false);
    // Follows the sounds, which the tools' abilities look up by name. The lambdas drop the
    // returned pointers, which BuildFarmGrowth needs and a kind does not.
    RegisterKind("Sprouts", "farm.sprouts", [](GameObject& object) { Sprouts(object); });
    RegisterKind("GrowField", "farm.field.grow", [](GameObject& object) { GrowField(object); });
    RegisterKind("WateringCan", "farm.watering_can", WateringCan);
    RegisterKind("Sprinkler", "farm.sprinkler", Sprinkler);
    RegisterKind("Saw", "farm.saw", Saw);
    RegisterKind("Tree", "farm.tree", Tree);
}

void BuildFarmGrowth(PlayArea* area) {
    // The field has to exist first: the sprouts are created under it and then set as its plant, so
    // it starts out planted.
    Field* field = GrowField(*Spot(area, "GrowField", kFieldAt));
    field->SetPlantedActor(Sprouts(*Spot(area, "Sprouts", kFieldAt, field->GetTransform())));
    WateringCan(*Spot(area, "WateringCan", kCanAt));
    Sprinkler(*Spot(area, "Sprinkler", kSprinklerAt));
    Saw(*Spot(area, "Saw", kSawAt));
    Tree(*Spot(area, "Tree", kTreeAt));
}

} // namespace Farmyard::Content

/*
 * Builds two fields, a carrot plant and the tools that plant and harvest, and registers the same
 * dressing functions as kinds. A plant's state machine sits on its template and counts from sprout
 * to ripe; each change of state reaches a listener on the plant, which shows or hides the sprouts
 * and sets off the crop spawners. Carrots, the marker and planted kinds are looked up by name, so
 * registration has to come before building.
 */
#include "content/farm_field.h"

#include "content/ability_building.h"
#include "content/actor_building.h"
#include "content/player_controller.h"

#include "abilities/character_abilities/character_ability_manager.h"
#include "abilities/character_abilities/harvest_ability.h"
#include "abilities/character_abilities/plant_ability.h"
#include "actors/presentation/harvest_notification.h"

#include "actors/actor_template.h"
#include "actors/draggable_2d_object.h"
#include "actors/draggable_2d_object_spawner.h"
#include "actors/states/actor_state.h"
#include "actors/states/actor_state_machine.h"
#include "actors/states/timed_actor_state.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/svg_pictures.h"
#include "engine/scripting/script_machine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "items/farming/field.h"
#include "items/farming/planted_2d_object.h"

#include <string>
#include <vector>

namespace Farmyard::Content {

using namespace Engine;
using namespace Veltra;

namespace {

// Each string is both the name of the state's asset and the id the machine and the listener below
// compare with, so one constant must serve for both.
constexpr const char* kSprout = "carrots.sprout";
constexpr const char* kRipe = "carrots.ripe";
// Game seconds from sprout to carrots.
constexpr float kGrowSeconds = 5;
constexpr int kCropOrder = 6;
// A field is 3 wide: taken about its middle this one covers x 10 to 13 and the east one 16 to 19.
// The sickle at 14 and the seed bag at 15 stand in the gap, so neither starts out over a field.
const Vector3 kFieldAt{11.5f, -3, 0};
// The empty field east of it, the seed bag beside it and the sickle beside the carrots.
const Vector3 kEastFieldAt{17.5f, -3, 0};
const Vector3 kSeedBagAt{15, -3, 0};
const Vector3 kSickleAt{14, -3, 0};
constexpr const char* kMarker = "HarvestMarker";
// Where the two carrots grow, from the field's middle.
const float kCropXs[] = {-0.6f, 0.6f};

// Puts the sprite on a child of its own, so a picture can be hidden or placed without touching the
// actor's body.
SpriteRenderer* Picture(Transform* parent, const char* name, const char* picture, Vector3 at, int order) {
    GameObject* object = GameObject::Create(name, parent);
    object->GetTransform()->SetLocalPosition(at);
    auto* renderer = object->AddComponent<SpriteRenderer>();
    renderer->SetSprite(SvgPictures::Load(picture));
    renderer->SetSortingOrder(order);
    return renderer;
}

// A machine of plain states with the first as the default, made once per kind.
void GiveStates(ActorTemplate* kind, const std::vector<ActorState*>& states) {
    // The machine belongs to the template, so later objects of a kind find it there and keep it.
    // The list must not be empty: its first entry is taken as the default below.
    if (!kind || kind->stateMachine) return;
    auto* machine = Assets::Create<ActorStateMachine>(kind->GetName() + ".machine");
    // A vector of ActorState pointers does not convert to one of State pointers, so the pointers
    // are copied into a new list.
    machine->SetDefaultStates(std::vector<StateMachines::State*>(states.begin(), states.end()));
    kind->stateMachine = machine;
    kind->defaultState = states.front();
}

ActorState* PlainState(const char* id) {
    auto* state = Assets::Create<ActorState>(id);
    state->SetID(id);
    return state;
}

// The ripe state entered when the sprout's count ran out, not when a load puts it back.
bool JustRipened(const ActorStateMachine& machine) {
    const StateMachines::State* current = machine.CurrentState();
    if (!current || current->ID() != kRipe) return false;
    // The count is kept by the sprout state, not the ripe one, so it is searched for by type and
    // id. A progress of 1 means the 5 seconds ran out; at 0.4, say, the ripe state was reached
    // some other way and the answer is false.
    for (const Weak<StateMachines::State>& state : machine.States())
        if (const auto* sprout = dynamic_cast<const TimedActorState*>(state.Get()); sprout && sprout->ID() == kSprout)
            return sprout->ProgressAmount() >= 1;
    return false;
}

Planted2DObject* Carrots(GameObject& object) {
    auto* plant = Dress2D<Planted2DObject>(&object, "Carrots", "farm.carrots", {2.4f, 0.25f}, "Thing.Plant.Carrots");
    plant->Draggable()->isDropOnly = true;
    // Its crops are its own, not its field's.
    plant->Draggable()->sendPlaceToParent = false;
    // GiveStates makes the same check, but its arguments are built before it is called. Checking
    // here too keeps a second plant from creating the sprout and ripe assets again.
    if (ActorTemplate* kind = plant->_template.Get(); kind && !kind->stateMachine) {
        auto* sprout = Assets::Create<TimedActorState>(kSprout);
        sprout->SetID(kSprout);
        sprout->_changeCooldown = kGrowSeconds;
        // Must match the id of the other state in the list below, as the machine finds the next
        // state by it.
        sprout->_changeStateID = std::string(kRipe);
        GiveStates(kind, {sprout, PlainState(kRipe)});
    }
    std::vector<GameObject*> sprouts;
    for (float x : kCropXs) {
        GameObject* spot = GameObject::Create("CropSpot", plant->GetTransform());
        spot->GetTransform()->SetLocalPosition({x, 0, 0});
        auto* spawner = spot->AddComponent<Draggable2DObjectSpawner>();
        spawner->_spawnTemplate = Assets::Find<ObjectTemplate>("Carrot");
        // With a manual trigger nothing grows at the start: the listener below decides when the
        // carrots appear.
        spawner->_spawnTrigger = Draggable2DObjectSpawner::SpawnTrigger::Manual;
        spawner->_areas = Assets::Find<AreaCollection>(kAreas);
        plant->_cropSpawners.emplace_back(spawner);
        sprouts.push_back(Picture(plant->GetTransform(), "Sprout", "farm/sprout", {x, 0.1f, 0}, kCropOrder)->GetGameObject());
    }
    // The stand-in for its graph: sprouts while it grows, carrots on the spawners once ripe.
    auto* graph = object.AddComponent<ScriptMachine>();
    // The plant and its sprouts are held weakly and checked at each event, since any of them may
    // be gone when the listener is called.
    Weak<Planted2DObject> self = plant;
    std::vector<Weak<GameObject>> shown(sprouts.begin(), sprouts.end());
    graph->AddCustomEventListener(Actor::StateChangedEventName, [self, shown](const CustomEventArgs&) {
        const ActorStateMachine* machine = self ? self->StateMachine() : nullptr;
        if (!machine) return;
        const StateMachines::State* current = machine->CurrentState();
        // Whatever is not the sprout state, having no current state included, hides the sprouts.
        for (const Weak<GameObject>& sprout : shown)
            if (sprout) sprout->SetActive(current && current->ID() == kSprout);
        if (JustRipened(*machine)) self->TriggerCropSpawners();
    });
    return plant;
}

// The id is a parameter so that the second field can have one of its own while sharing size, tag
// and states with the first.
Field* CarrotField(GameObject& object, const char* id = "farm.field") {
    auto* field = Dress2D<Field>(&object, "Field", id, {3, 0.25f}, "Thing.Farming.Field");
    field->Draggable()->isDropOnly = true;
    Picture(field->GetTransform(), "Soil", "farm/field", {0, 0.05f, 0}, 1);
    // Empty comes first and is therefore the default. A new field counts as empty until it is
    // given a plant.
    if (ActorTemplate* kind = field->_template.Get()) GiveStates(kind, {PlainState(kFieldEmpty), PlainState(kFieldPlanted)});
    field->_plantedStateID = std::string(kFieldPlanted);
    field->_unplantedStateID = std::string(kFieldEmpty);
    return field;
}

// The marker that floats up from a field: a picture and a count beside it.
void Marker(GameObject& root) {
    auto* renderer = root.AddComponent<SpriteRenderer>();
    renderer->SetSprite(SvgPictures::Load("farm/carrot"));
    // Comes to 8, over the crops at 6 and the second picture of a seed bag at 7.
    renderer->SetSortingOrder(kCropOrder + 2);
    auto* marker = root.AddComponent<HarvestNotification>();
    marker->_spriteRenderer = renderer;
    GameObject* board = GameObject::Create("Count", root.GetTransform());
    RectTransform* rect = RectTransform::Ensure(board);
    rect->SetSizeDelta({80, 60});
    board->GetTransform()->SetLocalPosition({0.7f, 0.4f, 0});
    // The text is laid out in canvas units and scaled down to the world's: 80 by 60 becomes about
    // 1.11 by 0.83, and the font size of 48 about 0.67.
    board->GetTransform()->SetLocalScale({1.0f / 72, 1.0f / 72, 1});
    board->AddComponent<Canvas>()->SetRenderMode(RenderMode::WorldSpace);
    auto* count = board->AddComponent<Text>();
    count->SetFontSize(48);
    count->SetFontStyle(FontStyle::Bold);
    count->SetAlignment(TextAnchor::MiddleCenter);
    count->SetColor({1, 1, 1, 1});
    // The count is for looking at and must not catch touches meant for what lies behind it.
    count->SetRaycastTarget(false);
    marker->_countText = count;
}

// A template of one ability run while its owner is carried, its marker the farm's.
template <typename A, typename Dress>
CharacterAbilityDefinition* DraggingAbility(const char* id, Dress dress) {
    // The marker is set before `dress` runs, so a caller can still replace it. The capture is
    // const here, which means `dress` must be callable without changing itself.
    return AbilityDefinition<A>(id, kDraggingAbilityTag, [dress](A& ability) {
        ability._notificationTemplate = Assets::Find<ObjectTemplate>(kMarker);
        dress(ability);
    });
}

void SeedBag(GameObject& object) { DressSeedBag(object, {"SeedBag", "farm.seed_bag", "plant", "Carrots", nullptr}); }

void Sickle(GameObject& object) {
    auto* sickle = Dress2D<Draggable2DObject>(&object, "Sickle", "farm.sickle", {0.9f, 1}, "Thing.Tool.Sickle");
    Picture(sickle->GetTransform(), "Picture", "farm/sickle", {0, 0, 0}, kCropOrder);
    // Harvesting needs no settings beyond the marker, hence the empty dressing.
    GiveAbility(sickle, DraggingAbility<HarvestAbility>("harvest", [](HarvestAbility&) {}));
}

} // namespace

void Carrot(GameObject& object) {
    auto* carrot = Dress2D<Draggable2DObject>(&object, "Carrot", "farm.carrot", {0.3f, 0.75f}, "Thing.Vegetable.Carrot");
    // Written to the template, not to this carrot, so it holds for the whole kind. Dress2D has to
    // have set the template by now.
    carrot->_template->inventoryID = std::string("carrot");
    Picture(carrot->GetTransform(), "Picture", "farm/carrot", {0, 0, 0}, kCropOrder);
}

void DressSeedBag(GameObject& object, const SeedKind& kind) {
    auto* bag = Dress2D<Draggable2DObject>(&object, kind.name, kind.id, {0.8f, 0.95f}, "Thing.Tool.SeedBag");
    Picture(bag->GetTransform(), "Picture", "farm/seed_bag", {0, 0, 0}, kCropOrder);
    if (kind.picture) Picture(bag->GetTransform(), "Kind", kind.picture, {0, 0.12f, 0}, kCropOrder + 1);
    // The seed silo shows the kind from the bag's second picture: the shadow's comes after both.
    bag->GetTransform()->Find("Shadow")->SetAsLastSibling();
    // The name is copied into a string, so the lambda does not depend on the caller's pointer
    // staying valid. The start state is the empty one, which keeps the bag from planting in a
    // field already planted.
    GiveAbility(bag, DraggingAbility<PlantAbility>(kind.abilityId, [planted = std::string(kind.planted)](PlantAbility& plant) {
        plant._startStateID = std::string(kFieldEmpty);
        plant._plantedActorTemplates = {Assets::Find<ObjectTemplate>(planted)};
        plant._plantNotificationSprite = SvgPictures::Load("farm/sprout");
    }));
}

void RegisterFarmFieldAssets() {
    // Carrot is registered ahead of Carrots, whose spawners look it up by name. The lambdas drop
    // the pointers the functions return and let CarrotField use its default id.
    RegisterKind("Carrot", "farm.carrot", Carrot);
    RegisterKind("Field", "farm.field", [](GameObject& object) { CarrotField(object); });
    RegisterKind("Carrots", "farm.carrots", [](GameObject& object) { Carrots(object); });
    ObjectTemplate::Create(kMarker, Marker);
    RegisterKind("SeedBag", "farm.seed_bag", SeedBag);
    RegisterKind("Sickle", "farm.sickle", Sickle);
}

void BuildFarmField(PlayArea* area) {
    // The field is made first because the plant is created under its transform and then handed to
    // it.
    Field* field = CarrotField(*Spot(area, "Field", kFieldAt));
    // The farm's field starts planted.
    field->SetPlantedActor(Carrots(*Spot(area, "Carrots", kFieldAt, field->GetTransform())));
    // The one east of it starts empty, for the seed bag.
    CarrotField(*Spot(area, "EastField", kEastFieldAt), "farm.field.east");
    SeedBag(*Spot(area, "SeedBag", kSeedBagAt));
    Sickle(*Spot(area, "Sickle", kSickleAt));
}

} // namespace Farmyard::Content

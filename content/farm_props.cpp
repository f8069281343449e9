/*
 * Builds five farm props that are tapped or carried, and puts patches of mud on a vehicle.
 * RegisterFarmPropAssets has to run first, since the builders look up the event, the door's
 * material and the sounds by name and keep whatever they find. The factory and BuildFarmProps call
 * the same builders, so both give the same prop. For the barn door, lamp and radio, a tap starts a
 * ChangeStateInteraction, the actor's machine changes state and raises one shared event, and a
 * listener hands that machine to the component that shows the change.
 */
#include "content/farm_props.h"

#include "content/actor_building.h"
#include "content/pictures.h"
#include "content/player_controller.h"
#include "content/sounds.h"

#include "abilities/interactions/interaction_kinds.h"
#include "abilities/props/smooth_door_animator.h"
#include "abilities/props/toggle_sm_script.h"
#include "abilities/props/toy_car_ability.h"
#include "abilities/props/vehicle_cleaning.h"
#include "abilities/props/vehicle_dirt_spot.h"
#include "actors/actor_template.h"
#include "actors/draggable_2d_object.h"
#include "actors/states/actor_state.h"
#include "actors/states/actor_state_machine.h"
#include "actors/static_2d_object.h"
#include "actors/vehicles/vehicle.h"
#include "engine/assets/game_event.h"
#include "engine/assets/value_reference.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/svg_pictures.h"
#include "flow/areas/play_area.h"
#include "flow/sound/sound_set.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace Farmyard::Content {

using namespace Engine;
using namespace Veltra;

namespace {

constexpr const char* kStateChanged = "FarmPropStateChanged";
constexpr const char* kDoorMaterial = "BarnDoorMaterial";
// The machine, the tap interactions and the door's animator all get these same two ids; if one
// differed, the tap or the swing would no longer match a state.
constexpr const char* kDoorOpen = "barndoor.open";
constexpr const char* kDoorClosed = "barndoor.closed";
constexpr const char* kClickOn = "PropClickOn";
constexpr const char* kClickOff = "PropClickOff";
constexpr const char* kRadioTune = "RadioTune";
constexpr const char* kScrubbing = "BrushScrubbing";

constexpr float kTau = 2 * std::numbers::pi_v<float>;

// A switch's click: a short tick at `pitch` Hz.
AudioClip* Click(const std::string& name, float pitch) {
    // The decay is down to exp(-4.8), under 1% of the start, when the 0.08 s run out, so the cut
    // at the end makes no second click.
    return SynthesizedClip(name, 0.08f, [pitch](float t) { return 0.5f * std::exp(-60 * t) * std::sin(kTau * pitch * t); });
}

// A little tune of whole notes, 2 s, looped by the radio.
AudioClip* Tune() {
    static constexpr float kNotes[] = {392, 440, 494, 523, 494, 440, 392, 330};
    return SynthesizedClip("radio_tune", 2.0f, [](float t) {
        // Four notes a second: t = 0.6 gives 2.4, so note 2 (494 Hz), 0.4 of the way through its
        // fade. The min keeps t = 2 on the last note instead of reading past the array. All
        // pitches are whole numbers of hertz, so the 2 s hold whole cycles and the loop joins in
        // phase.
        const int note = std::min(static_cast<int>(t * 4), 7);
        const float inNote = t * 4 - static_cast<float>(note);
        return 0.18f * std::exp(-3 * inNote) * std::sin(kTau * kNotes[note] * t);
    });
}

// Bristles on mud: a rough noise, the same each run, in a 0.5 s loop.
AudioClip* Scrub() {
    // The generator's state lives in the lambda and moves on with each call, so the samples depend
    // on the order of calls and not on t alone. The fixed seed makes the noise repeatable.
    return SynthesizedClip("brush_scrub", 0.5f, [state = std::uint32_t{12345}](float t) mutable {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly and are scaled to -1 up to just under 1. The 8 Hz
        // swell below makes four whole cycles in 0.5 s, so its loudness has no jump where the loop
        // joins.
        const float noise = static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2 - 1;
        return 0.25f * noise * (0.6f + 0.4f * std::sin(kTau * 8 * t));
    });
}

// The picture `picture` on a child `name` of `parent`.
SpriteRenderer* Picture(Transform* parent, const char* name, const char* picture, Vector3 at, int order) {
    // Qualified because this function's own name hides the namespace's Picture inside the unnamed
    // namespace.
    SpriteRenderer* renderer = Content::Picture(picture, parent, at, order);
    renderer->GetGameObject()->SetName(name);
    return renderer;
}

// One shared variable for each state id, made on first use and found by name afterwards: the lamp
// and the radio use the same ones for "on" and "off".
StringVariable* StateName(const std::string& id) {
    const std::string name = "StateName." + id;
    if (auto* known = Assets::Find<StringVariable>(name)) return known;
    auto* variable = Assets::Create<StringVariable>(name);
    variable->SetValue(id);
    return variable;
}

// A machine of two states, `first` the default, raising the props' state-changed event.
void TwoStates(ActorTemplate* kind, const char* first, const char* second) {
    // The machine belongs to the kind, not to the single actor: a kind that already has one keeps
    // it, so a second lamp adds no further states.
    if (kind->stateMachine) return;
    std::vector<StateMachines::State*> states;
    for (const char* id : {first, second}) {
        // The kind's name in front keeps the lamp's and the radio's state assets apart, though
        // both use the same two ids. The id itself stays bare, as the interactions and scripts
        // compare against it.
        auto* state = Assets::Create<ActorState>(std::string(kind->GetName()) + "." + id);
        state->SetID(id);
        states.push_back(state);
    }
    auto* machine = Assets::Create<ActorStateMachine>(kind->GetName() + ".machine");
    machine->SetDefaultStates(states);
    machine->SetOnActorStateChanged(Assets::Find<ObjectGameEvent>(kStateChanged));
    kind->stateMachine = machine;
    // The same state as the first of the machine's defaults; both come from the order of the
    // arguments, so callers pass the closed or off state first.
    kind->defaultState = states[0];
}

// A tap takes the actor from either state to the other.
void TapSwitches(GameObject& object, const char* first, const char* second) {
    auto* tags = Assets::Find<Tags::TagContainer>("PropPressTags");
    if (!tags) tags = TagsOf("PropPressTags", {kPressedInteractionTag});
    // One interaction for each direction, each limited to its own source state: for the lamp, off
    // to on and on to off.
    for (const auto& [from, to] : {std::pair{first, second}, std::pair{second, first}}) {
        auto* change = object.AddComponent<ChangeStateInteraction>();
        change->_tags = tags;
        change->_validSourceStateNames = {StateName(from)};
        change->_targetStateName = StateName(to);
    }
}

// The editor's listener of the state-changed event, calling `react` with the machine.
void OnStateChanged(GameObject& object, std::function<void(Object*)> react) {
    // All the props share this event, so a listener also hears of other props' changes. The
    // machine is passed on so that the receiver can tell whose change it was.
    auto* listener = object.AddComponent<GameEventListener<Object*>>();
    listener->gameEvent = Assets::Find<ObjectGameEvent>(kStateChanged);
    listener->response.Add([react = std::move(react)](Object* const& machine) { react(machine); });
}

// The barn's front with its door: the panel turns on its left hinge towards the viewer, its
// plain back showing once it is past edge-on.
Static2DObject* BarnDoor(GameObject& object) {
    auto* barn = Dress2D<Static2DObject>(&object, "BarnDoor", "farm.barn_door", {1.24f, 1.3f}, "Thing.Building.Door");
    barn->Draggable()->isDropOnly = true;
    TwoStates(barn->Template(), kDoorClosed, kDoorOpen);
    Picture(barn->GetTransform(), "Wall", "farm/barn_wall", {0, 0, 0}, 1);
    Sprite* closed = SvgPictures::Load("farm/barn_door_closed");
    // The panel's origin is its hinge, at the left edge of the 1.24 wide front: half the width
    // left of the middle.
    SpriteRenderer* panel = Picture(barn->GetTransform(), "Door", "farm/barn_door_closed", {-0.62f, 0, 0}, 2);
    auto* door = panel->GetGameObject()->AddComponent<SmoothDoorAnimator>();
    door->actorParent = barn;
    door->openState = kDoorOpen;
    door->closedState = kDoorClosed;
    door->closedSprite = closed;
    door->openSprite = SvgPictures::Load("farm/barn_door_open");
    door->doorDirA = {1.24f, 0, 0};
    // Open, the panel points left of its hinge and a little down. Its x runs evenly from 1.24 to
    // -0.5 and crosses zero after 1.24 / 1.74, about 0.71 of the swing, which is where
    // openSpritePoint below comes from. A change to either direction, or to the linear transition,
    // moves that point.
    door->doorDirB = {-0.5f, -0.14f, 0};
    door->perspectiveSquishB = 1.15f;
    door->renderBoundsMin = {-0.6f, -0.1f, 0};
    door->renderBoundsMax = {1.3f, 1.45f, 0};
    door->linearTransition = true;
    // Edge-on where the panel's width passes zero.
    door->openSpritePoint = 0.7f;
    // Read once, here: the value does not follow the panel if its z changes later.
    door->openZ = panel->GetTransform()->Position().z - 0.5f;
    door->doorMat = Assets::Find<Material>(kDoorMaterial);
    TapSwitches(object, kDoorClosed, kDoorOpen);
    // Held weakly, so an event that arrives after the door is gone does nothing.
    Weak<SmoothDoorAnimator> swinging = door;
    OnStateChanged(object, [swinging](Object* machine) {
        if (swinging) swinging->ToggleOpen(machine);
    });
    return barn;
}

// A prop that a tap switches on and off: `on` shown while on, `off` while off.
ToggleSM_Script* Switch(GameObject& object, std::vector<GameObject*> on, std::vector<GameObject*> off) {
    // The caller must already have given the kind its two states, under the same ids as used here.
    auto* toggle = object.AddComponent<ToggleSM_Script>();
    for (GameObject* shown : on) toggle->OnObjects.emplace_back(shown);
    for (GameObject* shown : off) toggle->OffObjects.emplace_back(shown);
    // The machine starts in the off state and no change is raised for that, so the objects of the
    // on state are hidden by hand.
    for (GameObject* shown : on) shown->SetActive(false);
    TapSwitches(object, ToggleSM_Script::OffStateId, ToggleSM_Script::OnStateId);
    Weak<ToggleSM_Script> self = toggle;
    OnStateChanged(object, [self](Object* machine) {
        if (self) self->OnActorStateChanged(machine);
    });
    return toggle;
}

// The light is a separate picture over the post, so switching only shows or hides that child.
Static2DObject* Lamp(GameObject& object) {
    auto* lamp = Dress2D<Static2DObject>(&object, "Lamp", "farm.lamp", {0.5f, 1.9f}, "Thing.Furniture.Lamp");
    lamp->Draggable()->isDropOnly = true;
    TwoStates(lamp->Template(), ToggleSM_Script::OffStateId, ToggleSM_Script::OnStateId);
    Picture(lamp->GetTransform(), "Post", "farm/lamp", {0, 0, 0}, 2);
    GameObject* light = Picture(lamp->GetTransform(), "Light", "farm/lamp_light", {0, 1.64f, 0}, 3)->GetGameObject();
    ToggleSM_Script* toggle = Switch(object, {light}, {});
    toggle->OnSoundSet = Assets::Find<SoundSet>(kClickOn);
    toggle->OffSoundSet = Assets::Find<SoundSet>(kClickOff);
    return lamp;
}

// Switched on it plays its tune, which the next switch stops.
Static2DObject* Radio(GameObject& object) {
    auto* radio = Dress2D<Static2DObject>(&object, "Radio", "farm.radio", {0.84f, 0.6f}, "Thing.Furniture.Radio");
    radio->Draggable()->isDropOnly = true;
    TwoStates(radio->Template(), ToggleSM_Script::OffStateId, ToggleSM_Script::OnStateId);
    Picture(radio->GetTransform(), "Body", "farm/radio", {0, 0, 0}, 2);
    GameObject* waves = Picture(radio->GetTransform(), "Waves", "farm/radio_waves", {0.62f, 0.45f, 0}, 3)->GetGameObject();
    ToggleSM_Script* toggle = Switch(object, {waves}, {});
    // This set loops, unlike the click for switching off, so the tune goes on until the radio's
    // state changes.
    toggle->OnSoundSet = Assets::Find<SoundSet>(kRadioTune);
    toggle->OffSoundSet = Assets::Find<SoundSet>(kClickOff);
    toggle->isSpatialSoundSet = true;
    return radio;
}

// A toy to carry; a tap drives its body a unit to the right and back.
Draggable2DObject* ToyCar(GameObject& object) {
    auto* car = Dress2D<Draggable2DObject>(&object, "ToyCar", "farm.toy_car", {0.9f, 0.56f}, "Thing.Toy.Car");
    SpriteRenderer* body = Picture(car->GetTransform(), "Body", "farm/toy_car", {0, 0, 0}, 4);
    auto* drive = object.AddComponent<Abilities::ToyCarAbility>();
    // The child picture is what drives; the actor's own transform is not the one handed over.
    drive->transformToMove = body->GetTransform();
    drive->hoistel = car->Draggable();
    drive->travelDistance = 1;
    return car;
}

// A brush to carry over a vehicle's mud.
Draggable2DObject* Brush(GameObject& object) {
    auto* brush = Dress2D<Draggable2DObject>(&object, "Brush", "farm.brush", {0.7f, 0.36f}, "Thing.Tool.Brush");
    Picture(brush->GetTransform(), "Picture", "farm/brush", {0, 0, 0}, 3);
    object.AddComponent<Abilities::VehicleCleaning>();
    return brush;
}

} // namespace

// Event, material and sounds come before the kinds, so that they exist by the time the factory
// calls a builder.
void RegisterFarmPropAssets() {
    if (!Assets::Find<ObjectGameEvent>(kStateChanged)) Assets::Create<ObjectGameEvent>(kStateChanged);
    if (!Assets::Find<Material>(kDoorMaterial)) Assets::Create<Material>(kDoorMaterial, Material::DoorShaderName);
    SoundSetOf(kClickOn, {Click("prop_click_on", 1400)}, false);
    SoundSetOf(kClickOff, {Click("prop_click_off", 900)}, false);
    SoundSetOf(kRadioTune, {Tune()}, true);
    SoundSetOf(kScrubbing, {Scrub()}, true);
    RegisterKind("BarnDoor", "farm.barn_door", [](GameObject& object) { BarnDoor(object); });
    RegisterKind("Lamp", "farm.lamp", [](GameObject& object) { Lamp(object); });
    RegisterKind("Radio", "farm.radio", [](GameObject& object) { Radio(object); });
    RegisterKind("ToyCar", "farm.toy_car", [](GameObject& object) { ToyCar(object); });
    RegisterKind("Brush", "farm.brush", [](GameObject& object) { Brush(object); });
}

// Every prop stands at y -3, the ground's top, with its pictures placed upwards from there.
void BuildFarmProps(PlayArea* farm) {
    BarnDoor(*Spot(farm, "BarnDoor", {kFarmBarnX, -3, 0}));
    Lamp(*Spot(farm, "Lamp", {kFarmLampX, -3, 0}));
    Radio(*Spot(farm, "Radio", {kFarmRadioX, -3, 0}));
    ToyCar(*Spot(farm, "ToyCar", {kFarmToyCarX, -3, 0}));
    Brush(*Spot(farm, "Brush", {kFarmBrushX, -3, 0}));
}

void MakeMuddy(Vehicle* tractor) {
    // The mud hangs under the flip point if the vehicle has one, so that it follows that transform
    // along with the body; otherwise under the vehicle itself.
    Transform* flip = tractor->_flipPoint.Get();
    Transform* holder = GameObject::Create("CleanSpots", flip ? flip : tractor->GetTransform())->GetTransform();
    tractor->cleanSpotHolder = holder;
    // On the hood, the cab's side and over the rear wheel's arch.
    for (const Vector3 at : {Vector3(0.55f, 0.95f, 0), Vector3(-0.35f, 0.75f, 0), Vector3(-0.85f, 1.05f, 0)}) {
        SpriteRenderer* mud = Picture(holder, "Mud", "farm/mud", at, 9);
        auto* patch = mud->GetGameObject()->AddComponent<BoxCollider2D>();
        patch->SetSize({0.6f, 0.4f});
        // A trigger, so the brush can overlap the patch without being pushed off it.
        patch->SetIsTrigger(true);
        auto* spot = mud->GetGameObject()->AddComponent<Abilities::VehicleDirtSpot>();
        spot->sprites = {mud};
        spot->cleanProgressPerSecond = 0.6f;
        // Null unless RegisterFarmPropAssets has run, so muddy the vehicle after it.
        spot->cleaningSound = Assets::Find<SoundSet>(kScrubbing);
    }
}

} // namespace Farmyard::Content

/*
 * Makes a bale fork for the tractor, the bales it carries and a sensor with a sign for the barn
 * door. Fork and Bale dress a bare object and serve both the factory and the scene. Layers and
 * named events tie the parts together: held and free bales use different layers, the sensor
 * watches both, and its update event drives the sign. RegisterHayBaleAssets has to run before
 * BuildBarnHaySensor, which looks the events up by name.
 */
#include "content/hay_bales.h"

#include "content/actor_building.h"
#include "content/interactions.h"
#include "content/pictures.h"

#include "abilities/interactions/actor_interaction.h"
#include "abilities/interactions/box_actor_interaction_sensor.h"
#include "abilities/interactions/graph_interaction.h"
#include "abilities/interactions/sprite_actor_interaction_indicator.h"
#include "actors/draggable_2d_object.h"
#include "actors/states/actor_state.h"
#include "actors/states/actor_state_machine.h"
#include "actors/vehicles/haybale_attachment.h"
#include "actors/vehicles/haybale_stack_blocker.h"
#include "actors/vehicles/vehicle.h"
#include "engine/assets/game_event.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/render/sprite_renderer.h"

#include <string>

namespace Farmyard::Content {

using namespace Engine;
using namespace Veltra;

namespace {

// A bale the fork holds: grabbed, never a placement target.
constexpr int kHeldBaleLayer = 11;
constexpr const char* kBaleId = "farm.hay_bale";
constexpr const char* kBaleTag = "Thing.HayBale";
constexpr const char* kBackAttachmentTag = "Thing.Vehicle.Attachment.Back";
// The key that joins the fork's interaction to its listener in AddTapGraph.
constexpr const char* kForkTapped = "BaleForkTapped";
constexpr const char* kHayArrived = "BarnHayArrived";
constexpr const char* kHayLeft = "BarnHayLeft";
constexpr const char* kHayNear = "BarnHayChanged";

// The fork: its mast stands 2 high; the bales ride on its tines, low or lifted, and the top of
// the mast stays free for a tap.
constexpr float kForkWidth = 0.7f;
constexpr float kForkHeight = 2.0f;
constexpr float kTinesY = 0.12f;
// A bale 0.55 high with its foot here reaches 1.5, half a unit short of the mast's top. A higher
// lift or a taller bale would take away the room for the tap.
constexpr float kLiftedY = 0.95f;
constexpr float kBaleWidth = 0.8f;
constexpr float kBaleHeight = 0.55f;

// Gives the fork's kind its two states and lets it start in ready. The ids come from
// HaybaleAttachment because the tap handler changes state by those same ids.
ActorTemplate* ForkKind(ActorTemplate* kind) {
    // The kind is shared between forks, so a second fork finds the state machine in place and
    // makes nothing twice.
    if (kind->stateMachine) return kind;
    auto* ready = Assets::Create<ActorState>("BaleForkReady");
    ready->SetID(std::string(HaybaleAttachment::ReadyStateID));
    auto* lifted = Assets::Create<ActorState>("BaleForkLifted");
    lifted->SetID(std::string(HaybaleAttachment::LiftedStateID));
    auto* machine = Assets::Create<ActorStateMachine>("BaleForkMachine");
    machine->SetDefaultStates({ready, lifted});
    kind->stateMachine = machine;
    kind->defaultState = ready;
    return kind;
}

// Made once, shared by every fork and bale dressed.
Tags::TagQuery* TakingBales(const char* name) {
    if (auto* known = Assets::Find<Tags::TagQuery>(name)) return known;
    return Accepting(name, {kBaleTag});
}

HaybaleAttachment* Fork(GameObject& object) {
    auto* fork = Dress2D<HaybaleAttachment>(&object, "BaleFork", kBaleForkId, {kForkWidth, kForkHeight}, kBackAttachmentTag);
    // Has to follow Dress2D, as the kind completed here is the template the fork holds by then.
    ForkKind(fork->_template.Get());
    Picture("hay/fork", fork->GetTransform(), {0, 0, 0}, 6);
    // Two marks 0.83 apart, both children of the fork, so the bales keep their height on it while
    // the tractor drives.
    Transform* down = GameObject::Create("BalesDown", fork->GetTransform())->GetTransform();
    down->SetLocalPosition({0, kTinesY, 0});
    Transform* up = GameObject::Create("BalesUp", fork->GetTransform())->GetTransform();
    up->SetLocalPosition({0, kLiftedY, 0});
    fork->HaybaleParentDown = down;
    fork->HaybaleParentUp = up;
    // What is let go over its tines rides on them, however many there are.
    HoldOnEdge(fork, {-kForkWidth / 2, kTinesY}, {kForkWidth / 2, kTinesY}, TakingBales("BaleForkTakes"), 0,
               "Tines");
    fork->_alwaysCenterHeldItem = true;
    // Mounted, it hangs off the tractor's back a little.
    fork->VehicleAttachmentOffset = {-0.25f, 0, 0};
    // A tap flips the state: lifted goes to ready, and ready to lifted. The interaction is
    // finished even if the fork is gone, since otherwise it would stay running. It is not modal,
    // so dragging stays possible.
    AddTapGraph(object, kForkTapped, false, [fork = Weak<HaybaleAttachment>(fork)](ScriptMachine&, Actor*, GraphInteraction& tap) {
        if (fork) fork->ChangeState(fork->IsLifted() ? HaybaleAttachment::ReadyStateID : HaybaleAttachment::LiftedStateID);
        tap.FinishGraphInteraction();
    });
    return fork;
}

Draggable2DObject* Bale(GameObject& object) {
    auto* bale = Dress2D<Draggable2DObject>(&object, "HayBale", kBaleId, {kBaleWidth, kBaleHeight}, kBaleTag);
    Picture("hay/bale", bale->GetTransform(), {0, 0, 0}, 7);
    // A free bale takes another on its top.
    HoldOnTop(bale, TakingBales("HayBaleTakes"), 1);
    auto* blocker = object.AddComponent<HaybaleStackBlocker>();
    // The blocker needs both layers, one for a bale that is held and one for a bale that lies
    // free.
    blocker->Grab = kHeldBaleLayer;
    blocker->GrabAndDrop = kPlacementLayer;
    // The barn's sensor notices bales by this.
    auto* presence = object.AddComponent<BoxCollider>();
    presence->SetSize({kBaleWidth, kBaleHeight, 1});
    // Raised by half the height, 0.275, because the bale's origin is at its foot.
    presence->SetCenter({0, kBaleHeight / 2, 0});
    return bale;
}

} // namespace

void RegisterHayBaleAssets() {
    // Names layer 11 for held bales, so other content has to keep off that number.
    Layers::SetLayerName(kHeldBaleLayer, "GrabOnly");
    Assets::Create<ObjectGameEvent>(kHayArrived);
    Assets::Create<ObjectGameEvent>(kHayLeft);
    Assets::Create<VoidGameEvent>(kHayNear);
    RegisterKind("BaleFork", kBaleForkId, [](GameObject& object) { Fork(object); });
    RegisterKind("HayBale", kBaleId, [](GameObject& object) { Bale(object); });
}

void BuildBaleFork(PlayArea* area, Vehicle* tractor) {
    // The fork is placed relative to the tractor, so without one neither fork nor bales are built.
    if (!tractor) return;
    const Vector3 at = tractor->GetTransform()->Position() + Vector3(-1.75f, 0, 0);
    HaybaleAttachment* fork = Fork(*Spot(area, "BaleFork", at));
    // Put under the fork by the scene, the bales are held from its first frame.
    for (const char* name : {"HayBale1", "HayBale2", "HayBale3"}) {
        GameObject* object = Spot(area, name, at, fork->GetTransform());
        Bale(*object);
        // The bales share one kind id, so each gets an object id of its own: the scene prefix
        // followed by farm.hay_bale.HayBale1 and so on. Made from fixed names, it is the same on
        // every run; renaming a bale changes its identity.
        object->GetComponent<ID::UniqueID>()->SetID(std::string(ID::UniqueID::SceneObjectPrefix) + kBaleId + "." + name);
    }
}

void BuildBarnHaySensor(PlayArea* area) {
    GameObject* object = Spot(area, "BarnHaySensor", {kBarnHaySensorX, -3, 0});
    auto* sensor = object->AddComponent<BoxActorInteractionSensor>();
    // Deep enough for every depth an actor takes.
    sensor->_size = {1.6f, 2.4f, 20};
    // Half the height, so the box stands on its spot and covers y -3 to -0.6 and x 19.7 to 21.3. A
    // bale 0.8 wide touches it once its centre is within 0.8 + 0.4 = 1.2 of the sensor's x.
    sensor->_offset = {0, 1.2f, 0};
    // A bale counts whether it rides on a fork or lies free. With either layer left out, bales in
    // that state would go unnoticed.
    sensor->_interactionLayers = (1 << kPlacementLayer) | (1 << kHeldBaleLayer);
    sensor->_onSensorActorAdded = Assets::Find<ObjectGameEvent>(kHayArrived);
    sensor->_onSensorActorRemoved = Assets::Find<ObjectGameEvent>(kHayLeft);
    sensor->_onSensorUpdated = Assets::Find<VoidGameEvent>(kHayNear);

    // The sign above the door: an interaction with nothing to run, whose flags it shows.
    GameObject* sign = GameObject::Create("HaySign", object->GetTransform());
    sign->GetTransform()->SetLocalPosition({0, 2.6f, 0});
    SpriteRenderer* picture = Picture("hay/barn_sign", sign->GetTransform(), {0, 0, 0}, 5);
    // Hidden at first, as no bale has been noticed yet.
    picture->SetEnabled(false);
    auto* interaction = sign->AddComponent<ActorInteraction>();
    auto* indicator = sign->AddComponent<SpriteActorInteractionIndicator>();
    // Proximity is the one flag with an entry, and gives the picture a pale yellow.
    indicator->_stateData = {{ActorInteractionIndicatorFlags::Proximity, Color(1, 0.92f, 0.55f, 1)}};
    auto* listener = sign->AddComponent<GameEventListener<void>>();
    // Takes the event from the sensor, so the sensor's events have to be set before this line.
    listener->gameEvent = sensor->_onSensorUpdated;
    // Weak references, because the event is an asset of its own and may be raised after the sensor
    // or the sign is gone.
    listener->response.Add([sensor = Weak<BoxActorInteractionSensor>(sensor), interaction = Weak<ActorInteraction>(interaction)] {
        if (!sensor || !interaction) return;
        // The set is read afresh on each update instead of counting arrivals and departures. With
        // two bales near and one taken away it is not empty, so the sign stays lit until the
        // second has left too.
        if (sensor->DetectedActors().empty())
            interaction->RemoveIndicatorFlag(ActorInteractionIndicatorFlags::Proximity);
        else
            interaction->AddIndicatorFlag(ActorInteractionIndicatorFlags::Proximity);
    });
}

} // namespace Farmyard::Content

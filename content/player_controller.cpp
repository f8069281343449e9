/*
 * Sets up touch control of the game: the shared events, states, state machine and controller
 * collection, and the template from which a player controller is made. RegisterPlayerController
 * creates the assets, links them and registers the template under the key held by the reference
 * that PlayerControllerTemplate gives out. On an instance, a relay component listens to the global
 * grabbed, released and placed events and passes them to the touch controller beside it. Main
 * cameras and areas are looked up by name during registration, so they have to exist by then.
 */
#include "content/player_controller.h"

#include "content/actor_building.h"
#include "content/props.h"

#include "abilities/controllers/controller_collection.h"
#include "abilities/controllers/controller_state_machine.h"
#include "abilities/controllers/default_touch_player_controller_state.h"
#include "abilities/controllers/modal_interaction_player_controller_state.h"
#include "abilities/controllers/player_controller_blackboard.h"
#include "abilities/controllers/touch_player_controller.h"
#include "core/tags/tag.h"
#include "engine/assets/game_event.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/physics/layers.h"
#include "flow/areas/area_collection.h"
#include "flow/camera/main_camera_collection.h"

namespace Farmyard::Content {

using namespace Engine;
using namespace Veltra;

namespace {

// The runtimeKey of this reference is the key the template is registered under, so the template
// can't be reached through it until RegisterPlayerController has run.
const AssetReference kPlayerController{"5b9e2d71-c4a8-4f3e-9b06-7d1a3e8c2f59", "templates/player_controller"};

// Hands the drag components' global events to the touch controller on the same object while
// it is enabled.
class DragEventsToController : public Component {
public:
    // OnEnable reads these once, so they have to be set before the component is enabled; an event
    // that is null then is skipped until the next enable.
    Weak<VoidGameEvent> grabbed, released;
    Weak<ObjectGameEvent> placed;

protected:
    void OnEnable() override {
        Weak<TouchPlayerController> controller = GetComponent<TouchPlayerController>();
        if (VoidGameEvent* event = grabbed.Get())
            _grabbedToken = event->AddListener([controller](Object* source) {
                if (controller) controller->OnGrabbed(source);
            });
        if (VoidGameEvent* event = released.Get())
            _releasedToken = event->AddListener([controller](Object* source) {
                if (controller) controller->OnReleased(source);
            });
        // Raised with the holder as its value and the placed object as its source.
        if (ObjectGameEvent* event = placed.Get())
            _placedToken = event->AddListener([controller](Object* const& target, Object* source) {
                // The order is swapped: the event gives the holder first, while OnPlaced wants the
                // placed object first and the holder second.
                if (controller) controller->OnPlaced(source, target);
            });
    }
    // Each token taken in OnEnable ends its own subscription; without this, switching the
    // component off and on would have the controller told twice of a single grab.
    void OnDisable() override {
        if (VoidGameEvent* event = grabbed.Get()) event->RemoveListener(_grabbedToken);
        if (VoidGameEvent* event = released.Get()) event->RemoveListener(_releasedToken);
        if (ObjectGameEvent* event = placed.Get()) event->RemoveListener(_placedToken);
    }

private:
    VoidGameEvent::Token _grabbedToken = 0, _releasedToken = 0;
    ObjectGameEvent::Token _placedToken = 0;
};

} // namespace

const AssetReference& PlayerControllerTemplate() { return kPlayerController; }

void RegisterPlayerController() {
    auto* grabbed = Assets::Create<VoidGameEvent>(kHoistelGrabbed);
    auto* released = Assets::Create<VoidGameEvent>(kHoistelReleased);
    auto* placed = Assets::Create<ObjectGameEvent>(kHoistelPlaced);

    // The two states name each other by ID, not by pointer: touch knows modal's ID and modal goes
    // back to touch's. These strings have to match those given to SetID.
    auto* touch = Assets::Create<DefaultTouchPlayerControllerState>("DefaultTouchPlayerControllerState");
    touch->SetID(kDefaultTouchStateID);
    touch->_mainCameras = Assets::Find<MainCameraCollection>(kMainCameras);
    touch->_dragConfig = DragConfig();
    touch->_areas = Assets::Find<AreaCollection>(kAreas);
    touch->_modalInteractionStateID = std::string(kModalInteractionStateID);
    touch->_draggingAbilityTag = Tags::Tag::CreateTag(kDraggingAbilityTag);
    // Fruit and dishes may go into the inventory; what has no inventory id stays out.
    touch->_inventoriableItemTagQuery = Accepting("Storable", {"Thing.Fruit", "Thing.Dish", "Thing.Food.Milk"});
    touch->_normalInventoryButtonColorStateID = std::string(kInventoryButtonNormalState);
    touch->_draggingInventoryButtonColorStateID = std::string(kInventoryButtonDraggingState);
    auto* modal = Assets::Create<ModalInteractionPlayerControllerState>("ModalInteractionPlayerControllerState");
    modal->SetID(kModalInteractionStateID);
    modal->_defaultStateID = std::string(kDefaultTouchStateID);
    modal->_dragConfig = DragConfig();
    Layers::SetLayerName(kTrayLayer, "Trays");
    // A mask with one bit per layer, not a layer number: layer 8, for example, would give 256.
    // Only the trays' bit is set.
    touch->_selectionLayer = 1 << kTrayLayer;
    auto* machine = Assets::Create<ControllerStateMachine>("TouchPlayerControllerStateMachine");
    machine->SetDefaultStates({touch, modal});
    machine->SetBlackboard(Assets::Create<PlayerControllerBlackboard>("PlayerControllerBlackboard"));
    Weak<Tags::Tag> down = Tags::Tag::CreateTag(kDownInteractionTag);
    Weak<Tags::Tag> pressed = Tags::Tag::CreateTag(kPressedInteractionTag);
    Weak<Tags::Tag> placedTag = Tags::Tag::CreateTag(kPlacedInteractionTag);
    Weak<Tags::Tag> releasedTag = Tags::Tag::CreateTag(kReleasedInteractionTag);
    Weak<Tags::Tag> modalTag = Tags::Tag::CreateTag(kModalInteractionTag);

    // The template's lambda copies what it uses and runs later, when an instance is made, so it
    // gets weak handles rather than raw pointers to these assets.
    Weak<VoidGameEvent> grabbedEvent = grabbed, releasedEvent = released;
    Weak<ObjectGameEvent> placedEvent = placed;
    Weak<ControllerStateMachine> authored = machine;
    // Created once, here, so controllers made from the template are given the same collection and
    // the same authored state machine.
    Weak<ControllerCollection> controllers = Assets::Create<ControllerCollection>(kControllers);
    Addressables::RegisterAsset(kPlayerController.runtimeKey,
                                ObjectTemplate::Create("TouchPlayerController", [=](GameObject& root) {
                                    auto* controller = root.AddComponent<TouchPlayerController>();
                                    controller->_stateMachine = authored;
                                    controller->_collection = controllers;
                                    controller->_defaultStateID = std::string(kDefaultTouchStateID);
                                    controller->_downInteractionTag = down;
                                    controller->_pressedInteractionTag = pressed;
                                    controller->_placedInteractionTag = placedTag;
                                    controller->_releasedInteractionTag = releasedTag;
                                    controller->_modelInteractionTag = modalTag;
                                    // Goes on the same object as the controller, which its
                                    // OnEnable looks up with GetComponent.
                                    auto* relay = root.AddComponent<DragEventsToController>();
                                    relay->grabbed = grabbedEvent;
                                    relay->released = releasedEvent;
                                    relay->placed = placedEvent;
                                }));
}

} // namespace Farmyard::Content

#include "content/player_controller.h"

#include "content/actor_building.h"
#include "content/props.h"

#include "abilities/controllers/controller_state_machine.h"
#include "abilities/controllers/default_touch_player_controller_state.h"
#include "abilities/controllers/touch_player_controller.h"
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

const AssetReference kPlayerController{"5b9e2d71-c4a8-4f3e-9b06-7d1a3e8c2f59", "templates/player_controller"};

// Hands the drag components' global events to the touch controller on the same object while
// it is enabled.
class DragEventsToController : public Component {
public:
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
                if (controller) controller->OnPlaced(source, target);
            });
    }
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

    auto* touch = Assets::Create<DefaultTouchPlayerControllerState>("DefaultTouchPlayerControllerState");
    touch->SetID(kDefaultTouchStateID);
    touch->_mainCameras = Assets::Find<MainCameraCollection>(kMainCameras);
    touch->_dragConfig = DragConfig();
    touch->_areas = Assets::Find<AreaCollection>(kAreas);
    Layers::SetLayerName(kTrayLayer, "Trays");
    touch->_selectionLayer = 1 << kTrayLayer;
    auto* machine = Assets::Create<ControllerStateMachine>("TouchPlayerControllerStateMachine");
    machine->SetDefaultStates({touch});

    Weak<VoidGameEvent> grabbedEvent = grabbed, releasedEvent = released;
    Weak<ObjectGameEvent> placedEvent = placed;
    Weak<ControllerStateMachine> authored = machine;
    Addressables::RegisterAsset(kPlayerController.runtimeKey,
                                ObjectTemplate::Create("TouchPlayerController", [=](GameObject& root) {
                                    auto* controller = root.AddComponent<TouchPlayerController>();
                                    controller->_stateMachine = authored;
                                    controller->_defaultStateID = std::string(kDefaultTouchStateID);
                                    auto* relay = root.AddComponent<DragEventsToController>();
                                    relay->grabbed = grabbedEvent;
                                    relay->released = releasedEvent;
                                    relay->placed = placedEvent;
                                }));
}

} // namespace Farmyard::Content

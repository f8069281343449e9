// The interaction kinds: a chain waits on each member, the owner's state changes from a listed
// one, a button press is posted whatever its conditions, and a move shows another part of the
// area with new x limits only.

#include "abilities/interactions/interaction_kinds.h"

#include "abilities/controllers/controller_state.h"
#include "abilities/controllers/controller_state_machine.h"
#include "abilities/controllers/player_controller.h"
#include "abilities/interactions/actor_interaction_condition.h"
#include "abilities/interactions/graph_interaction.h"
#include "actors/actor.h"
#include "actors/actor_template.h"
#include "actors/states/actor_state.h"
#include "actors/states/actor_state_machine.h"
#include "core/notifications/notification_center.h"
#include "core/notifications/notification_handler.h"
#include "core/state_machines/state.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/scripting/script_machine.h"
#include "flow/areas/play_area.h"
#include "flow/camera/main_camera.h"
#include "flow/camera/main_camera_collection.h"
#include "engine/ui/canvas.h"
#include "ui/layers/layered_ui.h"
#include "ui/layers/layered_ui_controller.h"
#include "ui/root/root_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;

class Refusing : public ActorInteractionCondition {
public:
    bool CanInteract(ActorInteraction*, Actor*) override { return false; }
};

// Notes when it runs.
class Noting : public ActorInteraction {
public:
    // Has to be set before the interaction runs, because the routine writes through it unchecked;
    // Note does so for every one made here.
    std::vector<std::string>* notes = nullptr;
    std::string name;

protected:
    Routine InteractionRoutine(Weak<Actor> actor) override {
        // The note is taken as the routine is made, before the base routine gets to run, so the
        // order of the notes is the order in which the members were started.
        notes->push_back(name);
        return ActorInteraction::InteractionRoutine(actor);
    }
};

class PressListener : public Component {
public:
    // Filled in step: the same index in both lists belongs to the same press.
    std::vector<Object*> senders, pressed;
    void OnPress(Object* sender, const NotificationArgument& e) {
        senders.push_back(sender);
        pressed.push_back(e.GetObject());
    }
};

class InteractionKindsTest : public ::testing::Test {
protected:
    // Activates the object only after the template is set, so the actor wakes knowing its kind.
    // Without a kind it ends up with no state machine, which the state change test relies on for
    // the cow.
    Actor* NewActor(const char* name, ActorTemplate* kind = nullptr) {
        GameObject* object = GameObject::Create(name);
        object->SetActive(false);
        auto* actor = object->AddComponent<Actor>();
        actor->_template = kind;
        object->SetActive(true);
        return actor;
    }
    // Adds to the button's object each time, so one object carries many of these; the name is what
    // tells them apart in the notes.
    Noting* Note(const char* name) {
        auto* noting = button->GetGameObject()->AddComponent<Noting>();
        noting->notes = &notes;
        noting->name = name;
        return noting;
    }

    Runtime runtime;
    LogCapture log;
    Actor* cow = NewActor("Cow");
    Actor* button = NewActor("Button");
    std::vector<std::string> notes;
};

TEST_F(InteractionKindsTest, AChainWaitsOnAGraphMemberBeforeTheNext) {
    auto* graph = button->GetGameObject()->AddComponent<ScriptMachine>();
    // Weak, and filled only when the graph hears "Think". Until then it is null, so a chain that
    // never got to its second member shows up here.
    Weak<GraphInteraction> held;
    graph->AddCustomEventListener("Think", [&](const CustomEventArgs& args) {
        held = dynamic_cast<GraphInteraction*>(args.Get<ActorInteraction*>(1));
    });
    auto* think = button->GetGameObject()->AddComponent<GraphInteraction>();
    think->_graphInteractionEventName = "Think";
    auto* chain = button->GetGameObject()->AddComponent<ChainedInteraction>();
    // The chain goes by the order of this list. "think" was added to the object before "first", so
    // following the order of the components would give another result.
    chain->_interactions = {Note("first"), think, Note("third")};
    EXPECT_TRUE(chain->CanInteract(cow));
    chain->RunInteraction(cow);
    runtime.StepFrames(3);
    // The graph has kept its member open for three frames, and "third" has not been started in all
    // that time.
    EXPECT_EQ(notes, std::vector<std::string>{"first"});
    EXPECT_TRUE(chain->IsRunning());
    ASSERT_TRUE(held);
    held->FinishGraphInteraction();
    // The member must first end and the chain then move on to "third" and end as well; two frames
    // leave room for that.
    runtime.StepFrames(2);
    EXPECT_EQ(notes, (std::vector<std::string>{"first", "third"}));
    EXPECT_FALSE(chain->IsRunning());

    // A chain of members that end at once ends in the frame it starts.
    notes.clear();
    // The chain is idle again, so its list can be replaced and the same component run a second
    // time.
    chain->_interactions = {Note("a"), Note("b"), Note("c")};
    chain->RunInteraction(cow);
    // No frame is stepped before this check, so the chain adds no wait of its own between members.
    EXPECT_EQ(notes, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(chain->IsRunning());
    // One refusing member refuses the chain.
    Noting* refusing = Note("no");
    // The condition sits on the member and the chain has none itself, so the refusal can only come
    // from asking the members.
    refusing->_conditions = {button->GetGameObject()->AddComponent<Refusing>()};
    chain->_interactions.push_back(refusing);
    EXPECT_FALSE(chain->CanInteract(cow));
}

TEST_F(InteractionKindsTest, AStateChangeMovesTheOwnerFromAListedState) {
    auto* machine = Assets::Create<ActorStateMachine>("GateMachine");
    auto* closed = Assets::Create<ActorState>("closed");
    // The id is set apart from the asset's name, and it is the id that the name variables below
    // are compared with.
    closed->SetID("closed");
    auto* open = Assets::Create<ActorState>("open");
    open->SetID("open");
    machine->SetDefaultStates({closed, open});
    auto* kind = Assets::Create<ActorTemplate>("Gate");
    kind->stateMachine = machine;
    // Where the gate begins: the checks below count on it being in "closed" by the time they ask.
    kind->defaultState = closed;
    Actor* gate = NewActor("Gate", kind);
    runtime.Step();
    auto* opening = gate->GetGameObject()->AddComponent<ChangeStateInteraction>();
    auto* target = Assets::Create<StringVariable>("OpenName");
    target->value = "open";
    opening->_targetStateName = target;
    // An empty list of source states refuses, the opposite of an empty list of conditions, which
    // passes.
    EXPECT_FALSE(opening->CanInteract(cow)) << "no listed state";
    // "open" is the target and is listed, but the gate is in "closed", so it still refuses. The
    // null entry is logged as an error and passed over.
    opening->_validSourceStateNames = {nullptr, target};
    EXPECT_FALSE(opening->CanInteract(cow)) << "closed is not listed";
    EXPECT_TRUE(log.Contains("Gate had a null variable for validSourceStateNames", LogLevel::Error));
    auto* closedName = Assets::Create<StringVariable>("ClosedName");
    closedName->value = "closed";
    opening->_validSourceStateNames.push_back(closedName);
    // The list now reads null, "open", "closed". The null in front does not keep the later entries
    // from being compared.
    ASSERT_TRUE(opening->CanInteract(cow));
    opening->RunInteraction(cow);
    // The change is made within the call; no frame is stepped between running and looking.
    EXPECT_EQ(gate->StateMachine()->CurrentState()->ID(), "open");
    EXPECT_EQ(cow->StateMachine(), nullptr) << "the owner, not the target";
}

TEST_F(InteractionKindsTest, AControllerStateChangesFromAListedStateOnTheOwnersController) {
    auto* idle = Assets::Create<ControllerState>("Idle");
    // The id differs from the asset's name "Idle" here. The name variables below hold "idle" and
    // match, so the comparison goes by the id.
    idle->SetID("idle");
    auto* busy = Assets::Create<ControllerState>("Busy");
    busy->SetID("busy");
    auto* machine = Assets::Create<ControllerStateMachine>("Machine");
    machine->SetDefaultStates({idle, busy});
    GameObject* object = button->GetGameObject();
    // The button is already active, so it is switched off while the controller gets its machine
    // and default state, and it starts only with both known.
    object->SetActive(false);
    auto* player = object->AddComponent<PlayerController>();
    player->_stateMachine = machine;
    player->_defaultStateID = std::string("idle");
    auto* change = object->AddComponent<ChangeControllerStateInteraction>();
    object->SetActive(true);
    auto* busyName = Assets::Create<StringVariable>("BusyName");
    busyName->value = "busy";
    auto* idleName = Assets::Create<StringVariable>("IdleName");
    idleName->value = "idle";
    change->_targetStateName = busyName;
    // Only the target itself is listed, while the controller is still in "idle".
    change->_validSourceStateNames = {busyName};
    EXPECT_FALSE(change->CanInteract(cow));
    change->_validSourceStateNames.push_back(idleName);
    ASSERT_TRUE(change->CanInteract(cow));
    // The controller was never assigned to the interaction; it is found on the interaction's own
    // object.
    EXPECT_EQ(change->Controller(), player);
    change->RunInteraction(cow);
    // The cow was passed as the target, yet the state that changes is the one of the controller
    // beside the interaction.
    EXPECT_EQ(player->CurrentStateID(), "busy");
    EXPECT_FALSE(change->IsRunning());
}

TEST_F(InteractionKindsTest, AButtonPressIsPostedWhateverItsConditions) {
    auto* press = button->GetGameObject()->AddComponent<NotificationInteraction>();
    // A condition that refuses is put in place on purpose: this kind answers yes all the same,
    // where a plain interaction would be stopped by it.
    press->_conditions = {button->GetGameObject()->AddComponent<Refusing>()};
    auto* listener = GameObject::Create("Silo")->AddComponent<PressListener>();
    // The listener sits on another object and has no reference to the button. The event's name is
    // all that connects the two.
    NotificationCenter::Instance().AddObserver(NotificationHandler::Bind<&PressListener::OnPress>(listener),
                                               NotificationInteraction::InteractEventName);
    ASSERT_TRUE(press->CanInteract(cow));
    press->RunInteraction(cow);
    // The target travels as the notification's object, and the sender is the interaction component
    // itself, not the button's actor or game object.
    EXPECT_EQ(listener->pressed, std::vector<Object*>{cow});
    EXPECT_EQ(listener->senders, std::vector<Object*>{press});
    EXPECT_FALSE(press->IsRunning());
    // This kind refuses without any condition in its list.
    EXPECT_FALSE(button->GetGameObject()->AddComponent<NullStateInteraction>()->CanInteract(cow));
}

TEST_F(InteractionKindsTest, AMoveShowsAnotherPartOfTheAreaWithNewXLimitsOnly) {
    auto* area = GameObject::Create("Farm")->AddComponent<PlayArea>();
    area->SetMinCameraPosition({-20, -1.5f});
    // Together with the minimum this gives x from -20 to 20 and y from -1.5 to 2. The y values
    // differ from all the new numbers, so a mix-up of the axes would show.
    area->SetMaxCameraPosition({20, 2});
    auto* cameras = Assets::Create<MainCameraCollection>("MainCameras");
    GameObject* view = GameObject::Create("View");
    view->AddComponent<Camera>();
    view->GetTransform()->SetPosition({0, 0, -10});
    // Switched off until the camera knows its collection. The move is given only that collection
    // and not the view, so it has to reach the view through it.
    view->SetActive(false);
    view->AddComponent<MainCamera>()->_mainCameras = cameras;
    view->SetActive(true);
    auto* move = button->GetGameObject()->AddComponent<MoveAreaInteraction>();
    move->_playArea = area;
    move->_mainCamera = cameras;
    move->newCameraXBounds = {20, 40};
    // Lies inside the new x limits of 20 to 40 and the old y limits of -1.5 to 2, so the view
    // should arrive at just this point.
    move->newCameraPosition = {30, -1};
    move->RunInteraction(cow);
    // The pair {20, 40} is split: 20 becomes the minimum's x and 40 the maximum's, while -1.5 and
    // 2 stay as they were.
    EXPECT_EQ(area->MinCameraPosition(), (Vector2{20, -1.5f}));
    EXPECT_EQ(area->MaxCameraPosition(), (Vector2{40, 2}));
    // The new position has only x and y; the view's depth of -10 has to be kept from before.
    EXPECT_EQ(view->GetTransform()->Position(), (Vector3{30, -1, -10}));
    // Limits and view have already changed at this point; only the end of the routine waits for
    // the next frame.
    EXPECT_TRUE(move->IsRunning()) << "for one frame";
    runtime.Step();
    EXPECT_FALSE(move->IsRunning());
}

class ShopLayer : public UI::LayeredUI {
public:
    // The id under which the controller knows the layer, and what ActiveLayerID returns while it
    // is shown.
    std::string LayerID() const override { return "shop"; }
};

// The shop's layer is made and registered the first time only, and shown each time; a template
// with no layer at its root is refused and leaves nothing behind.
TEST_F(InteractionKindsTest, AUILayerIsMadeOnceAndShownEachTime) {
    GameObject* ui = GameObject::Create("RootUI");
    // Kept inactive until the controller has its canvas and the root has its controller, so both
    // are wired when they wake.
    ui->SetActive(false);
    auto* canvas = ui->AddComponent<Canvas>();
    auto* layers = ui->AddComponent<UI::LayeredUIController>();
    layers->_rootCanvas = canvas;
    ui->AddComponent<UI::RootUI>()->_layeredController = layers;
    ui->SetActive(true);
    runtime.Step();

    auto* open = button->GetGameObject()->AddComponent<ActivateLayeredUIInteraction>();
    // The function builds the root of each copy made, so the number of ShopLayer objects tells how
    // often the template was used.
    open->_uiTemplate = ObjectTemplate::Create("ShopScreen", [](GameObject& root) { root.AddComponent<ShopLayer>(); });
    for (int run = 0; run < 2; ++run) {
        open->RunInteraction(cow);
        runtime.Step();
        EXPECT_FALSE(open->IsRunning());
        EXPECT_EQ(layers->ActiveLayerID(), "shop");
        // The first run makes the one layer; the second has to find it registered and show it
        // again, or there would be two.
        EXPECT_EQ(FindObjectsOfType<ShopLayer>().size(), 1u) << "run " << run;
    }

    auto* broken = button->GetGameObject()->AddComponent<ActivateLayeredUIInteraction>();
    broken->_uiTemplate = ObjectTemplate::Create("NoLayer", [](GameObject&) {});
    // Counted beforehand and compared, not expected to be zero, since the screen made above may
    // already hang below the canvas.
    const int children = canvas->GetTransform()->ChildCount();
    broken->RunInteraction(cow);
    runtime.Step();
    // A copy of the template has to exist before its root can be searched for a layer, so an equal
    // count means that the refused copy was taken away again.
    EXPECT_EQ(canvas->GetTransform()->ChildCount(), children);
    EXPECT_EQ(log.Count("[ActivateLayeredUIInteraction] the template NoLayer has no LayeredUI at its root"), 1);
}

} // namespace

/*
 * Carries out the interaction kinds: what lets each of them run, and what it does to the actor,
 * the owner, a controller, the UI, the area or the camera. InteractionRoutine hands over to a
 * static coroutine Run, whose weak references are copied into the coroutine's frame, so it can
 * notice that the interaction has gone. The ability and chain kinds wait frame by frame for what
 * they started, the camera move waits a single frame, and the others finish without waiting. No
 * Run asks CanInteract itself.
 */
#include "abilities/interactions/interaction_kinds.h"

#include "abilities/character_abilities/character_ability.h"
#include "abilities/character_abilities/character_ability_manager.h"
#include "abilities/controllers/controller.h"
#include "abilities/controllers/controller_collection.h"
#include "abilities/controllers/controller_state_machine.h"
#include "actors/actor.h"
#include "actors/base_2d_actor.h"
#include "actors/states/actor_state_machine.h"
#include "core/notifications/notification_center.h"
#include "core/state_machines/state.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "flow/areas/load_area.h"
#include "flow/areas/play_area.h"
#include "flow/camera/main_camera.h"
#include "flow/camera/main_camera_collection.h"
#include "ui/layers/layered_ui.h"
#include "ui/layers/layered_ui_controller.h"
#include "ui/root/root_ui.h"

namespace Veltra {

// Ability

Engine::Routine AbilityInteraction::InteractionRoutine(Engine::Weak<Actor> actor) { return Run(this, actor); }

// Activates the ability and stays in the routine until that ability stops. Without a manager or an
// ability, or after a refused activation, EndInteraction follows without a wait, so Start is still
// paired with End.
Engine::Routine AbilityInteraction::Run(Engine::Weak<AbilityInteraction> self, Engine::Weak<Actor> actor) {
    if (!self) co_return;
    self->StartInteraction(actor.Get());
    CharacterAbilityManager* manager = actor ? actor->AbilityManager() : nullptr;
    if (!manager) {
        Engine::Debug::LogWarning("[AbilityInteraction] Actor " + (actor ? actor->DisplayName() : std::string()) +
                                  " does not have an AbilityManager set. It may be attached, but not set in the class.");
    } else {
        CharacterAbilityArgs args;
        args.source = actor->GetGameObject();
        // The hook runs after `source` is set, so an override sees the actor's object there and
        // may replace it.
        self->InitializeAbilityArgs(args, actor.Get());
        const CharacterAbilityDefinition* definition = self->Ability();
        // The definition only leads to the template; the ability found on that supplies the ID the
        // manager is asked for. A missing definition or ability leaves this null, and nothing is
        // activated.
        const CharacterAbility* authored =
            definition ? CharacterAbility::OfTemplate(definition->abilityTemplate.Get()) : nullptr;
        if (authored) {
            const CharacterAbilityRunResult run = manager->TryActivateAbility(authored->ID(), args);
            // Only a successful start is waited for. The loop watches the ability the manager
            // returned, not the authored one, and also stops once that reference is empty.
            if (run.returnCode == CharacterAbilityReturnCode::Success)
                while (run.ability && run.ability->IsRunning()) co_await Engine::NextFrame();
        }
    }
    // The wait can outlast the interaction, so `self` is tested again before it is used.
    if (self) self->EndInteraction(actor.Get());
}

// Chain

bool ChainedInteraction::CanInteract(Actor* actor) {
    // Empty slots are passed over, so a chain with no slot filled answers true.
    for (const Engine::Weak<ActorInteraction>& member : _interactions)
        if (member && !member->CanInteract(actor)) return false;
    return true;
}

Engine::Routine ChainedInteraction::InteractionRoutine(Engine::Weak<Actor> actor) { return Run(this, actor); }

// Starts each member in list order and polls it once a frame. With a first member, an empty slot
// and a third, the first is run and waited for, the slot is skipped, then the third starts.
Engine::Routine ChainedInteraction::Run(Engine::Weak<ChainedInteraction> self, Engine::Weak<Actor> actor) {
    if (!self) co_return;
    self->StartInteraction(actor.Get());
    // `self` is tested before the size is read, since the chain may have gone during a wait. An
    // index also stays usable if the list changes meanwhile, where an iterator might not.
    for (std::size_t i = 0; self && i < self->_interactions.size(); ++i) {
        // A copy, so the wait keeps watching the same member whatever happens to the list.
        Engine::Weak<ActorInteraction> member = self->_interactions[i];
        if (!member) continue;
        member->RunInteraction(actor.Get());
        while (self && member && member->IsRunning()) co_await Engine::NextFrame();
    }
    if (self) self->EndInteraction(actor.Get());
}

// State of the owner

bool ChangeStateInteraction::CanInteract(Actor* actor) {
    // The inherited test comes first; then the owner needs a state machine whose current state is
    // listed. An empty list therefore permits no state.
    if (!ActorInteraction::CanInteract(actor)) return false;
    const Actor* owner = Owner();
    const ActorStateMachine* machine = owner ? owner->StateMachine() : nullptr;
    if (!machine) return false;
    const StateMachines::State* current = machine->CurrentState();
    for (const Engine::Weak<Engine::StringVariable>& name : _validSourceStateNames) {
        // An unset name is logged and skipped, so it does not hide valid names after it: with an
        // empty entry followed by "idle", an owner in "idle" is still accepted.
        if (!name) {
            Engine::Debug::LogError(GetGameObject()->GetName() + " had a null variable for validSourceStateNames");
            continue;
        }
        if (current && current->ID() == name->Value()) return true;
    }
    return false;
}

Engine::Routine ChangeStateInteraction::InteractionRoutine(Engine::Weak<Actor> actor) { return Run(this, actor); }

Engine::Routine ChangeStateInteraction::Run(Engine::Weak<ChangeStateInteraction> self, Engine::Weak<Actor> actor) {
    if (!self) co_return;
    self->onChangedState.Invoke();
    // Listeners run arbitrary code and may have destroyed the interaction.
    if (!self) co_return;
    self->StartInteraction(actor.Get());
    // The source states are not tested here. Without an owner or a target name no state changes,
    // but End still fires.
    if (Actor* owner = self->Owner(); owner && self->_targetStateName) owner->ChangeState(self->_targetStateName->Value());
    if (self) self->EndInteraction(actor.Get());
    co_return;
}

// A controller's state

namespace {

// No machine, no current state or an empty list gives false. Unset names are skipped silently,
// unlike in ChangeStateInteraction.
bool InListedState(const StateMachines::StateMachine* machine,
                   const std::vector<Engine::Weak<Engine::StringVariable>>& names) {
    if (!machine) return false;
    const StateMachines::State* current = machine->CurrentState();
    const std::string id = current ? current->ID() : std::string();
    for (const Engine::Weak<Engine::StringVariable>& name : names)
        if (name && current && id == name->Value()) return true;
    return false;
}

} // namespace

Controller* ChangeControllerStateInteraction::Controller() {
    // Only a found controller is cached; after a failed search the next call searches again.
    if (!_controller) _controller = FindController();
    return _controller.Get();
}

// The type needs its namespace because inside this class plain `Controller` names the method.
Controller* ChangeControllerStateInteraction::FindController() { return GetComponent<Veltra::Controller>(); }

Controller* ChangePossessingControllerStateInteraction::FindController() {
    ControllerCollection* controllers = _controllers.Get();
    if (!controllers) return nullptr;
    const Actor* owner = Owner();
    // The test of `owner` keeps an interaction without an owner from matching a controller that
    // possesses nothing.
    for (Veltra::Controller* controller : controllers->Items())
        if (controller && controller->IsActiveAndEnabled() && owner && controller->PossessedPawn() == owner)
            return controller;
    return nullptr;
}

bool ChangeControllerStateInteraction::CanInteract(Actor* actor) {
    if (!ActorInteraction::CanInteract(actor)) return false;
    // A virtual call: the possessing kind searches afresh here, the plain kind uses its cache.
    Veltra::Controller* controller = Controller();
    return controller && InListedState(controller->StateMachine(), _validSourceStateNames);
}

Engine::Routine ChangeControllerStateInteraction::InteractionRoutine(Engine::Weak<Actor> actor) {
    return Run(this, actor);
}

Engine::Routine ChangeControllerStateInteraction::Run(Engine::Weak<ChangeControllerStateInteraction> self,
                                                      Engine::Weak<Actor> actor) {
    if (!self) co_return;
    self->StartInteraction(actor.Get());
    // Fetched again rather than kept from CanInteract, as possession may have changed in between.
    Veltra::Controller* controller = self->Controller();
    if (ControllerStateMachine* machine = controller ? controller->StateMachine() : nullptr; machine && self->_targetStateName)
        machine->ChangeState(std::string_view(self->_targetStateName->Value()));
    if (self) self->EndInteraction(actor.Get());
    co_return;
}

// A UI layer

Engine::Routine ActivateLayeredUIInteraction::InteractionRoutine(Engine::Weak<Actor> actor) { return Run(this, actor); }

Engine::Routine ActivateLayeredUIInteraction::Run(Engine::Weak<ActivateLayeredUIInteraction> self,
                                                  Engine::Weak<Actor> actor) {
    if (!self) co_return;
    self->StartInteraction(actor.Get());
    self->ShowLayer();
    if (self) self->EndInteraction(actor.Get());
    co_return;
}

// Finds or makes the layer, then activates it. On the first run `_layerId` is empty, so a copy is
// made to learn the id; later runs look the id up directly and make a copy only if no such layer
// is registered any more. An early return activates nothing, yet Run still ends the interaction.
void ActivateLayeredUIInteraction::ShowLayer() {
    UI::RootUI* root = UI::RootUI::Exists() ? UI::RootUI::Instance() : nullptr;
    UI::LayeredUIController* layers = root ? root->LayeredController() : nullptr;
    const Engine::ObjectTemplate* uiTemplate = _uiTemplate.Get();
    if (!layers || !uiTemplate) {
        Engine::Debug::LogError("[ActivateLayeredUIInteraction] no root UI or no UI template to show");
        return;
    }
    UI::LayeredUI* layer = nullptr;
    if (_layerId.empty() || !layers->TryGetLayer(_layerId, layer)) {
        // A template's layer id is known only from a copy of it: the copy is kept when no layer of
        // that id is registered yet, and let go when one is.
        Engine::Canvas* canvas = layers->RootCanvas();
        Engine::GameObject* made = Engine::Instantiate(uiTemplate, canvas ? canvas->GetTransform() : nullptr);
        UI::LayeredUI* copy = made ? made->GetComponent<UI::LayeredUI>() : nullptr;
        if (!copy) {
            Engine::Debug::LogError("[ActivateLayeredUIInteraction] the template " + uiTemplate->GetName() +
                            " has no LayeredUI at its root");
            // Otherwise each failed run would leave another stray object in the scene.
            if (made) Engine::Object::DestroyImmediate(made);
            return;
        }
        _layerId = copy->LayerID();
        // The id just learned may already be registered; then `layer` points to that existing
        // layer and not into the copy destroyed next.
        if (layers->TryGetLayer(_layerId, layer)) {
            Engine::Object::DestroyImmediate(made);
        } else {
            // Registered before activation, so later runs find it by `_layerId`.
            layers->RegisterLayer(copy);
            layer = copy;
        }
    }
    layers->ActivateLayer(layer, -1);
}

// Area change

Engine::Routine LoadAreaInteraction::InteractionRoutine(Engine::Weak<Actor> actor) { return Run(this, actor); }

Engine::Routine LoadAreaInteraction::Run(Engine::Weak<LoadAreaInteraction> self, Engine::Weak<Actor> actor) {
    if (!self) co_return;
    self->StartInteraction(actor.Get());
    // Nothing here waits for the area to finish loading; End follows once Load returns.
    if (LoadArea* load = self->_loadArea.Get()) load->Load();
    if (self) self->EndInteraction(actor.Get());
    co_return;
}

// Another part of the area

Engine::Routine MoveAreaInteraction::InteractionRoutine(Engine::Weak<Actor>) { return Run(this); }

// Works on the limits, the boom boxes and the camera independently: an empty reference skips its
// own part only.
Engine::Routine MoveAreaInteraction::Run(Engine::Weak<MoveAreaInteraction> self) {
    if (!self) co_return;
    if (PlayArea* area = self->_playArea.Get()) {
        // Each y is kept and only x replaced: bounds of (20, 35) turn limits (0, 1) and (15, 6)
        // into (20, 1) and (35, 6).
        Engine::Vector2 low = area->MinCameraPosition(), high = area->MaxCameraPosition();
        low.x = self->newCameraXBounds.x;
        high.x = self->newCameraXBounds.y;
        area->SetMinCameraPosition(low);
        area->SetMaxCameraPosition(high);
    }
    for (const Engine::Weak<Actor>& boomBox : self->_boomBoxes)
        if (boomBox) boomBox->ChangeState("boombox_off");
    MainCameraCollection* cameras = self->_mainCamera.Get();
    if (MainCamera* main = cameras ? cameras->FirstActiveAndEnabled() : nullptr; main && main->Camera()) {
        Engine::Transform* camera = main->Camera()->GetTransform();
        const Engine::Vector3 at = camera->Position();
        // The new position has no depth, so the camera keeps its own z.
        camera->SetPosition({self->newCameraPosition.x, self->newCameraPosition.y, at.z});
    }
    // `self` is not used after this wait, so it needs no further test.
    co_await Engine::NextFrame();
}

// Button presses

Engine::Routine NotificationInteraction::InteractionRoutine(Engine::Weak<Actor> actor) { return Run(this, actor); }

Engine::Routine NotificationInteraction::Run(Engine::Weak<NotificationInteraction> self, Engine::Weak<Actor> actor) {
    if (!self) co_return;
    self->StartInteraction(actor.Get());
    NotificationCenter::Instance().PostNotification(InteractEventName, self.Get(), NotificationArgument(actor.Get()));
    // A listener may have removed the interaction during the post.
    if (self) self->EndInteraction(actor.Get());
    co_return;
}

Engine::Routine TapInteraction::InteractionRoutine(Engine::Weak<Actor> actor) { return Run(this, actor); }

Engine::Routine TapInteraction::Run(Engine::Weak<TapInteraction> self, Engine::Weak<Actor> actor) {
    if (!self) co_return;
    self->StartInteraction(actor.Get());
    // Without an event, Start and End still fire.
    if (Engine::VoidGameEvent* tapped = self->tappedEvent.Get()) tapped->Raise(actor.Get());
    if (self) self->EndInteraction(actor.Get());
    co_return;
}

} // namespace Veltra

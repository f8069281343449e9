#pragma once

// The interactions designers put on actors beside GraphInteraction: start an ability, open a UI
// layer, run other interactions in a row, switch the owner's or a controller's state, change area, move the
// camera to another part of the area, tell listeners a button actor was pressed, raise a game
// event, or nothing. Each runs
// StartInteraction, its work, EndInteraction (MoveAreaInteraction fires neither).

#include "abilities/interactions/actor_interaction.h"
#include "engine/assets/game_event.h"
#include "engine/assets/value_reference.h"
#include "engine/assets/wired_event.h"
#include "engine/math/vector2.h"

#include <string>
#include <vector>

namespace Engine {
class ObjectTemplate;
}

namespace Veltra {

struct CharacterAbilityArgs;
class CharacterAbilityDefinition;
class Controller;
class ControllerCollection;
class LoadArea;
class MainCameraCollection;
class PlayArea;

class AbilityInteraction : public ActorInteraction {
public:
    Engine::Weak<CharacterAbilityDefinition> _ability;

    CharacterAbilityDefinition* Ability() const { return _ability.Get(); }
    virtual void InitializeAbilityArgs(CharacterAbilityArgs& /*args*/, Actor* /*actor*/) {}

protected:
    Engine::Routine InteractionRoutine(Engine::Weak<Actor> actor) override;

private:
    static Engine::Routine Run(Engine::Weak<AbilityInteraction> self, Engine::Weak<Actor> actor);
};

// Runs its members one after the other on the actor, each once the one before has ended.
class ChainedInteraction : public ActorInteraction {
public:
    std::vector<Engine::Weak<ActorInteraction>> _interactions;

    // Every member can; its own conditions are not asked.
    bool CanInteract(Actor* actor) override;

protected:
    Engine::Routine InteractionRoutine(Engine::Weak<Actor> actor) override;

private:
    static Engine::Routine Run(Engine::Weak<ChainedInteraction> self, Engine::Weak<Actor> actor);
};

// Moves the owner (not the target) from one of the listed states to the target state.
class ChangeStateInteraction : public ActorInteraction {
public:
    Engine::Weak<Engine::StringVariable> _targetStateName;
    std::vector<Engine::Weak<Engine::StringVariable>> _validSourceStateNames;
    Engine::WiredEvent<> onChangedState;

    bool CanInteract(Actor* actor) override;

protected:
    Engine::Routine InteractionRoutine(Engine::Weak<Actor> actor) override;

private:
    static Engine::Routine Run(Engine::Weak<ChangeStateInteraction> self, Engine::Weak<Actor> actor);
};

// Switches a controller from one of the listed states to the target state: the Controller on
// the owner's object (kept until it goes), or, for the possessing kind, the first active one of
// the collection whose pawn is the owner.
class ChangeControllerStateInteraction : public ActorInteraction {
public:
    Engine::Weak<Engine::StringVariable> _targetStateName;
    std::vector<Engine::Weak<Engine::StringVariable>> _validSourceStateNames;

    // The cached controller while it lives, else the one found now.
    virtual Veltra::Controller* Controller();
    bool CanInteract(Actor* actor) override;

protected:
    virtual Veltra::Controller* FindController();
    Engine::Routine InteractionRoutine(Engine::Weak<Actor> actor) override;

private:
    static Engine::Routine Run(Engine::Weak<ChangeControllerStateInteraction> self, Engine::Weak<Actor> actor);

    Engine::Weak<Veltra::Controller> _controller;
};

class ChangePossessingControllerStateInteraction : public ChangeControllerStateInteraction {
public:
    Engine::Weak<ControllerCollection> _controllers;

    // Looked up at every call: possession changes.
    Veltra::Controller* Controller() override { return FindController(); }

protected:
    Veltra::Controller* FindController() override;
};

// Shows the layer of `_uiTemplate` on the root UI, made from the template and registered the
// first time no layer of its id is there; ends in the same frame.
class ActivateLayeredUIInteraction : public ActorInteraction {
public:
    // A template whose root carries a UI::LayeredUI.
    Engine::Weak<Engine::ObjectTemplate> _uiTemplate;

protected:
    Engine::Routine InteractionRoutine(Engine::Weak<Actor> actor) override;

private:
    static Engine::Routine Run(Engine::Weak<ActivateLayeredUIInteraction> self, Engine::Weak<Actor> actor);
    void ShowLayer();

    // The template's layer id, read from the first copy made of it.
    std::string _layerId;
};

// Begins an area change.
class LoadAreaInteraction : public ActorInteraction {
public:
    Engine::Weak<LoadArea> _loadArea;

    virtual void InitializeAbilityArgs(CharacterAbilityArgs& /*args*/, Actor* /*actor*/) {}

protected:
    Engine::Routine InteractionRoutine(Engine::Weak<Actor> actor) override;

private:
    static Engine::Routine Run(Engine::Weak<LoadAreaInteraction> self, Engine::Weak<Actor> actor);
};

// Shows another part of the play area: new camera x limits, the camera moved there, and the
// listed boom boxes switched off.
class MoveAreaInteraction : public ActorInteraction {
public:
    Engine::Weak<PlayArea> _playArea;
    Engine::Weak<MainCameraCollection> _mainCamera;
    std::vector<Engine::Weak<Actor>> _boomBoxes;
    // x: the new minimum camera x, y: the new maximum.
    Engine::Vector2 newCameraXBounds{0, 0};
    Engine::Vector2 newCameraPosition{0, 0};

protected:
    Engine::Routine InteractionRoutine(Engine::Weak<Actor> actor) override;

private:
    static Engine::Routine Run(Engine::Weak<MoveAreaInteraction> self);
};

// Posts "NotificationInteraction.Interact" with itself as sender and the pressed actor as
// argument; it can always run.
class NotificationInteraction : public ActorInteraction {
public:
    static constexpr const char* InteractEventName = "NotificationInteraction.Interact";

    bool CanInteract(Actor* /*actor*/) override { return true; }

protected:
    Engine::Routine InteractionRoutine(Engine::Weak<Actor> actor) override;

private:
    static Engine::Routine Run(Engine::Weak<NotificationInteraction> self, Engine::Weak<Actor> actor);
};

// Never chosen by a touch; runs only when started directly, and does nothing.
class NullStateInteraction : public ActorInteraction {
public:
    bool CanInteract(Actor* /*actor*/) override { return false; }
};

// Raises its event with the actor as source.
class TapInteraction : public ActorInteraction {
public:
    Engine::Weak<Engine::VoidGameEvent> tappedEvent;

protected:
    Engine::Routine InteractionRoutine(Engine::Weak<Actor> actor) override;

private:
    static Engine::Routine Run(Engine::Weak<TapInteraction> self, Engine::Weak<Actor> actor);
};

} // namespace Veltra

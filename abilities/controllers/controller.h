#pragma once

// Someone who acts on the world: possesses at most one pawn and runs its own state machine,
// ticked from the controller's frame and late-frame hooks while the game mode is not paused.
//
//     auto* controller = object->AddComponent<TouchPlayerController>();
//     controller->_stateMachine = authoredMachine;   // cloned at creation, then its default state
//     controller->Possess(pawn);                     // the pawn hears NotifyControllerChanged
//
// The pawn is held weakly: a destroyed pawn reads as none, without any event.

#include "core/tags/i_tag_container_storage.h"
#include "engine/assets/game_event.h"
#include "engine/core/component.h"

#include <string>
#include <string_view>

namespace Veltra {

class Base2DActor;
class ControllerCollection;
class ControllerStateMachine;
namespace Tags {
class TagContainer;
}

class Controller : public Engine::Component, public Tags::ITagContainerStorage {
public:
    // Set in the editor.
    Engine::Weak<Tags::TagContainer> _tags;
    Engine::Weak<Base2DActor> _defaultPossessedPawn;
    Engine::Weak<ControllerCollection> _collection;
    Engine::Weak<ControllerStateMachine> _stateMachine;
    bool _cloneStateMachine = true;
    // Argument: the controller.
    Engine::Weak<Engine::ObjectGameEvent> _onPossessedChanged;
    // Raised with the pawn as the value and the controller as the source.
    Engine::Weak<Engine::ObjectGameEvent> _onPossessed;
    Engine::Weak<Engine::ObjectGameEvent> _onUnpossessed;

    Tags::TagContainer* GetTagContainer() override;
    Base2DActor* PossessedPawn() const { return _possessedPawn.Get(); }
    ControllerCollection* Collection() const { return _collection.Get(); }
    ControllerStateMachine* StateMachine() const { return _stateMachine.Get(); }
    bool CloneStateMachine() const { return _cloneStateMachine; }
    Engine::ObjectGameEvent* OnPossessedChanged() const { return _onPossessedChanged.Get(); }
    Engine::ObjectGameEvent* OnPossessed() const { return _onPossessed.Get(); }
    Engine::ObjectGameEvent* OnUnpossessed() const { return _onUnpossessed.Get(); }
    // The id of the machine's current state; empty without one.
    std::string CurrentStateID() const;
    void ChangeState(std::string_view id);

    // Possessing the pawn already possessed (none included) does nothing.
    virtual void Possess(Base2DActor* pawn);
    virtual void Unpossess();
    // The state the machine enters at creation.
    virtual std::string DefaultStateID() const { return {}; }
    virtual void InitializeStateMachine();
    virtual void ActivateStateMachine();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnUpdate() override;
    void OnLateUpdate() override;

private:
    // No state runs while the current game mode is paused.
    static bool Frozen();
    void ReleaseStateMachine();

    Engine::Weak<Base2DActor> _possessedPawn;
    bool _ownsStateMachine = false;
};

} // namespace Veltra

#pragma once

#include "abilities/controllers/player_controller.h"

namespace Engine {
class Object;
}

namespace Veltra {

class Actor;
class TouchPlayerControllerState;
namespace Tags {
class Tag;
}

// The player controller of play areas: its states turn touches into grabs, taps and camera
// moves. The drag components' grabbed, placed and released events reach its handlers, which
// pass them to the current state when it is a touch state; anything else is ignored.
class TouchPlayerController : public PlayerController {
public:
    // Set in the editor: which interactions each touch event runs.
    Engine::Weak<Tags::Tag> _pressedInteractionTag;
    Engine::Weak<Tags::Tag> _releasedInteractionTag;
    Engine::Weak<Tags::Tag> _placedInteractionTag;
    Engine::Weak<Tags::Tag> _downInteractionTag;
    Engine::Weak<Tags::Tag> _modelInteractionTag;

    Tags::Tag* PressedInteractionTag() const { return _pressedInteractionTag.Get(); }
    Tags::Tag* ReleasedInteractionTag() const { return _releasedInteractionTag.Get(); }
    Tags::Tag* PlacedInteractionTag() const { return _placedInteractionTag.Get(); }
    Tags::Tag* DownInteractionTag() const { return _downInteractionTag.Get(); }
    Tags::Tag* ModalInteractionTag() const { return _modelInteractionTag.Get(); }

    // The sources and targets are drag components (a drop panel for OnPlacedOnUI's target).
    void OnGrabbed(Engine::Object* source);
    void OnPlaced(Engine::Object* source, Engine::Object* target);
    void OnPlacedOnUI(Engine::Object* source, Engine::Object* target);
    void OnReleased(Engine::Object* source);
    // An actor made under the finger (taken out of a tray).
    void OnActorSpawned(Engine::Object* source, Engine::Object* actor);

    // The machine's current state when it is a touch state.
    TouchPlayerControllerState* CurrentTouchState() const;
};

} // namespace Veltra

#pragma once

#include "actors/drag/event_data.h"
#include "actors/states/actor_state.h"
#include "engine/assets/value_reference.h"
#include "engine/core/callback_list.h"

#include <memory>

namespace Studio::Brackwell::Hoistel::Components {
class Hoistel;
}

namespace Veltra {

namespace Tags {
class TagQuery;
}

// An actor state that, while it is current, moves the machine on when its actor is grabbed,
// released or placed: a sleeping cat wakes when picked up, a jar takes its on-the-shelf state
// when put on one. Its reactions are armed on entry and disarmed on exit, so only the current
// state reacts.
class Draggable2DActorState : public Engine::AssetType<Draggable2DActorState, ActorState> {
public:
    // Set in the editor. Shared by the state and its clones (one per actor): a clone copies a
    // pointer, and an edit through one of them copies the block first.
    struct Reactions {
        bool _changeStateOnGrab = false;
        Engine::StringReference _grabStateID;
        bool _changeStateOnRelease = false;
        Engine::StringReference _releasedStateID;
        bool _changeStateOnPlace = false;
        Engine::StringReference _placedStateID;
        // Optional: placing changes state only while the actor's own tags match.
        Engine::Weak<Tags::TagQuery> _placedTagQuery;
    };
    // The defaults while none was set.
    const Reactions& GetReactions() const;
    Reactions& EditReactions();

    Draggable2DActorState() = default;
    // A clone arms nothing of the original's.
    Draggable2DActorState(const Draggable2DActorState& other);

    void Enter() override;
    void Exit(bool forceExit) override;

    virtual void OnGrabbed(const Studio::Brackwell::Hoistel::Data::Abstractions::IGrabbedEventData& evtData);
    virtual void OnReleased(const Studio::Brackwell::Hoistel::Data::Abstractions::IReleasedEventData& evtData);
    virtual void OnPlaced(const Studio::Brackwell::Hoistel::Data::Abstractions::IPlacedEventData& evtData);

private:
    using Hoistel = Studio::Brackwell::Hoistel::Components::Hoistel;

    // The drag component of the state's actor, when that is a 2D actor with one.
    Hoistel* ActorDraggable() const;
    void ChangeTo(const Engine::StringReference& stateId);

    std::shared_ptr<Reactions> _reactions;
    Engine::Weak<Hoistel> _armed;
    Engine::CallbackList<>::Token _grabbedToken = 0;
    Engine::CallbackList<>::Token _releasedToken = 0;
    Engine::CallbackList<>::Token _placedToken = 0;
};

} // namespace Veltra

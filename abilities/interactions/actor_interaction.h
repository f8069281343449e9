#pragma once

// An action that a touch, a sensor or a controller state runs on a target actor. The actor
// keeps the interactions of its own object ordered by priority; callers pick them by tag and
// CanInteract and start them with RunInteraction:
//
//     if (interaction->GetTagContainer()->HasTag(pressed, Match) && interaction->CanInteract(cow))
//         interaction->RunInteraction(cow);      // IsRunning() until its routine has ended
//
// A kind overrides InteractionRoutine: StartInteraction, its work over frames, EndInteraction.
// The running flag falls when the routine ends, also when it is stopped (its object destroyed
// or deactivated), so that nothing waiting on it waits for good.

#include "core/tags/i_tag_container_storage.h"
#include "engine/async/routine.h"
#include "engine/core/component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class Transform;
}

namespace Veltra {

class Actor;
class ActorInteractionCondition;
namespace Tags {
class TagContainer;
}

enum class ActorInteractionIndicatorFlags : std::int32_t { Hidden = 0, Proximity = 1, UIVisible = 2, UISelected = 4 };

inline ActorInteractionIndicatorFlags operator|(ActorInteractionIndicatorFlags a, ActorInteractionIndicatorFlags b) {
    return static_cast<ActorInteractionIndicatorFlags>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}

// Shows an interaction's indicator flags.
class IActorInteractionIndicator {
public:
    virtual ~IActorInteractionIndicator() = default;
    virtual void UpdateState(ActorInteractionIndicatorFlags flags) = 0;
};

class ActorInteraction : public Engine::Component, public Tags::ITagContainerStorage {
public:
    // Set in the editor.
    Engine::Weak<Tags::TagContainer> _tags;
    // All must pass for CanInteract.
    std::vector<Engine::Weak<ActorInteractionCondition>> _conditions;
    // Custom graph events fired on this object with the target actor; empty: none.
    std::string _graphStartEventName;
    std::string _graphEndEventName;
    Engine::Weak<Engine::Transform> _interactionRoot;
    // Order among the interactions of one actor: higher first.
    std::int32_t _priority = 0;
    std::string _defaultDisplayName;
    // Wins over the actor of this object while it lives.
    Engine::Weak<Actor> OwnerOverride;

    Tags::TagContainer* GetTagContainer() override;
    virtual const std::string& DefaultDisplayName() const { return _defaultDisplayName; }
    virtual bool CanInteract(Actor* actor);
    virtual void StartInteraction(Actor* actor);
    virtual void EndInteraction(Actor* actor);

    // Refuses (with a log line, the flag untouched) a target that is missing, destroyed or not
    // active; otherwise sets the running flag and starts the routine on this component.
    void RunInteraction(Actor* actor);

    Actor* Owner() const;
    bool IsRunning() const { return _isRunning; }
    ActorInteractionIndicatorFlags IndicatorFlags() const { return _indicatorFlags; }
    std::int32_t Priority() const { return _priority; }
    Engine::Transform* InteractionRoot() const { return _interactionRoot.Get(); }

    // Indicators are not owned; the caller keeps them alive while registered.
    void AddIndicators(const std::vector<IActorInteractionIndicator*>& indicators);
    void AddIndicator(IActorInteractionIndicator* indicator);
    void RemoveIndicator(IActorInteractionIndicator* indicator);
    void AddIndicatorFlag(ActorInteractionIndicatorFlags flags);
    void RemoveIndicatorFlag(ActorInteractionIndicatorFlags flags);
    void ClearIndicatorState();
    // At least one bit of `flags` is set.
    bool HasIndicatorFlags(ActorInteractionIndicatorFlags flags) const;
    virtual void UpdateIndicators();

protected:
    void OnCreate() override;
    // The kind's work; the base one ends at once.
    virtual Engine::Routine InteractionRoutine(Engine::Weak<Actor> actor);

private:
    // Runs `work` and clears the flag when it ends or is stopped.
    static Engine::Routine Guarded(Engine::Weak<ActorInteraction> self, Engine::Routine work);

    Engine::Weak<Actor> _owner;
    bool _isRunning = false;
    std::vector<IActorInteractionIndicator*> _indicators;
    ActorInteractionIndicatorFlags _indicatorFlags = ActorInteractionIndicatorFlags::Hidden;
};

} // namespace Veltra

/*
 * Starts an interaction's routine on a target actor, keeps the running flag true to that routine's
 * life, and passes indicator flags on to the registered indicators. RunInteraction checks both
 * objects, raises the flag and starts Guarded, which runs the kind's InteractionRoutine as a
 * nested routine and waits for it. It does not ask CanInteract; that is left to the caller. Each
 * change of the indicator flags ends in UpdateIndicators, so the indicators see the whole new set
 * and not just the changed bit.
 */
#include "abilities/interactions/actor_interaction.h"

#include "abilities/interactions/actor_interaction_condition.h"
#include "actors/actor.h"
#include "core/tags/tag_container.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/scripting/custom_event.h"

#include <algorithm>

namespace Veltra {

namespace {

// Clears the running flag when the routine's frame goes, however it ends.
class RunningFlag {
public:
    explicit RunningFlag(Engine::Weak<ActorInteraction> interaction, bool& flag) : _interaction(interaction), _flag(flag) {}
    // `_flag` refers to a member of the interaction, so it may be written only while the
    // interaction lives; the weak reference tells whether it does.
    ~RunningFlag() {
        if (_interaction) _flag = false;
    }
    RunningFlag(const RunningFlag&) = delete;
    RunningFlag& operator=(const RunningFlag&) = delete;

private:
    Engine::Weak<ActorInteraction> _interaction;
    bool& _flag;
};

} // namespace

void ActorInteraction::OnCreate() { _owner = GetComponent<Actor>(); }

Tags::TagContainer* ActorInteraction::GetTagContainer() { return _tags.Get(); }

bool ActorInteraction::CanInteract(Actor* actor) {
    // Empty entries are skipped, so an interaction with no conditions passes. The first refusal
    // ends the search, and later conditions are not asked.
    for (const Engine::Weak<ActorInteractionCondition>& condition : _conditions)
        if (condition && !condition->CanInteract(this, actor)) return false;
    return true;
}

void ActorInteraction::StartInteraction(Actor* actor) {
    if (!_graphStartEventName.empty()) Engine::CustomEvent::Trigger(GetGameObject(), _graphStartEventName, actor);
}

void ActorInteraction::EndInteraction(Actor* actor) {
    if (!_graphEndEventName.empty()) Engine::CustomEvent::Trigger(GetGameObject(), _graphEndEventName, actor);
}

void ActorInteraction::RunInteraction(Actor* actor) {
    if (!actor || actor->IsDestroyed() || !actor->GetGameObject()->ActiveInHierarchy()) {
        Engine::Debug::Log("Not running ActorInteraction " + GetGameObject()->GetName() +
                           " because the target actor is null or inactive.");
        return;
    }
    if (!GetGameObject()->ActiveInHierarchy()) {
        Engine::Debug::LogWarning("[ActorInteraction] " + GetGameObject()->GetName() +
                                  " is not active and cannot run");
        return;
    }
    // Raised before the start: if it were set afterwards, a routine that ends at once would leave
    // the flag up for good.
    _isRunning = true;
    Engine::StartRoutine(this, Guarded(this, InteractionRoutine(actor)));
}

Engine::Routine ActorInteraction::Guarded(Engine::Weak<ActorInteraction> self, Engine::Routine work) {
    if (!self) co_return;
    // Lives in this coroutine's frame, so its destructor runs on a normal end and also when the
    // frame is destroyed during the wait below.
    RunningFlag clears(self, self->_isRunning);
    const Engine::RoutineHandle running = Engine::StartRoutine(self.Get(), std::move(work));
    co_await running;
}

// Fires neither graph event: a kind that overrides this calls StartInteraction and EndInteraction
// itself.
Engine::Routine ActorInteraction::InteractionRoutine(Engine::Weak<Actor> /*actor*/) { co_return; }

Actor* ActorInteraction::Owner() const {
    if (Actor* chosen = OwnerOverride.Get()) return chosen;
    return _owner.Get();
}

// Indicators

void ActorInteraction::AddIndicators(const std::vector<IActorInteractionIndicator*>& indicators) {
    _indicators.insert(_indicators.end(), indicators.begin(), indicators.end());
}

// Does not call UpdateState; a new indicator first hears the flags at the next UpdateIndicators.
void ActorInteraction::AddIndicator(IActorInteractionIndicator* indicator) { _indicators.push_back(indicator); }

void ActorInteraction::RemoveIndicator(IActorInteractionIndicator* indicator) {
    // Removes the first match only, so an indicator added twice stays registered once. An unknown
    // one is ignored.
    auto found = std::find(_indicators.begin(), _indicators.end(), indicator);
    if (found != _indicators.end()) _indicators.erase(found);
}

void ActorInteraction::AddIndicatorFlag(ActorInteractionIndicatorFlags flags) {
    _indicatorFlags = _indicatorFlags | flags;
    UpdateIndicators();
}

void ActorInteraction::RemoveIndicatorFlag(ActorInteractionIndicatorFlags flags) {
    // Clears just the given bits: Proximity and UIVisible together are 3, and removing UIVisible
    // (2) leaves 1, Proximity.
    _indicatorFlags = static_cast<ActorInteractionIndicatorFlags>(static_cast<std::int32_t>(_indicatorFlags) &
                                                                  ~static_cast<std::int32_t>(flags));
    UpdateIndicators();
}

void ActorInteraction::ClearIndicatorState() {
    _indicatorFlags = ActorInteractionIndicatorFlags::Hidden;
    UpdateIndicators();
}

bool ActorInteraction::HasIndicatorFlags(ActorInteractionIndicatorFlags flags) const {
    // Any shared bit is enough: with 5 set, asking for 6 is true through bit 4. Asking for Hidden
    // (0) is false in every state.
    return (static_cast<std::int32_t>(_indicatorFlags) & static_cast<std::int32_t>(flags)) != 0;
}

void ActorInteraction::UpdateIndicators() {
    for (IActorInteractionIndicator* indicator : _indicators)
        if (indicator) indicator->UpdateState(_indicatorFlags);
}

} // namespace Veltra

/*
 * Moves a crop to its next growth state, by pour or by timer. An overlap report only stores who
 * overlaps and in which frame; the later pour notification is matched against that pair and causes
 * the change. The growth state adds a timer run in Update and reuses the sprout's Enter and Exit,
 * which hold the observer registrations. Save and Load carry the timer, and a loaded value either
 * applies at once or waits in `_loadedTime` for the next Enter.
 */
#include "abilities/states/plant_growth_states.h"

#include "abilities/character_abilities/base_action_ability.h"
#include "actors/actor.h"
#include "core/notifications/notification_center.h"
#include "core/tags/tag_query.h"
#include "core/time/time_utils.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "flow/save/storage_chunk.h"

#include <cmath>
#include <string_view>

namespace Veltra {

namespace {

// The key inside saved chunks: under another name, existing saves would read as having no time.
constexpr const char* kCurrentTime = "current_time";
// These repeat the event names declared by the container states and must stay equal to them, or
// pours go unheard.
constexpr std::string_view kCountDecremented = "TimedDrainContainerState.CountDecremented";
constexpr std::string_view kSprinklerWatering = "SprinklerWaterState.SprinklerWatering";

// Saving and loading finish before they return, so callers get a promise that is already resolved.
Engine::Promise<void> Done() {
    Engine::Promise<void> done;
    done.Resolve();
    return done;
}

} // namespace

// Sprout

void PlantSproutState::Enter() {
    ActorState::Enter();
    // Forgets the overlap of an earlier stay, so a pour counts only after a new report.
    _currentOverlappingActor = nullptr;
    _overlapFrame = -1;
    NotificationCenter& center = NotificationCenter::Instance();
    const NotificationHandler handler = NotificationHandler::Bind<&PlantSproutState::OnCountDecremented>(this);
    center.AddObserver(handler, kCountDecremented);
    center.AddObserver(handler, kSprinklerWatering);
}

void PlantSproutState::Exit(bool forceExit) {
    NotificationCenter& center = NotificationCenter::Instance();
    // Binds the same method and object as Enter, so that the removal names the same registrations.
    const NotificationHandler handler = NotificationHandler::Bind<&PlantSproutState::OnCountDecremented>(this);
    center.RemoveObserver(handler, kCountDecremented);
    center.RemoveObserver(handler, kSprinklerWatering);
    ActorState::Exit(forceExit);
}

void PlantSproutState::NotifyOverlappedBy(BaseActionAbility* ability, Veltra::Actor* overlappingActor,
                                          const PlayEffectsDelegate&) {
    // A refused report leaves the remembered actor in place; it lapses by its frame number
    // instead. Only one actor is kept, so of several accepted in one frame the last one counts.
    if (!ability || !overlappingActor || !ability->CanPayCost(overlappingActor, Actor())) return;
    if (const Tags::TagQuery* query = _accelerateGrowthActorQuery.Get();
        query && !query->Match(overlappingActor->GetTagContainer()))
        return;
    _currentOverlappingActor = overlappingActor;
    _overlapFrame = Engine::Time::FrameCount();
}

void PlantSproutState::OnCountDecremented(Engine::Object* sender, const NotificationArgument&) {
    const auto* pouring = dynamic_cast<const ActorState*>(sender);
    Veltra::Actor* remembered = _currentOverlappingActor.Get();
    // Both containers post their state as the sender, so its actor tells whether this pour came
    // from the remembered container or from one elsewhere.
    if (!pouring || !remembered || pouring->Actor() != remembered) return;
    // A pour reaches the plants its container overlaps now. The container's state pours before
    // its ability reports this frame's overlaps, so last frame's report still counts.
    if (Engine::Time::FrameCount() - _overlapFrame > 1) return;
    if (ActorStateMachine* machine = Parent()) machine->ChangeState(std::string_view(_nextGrowthStateID.Value()));
}

// Growth

bool PlantGrowthState::IsCurrent() const {
    const ActorStateMachine* machine = Parent();
    return machine && machine->CurrentState() == this;
}

void PlantGrowthState::Enter() {
    _currentTime = 0;
    if (_loadedTime >= 0) {
        _currentTime = _loadedTime;
        // Taken once: a later entry without a new load starts from 0.
        _loadedTime = -1;
        const Veltra::Actor* actor = Actor();
        Engine::Debug::Log(Engine::format("[PlantGrowthState] loaded growth time {} onto plant {} state {}", _currentTime,
                                          actor ? actor->GetGameObject()->GetName() : std::string("none"), GetName()));
    }
    PlantSproutState::Enter();
}

void PlantGrowthState::Update() {
    ActorState::Update();
    // Once the cooldown is reached the timer stops, so the change is requested once. With a
    // cooldown of 1 and a delta of 0.4, the third update reaches 1.2 and asks for it.
    if (_currentTime >= _growthStateChangedCooldown) return;
    _currentTime += TimeUtils::GetDeltaTime(_timeScaleType);
    if (_currentTime < _growthStateChangedCooldown) return;
    if (ActorStateMachine* machine = Parent()) machine->ChangeState(std::string_view(_nextGrowthStateID.Value()));
}

Engine::Promise<void> PlantGrowthState::Save(std::shared_ptr<StorageChunk> parentChunk, Engine::Component*,
                                             Quillfen::OvistatContext) {
    // Only the current state's timer means anything: another's would be taken by a later entry.
    if (parentChunk) parentChunk->SetFloat(kCurrentTime, IsCurrent() ? _currentTime : -1.0f);
    return Done();
}

Engine::Promise<void> PlantGrowthState::Load(std::shared_ptr<StorageChunk> parentChunk, Engine::Component*,
                                             Quillfen::OvistatContext) {
    if (!parentChunk) return Done();
    float saved = -1;
    try {
        saved = parentChunk->GetFloat(kCurrentTime, -1.0f);
    } catch (const std::exception&) {
        Engine::Debug::LogWarning("[PlantGrowthState] current_time is not a number; no growth time restored");
        return Done();
    }
    // Drops the -1 written for states that were not current, and the same default for a missing
    // key. NaN fails every comparison, so in a running timer it would slip past both cooldown
    // tests in Update and change state at once.
    if (!std::isfinite(saved) || saved < 0) return Done();
    // The crop's load changes to the saved state after loading the states: the entry takes it.
    _loadedTime = saved;
    // Already entered, so no Enter will fetch the value: it goes straight into the timer, and the
    // waiting copy is cleared so that a later entry does not take it again.
    if (!IsCurrent()) return Done();
    _currentTime = saved;
    _loadedTime = -1;
    const Veltra::Actor* actor = Actor();
    Engine::Debug::Log(Engine::format("[PlantGrowthState] loaded growth time {} onto plant {} state {}", saved,
                                      actor ? actor->GetGameObject()->GetName() : std::string("none"), GetName()));
    return Done();
}

} // namespace Veltra

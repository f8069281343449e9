/*
 * Tracks which mode is current, whether it is paused, and passes frame calls on to its state
 * machine. Enabling a mode makes it current and displaces the previous one; disabling the current
 * mode leaves none. Pause tags live in a container made at creation and destroyed with the mode.
 * Each change to them ends in OnPauseTagsChanged, which alone updates the paused flag.
 */
#include "flow/game_modes/game_mode.h"

#include "flow/game_modes/game_mode_collection.h"
#include "core/tags/tag.h"
#include "core/tags/tag_container.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "flow/game_modes/game_mode_state_machine.h"

namespace Veltra {

namespace {
// The current mode lives for one engine run.
struct CurrentMode final : Engine::RuntimeService {
    // Weak, so a destroyed mode reads as none.
    Engine::Weak<GameMode> mode;
};
} // namespace

GameMode* GameMode::CurrentGameMode() {
    const CurrentMode* current = Engine::Runtime::TryService<CurrentMode>();
    return current ? current->mode.Get() : nullptr;
}

GameMode* GameMode::GetFirstGameMode(GameModeCollection* collection) {
    if (!collection) return nullptr;
    return collection->At(0);
}

GameMode* GameMode::GetFirstEnabledGameMode(GameModeCollection* collection) {
    return collection ? collection->FirstActiveAndEnabled() : nullptr;
}

// Lifecycle

void GameMode::OnCreate() {
    if (_dontDestroyOnLoad) Engine::Object::DontDestroyOnLoad(GetGameObject());
    _pauseTags = Engine::Assets::Create<Tags::TagContainer>(GetGameObject()->GetName() + " pause tags");
    // The machine holds one mode: if two modes share it, the one created last is its mode.
    if (GameModeStateMachine* machine = _stateMachine.Get()) machine->SetGameMode(this);
    if (GameModeCollection* collection = _collection.Get()) collection->Add(this);
}

void GameMode::OnEnable() {
    if (IsCurrent()) return;
    auto& current = Engine::Runtime::Service<CurrentMode>();
    // The previous mode is told while it is still current, and the new one only after the switch,
    // so listeners that ask for CurrentGameMode get the mode the event carries. The previous mode
    // stays enabled; when it is disabled later, OnDisable returns early and raises no second
    // event.
    if (GameMode* previous = current.mode.Get())
        if (Engine::ObjectGameEvent* deactivated = previous->OnGameModeDeactivated()) deactivated->Raise(previous, previous);
    current.mode = this;
    if (Engine::ObjectGameEvent* activated = OnGameModeActivated()) activated->Raise(this, this);
}

void GameMode::OnUpdate() {
    if (GameModeStateMachine* machine = _stateMachine.Get()) machine->Update();
}

void GameMode::OnLateUpdate() {
    if (GameModeStateMachine* machine = _stateMachine.Get()) machine->LateUpdate();
}

void GameMode::OnFixedUpdate() {
    if (GameModeStateMachine* machine = _stateMachine.Get()) machine->FixedUpdate();
}

void GameMode::OnDisable() {
    if (!IsCurrent()) return;
    // Cleared before the event, so listeners find no current mode. A mode displaced earlier is not
    // brought back.
    Engine::Runtime::Service<CurrentMode>().mode = nullptr;
    if (Engine::ObjectGameEvent* deactivated = OnGameModeDeactivated()) deactivated->Raise(this, this);
}

void GameMode::OnDestroy() {
    if (GameModeCollection* collection = _collection.Get()) collection->Remove(this);
    if (Tags::TagContainer* tags = _pauseTags.Get()) Engine::Object::Destroy(tags);
}

// Pause tags

bool GameMode::HasPauseTag(const Tags::Tag* tag) const {
    const Tags::TagContainer* tags = _pauseTags.Get();
    return tag && tags && tags->HasTag(tag, Tags::TagComparisonOperation::Match);
}

void GameMode::SetPauseTag(Tags::Tag* tag) {
    // Silent for a mode that cannot pause, whereas a tag outside the allowed set is logged as an
    // error.
    if (!Pausable()) return;
    const Tags::TagContainer* allowed = _pausableTags.Get();
    if (!tag || !allowed || !allowed->HasTag(tag, Tags::TagComparisonOperation::Match)) {
        Engine::Debug::LogError("[GameMode] Tag " + (tag ? tag->Path() : std::string("(none)")) +
                                " is not a pausable tag for this game mode");
        return;
    }
    if (Tags::TagContainer* tags = _pauseTags.Get()) tags->AddTag(tag);
    OnPauseTagsChanged();
}

void GameMode::RemovePauseTag(const Tags::Tag* tag) {
    // HasPauseTag is true only with a live container, which is why the next line uses it
    // unchecked.
    if (!Pausable() || !HasPauseTag(tag)) return;
    _pauseTags->RemoveTag(tag);
    OnPauseTagsChanged();
}

void GameMode::RemoveAllPauseTags() {
    Tags::TagContainer* tags = _pauseTags.Get();
    if (!tags || tags->TagCount() == 0) return;
    // Clearing in one go means a single re-evaluation, so at most one pause event however many
    // tags were set.
    tags->Clear();
    OnPauseTagsChanged();
}

void GameMode::OnPauseTagsChanged() {
    const Tags::TagContainer* tags = _pauseTags.Get();
    const bool paused = _pausable && tags && tags->TagCount() > 0;
    // With tags A and B set in turn, only A raises the event. Removing A changes nothing while B
    // remains; removing B raises it again.
    if (paused == _paused) return;
    _paused = paused;
    if (Engine::ObjectGameEvent* changed = OnGameModePauseChanged()) changed->Raise(this, this);
}

void GameMode::Initialize(const std::string& /*options*/) {}

void GameMode::StartArea(Area* /*area*/) {}

} // namespace Veltra

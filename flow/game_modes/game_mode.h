#pragma once

// The current game mode: the one persistent object that says how play runs now. It holds the
// pause tags (paused while it is pausable and any is set) and optionally ticks a state machine.
//
//     GameMode* mode = GameMode::CurrentGameMode();
//     mode->SetPauseTag(savingTag);     // controllers stand still from here
//     ...
//     mode->RemovePauseTag(savingTag);
//
// A tag must be among `_pausableTags` to be set; others are refused with an error.

#include "engine/assets/addressables.h"
#include "engine/assets/game_event.h"
#include "engine/core/component.h"

#include <string>

namespace Veltra {

namespace Tags {
class Tag;
class TagContainer;
} // namespace Tags
class Area;
class GameModeCollection;
class GameModeStateMachine;

class GameMode : public Engine::Component {
public:
    // Set in the editor.
    // Joined at creation, left at destruction.
    Engine::Weak<GameModeCollection> _collection;
    // The object survives scene loads from its creation on.
    bool _dontDestroyOnLoad = true;
    // A mode that is not pausable never takes a pause tag. Authored; nothing changes it in play.
    bool _pausable = true;
    // The tags that may be set as pause tags.
    Engine::Weak<Tags::TagContainer> _pausableTags;
    // The player-controller template a play area instantiates once the mode is initialised.
    Engine::AssetReference _defaultPlayerController;
    // Used as authored (not cloned); the mode only forwards its frame calls.
    Engine::Weak<GameModeStateMachine> _stateMachine;
    // Each raised with the mode.
    Engine::Weak<Engine::ObjectGameEvent> _onGameModeActivated;
    Engine::Weak<Engine::ObjectGameEvent> _onGameModeDeactivated;
    Engine::Weak<Engine::ObjectGameEvent> _onGameModePauseChanged;

    // The mode most recently enabled and not yet disabled; none when no mode is current.
    static GameMode* CurrentGameMode();
    // The first live member of the collection / the first active and enabled one.
    static GameMode* GetFirstGameMode(GameModeCollection* collection);
    static GameMode* GetFirstEnabledGameMode(GameModeCollection* collection);

    bool IsCurrent() const { return CurrentGameMode() == this; }
    virtual bool Pausable() const { return _pausable; }
    // As last evaluated: pausable and at least one pause tag set.
    bool Paused() const { return _paused; }
    // The pause tags currently set.
    Tags::TagContainer* PausableTags() const { return _pauseTags.Get(); }

    GameModeCollection* Collection() const { return _collection.Get(); }
    GameModeStateMachine* StateMachine() const { return _stateMachine.Get(); }
    const Engine::AssetReference& DefaultPlayerController() const { return _defaultPlayerController; }
    Engine::ObjectGameEvent* OnGameModeActivated() const { return _onGameModeActivated.Get(); }
    Engine::ObjectGameEvent* OnGameModeDeactivated() const { return _onGameModeDeactivated.Get(); }
    Engine::ObjectGameEvent* OnGameModePauseChanged() const { return _onGameModePauseChanged.Get(); }

    bool HasPauseTag(const Tags::Tag* tag) const;
    void SetPauseTag(Tags::Tag* tag);
    void RemovePauseTag(const Tags::Tag* tag);
    void RemoveAllPauseTags();

    // Areas pass the empty text.
    virtual void Initialize(const std::string& options);
    // Called by an area once the mode is ready for it.
    virtual void StartArea(Area* area);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnFixedUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Re-evaluates the paused state; the pause-changed event is raised only when it flips.
    virtual void OnPauseTagsChanged();

private:
    Engine::Weak<Tags::TagContainer> _pauseTags;
    bool _paused = false;
};

} // namespace Veltra

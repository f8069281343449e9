#pragma once

// The sound service: every effect and the background track play through it.
//
//     SoundHandle dragging = SoundManager::PlaySound(draggedSounds);   // none when refused
//     ...
//     SoundManager::ReturnAudioSource(dragging);                       // stops it early
//
// Sources come from a pool and go back to it when their sound ends (checked late in each
// frame) or when they are returned. A handle names one hand-out: once its source is back in
// the pool the handle is stale, so returning it again, or reading its source, does nothing
// even when the pool has meanwhile handed the same source to someone else.

#include "engine/async/routine.h"
#include "engine/core/component.h"
#include "engine/core/scene.h"

#include <cstdint>
#include <vector>

namespace Engine {
class AudioClip;
class AudioSource;
} // namespace Engine

namespace Veltra {

class SoundSet;

class SoundHandle {
public:
    SoundHandle() = default;

    // The source while this hand-out lasts; none once it went back to the pool.
    Engine::AudioSource* Source() const;
    explicit operator bool() const { return Source() != nullptr; }

    friend bool operator==(const SoundHandle&, const SoundHandle&) = default;

private:
    friend class SoundManager;
    SoundHandle(std::int64_t manager, std::uint32_t slot, std::uint32_t generation)
        : _manager(manager), _slot(slot), _generation(generation) {}

    std::int64_t _manager = 0; // instance id of the service; 0 names nothing
    std::uint32_t _slot = 0;
    std::uint32_t _generation = 0;
};

// Its object, "SoundManager", is made on first need with the only audio listener and lives
// across scene loads; each source sits on a child object "AudioPlayer".
class SoundManager : public Engine::Component {
public:
    // Seconds of each ambient fade.
    static constexpr float fadeAudioDuration = 2.0f;

    // The live service, made when there is none.
    static SoundManager* Instance();

    // A clip of the set at `pitch`; none when the set's limit refuses it (or without a set or clip).
    static SoundHandle PlaySound(SoundSet* set, float pitch = 1.0f);
    // The clip without any limit.
    static SoundHandle PlaySound(Engine::AudioClip* clip, bool looping, float pitch);
    // A clip of the set, quieter with the horizontal distance of `xPos` from the main camera:
    // full volume within `maxVolumeRange` world units, silent from `rolloffRange` beyond that.
    static SoundHandle PlaySpatialSound(SoundSet* set, float xPos, float maxVolumeRange, float rolloffRange);
    // Cross-fades to the set as the one looping background track; the running track when it
    // already plays the clip picked. A set that does not loop plays as a normal sound.
    static SoundHandle PlayAmbientLoopingSound(SoundSet* set);
    static void PauseAmbientLoopingSound();
    // Continues the paused track where it stopped.
    static void ResumeAmbientLoopingSound();
    // Stops a handed-out or ambient source early; a stale handle is ignored.
    static void ReturnAudioSource(SoundHandle source);
    // Whether fewer than `max` handed-out sources hold `clip` (always for a negative `max`).
    static bool CheckIsUnderLimit(int max, const Engine::AudioClip* clip);

    // What the service holds now (none while it does not exist).
    static SoundHandle AmbientSource();
    static SoundHandle FadingOutAmbientSource();
    static int ActiveSourceCount();
    static int CachedSourceCount();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnLateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class SoundHandle;
    struct Player {
        Engine::Weak<Engine::AudioSource> source;
        std::uint32_t generation = 1;
    };
    static constexpr std::uint32_t kNone = UINT32_MAX;

    static SoundManager* TryInstance();
    static Engine::Routine FadeOut(Engine::Weak<SoundManager> self, std::uint32_t slot);
    static Engine::Routine FadeIn(Engine::Weak<SoundManager> self, std::uint32_t slot);

    std::uint32_t TakeSource();
    SoundHandle HandleOf(std::uint32_t slot) const;
    Engine::AudioSource* SourceOf(std::uint32_t slot) const;
    void Return(SoundHandle handle);
    void ReturnToPool(std::uint32_t slot);
    void EndAmbientTrack();
    void OnActiveSceneChanged();
    void DestroyOtherListeners();

    std::vector<Player> _players;
    std::vector<std::uint32_t> cachedAudioSources;  // idle slots
    std::vector<std::uint32_t> activeAudioSources;  // handed-out slots, in hand-out order
    std::uint32_t activeAmbientAudioSource = kNone;
    std::uint32_t fadingOutAmbientAudioSource = kNone;
    Engine::RoutineHandle fadeOutRoutine;
    Engine::RoutineHandle fadeInRoutine;
    Engine::CallbackList<Engine::Scene, Engine::Scene>::Token _sceneChanged = 0;
    // The active scene changes before the new scene is built: its listeners go late in the frame.
    bool _listenersToClear = false;
};

} // namespace Veltra

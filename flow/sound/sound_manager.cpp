/*
 * Plays clips through pooled audio sources, held in numbered slots whose generation rises when a
 * source goes back, so older handles stop matching. A slot in use sits in activeAudioSources, or
 * in the ambient or fading-out field for background music, and returns to cachedAudioSources
 * through ReturnToPool, called by the late sweep or by Return. Two routines cross-fade the
 * background track and share those two fields. The static calls find the live manager through a
 * runtime service; starting a sound creates it when needed.
 */
#include "flow/sound/sound_manager.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "flow/sound/imitate_3d_sound.h"
#include "flow/sound/sound_set.h"

#include <algorithm>

namespace Veltra {

namespace {

struct SoundManagerState : Engine::RuntimeService {
    Engine::Weak<SoundManager> instance;
};

} // namespace

Engine::AudioSource* SoundHandle::Source() const {
    auto* state = Engine::Runtime::TryService<SoundManagerState>();
    SoundManager* manager = state ? state->instance.Get() : nullptr;
    // The id test matters once a new manager replaces an old one: its slots and generations start
    // over, so an old handle could otherwise match by number alone.
    if (!manager || manager->GetInstanceID() != _manager || _slot >= manager->_players.size()) return nullptr;
    const auto& player = manager->_players[_slot];
    return player.generation == _generation ? player.source.Get() : nullptr;
}

SoundManager* SoundManager::TryInstance() {
    auto* state = Engine::Runtime::TryService<SoundManagerState>();
    return state ? state->instance.Get() : nullptr;
}

SoundManager* SoundManager::Instance() {
    if (SoundManager* live = TryInstance()) return live;
    Engine::GameObject* object = Engine::GameObject::Create("SoundManager");
    object->AddComponent<Engine::AudioListener>();
    auto* made = object->AddComponent<SoundManager>();
    // Known at once: inside a scene build the creation hook runs only when the build ends.
    Engine::Runtime::Service<SoundManagerState>().instance = made;
    Engine::Object::DontDestroyOnLoad(object);
    return made;
}

// Lifecycle

void SoundManager::OnCreate() {
    auto& state = Engine::Runtime::Service<SoundManagerState>();
    // Instance() may already have registered this very component, hence the `live != this` test; a
    // real duplicate removes its whole object and leaves the registration alone.
    if (SoundManager* live = state.instance.Get(); live && live != this) {
        Engine::Object::Destroy(GetGameObject());
        return;
    }
    state.instance = this;
}

void SoundManager::OnEnable() {
    // The callback captures `this`, so OnDisable has to remove it with the token kept here.
    _sceneChanged = Engine::Scenes::ActiveSceneChanged().Add([this](Engine::Scene, Engine::Scene) { OnActiveSceneChanged(); });
}

void SoundManager::OnStart() { DestroyOtherListeners(); }

void SoundManager::OnLateUpdate() {
    if (_listenersToClear) {
        _listenersToClear = false;
        DestroyOtherListeners();
    }
    // Runs backwards because erase shifts the later entries: with slots 4, 7, 9 and 7 finished, 9
    // moves to index 1, already checked, and index 0 comes next. Ambient slots are not in this
    // list, so pausing the background track does not pool it.
    for (std::size_t i = activeAudioSources.size(); i-- > 0;) {
        const std::uint32_t slot = activeAudioSources[i];
        Engine::AudioSource* source = SourceOf(slot);
        if (source && source->IsPlaying()) continue;
        activeAudioSources.erase(activeAudioSources.begin() + static_cast<std::ptrdiff_t>(i));
        ReturnToPool(slot);
    }
}

void SoundManager::OnDisable() {
    Engine::Scenes::ActiveSceneChanged().Remove(_sceneChanged);
    _sceneChanged = 0;
}

void SoundManager::OnDestroy() {
    auto* state = Engine::Runtime::TryService<SoundManagerState>();
    // A duplicate destroyed by OnCreate also gets here and must not clear the live manager's
    // registration.
    if (state && state->instance.Get() == this) state->instance = nullptr;
}

// Playing

SoundHandle SoundManager::PlaySound(SoundSet* set, float pitch) {
    if (!set) return {};
    Engine::AudioClip* clip = set->GetClip(); // the pick counts even when the limit refuses
    // The limit counts copies of the picked clip, not sounds of the set: with a limit of 2, a set
    // of two clips can have four sounds playing.
    if (!clip || !CheckIsUnderLimit(set->MaxConsecutivePlaying(), clip)) return {};
    return PlaySound(clip, set->looping, pitch);
}

SoundHandle SoundManager::PlaySound(Engine::AudioClip* clip, bool looping, float pitch) {
    if (!clip || clip->IsDestroyed()) return {};
    SoundManager* self = Instance();
    const std::uint32_t slot = self->TakeSource();
    self->activeAudioSources.push_back(slot);
    Engine::AudioSource* source = self->SourceOf(slot);
    source->SetPitch(pitch);
    source->SetClip(clip);
    source->SetLoop(looping);
    source->Play();
    return self->HandleOf(slot);
}

SoundHandle SoundManager::PlaySpatialSound(SoundSet* set, float xPos, float maxVolumeRange, float rolloffRange) {
    if (!set) return {};
    // Calls the clip overload directly, so the set's limit does not apply here. A refused clip
    // gives an empty handle, whose Source() is null, and no distance component is added.
    const SoundHandle handle = PlaySound(set->GetClip(), set->looping, 1.0f);
    if (Engine::AudioSource* source = handle.Source())
        source->GetGameObject()->AddComponent<Imitate3DSound>()->Initialize(source, xPos, maxVolumeRange, rolloffRange);
    return handle;
}

SoundHandle SoundManager::PlayAmbientLoopingSound(SoundSet* set) {
    if (!set) return {};
    if (!set->looping) {
        Engine::Debug::LogWarning("Not playing sound set " + set->GetName() + " as an ambient track. Set must be looping");
        return PlaySound(set);
    }
    Engine::AudioClip* clip = set->GetClip();
    if (!clip) return {};
    SoundManager* self = Instance();
    // Compared by clip, not by set, so another pick from the same set still cross-fades. With no
    // track the field is kNone, which SourceOf turns into null.
    if (Engine::AudioSource* ambient = self->SourceOf(self->activeAmbientAudioSource); ambient && ambient->GetClip() == clip)
        return self->HandleOf(self->activeAmbientAudioSource);
    // Must come before the new slot is stored: it hands the old slot to FadeOut, which also clears
    // activeAmbientAudioSource.
    self->EndAmbientTrack();
    const std::uint32_t slot = self->TakeSource();
    self->activeAmbientAudioSource = slot;
    Engine::AudioSource* source = self->SourceOf(slot);
    source->SetPitch(1);
    source->SetClip(clip);
    source->SetLoop(true);
    source->Play();
    // The previous track's fade-in would otherwise go on raising the volume of the source that is
    // now fading out.
    Engine::StopRoutine(self->fadeInRoutine);
    self->fadeInRoutine = Engine::StartRoutine(self, FadeIn(self, slot));
    return self->HandleOf(slot);
}

void SoundManager::PauseAmbientLoopingSound() {
    if (SoundManager* self = TryInstance())
        if (Engine::AudioSource* ambient = self->SourceOf(self->activeAmbientAudioSource)) ambient->Pause();
}

void SoundManager::ResumeAmbientLoopingSound() {
    if (SoundManager* self = TryInstance())
        if (Engine::AudioSource* ambient = self->SourceOf(self->activeAmbientAudioSource)) ambient->UnPause();
}

void SoundManager::ReturnAudioSource(SoundHandle source) {
    if (SoundManager* self = TryInstance()) self->Return(source);
}

bool SoundManager::CheckIsUnderLimit(int max, const Engine::AudioClip* clip) {
    if (max < 0) return true;
    SoundManager* self = TryInstance();
    if (!self) return true;
    int count = 0;
    for (std::uint32_t slot : self->activeAudioSources) {
        Engine::AudioSource* source = self->SourceOf(slot);
        // With a limit of 2, one copy counts to 1 and passes; a second brings the count to 2 and
        // refuses the next.
        if (source && source->GetClip() == clip && ++count >= max) return false;
    }
    // A limit of 0 behaves as 1: the first copy always plays.
    return true;
}

SoundHandle SoundManager::AmbientSource() {
    SoundManager* self = TryInstance();
    return self ? self->HandleOf(self->activeAmbientAudioSource) : SoundHandle{};
}

SoundHandle SoundManager::FadingOutAmbientSource() {
    SoundManager* self = TryInstance();
    return self ? self->HandleOf(self->fadingOutAmbientAudioSource) : SoundHandle{};
}

int SoundManager::ActiveSourceCount() {
    SoundManager* self = TryInstance();
    return self ? static_cast<int>(self->activeAudioSources.size()) : 0;
}

int SoundManager::CachedSourceCount() {
    SoundManager* self = TryInstance();
    return self ? static_cast<int>(self->cachedAudioSources.size()) : 0;
}

// The ambient fades

Engine::Routine SoundManager::FadeOut(Engine::Weak<SoundManager> self, std::uint32_t slot) {
    self->fadingOutAmbientAudioSource = slot;
    self->activeAmbientAudioSource = kNone;
    // Starts from the current volume, so a track replaced 0.5 s into its fade-in falls from 0.25
    // instead of jumping to 1.
    const float startVolume = self->SourceOf(slot) ? self->SourceOf(slot)->Volume() : 1.0f;
    float remaining = fadeAudioDuration;
    while (true) {
        co_await Engine::WaitEndOfFrame();
        remaining -= Engine::Time::DeltaTime();
        if (remaining <= 0) {
            // Cleared before Return, which would otherwise take its fading-out branch and stop
            // this routine while it is running.
            self->fadingOutAmbientAudioSource = kNone;
            self->Return(self->HandleOf(slot));
            co_return;
        }
        // From a start of 0.8, 0.5 s leaves 1.5 s remaining and sets 0.8 * (1 - 0.25) = 0.6.
        const float elapsed = fadeAudioDuration - remaining;
        if (Engine::AudioSource* source = self->SourceOf(slot))
            source->SetVolume(startVolume * (1 - Engine::Mathf::Clamp01(elapsed / fadeAudioDuration)));
    }
}

Engine::Routine SoundManager::FadeIn(Engine::Weak<SoundManager> self, std::uint32_t slot) {
    // Sources leave the pool at volume 1, so the track has to be silenced before the first wait.
    if (Engine::AudioSource* source = self->SourceOf(slot)) source->SetVolume(0);
    float elapsed = 0;
    while (true) {
        co_await Engine::WaitEndOfFrame();
        elapsed += Engine::Time::DeltaTime();
        // The last step is the one before 2 s: the volume ends just below 1.
        if (elapsed >= fadeAudioDuration) break;
        if (Engine::AudioSource* source = self->SourceOf(slot))
            source->SetVolume(Engine::Mathf::Clamp01(elapsed / fadeAudioDuration));
    }
}

void SoundManager::EndAmbientTrack() {
    if (!SourceOf(activeAmbientAudioSource)) return;
    // One track fades out at a time. The older one is cut short and pooled before FadeOut
    // overwrites its slot number, and before the new handle is stored, since Return stops whatever
    // fadeOutRoutine holds.
    if (fadeOutRoutine.IsRunning()) {
        Engine::StopRoutine(fadeOutRoutine);
        Return(HandleOf(fadingOutAmbientAudioSource));
    }
    fadeOutRoutine = Engine::StartRoutine(this, FadeOut(this, activeAmbientAudioSource));
}

// The pool

std::uint32_t SoundManager::TakeSource() {
    while (!cachedAudioSources.empty()) {
        const std::uint32_t slot = cachedAudioSources.back();
        cachedAudioSources.pop_back();
        // A slot whose source was destroyed while idle is dropped here and the next one tried.
        if (Engine::AudioSource* source = SourceOf(slot)) {
            source->GetGameObject()->SetActive(true);
            return slot;
        }
    }
    Engine::GameObject* object = Engine::GameObject::Create("AudioPlayer", GetTransform());
    auto* source = object->AddComponent<Engine::AudioSource>();
    source->SetPlayOnAwake(false);
    // Players are appended and not removed, so a slot number in a handle or list keeps naming the
    // same entry.
    _players.push_back(Player{source, 1});
    return static_cast<std::uint32_t>(_players.size() - 1);
}

SoundHandle SoundManager::HandleOf(std::uint32_t slot) const {
    if (slot >= _players.size()) return {};
    return SoundHandle(GetInstanceID(), slot, _players[slot].generation);
}

Engine::AudioSource* SoundManager::SourceOf(std::uint32_t slot) const {
    return slot < _players.size() ? _players[slot].source.Get() : nullptr;
}

void SoundManager::Return(SoundHandle handle) {
    Engine::AudioSource* source = handle.Source();
    if (!source) return; // stale: that hand-out is over, whoever holds the source now
    const std::uint32_t slot = handle._slot;
    source->SetPitch(1);
    source->SetVolume(1);
    if (source->IsPlaying()) source->Stop();
    if (slot == activeAmbientAudioSource) {
        activeAmbientAudioSource = kNone;
        // A fade still running would change the volume of whichever sound gets this source next.
        Engine::StopRoutine(fadeInRoutine);
    } else if (slot == fadingOutAmbientAudioSource) {
        fadingOutAmbientAudioSource = kNone;
        Engine::StopRoutine(fadeOutRoutine);
    } else {
        // Left in the list, the slot would be pooled again by the late sweep, and one source could
        // then serve two sounds.
        std::erase(activeAudioSources, slot);
    }
    ReturnToPool(slot);
}

void SoundManager::ReturnToPool(std::uint32_t slot) {
    Player& player = _players[slot];
    // Raised before the null check, so handles go stale even when the source is gone: one made at
    // generation 3 no longer matches 4.
    ++player.generation;
    Engine::AudioSource* source = player.source.Get();
    if (!source) return; // destroyed by someone else: the slot stays out of the pool
    // Removed at once because the source may be handed out again in this same frame, and the old
    // component would drive its volume.
    if (auto* spatial = source->GetComponent<Imitate3DSound>()) Engine::Object::DestroyImmediate(spatial);
    source->GetGameObject()->SetActive(false);
    // The late sweep comes here without passing through Return, so the volume left by the distance
    // fade is reset here too. Pitch needs no reset, as it is set at the start of each sound.
    source->SetVolume(1);
    cachedAudioSources.push_back(slot);
}

// Scenes

void SoundManager::OnActiveSceneChanged() {
    // One-shot sounds play to their end and the ambient track goes on; loops belonged to the
    // scene that started them. The next late sweep returns the stopped ones.
    for (std::uint32_t slot : activeAudioSources)
        if (Engine::AudioSource* source = SourceOf(slot); source && source->Loop()) source->Stop();
    _listenersToClear = true;
}

void SoundManager::DestroyOtherListeners() {
    // Listeners are told apart by their object, which spares the one Instance() put beside the
    // manager.
    for (Engine::AudioListener* listener : Engine::FindObjectsOfType<Engine::AudioListener>())
        if (listener->GetGameObject() != GetGameObject()) Engine::Object::Destroy(listener);
}

} // namespace Veltra

#pragma once

// What the reveal components share: a renderer is faded by its alpha alone (0 hidden, 1
// shown), and a renderer that is gone, or whose object is, is passed over.

#include "engine/async/routine.h"
#include "engine/render/sprite_renderer.h"
#include "flow/sound/sound_manager.h"
#include "flow/sound/sound_set.h"

#include <vector>

namespace Veltra::internal {

inline bool Present(const Engine::Weak<Engine::SpriteRenderer>& renderer) {
    return renderer && renderer->GetGameObject();
}

inline void SetAlpha(Engine::SpriteRenderer* renderer, float alpha) {
    Engine::Color color = renderer->GetColor();
    color.a = alpha;
    renderer->SetColor(color);
}

// The fade-in: shows the present renderers one a frame, in order (a copy of the list, which
// may change meanwhile).
inline Engine::Routine ShowOneAFrame(std::vector<Engine::Weak<Engine::SpriteRenderer>> renderers) {
    for (const auto& renderer : renderers) {
        if (!Present(renderer)) continue;
        SetAlpha(renderer.Get(), 1);
        co_await Engine::NextFrame();
    }
}

// Optional sounds: none set plays nothing.
inline void PlayIfSet(const Engine::Weak<SoundSet>& sound) {
    if (sound) SoundManager::PlaySound(sound.Get());
}

// The fade-out of a reveal or a timed hiding: `timeUntilDisappearInSeconds` of real time, then
// its `objectsToDisappearUntilTrigger` hidden one a frame, then its sound and `onDisappear`.
template <typename Prop> Engine::Routine DisappearOneAFrame(Engine::Weak<Prop> self) {
    co_await Engine::WaitRealSeconds(self->timeUntilDisappearInSeconds);
    if (!self) co_return;
    const std::vector<Engine::Weak<Engine::SpriteRenderer>> renderers = self->objectsToDisappearUntilTrigger;
    for (const auto& renderer : renderers) {
        if (!Present(renderer)) continue;
        SetAlpha(renderer.Get(), 0);
        co_await Engine::NextFrame();
        if (!self) co_return;
    }
    PlayIfSet(self->allObjectsDisappearSFX);
    self->onDisappear.Invoke();
}

} // namespace Veltra::internal

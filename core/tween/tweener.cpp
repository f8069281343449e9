/*
 * Keeps the list of running tweens and steps them in the order they were registered. Shared finds
 * or makes the one Tweener of the engine run, which Tween::Create uses to register new tweens.
 * OnUpdate then steps each through GuardedUpdate and drops those that are complete or cancelled.
 */
#include "core/tween/tweener.h"

#include "core/tween/tween.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <exception>
#include <string>

namespace Veltra::Tweening {

namespace {

// Held weakly, so once the Tweener is destroyed the test in Shared fails and a new one is made.
struct SharedTweener final : Engine::RuntimeService {
    Engine::Weak<Tweener> tweener;
};

// Callbacks are content code: one that throws ends its own tween, not the others.
void GuardedUpdate(Tween& tween) {
    std::string failure;
    try {
        tween.Update();
        return;
    } catch (const std::exception& e) {
        failure = e.what();
    } catch (...) {
        failure = "unknown exception";
    }
    Engine::Debug::LogError("[Tweener] a tween's callback failed and the tween was cancelled: " + failure);
    // Makes ShouldRemove true, so OnUpdate erases the tween in this same pass.
    tween.Cancel();
}

} // namespace

Tweener* Tweener::Shared() {
    if (!Engine::Runtime::TryCurrent()) {
        Engine::Debug::LogError("[Tweener] no engine is running, so the tween will not run");
        return nullptr;
    }
    auto& shared = Engine::Runtime::Service<SharedTweener>();
    if (!shared.tweener) {
        Engine::GameObject* object = Engine::GameObject::Create("_Tweener");
        Engine::Object::DontDestroyOnLoad(object);
        shared.tweener = object->AddComponent<Tweener>();
    }
    return shared.tweener.Get();
}

void Tweener::Register(std::shared_ptr<Tween> tween) {
    if (tween) _activeTweens.push_back(std::move(tween));
}

void Tweener::OnUpdate() {
    // By index with the count read afresh: callbacks may register tweens, which run this pass.
    for (std::size_t i = 0; i < _activeTweens.size();) {
        // Refers to the tween itself, not to its slot in the vector, so it stays valid when a
        // callback registers a tween and the vector reallocates.
        Tween& tween = *_activeTweens[i];
        GuardedUpdate(tween);
        if (tween.ShouldRemove())
            _activeTweens.erase(_activeTweens.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

} // namespace Veltra::Tweening

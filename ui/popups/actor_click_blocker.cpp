#include "ui/popups/actor_click_blocker.h"

#include "abilities/controllers/touch_player_controller_state.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

#include <algorithm>
#include <vector>

namespace UI::Popups {

namespace {

using Veltra::TouchPlayerControllerState;

// The enabled blockers of the engine run and the clear the last one's disabling scheduled,
// run after the frame hooks whether or not any blocker is still active.
class Blockers final : public Engine::RuntimeService, public Engine::EngineSystem {
public:
    Blockers() : _runtime(Engine::Runtime::TryCurrent()) {
        if (_runtime) _runtime->AddSystem(this);
    }
    ~Blockers() override {
        if (_runtime) _runtime->RemoveSystem(this);
    }
    static Blockers* Get() {
        return Engine::Runtime::TryCurrent() ? &Engine::Runtime::Service<Blockers>() : nullptr;
    }

    void RunStage(Engine::FrameStage stage) override {
        if (stage == Engine::FrameStage::Loads) {
            // Blockers of an ended scene no longer count.
            std::erase_if(_enabled, [](const Engine::Weak<ActorClickBlocker>& blocker) { return !blocker; });
            if (_enabled.empty() && !_pending && _counted) Clear();
        } else if (stage == Engine::FrameStage::AfterUpdate && _pending && Engine::Time::TimeSinceStart() >= _clearAt) {
            Clear();
        }
    }

    void Enabled(ActorClickBlocker* blocker) {
        if (std::find(_enabled.begin(), _enabled.end(), blocker) == _enabled.end()) _enabled.emplace_back(blocker);
        _pending = false;
        _counted = true;
        TouchPlayerControllerState::SetBLOCKACTORINTERACTIONS(true);
    }
    void Disabled(ActorClickBlocker* blocker) {
        if (!Forget(blocker)) return;
        _pending = true;
        _clearAt = Engine::Time::TimeSinceStart() + ActorClickBlocker::kClearDelay;
    }
    void Destroyed(ActorClickBlocker* blocker) {
        // A blocker destroyed while enabled was disabled first; either way none may be left.
        Forget(blocker);
        if (_enabled.empty()) Clear();
    }
    void Clear() {
        _pending = false;
        _counted = false;
        TouchPlayerControllerState::SetBLOCKACTORINTERACTIONS(false);
    }

private:
    // True when no enabled blocker is left.
    bool Forget(ActorClickBlocker* blocker) {
        std::erase_if(_enabled, [blocker](const Engine::Weak<ActorClickBlocker>& entry) {
            return !entry || entry.Get() == blocker;
        });
        return _enabled.empty();
    }

    Engine::Runtime* _runtime;
    std::vector<Engine::Weak<ActorClickBlocker>> _enabled;
    bool _pending = false;
    // The flag was set by enabled blockers (not by the editor operations).
    bool _counted = false;
    double _clearAt = 0;
};

} // namespace

void ActorClickBlocker::OnEnable() {
    if (!AutoHandleBlocking) return;
    if (Blockers* blockers = Blockers::Get()) blockers->Enabled(this);
}

void ActorClickBlocker::OnDisable() {
    if (!AutoHandleBlocking) return;
    if (Blockers* blockers = Blockers::Get()) blockers->Disabled(this);
}

void ActorClickBlocker::OnDestroy() {
    if (!AutoHandleBlocking) return;
    if (Blockers* blockers = Blockers::Get()) blockers->Destroyed(this);
}

void ActorClickBlocker::SetBlockActorInteractionsFalse() { TouchPlayerControllerState::SetBLOCKACTORINTERACTIONS(false); }

void ActorClickBlocker::UnBlockInteractions() { SetBlockActorInteractionsFalse(); }

void ActorClickBlocker::BlockInteractions() { TouchPlayerControllerState::SetBLOCKACTORINTERACTIONS(true); }

} // namespace UI::Popups

#pragma once

#include "engine/async/promise.h"

#include <memory>

namespace Veltra {

// The progress of an area's initialisation, in stages of fixed weights. A stage reports
// base + fraction × weight whenever its fraction changes (an approximately equal fraction is not
// reported again); ending it adds its weight to the base. Skipped stages add nothing.
//
//     AreaProgress progress(promise);
//     progress.BeginStage(0.3f);
//     progress.Report(load.PercentComplete());
//     progress.EndStage();
class AreaProgress {
public:
    explicit AreaProgress(Engine::Promise<void> promise);

    void BeginStage(float weight);
    void Report(float fraction);
    // Reports the whole stage when the last fraction seen stayed below the stage's weight, as the
    // load that made it may finish without reporting its end.
    void ReportStageDoneIfShort();
    void EndStage();
    // Relays a nested promise's progress as the current stage's fraction, for as long as it
    // reports; the relay holds the progress, not the caller.
    template <typename T> void Follow(const Engine::Promise<T>& inner) const {
        inner.Progress([state = _state](float fraction) { Report(*state, fraction); });
    }

private:
    struct State {
        Engine::Promise<void> promise;
        float base = 0;
        float weight = 0;
        float last = -1;
    };
    static void Report(State& state, float fraction);

    std::shared_ptr<State> _state;
};

} // namespace Veltra

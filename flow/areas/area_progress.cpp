/*
 * Turns the fractions of successive weighted stages into one rising progress value on a promise.
 */
#include "flow/areas/area_progress.h"

#include "engine/math/mathf.h"

namespace Veltra {

AreaProgress::AreaProgress(Engine::Promise<void> promise) : _state(std::make_shared<State>(State{std::move(promise)})) {}

void AreaProgress::BeginStage(float weight) {
    _state->weight = weight;
    // Below any real fraction, so a first report of 0 still goes out.
    _state->last = -1;
}

void AreaProgress::Report(float fraction) { Report(*_state, fraction); }

void AreaProgress::Report(State& state, float fraction) {
    if (Engine::Mathf::Approximately(fraction, state.last)) return;
    state.last = fraction;
    // With base 0.3 and weight 0.5, a fraction of 0.4 reports 0.5.
    state.promise.ReportProgress(state.base + fraction * state.weight);
}

void AreaProgress::ReportStageDoneIfShort() {
    if (_state->last < _state->weight) _state->promise.ReportProgress(_state->base + _state->weight);
}

void AreaProgress::EndStage() {
    _state->base += _state->weight;
    _state->weight = 0;
    _state->last = -1;
}

} // namespace Veltra

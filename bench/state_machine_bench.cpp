#include "core/state_machines/state.h"
#include "core/state_machines/state_machine.h"
#include "engine/assets/asset.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using Veltra::StateMachines::State;
using Veltra::StateMachines::StateMachine;

class Tick : public Engine::AssetType<Tick, State> {
public:
    int entered = 0;
    void Enter() override { benchmark::DoNotOptimize(++entered); }
};

// A cloned, initialised machine of eight states, as an actor holds; ids "state0".."state7".
StateMachine* MakeMachine() {
    std::vector<State*> states;
    for (int i = 0; i < 8; ++i) {
        auto* state = Engine::Assets::Create<Tick>("state");
        state->SetID("state" + std::to_string(i));
        states.push_back(state);
    }
    auto* authored = Engine::Assets::Create<StateMachine>("Barn");
    authored->SetDefaultStates(states);
    StateMachine* machine = authored->Clone();
    machine->Initialize();
    return machine;
}

// Each iteration is one change of state: exit, enter and the three announcements.
void BM_ChangeStateById(benchmark::State& state) {
    Engine::LogCapture quiet;
    Engine::Runtime runtime;
    StateMachine* machine = MakeMachine();
    const std::string ids[2] = {"state3", "state6"};
    machine->ChangeState(ids[0]);
    machine->ChangeState(ids[1]);
    int next = 0;
    for (auto _ : state) {
        machine->ChangeState(ids[next]);
        next ^= 1;
    }
}
BENCHMARK(BM_ChangeStateById);

// The same change given the state itself: the id lookup is the difference.
void BM_ChangeStateByObject(benchmark::State& state) {
    Engine::LogCapture quiet;
    Engine::Runtime runtime;
    StateMachine* machine = MakeMachine();
    State* targets[2] = {machine->States()[3].Get(), machine->States()[6].Get()};
    int next = 0;
    for (auto _ : state) {
        machine->ChangeState(targets[next]);
        next ^= 1;
    }
}
BENCHMARK(BM_ChangeStateByObject);

} // namespace

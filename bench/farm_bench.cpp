#include "actors/draggable_2d_object.h"
#include "bench/alternating_turns.h"
#include "content/actor_building.h"
#include "content/content.h"
#include "engine/assets/addressables.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "flow/save/save_game.h"
#include "flow/save/save_on_quit.h"
#include "flow/save/storage_container.h"
#include "tests/support/content_run.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The farm as it is played: the real content, started as the program starts, with N extra actors
// of the farm's own plain kinds that the actor factory makes from the slot at start. Frames are
// headless, 1/60 s each, without a screenshot.
namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The kinds the extra actors are of: the farm's chick and apple, made by the factory from the
// keys the content registers for them.
struct BenchKind {
    const char* id;
};
constexpr BenchKind kKinds[] = {{"test_area.Chick"}, {"test_area.Apple"}};

// Blocks glibc maps on their own (the large ones) are heap in use too.
std::size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// One run of the program from its first frame, on a data folder of its own.
class FarmRun {
public:
    explicit FarmRun(const fs::path& dataDir) : _runtime(Settings(dataDir)) {
        Farmyard::Content::RegisterAll();
        Engine::Scenes::Load(0);
    }

    // Frames until the scene is up and nothing loads; the worst frame's milliseconds.
    double StepUntilIn(const char* scene, int maxFrames = 3000) {
        double worst = 0;
        for (int i = 0; i < maxFrames; ++i) {
            worst = std::max(worst, TimedStep());
            const bool idle = Veltra::Loading::LoadingController::Exists() &&
                              !Veltra::Loading::LoadingController::Instance()->IsLoading();
            if (idle && Engine::Scenes::GetActive().Name() == scene) return worst;
        }
        _failed = true;
        return worst;
    }
    // From the start to the farm being playable.
    double ToFarm() {
        double worst = StepUntilIn("MainMenu");
        worst = std::max(worst, Tap(Farmyard::Testing::kMenuPlay));
        worst = std::max(worst, StepUntilIn("MapMenu"));
        worst = std::max(worst, Tap(Farmyard::Testing::kMapFarm));
        return std::max(worst, StepUntilIn("Farm"));
    }
    // The farm's home button and its yes: the farm saves and leaves for the map.
    double LeaveTheFarm() {
        double worst = Tap(Farmyard::Testing::kFarmHome);
        worst = std::max(worst, TimedStep());
        worst = std::max(worst, TimedStep());
        return std::max(worst, Tap(Farmyard::Testing::kFarmYes));
    }
    double Tap(Engine::Vector2 at) {
        Engine::InputInjector::TouchDown(0, at);
        double worst = TimedStep();
        Engine::InputInjector::TouchUp(0, at);
        return std::max(worst, TimedStep());
    }
    // The program's quit: frames until the save has ended.
    double Quit() {
        _runtime.Quit();
        double worst = 0;
        for (int i = 0; i < Veltra::SaveOnQuit::kMaxQuitFrames && Veltra::SaveGame::AnySaveInProgress(); ++i)
            worst = std::max(worst, TimedStep());
        if (Veltra::SaveGame::AnySaveInProgress()) _failed = true;
        return worst;
    }
    double TimedStep() {
        const Clock::time_point start = Clock::now();
        _runtime.Step(1.0 / 60.0);
        const double ms = Ms(Clock::now() - start);
        // The program keeps no log lines; the capture only keeps them off the bench's output.
        _quiet.Clear();
        return ms;
    }
    Engine::Runtime& Runtime() { return _runtime; }
    bool Failed() const { return _failed; }

private:
    static Engine::RuntimeSettings Settings(const fs::path& dataDir) {
        Engine::RuntimeSettings settings;
        settings.dataPath = dataDir.string();
        settings.headless = true;
        settings.drawHeadless = false; // as the program runs without a screenshot
        return settings;
    }

    Engine::LogCapture _quiet;
    Engine::Runtime _runtime;
    bool _failed = false;
};

// A data folder whose slot holds the farm as the program leaves it, plus `extra` actors for the
// factory to make, spread over the ground.
fs::path FarmFolder(int extra) {
    static const fs::path root = fs::temp_directory_path() / ("farm_bench_" + std::to_string(::getpid()));
    // The folders go with the process.
    static const struct Cleanup {
        ~Cleanup() {
            std::error_code ignored;
            fs::remove_all(root, ignored);
        }
    } cleanup;
    static std::vector<std::uint8_t> base;
    if (base.empty()) {
        const fs::path first = root / "base";
        fs::create_directories(first);
        {
            FarmRun run(first);
            run.ToFarm();
            run.Quit();
        }
        Veltra::StorageContainer probe;
        probe.Load((first / "slot0.dat").string());
        base = probe.Save();
    }
    const fs::path dir = root / std::to_string(extra);
    fs::remove_all(dir);
    fs::create_directories(dir);
    auto storage = std::make_shared<Veltra::StorageContainer>();
    storage->Load(base);
    std::vector<std::shared_ptr<Veltra::StorageChunk>> areas;
    for (const auto& chunk : storage->Chunks())
        if (chunk->HasKey("scene_actor_count")) areas.push_back(chunk);
    for (const auto& chunk : areas) {
        chunk->SetInt("dynamic_actor_count", extra);
        for (int i = 0; i < extra; ++i) {
            const BenchKind& kind = kKinds[i % 2];
            const std::string id = "bench-" + std::to_string(i);
            chunk->SetString("actor_" + std::to_string(i), id);
            auto actor = storage->GetChunk("actor:" + id);
            actor->SetString("id", id);
            actor->SetString("factory_key", Farmyard::Content::FactoryKey(kind.id));
            auto position = actor->GetChunk("position");
            position->SetFloat("x", -9.0f + 18.0f * static_cast<float>(i % 997) / 997.0f);
            position->SetFloat("y", -3.0f);
            position->SetFloat("z", 0.0f);
        }
    }
    storage->Save((dir / "slot0.dat").string());
    return dir;
}

// A run arrived on the farm with `extra` actors, and two seconds played on it.
struct PlayedFarm {
    explicit PlayedFarm(int extra) : run(FarmFolder(extra)) {
        run.ToFarm();
        for (int i = 0; i < 120; ++i) run.TimedStep();
    }
    FarmRun run;
};

// One headless frame of the farm with nobody touching it.
void BM_FarmFrame(benchmark::State& state) {
    PlayedFarm farm(static_cast<int>(state.range(0)));
    if (farm.run.Failed()) state.SkipWithError("the farm did not come up");
    for (auto _ : state) farm.run.Runtime().Step(1.0 / 60.0);
    state.counters["actors"] = static_cast<double>(Engine::FindObjectsOfType<Veltra::Base2DActor>().size());
}
BENCHMARK(BM_FarmFrame)->Arg(0)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

// Box2D alone with the farm's bodies and shapes as they are now: boxes and circles as such,
// other shapes as their bounds.
class Box2DCopy {
public:
    Box2DCopy() {
        for (Engine::Collider2D* collider : Engine::FindObjectsOfType<Engine::Collider2D>()) {
            if (!collider->IsActiveAndEnabled()) continue;
            b2Body* body = BodyOf(collider->AttachedRigidbody());
            const Engine::Bounds bounds = collider->Bounds();
            const b2Vec2 origin = body->GetPosition();
            b2FixtureDef def;
            def.isSensor = collider->IsTrigger();
            def.density = 1;
            b2PolygonShape box;
            b2CircleShape circle;
            if (auto* round = dynamic_cast<Engine::CircleCollider2D*>(collider)) {
                circle.m_p.Set(bounds.center.x - origin.x, bounds.center.y - origin.y);
                circle.m_radius = std::max(round->Radius(), 0.01f);
                def.shape = &circle;
            } else {
                box.SetAsBox(std::max(bounds.extents.x, 0.01f), std::max(bounds.extents.y, 0.01f),
                             b2Vec2(bounds.center.x - origin.x, bounds.center.y - origin.y), 0);
                def.shape = &box;
            }
            body->CreateFixture(&def);
        }
    }
    void Step() { _world.Step(0.02f, 8, 3); }
    int Bodies() const { return _world.GetBodyCount(); }

private:
    b2Body* BodyOf(const Engine::Rigidbody2D* body) {
        if (!body) {
            if (!_ground) _ground = _world.CreateBody(&_groundDef);
            return _ground;
        }
        for (auto& [engine, b2] : _bodies)
            if (engine == body) return b2;
        b2BodyDef def;
        switch (body->BodyType()) {
        case Engine::RigidbodyType2D::Dynamic: def.type = b2_dynamicBody; break;
        case Engine::RigidbodyType2D::Kinematic: def.type = b2_kinematicBody; break;
        case Engine::RigidbodyType2D::Static: def.type = b2_staticBody; break;
        }
        const Engine::Vector3 p = body->GetTransform()->Position();
        def.position.Set(p.x, p.y);
        def.gravityScale = body->GravityScale();
        _bodies.emplace_back(body, _world.CreateBody(&def));
        return _bodies.back().second;
    }

    b2World _world{b2Vec2(0.0f, -9.81f)};
    b2BodyDef _groundDef;
    b2Body* _ground = nullptr;
    std::vector<std::pair<const Engine::Rigidbody2D*, b2Body*>> _bodies;
};

// The farm's physics step through the engine beside Box2D alone stepping the same bodies, in
// turns of a few steps each; engine_us and box2d_us are per step.
void BM_FarmPhysics(benchmark::State& state) {
    constexpr int kTurn = 8;
    PlayedFarm farm(static_cast<int>(state.range(0)));
    if (farm.run.Failed()) state.SkipWithError("the farm did not come up");
    Box2DCopy box2d;
    const Engine::PhysicsScene2D scene = Engine::Physics2D::DefaultPhysicsScene();
    for (int i = 0; i < 50; ++i) {
        scene.Simulate(0.02f);
        box2d.Step();
    }
    bench::AlternatingTurns(state, kTurn, [&] { scene.Simulate(0.02f); }, [&] { box2d.Step(); });
    state.counters["bodies"] = box2d.Bodies();
}
BENCHMARK(BM_FarmPhysics)->Arg(300)->Arg(3000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// From the program's first frame to the farm being playable: the worst frame (the slot's restore
// among them), and the heap the extra actors hold once it is, per actor, against a farm without.
void BM_FarmStart(benchmark::State& state) {
    const int extra = static_cast<int>(state.range(0));
    double worst = 0, perActor = 0;
    for (auto _ : state) {
        std::size_t without = 0;
        if (extra > 0) {
            const std::size_t before = HeapInUse();
            FarmRun plain(FarmFolder(0));
            plain.ToFarm();
            without = HeapInUse() - before;
        }
        const std::size_t before = HeapInUse();
        FarmRun run(FarmFolder(extra));
        worst = run.ToFarm();
        if (run.Failed()) state.SkipWithError("the farm did not come up");
        const std::size_t with = HeapInUse() - before;
        perActor = extra > 0 ? (static_cast<double>(with) - static_cast<double>(without)) / extra : 0;
    }
    state.counters["worst_ms"] = worst;
    state.counters["bytes_per_actor"] = perActor;
}
BENCHMARK(BM_FarmStart)->Arg(0)->Arg(300)->Arg(3000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Leaving the farm for the map (the save routine runs) and quitting on the farm: the worst
// frame of each, from the tap or the quit to the map being up or the save having ended.
void BM_FarmLeaveAndQuit(benchmark::State& state) {
    const int extra = static_cast<int>(state.range(0));
    double leave = 0, quit = 0;
    for (auto _ : state) {
        {
            PlayedFarm farm(extra);
            leave = farm.run.LeaveTheFarm();
            leave = std::max(leave, farm.run.StepUntilIn("MapMenu"));
            if (farm.run.Failed()) state.SkipWithError("the menu did not come up");
        }
        PlayedFarm farm(extra);
        quit = farm.run.Quit();
        if (farm.run.Failed()) state.SkipWithError("the save did not end");
    }
    state.counters["leave_worst_ms"] = leave;
    state.counters["quit_worst_ms"] = quit;
}
BENCHMARK(BM_FarmLeaveAndQuit)->Arg(0)->Arg(300)->Arg(3000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

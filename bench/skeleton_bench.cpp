/*
 * Times one frame of posing 100 animated skeletons in two ways, so that the cost of the engine's
 * animation layer can be read as the difference. BenchData writes a skeleton as text and parses
 * it, and both benchmarks take their bones and keys from it. The first drives a Skeleton and an
 * AnimationState per instance, while the second evaluates the same timelines itself into flat
 * arrays. Their start offsets, frame step and mix length must match for the two figures to be
 * comparable.
 */
#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_text.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSkeletons = 100;
constexpr int kBones = 20;
constexpr float kFrame = 1.0f / 60.0f;

// 20 bones in a tree, and three animations that key every bone's rotation and position (half
// the keys eased by a Bezier curve, half linear): "idle" on track 0, and on track 1 "wave"
// mixing in from "drag" over a mix that never ends within the run.
std::shared_ptr<const Engine::SkeletonData> BenchData() {
    std::string text = "skeleton bench\nbone b0\n";
    // Bone i hangs from bone (i - 1) / 2, so b1 and b2 hang from b0, and b19 from b9. A parent is
    // thus written before its children, the order that the plain loop's single pass over the bones
    // relies on.
    for (int i = 1; i < kBones; ++i)
        text += "bone b" + std::to_string(i) + " parent=b" + std::to_string((i - 1) / 2) + " x=0.3 y=0.1 rotation=5\n";
    const char* names[] = {"idle", "drag", "wave"};
    for (int a = 0; a < 3; ++a) {
        text += std::string("animation ") + names[a] + " duration=2\n";
        for (int i = 0; i < kBones; ++i) {
            const std::string bone = "b" + std::to_string(i);
            // Five keys at 0, 0.5, 1, 1.5 and 2 seconds span the whole duration. Even keys share
            // one value, so the last equals the first and looping makes no jump: for "wave" a is 2
            // and the angles run -5, 7, -5, 7, -5.
            for (int k = 0; k <= 4; ++k) {
                const std::string curve = (i + k) % 2 ? " curve=bezier c1x=0.4 c1y=0 c2x=0.6 c2y=1" : "";
                const std::string time = std::to_string(k * 0.5);
                text += "rotate " + bone + " time=" + time + " angle=" + std::to_string((k % 2) * (10 + a) - 5) + curve + "\n";
                text += "translate " + bone + " time=" + time + " x=0 y=" + std::to_string((k % 2) * 0.02 * (a + 1)) + curve + "\n";
            }
        }
    }
    std::string error;
    return Engine::SkeletonText::Parse(text, error);
}

struct Posed {
    std::unique_ptr<Engine::Skeleton> skeleton;
    std::unique_ptr<Engine::AnimationState> state;
};

// Steps, applies and poses 100 skeletons a frame; per_frame is one frame's cost for all 100.
void BM_SkeletonsApplyAndPose(benchmark::State& state) {
    Engine::LogCapture quiet;
    const auto data = BenchData();
    std::vector<Posed> posed;
    for (int i = 0; i < kSkeletons; ++i) {
        Posed p{std::make_unique<Engine::Skeleton>(data), std::make_unique<Engine::AnimationState>(data)};
        p.state->SetAnimation(0, "idle", true);
        p.state->SetAnimation(1, "drag", true);
        // Set before "wave" starts, so that the change from "drag" takes this mix: a million
        // seconds is 60 million frames of kFrame.
        p.state->SetDefaultMix(1e6f);
        p.state->SetAnimation(1, "wave", true);
        p.state->Update(0.01f * static_cast<float>(i)); // not all in step
        posed.push_back(std::move(p));
    }
    // If the mix were absent, the loop would time less work than the plain loop does, so the run
    // ends with an error instead of a misleading figure.
    for (const Posed& p : posed)
        if (!p.state->GetCurrent(1)->MixingFrom()) state.SkipWithError("track 1 is not mixing");
    for (auto _ : state) {
        for (Posed& p : posed) {
            p.state->Update(kFrame);
            p.state->Apply(*p.skeleton);
            p.skeleton->UpdateWorldTransform();
        }
        benchmark::DoNotOptimize(posed.back().skeleton->Bones().back().worldX);
    }
    // Inverting the rate turns iterations per second into seconds per iteration: 1000 iterations
    // in 0.5 s read as 0.5 ms a frame.
    state.counters["per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SkeletonsApplyAndPose)->Unit(benchmark::kMicrosecond);

// The same keys in a plain loop over arrays: each skeleton keeps its own clocks, blends the
// three animations' values into its bones by the same weights and composes the same world
// matrices, with no tracks, entries, slots or change checks.
void BM_SkeletonsPlainLoop(benchmark::State& state) {
    Engine::LogCapture quiet;
    const auto data = BenchData();
    const Engine::Animation* idle = data->FindAnimation("idle");
    const Engine::Animation* drag = data->FindAnimation("drag");
    const Engine::Animation* wave = data->FindAnimation("wave");
    const auto& setup = data->Bones();
    struct Plain {
        float time = 0, mixTime = 0;
        float x[kBones], y[kBones], rotation[kBones];
        float worldX[kBones], worldY[kBones], a[kBones], b[kBones], c[kBones], d[kBones];
    };
    std::vector<Plain> plains(kSkeletons);
    for (int i = 0; i < kSkeletons; ++i) plains[static_cast<std::size_t>(i)].time = 0.01f * static_cast<float>(i);
    // Moves the bones that the animation keys from their base towards setup plus key value, by
    // weight. Changes are added, not assigned, so that two calls sharing a base blend: from base
    // 10, targets 11 and 12 at weights 0.75 and 0.25 add 0.75 and 0.5, giving 11.25, the weighted
    // mean of the targets.
    auto lay = [&](Plain& p, const Engine::Animation& animation, float time, float weight, const float* baseX,
                   const float* baseY, const float* baseRotation) {
        for (const Engine::BoneTimeline& timeline : animation.boneTimelines) {
            const int bone = timeline.bone;
            float vx = 0, vy = 0;
            timeline.Evaluate(time, vx, vy);
            if (timeline.kind == Engine::BoneTimelineKind::Rotate) {
                p.rotation[bone] += (setup[static_cast<std::size_t>(bone)].rotation + vx - baseRotation[bone]) * weight;
            } else {
                p.x[bone] += (setup[static_cast<std::size_t>(bone)].x + vx - baseX[bone]) * weight;
                p.y[bone] += (setup[static_cast<std::size_t>(bone)].y + vy - baseY[bone]) * weight;
            }
        }
    };
    for (auto _ : state) {
        for (Plain& p : plains) {
            p.time += kFrame;
            p.mixTime += kFrame;
            // Wraps at the duration BenchData writes, so 2.5 s reads the keys at 0.5 s; the two
            // numbers must change together.
            const float time = std::fmod(p.time, 2.0f);
            for (int i = 0; i < kBones; ++i) {
                p.x[i] = setup[static_cast<std::size_t>(i)].x;
                p.y[i] = setup[static_cast<std::size_t>(i)].y;
                p.rotation[i] = setup[static_cast<std::size_t>(i)].rotation;
            }
            float baseX[kBones], baseY[kBones], baseRotation[kBones];
            std::copy(p.x, p.x + kBones, baseX);
            std::copy(p.y, p.y + kBones, baseY);
            std::copy(p.rotation, p.rotation + kBones, baseRotation);
            lay(p, *idle, time, 1, baseX, baseY, baseRotation);
            // The base is taken again after "idle", then held for both "drag" and "wave".
            // Refreshing it between those two would blend "wave" from the result of "drag" and
            // break the weighted mean.
            std::copy(p.x, p.x + kBones, baseX);
            std::copy(p.y, p.y + kBones, baseY);
            std::copy(p.rotation, p.rotation + kBones, baseRotation);
            const float mix = p.mixTime / 1e6f;
            lay(p, *drag, time, 1 - mix, baseX, baseY, baseRotation);
            lay(p, *wave, time, mix, baseX, baseY, baseRotation);
            for (int i = 0; i < kBones; ++i) {
                const float radians = p.rotation[i] * Engine::Mathf::Deg2Rad;
                const float cos = std::cos(radians), sin = std::sin(radians);
                const int parent = setup[static_cast<std::size_t>(i)].parent;
                if (parent < 0) {
                    p.worldX[i] = p.x[i], p.worldY[i] = p.y[i];
                    p.a[i] = cos, p.b[i] = -sin, p.c[i] = sin, p.d[i] = cos;
                    continue;
                }
                // Turns the local offset by the parent's matrix, then adds the parent's position.
                // Under a parent turned 90 degrees, offset (0.3, 0.1) becomes (-0.1, 0.3).
                p.worldX[i] = p.a[parent] * p.x[i] + p.b[parent] * p.y[i] + p.worldX[parent];
                p.worldY[i] = p.c[parent] * p.x[i] + p.d[parent] * p.y[i] + p.worldY[parent];
                p.a[i] = p.a[parent] * cos + p.b[parent] * sin;
                p.b[i] = -p.a[parent] * sin + p.b[parent] * cos;
                p.c[i] = p.c[parent] * cos + p.d[parent] * sin;
                p.d[i] = -p.c[parent] * sin + p.d[parent] * cos;
            }
        }
        benchmark::DoNotOptimize(plains.back().worldX[kBones - 1]);
    }
    state.counters["per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SkeletonsPlainLoop)->Unit(benchmark::kMicrosecond);

} // namespace

/*
 * Times tag queries over a chain of containers and one notification reaching 100 observers, with
 * plainer baselines for comparison. TagScene builds the chain, actor over template over kind,
 * along with the containers that hold the wanted tags. The flat baselines copy the paths into
 * strings before timing and search them in order. Both notification benchmarks end in the same
 * Listener method, so the difference between them lies in the dispatch.
 */
#include "core/notifications/notification_center.h"
#include "core/tags/tag.h"
#include "core/tags/tag_container.h"

#include "engine/core/callback_list.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace Veltra;
using namespace Veltra::Tags;

// An actor's live container over its template's, over its kind's: four tags at each level.
struct TagScene {
    // Order matters here: the capture and the runtime come up before the containers, and each
    // container is made before the one that names it as a parent.
    Engine::LogCapture quiet;
    Engine::Runtime runtime;
    TagContainer* kind = Make({"Actor", "Holdable", "Farm", "Living"}, {});
    TagContainer* actorTemplate = Make({"Actor.Animal", "Size.Large", "Sound.Moo", "Food.Eats.Hay"}, {kind});
    TagContainer* actor = Make({"Actor.Animal.Cow", "State.Idle", "Draggable", "Saveable"}, {actorTemplate});
    // Found one at each level.
    TagContainer* wantsAll = Make({"Draggable", "Sound.Moo", "Living"}, {});
    // Two misses, then a hit at the far end.
    TagContainer* wantsAny = Make({"Vehicle", "Food.Sandwich", "Living"}, {});
    // Ancestors of tags held here.
    TagContainer* wantsAncestors = Make({"Actor.Animal", "Food.Eats"}, {});

    static TagContainer* Make(std::vector<std::string> paths, std::vector<TagContainer*> parents) {
        std::vector<Tag*> tags;
        for (const std::string& path : paths) tags.push_back(Tag::CreateTag(path));
        return Engine::Assets::Create<TagContainer>("Tags", std::move(tags), std::move(parents));
    }
    // What a container flattened ahead of time would answer from.
    std::vector<std::string> FlatPaths() const {
        // The list has to cover the whole chain, parents included, for the baselines to answer the
        // same question: Living, for one, is held only by kind.
        std::vector<std::string> paths;
        for (const Tag* tag : actor->GetAllTags()) paths.push_back(tag->Path());
        return paths;
    }
    // Used on the wanted containers, which have no parents, so reading by index covers all they
    // hold.
    static std::vector<std::string> Paths(const TagContainer* container) {
        std::vector<std::string> paths;
        for (int i = 0; i < container->TagCount(); ++i) paths.push_back(container->GetTag(i)->Path());
        return paths;
    }
};

void BM_TagHasAll_Parents(benchmark::State& state) {
    TagScene scene;
    for (auto _ : state) benchmark::DoNotOptimize(scene.actor->HasAll(scene.wantsAll, TagComparisonOperation::Match));
}
BENCHMARK(BM_TagHasAll_Parents);

// Answered by ancestry instead of equality: Actor.Animal is above Actor.Animal.Cow, and Food.Eats,
// which no container in the chain holds itself, is above the template's Food.Eats.Hay.
void BM_TagHasAll_Parents_HasParent(benchmark::State& state) {
    TagScene scene;
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.actor->HasAll(scene.wantsAncestors, TagComparisonOperation::HasParent));
}
BENCHMARK(BM_TagHasAll_Parents_HasParent);

void BM_TagHasAny_Parents(benchmark::State& state) {
    TagScene scene;
    for (auto _ : state) benchmark::DoNotOptimize(scene.actor->HasAny(scene.wantsAny, TagComparisonOperation::Match));
}
BENCHMARK(BM_TagHasAny_Parents);

// Baselines: the same questions over the container's paths flattened into one list of strings.
void BM_FlatPathsHasAll(benchmark::State& state) {
    TagScene scene;
    const std::vector<std::string> flat = scene.FlatPaths();
    const std::vector<std::string> wanted = TagScene::Paths(scene.wantsAll);
    for (auto _ : state) {
        bool all = true;
        // A missing path would skip the remaining searches; here all three are present, so each
        // one is searched for.
        for (const std::string& path : wanted) all = all && std::find(flat.begin(), flat.end(), path) != flat.end();
        benchmark::DoNotOptimize(all);
    }
}
BENCHMARK(BM_FlatPathsHasAll);

void BM_FlatPathsHasAny(benchmark::State& state) {
    TagScene scene;
    const std::vector<std::string> flat = scene.FlatPaths();
    const std::vector<std::string> wanted = TagScene::Paths(scene.wantsAny);
    for (auto _ : state) {
        bool any = false;
        // The first two paths are absent and each scans the whole list before Living is found.
        for (const std::string& path : wanted) any = any || std::find(flat.begin(), flat.end(), path) != flat.end();
        benchmark::DoNotOptimize(any);
    }
}
BENCHMARK(BM_FlatPathsHasAny);

class Listener : public Engine::Component {
public:
    // Passing the count on keeps the compiler from dropping the call as having no effect.
    void OnNote(Engine::Object*, const NotificationArgument&) { benchmark::DoNotOptimize(++heard); }
    int heard = 0;
};

// One post reaching 100 observers of any sender, sent by an object of its own.
void BM_NotificationPost_100Observers(benchmark::State& state) {
    Engine::LogCapture quiet;
    Engine::Runtime runtime;
    auto& center = NotificationCenter::Instance();
    for (int i = 0; i < 100; ++i) {
        auto* listener = Engine::GameObject::Create("listener")->AddComponent<Listener>();
        // The name must equal the one posted in the loop, or the post would reach none of these
        // listeners.
        center.AddObserver(NotificationHandler::Bind<&Listener::OnNote>(listener), "Field.Watered");
    }
    auto* sender = Engine::GameObject::Create("sprinkler");
    for (auto _ : state) center.PostNotification("Field.Watered", sender);
}
BENCHMARK(BM_NotificationPost_100Observers);

// Baseline: the engine's callback list calling the same 100 methods.
void BM_CallbackList_100Callbacks(benchmark::State& state) {
    Engine::LogCapture quiet;
    Engine::Runtime runtime;
    Engine::CallbackList<Engine::Object*, const NotificationArgument&> callbacks;
    for (int i = 0; i < 100; ++i) {
        auto* listener = Engine::GameObject::Create("listener")->AddComponent<Listener>();
        // The pointer is captured by value because the loop variable is gone by the time the
        // callbacks are invoked.
        callbacks.Add(
            [listener](Engine::Object* sender, const NotificationArgument& e) { listener->OnNote(sender, e); });
    }
    auto* sender = Engine::GameObject::Create("sprinkler");
    // The braces make a default argument on each pass, so building it is part of the measured
    // time.
    for (auto _ : state) callbacks.Invoke(sender, {});
}
BENCHMARK(BM_CallbackList_100Callbacks);

} // namespace

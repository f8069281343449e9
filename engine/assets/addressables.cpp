/*
 * Maps keys to registered assets and scenes, and settles load handles through a queue that the
 * runtime service drains at the Loads stage. A load call looks its key up at once and rejects the
 * handle's promise if that finds nothing; otherwise it queues a callback that resolves or rejects
 * the promise in a later frame. Scene loads skip the queue: AsyncScenes carries them out and the
 * handle settles with that operation. The entries, the queue, the load delay and the list of made
 * instances live in one service shared by the static methods.
 */
#include "engine/assets/addressables.h"

#include "engine/async/scene_loading.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <algorithm>

namespace Engine {

namespace {

struct Entry {
    std::string key;
    // Weak, so registration does not keep the asset alive; once it is gone the key still exists
    // but a lookup gives null.
    Weak<Asset> asset;
    std::string sceneName; // set for scenes
    std::vector<std::string> labels;
};

// One queued load. `percent` points into the handle state, which stays alive because the `finish`
// callbacks queued in this file capture that state.
struct PendingLoad {
    float* percent;
    std::function<void()> finish;
    int framesLeft;
    int framesTotal;
};

class AddressableService final : public RuntimeService, public EngineSystem {
public:
    AddressableService() { Runtime::Current().AddSystem(this); }
    ~AddressableService() override {
        if (Runtime* runtime = Runtime::TryCurrent()) runtime->RemoveSystem(this);
    }

    // Loads finish at the start of a frame, before the frame's start hooks.
    void RunStage(FrameStage stage) override {
        if (stage != FrameStage::Loads || pending.empty()) return;
        // The queue is moved out first because a callback may enqueue another load, which would
        // otherwise grow the vector during the loop. Such a load lands in `pending` and waits for
        // the next Loads stage.
        std::vector<PendingLoad> now = std::move(pending);
        pending.clear();
        for (auto& load : now) {
            // With a total of 4 frames, the first pass leaves 3 and reports 1 - 3/4 = 0.25, then
            // 0.5 and 0.75, and the fourth pass runs the callback. With a total of 1 the first
            // pass already finishes the load.
            if (--load.framesLeft > 0) {
                *load.percent = 1.0f - static_cast<float>(load.framesLeft) / static_cast<float>(load.framesTotal);
                pending.push_back(std::move(load));
                continue;
            }
            load.finish();
        }
    }
    int Order() const override { return -100; }

    Entry* Find(std::string_view key) {
        for (auto& entry : entries)
            if (entry.key == key) return &entry;
        return nullptr;
    }

    std::vector<Entry> entries;
    std::vector<PendingLoad> pending;
    int loadFrames = 1;
    std::vector<Weak<GameObject>> instances;
};

AddressableService& Service() { return Runtime::Service<AddressableService>(); }

// An entry that matches by key and by label still counts once, so a load of many assets does not
// get it twice.
bool Names(const Entry& entry, std::string_view keyOrLabel) {
    return entry.key == keyOrLabel ||
           std::find(entry.labels.begin(), entry.labels.end(), keyOrLabel) != entry.labels.end();
}

// Registering a known key again reuses its entry and so keeps its place in the order. The
// reference points into the vector and holds only until the next entry is added, so callers fill
// it straight away.
Entry& Upsert(std::string_view key) {
    auto& service = Service();
    if (Entry* existing = service.Find(key)) return *existing;
    service.entries.push_back(Entry{std::string(key), {}, {}, {}});
    return service.entries.back();
}

} // namespace

void Addressables::RegisterAsset(std::string_view key, Asset* asset, std::vector<std::string> labels) {
    if (key.empty() || !asset) {
        Debug::LogError("[Addressables] an addressable asset needs a key and an asset");
        return;
    }
    Entry& entry = Upsert(key);
    entry.asset = asset;
    // A key is either an asset or a scene: each kind of registration clears the other's field, so
    // a key that changes kind leaves nothing of the old one behind.
    entry.sceneName.clear();
    entry.labels = std::move(labels);
}

void Addressables::RegisterScene(std::string_view key, std::string_view sceneName, std::vector<std::string> labels) {
    if (key.empty() || sceneName.empty()) {
        Debug::LogError("[Addressables] an addressable scene needs a key and a scene name");
        return;
    }
    Entry& entry = Upsert(key);
    entry.asset = nullptr;
    entry.sceneName = sceneName;
    entry.labels = std::move(labels);
}

bool Addressables::HasKey(std::string_view key) { return Service().Find(key) != nullptr; }

bool Addressables::HasLabel(std::string_view key, std::string_view label) {
    const Entry* entry = Service().Find(key);
    return entry && std::find(entry->labels.begin(), entry->labels.end(), label) != entry->labels.end();
}

// Affects only loads queued from now on, since each queued load carries its own copy of the count.
// Zero and negative values become 1.
void Addressables::SetLoadFrames(int frames) { Service().loadFrames = std::max(1, frames); }

// Null for an unknown key, for a scene's key and for an asset that is gone; the loads that use
// this treat all three as an unknown key.
Asset* Addressables::Lookup(std::string_view key) {
    Entry* entry = Service().Find(key);
    return entry ? entry->asset.Get() : nullptr;
}

std::vector<Asset*> Addressables::LookupAll(std::string_view keyOrLabel) {
    std::vector<Asset*> result;
    for (auto& entry : Service().entries)
        if (Names(entry, keyOrLabel))
            if (Asset* asset = entry.asset.Get()) result.push_back(asset);
    return result;
}

void Addressables::Enqueue(float& percent, std::function<void()> finish) {
    auto& service = Service();
    service.pending.push_back(PendingLoad{&percent, std::move(finish), service.loadFrames, service.loadFrames});
}

std::string Addressables::RejectMessage(std::string_view key, std::string_view why) {
    return format("[Addressables] '{}' {}", key, why);
}

void Addressables::LogFailure(const std::string& message) { Debug::LogError(message); }

AsyncOperationHandle<GameObject*> Addressables::InstantiateAsync(std::string_view key,
                                                                 const InstantiateOptions& options) {
    auto state = std::make_shared<internal::HandleState<GameObject*>>();
    state->key = key;
    // A key whose asset is not an ObjectTemplate fails here just like an unknown one.
    auto* objectTemplate = dynamic_cast<ObjectTemplate*>(Lookup(key));
    if (!objectTemplate) {
        FailUnknown(state->promise, key);
        return AsyncOperationHandle<GameObject*>(state);
    }
    Weak<ObjectTemplate> weakTemplate = objectTemplate;
    Weak<Transform> parent = options.parent;
    // An empty weak parent alone cannot tell "none was asked for" from "destroyed while waiting".
    // This flag does, so that an object meant for a lost parent is not made at the scene root.
    bool hadParent = options.parent != nullptr;
    InstantiateOptions copy = options;
    Enqueue(state->percent, [state, weakTemplate, parent, hadParent, copy]() mutable {
        if (hadParent && !parent) {
            state->promise.Reject(RejectMessage(state->key, "lost its parent before it was made"));
            return;
        }
        // The raw pointer copied with the options may be stale by now, so it is replaced from the
        // weak one before use.
        copy.parent = parent.Get();
        GameObject* made = Instantiate(weakTemplate.Get(), copy);
        if (!made) {
            state->promise.Reject(RejectMessage(state->key, "could not be instantiated"));
            return;
        }
        Service().instances.emplace_back(made);
        state->promise.Resolve(made);
    });
    return AsyncOperationHandle<GameObject*>(state);
}

// Destroys only objects that InstantiateAsync made and that were not released before; for others
// it returns false and leaves them alone. The null check matters because a null pointer would
// match the weak entry of an object already gone.
bool Addressables::ReleaseInstance(GameObject* instance) {
    auto* service = Runtime::TryService<AddressableService>();
    if (!service || !instance) return false;
    auto it = std::find_if(service->instances.begin(), service->instances.end(),
                           [instance](const Weak<GameObject>& w) { return w.Get() == instance; });
    if (it == service->instances.end()) return false;
    service->instances.erase(it);
    Object::Destroy(instance);
    return true;
}

AsyncOperationHandle<Scene> Addressables::LoadSceneAsync(std::string_view key, LoadSceneMode mode) {
    auto state = std::make_shared<internal::HandleState<Scene>>();
    state->key = key;
    Entry* entry = Service().Find(key);
    if (!entry || entry->sceneName.empty()) {
        FailUnknown(state->promise, key);
        return AsyncOperationHandle<Scene>(state);
    }
    AsyncOperation operation = AsyncScenes::LoadAsync(entry->sceneName, mode);
    // The handle reads the operation's progress, so the operation's callback holds only the
    // promise: neither keeps the other alive.
    auto settle = [promise = state->promise, key = state->key,
                   sceneName = entry->sceneName](const AsyncOperation& done) {
        if (done.Failed())
            promise.Reject(RejectMessage(key, done.Error()));
        else
            promise.Resolve(Scenes::GetByName(sceneName));
    };
    // Progress is read from the operation on demand, as no queued load updates `percent` for a
    // scene.
    state->livePercent = [operation] { return operation.Progress(); };
    state->promise.ReportProgress(0);
    // An operation that is already done is settled directly instead of waiting for its completion
    // callback.
    if (operation.IsDone())
        settle(operation);
    else
        operation.Completed().Add(settle);
    return AsyncOperationHandle<Scene>(state);
}

AsyncOperationHandle<void> Addressables::DownloadDependenciesAsync(std::string_view keyOrLabel) {
    auto state = std::make_shared<internal::HandleState<void>>();
    state->key = keyOrLabel;
    const auto& entries = Service().entries;
    // Scenes count as well as assets, and an entry whose asset is gone still matches.
    if (std::none_of(entries.begin(), entries.end(), [&](const Entry& e) { return Names(e, keyOrLabel); })) {
        FailUnknown(state->promise, keyOrLabel);
        return AsyncOperationHandle<void>(state);
    }
    Enqueue(state->percent, [state] { state->promise.Resolve(); });
    return AsyncOperationHandle<void>(state);
}

} // namespace Engine

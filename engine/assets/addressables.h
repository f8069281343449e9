#pragma once

#include "engine/assets/asset.h"
#include "engine/assets/object_template.h"
#include "engine/async/promise.h"
#include "engine/core/scene.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class GameObject;

// A reference that content fixes once: the GUID names the asset for good (an area's save
// chunk is named after its scene's GUID), the runtime key is what the asset service loads.
struct AssetReference {
    std::string guid;
    std::string runtimeKey;

    AssetReference() = default;
    AssetReference(std::string fixedGuid, std::string key) : guid(std::move(fixedGuid)), runtimeKey(std::move(key)) {}
    const std::string& AssetGUID() const { return guid; }
    bool RuntimeKeyIsValid() const { return !runtimeKey.empty(); }
    friend bool operator==(const AssetReference& a, const AssetReference& b) { return a.guid == b.guid; }
};

enum class AsyncOperationStatus { None, Succeeded, Failed };

namespace internal {
template <typename T> struct HandleState {
    Promise<T> promise;
    float percent = 0;
    // Set for loads that some other operation carries out (a scene load): read instead of `percent`.
    std::function<float()> livePercent;
    bool valid = true;
    std::string key;
};
} // namespace internal

// A load of the asset service: done in a later frame; stays readable after Release, but
// tests as invalid.
template <typename T>
class AsyncOperationHandle {
public:
    AsyncOperationHandle() = default;
    explicit AsyncOperationHandle(std::shared_ptr<internal::HandleState<T>> state) : _state(std::move(state)) {}

    bool IsValid() const { return _state && _state->valid; }
    bool IsDone() const { return _state && !_state->promise.IsPending(); }
    AsyncOperationStatus Status() const {
        if (!_state || _state->promise.IsPending()) return AsyncOperationStatus::None;
        return _state->promise.IsResolved() ? AsyncOperationStatus::Succeeded : AsyncOperationStatus::Failed;
    }
    float PercentComplete() const {
        if (!_state) return 0.0f;
        if (IsDone()) return 1.0f;
        return _state->livePercent ? _state->livePercent() : _state->percent;
    }
    // The loaded result; none (or empty) until it succeeded.
    auto Result() const
        requires(!std::is_void_v<T>)
    {
        return _state && _state->promise.IsResolved() ? _state->promise.Value() : T{};
    }
    const std::string& Error() const {
        static const std::string none;
        return _state ? _state->promise.Error() : none;
    }
    // Settles with the load: resolved with the result, or rejected with the error.
    Promise<T> Task() const { return _state ? _state->promise : Promise<T>(); }
    void Release() const {
        if (_state) _state->valid = false;
    }
    auto operator co_await() const { return Task().operator co_await(); }

    // For the service.
    internal::HandleState<T>* StateForService() const { return _state.get(); }

private:
    std::shared_ptr<internal::HandleState<T>> _state;
};

// The addressable asset service: content registers assets, templates and scenes under keys
// and labels; game code loads them asynchronously. Loads finish in a later frame, at the
// start of the frame; an unknown key gives a handle that fails with a logged error.
struct Addressables {
    static void RegisterAsset(std::string_view key, Asset* asset, std::vector<std::string> labels = {});
    static void RegisterScene(std::string_view key, std::string_view sceneName, std::vector<std::string> labels = {});
    static bool HasKey(std::string_view key);
    // Whether the entry of `key` carries `label`; false for an unknown key.
    static bool HasLabel(std::string_view key, std::string_view label);
    // Frames a load takes (1 unless a test wants slower loads).
    static void SetLoadFrames(int frames);

    template <typename T> static AsyncOperationHandle<T*> LoadAssetAsync(std::string_view key) {
        auto state = std::make_shared<internal::HandleState<T*>>();
        state->key = key;
        Asset* asset = Lookup(key);
        if (!asset) {
            FailUnknown(state->promise, key);
            return AsyncOperationHandle<T*>(state);
        }
        Weak<Asset> weak = asset;
        Enqueue(state->percent, [state, weak] {
            T* typed = dynamic_cast<T*>(weak.Get());
            if (typed)
                state->promise.Resolve(typed);
            else
                state->promise.Reject(RejectMessage(state->key, "is not of the asked type or is gone"));
        });
        return AsyncOperationHandle<T*>(state);
    }
    template <typename T> static AsyncOperationHandle<T*> LoadAssetAsync(const AssetReference& reference) {
        return LoadAssetAsync<T>(reference.runtimeKey);
    }

    // Every asset of type T under a key or label, in registration order; `each` sees each one.
    template <typename T>
    static AsyncOperationHandle<std::vector<T*>> LoadAssetsAsync(std::string_view keyOrLabel,
                                                                std::function<void(T*)> each = {}) {
        auto state = std::make_shared<internal::HandleState<std::vector<T*>>>();
        state->key = keyOrLabel;
        std::vector<Asset*> found = LookupAll(keyOrLabel);
        if (found.empty()) {
            FailUnknown(state->promise, keyOrLabel);
            return AsyncOperationHandle<std::vector<T*>>(state);
        }
        std::vector<Weak<Asset>> weak(found.begin(), found.end());
        Enqueue(state->percent, [state, weak, each] {
            std::vector<T*> result;
            for (auto& w : weak)
                if (T* typed = dynamic_cast<T*>(w.Get())) {
                    result.push_back(typed);
                    if (each) each(typed);
                }
            state->promise.Resolve(std::move(result));
        });
        return AsyncOperationHandle<std::vector<T*>>(state);
    }

    static AsyncOperationHandle<GameObject*> InstantiateAsync(std::string_view key,
                                                             const InstantiateOptions& options = {});
    static bool ReleaseInstance(GameObject* instance);
    static AsyncOperationHandle<Scene> LoadSceneAsync(std::string_view key,
                                                      LoadSceneMode mode = LoadSceneMode::Single);
    static AsyncOperationHandle<Scene> LoadSceneAsync(const AssetReference& reference,
                                                      LoadSceneMode mode = LoadSceneMode::Single) {
        return LoadSceneAsync(reference.runtimeKey, mode);
    }
    // Everything here is local, so downloads only check that the key or label exists.
    static AsyncOperationHandle<void> DownloadDependenciesAsync(std::string_view keyOrLabel);
    template <typename T> static void Release(const AsyncOperationHandle<T>& handle) { handle.Release(); }

    // Runs `finish` at the start of a later frame, as loads finish; `percent` grows meanwhile
    // and must live until then.
    static void Enqueue(float& percent, std::function<void()> finish);

private:
    static Asset* Lookup(std::string_view key);
    static std::vector<Asset*> LookupAll(std::string_view keyOrLabel);
    static std::string RejectMessage(std::string_view key, std::string_view why);
    template <typename P> static void FailUnknown(P& promise, std::string_view key) {
        std::string message = RejectMessage(key, "is not a known key or label");
        LogFailure(message);
        promise.Reject(message);
    }
    static void LogFailure(const std::string& message);
};

} // namespace Engine

/*
 * Answers requests for the microphone permission a frame or more after they are made, by looking
 * whether a microphone is present. RequestUserPermission marks the status as Asked and queues a
 * promise with the current frame number; the store's Input stage later settles the status and
 * resolves the queue. Status reads the outcome without asking. Requests still open when the store
 * is destroyed are rejected, so no queued promise stays unanswered.
 */
#include "engine/permissions/permission.h"

#include "engine/capture/microphone.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <cstdint>
#include <vector>

namespace Engine {

namespace {

class PermissionStore final : public RuntimeService, public EngineSystem {
public:
    PermissionStore() : _runtime(Runtime::TryCurrent()) {
        if (_runtime) _runtime->AddSystem(this);
    }
    ~PermissionStore() override {
        if (_runtime) _runtime->RemoveSystem(this);
        // Moved out first, so that a handler run by Reject does not meet the list being walked.
        const std::vector<Request> waiting = std::move(pending);
        for (const Request& request : waiting) request.answer.Reject("[Permission] the engine stopped before the answer came");
    }

    void RunStage(FrameStage stage) override {
        if (stage != FrameStage::Input || pending.empty()) return;
        const std::int64_t frame = Time::FrameCount();
        // Requests are queued in frame order, so if the front one is too young, the rest are as
        // well.
        if (pending.front().frame >= frame) return; // asked this frame: no answer yet
        if (microphone == PermissionStatus::Asked)
            microphone = Microphone::IsPresent() ? PermissionStatus::Granted : PermissionStatus::Denied;
        const bool granted = microphone == PermissionStatus::Granted;
        std::vector<Request> answered;
        // Taken out of pending before any is resolved: a handler that asks again appends to
        // pending, which must not happen in the middle of this walk. At frame 8 a request from
        // frame 7 is answered, while one made in frame 8 waits.
        std::erase_if(pending, [&](const Request& request) {
            if (request.frame >= frame) return false;
            answered.push_back(request);
            return true;
        });
        for (const Request& request : answered) request.answer.Resolve(granted);
    }

    struct Request {
        Promise<bool> answer;
        std::int64_t frame;
    };
    PermissionStatus microphone = PermissionStatus::NotAsked;
    std::vector<Request> pending; // in the order asked

private:
    Runtime* _runtime;
};

bool IsMicrophone(std::string_view permission) { return permission == Permission::Microphone; }

} // namespace

PermissionStatus Permission::Status(std::string_view permission) {
    const auto* store = Runtime::TryService<PermissionStore>();
    // An unknown permission and a missing store both read as NotAsked; neither is reported as an
    // error here.
    return store && IsMicrophone(permission) ? store->microphone : PermissionStatus::NotAsked;
}

bool Permission::HasUserAuthorizedPermission(std::string_view permission) {
    return Status(permission) == PermissionStatus::Granted;
}

Promise<bool> Permission::RequestUserPermission(std::string_view permission) {
    Promise<bool> answer;
    // Both failures return a promise already rejected, and nothing is queued.
    if (!IsMicrophone(permission) || !Runtime::TryCurrent()) {
        const std::string message = IsMicrophone(permission)
                                        ? "[Permission] permissions can be asked for only while an engine runtime runs"
                                        : format("[Permission] '{}' is not a permission this platform knows", permission);
        Debug::LogError(message);
        answer.Reject(message);
        return answer;
    }
    auto& store = Runtime::Service<PermissionStore>();
    // A grant is kept, but a denial goes back to Asked, so the next answer looks for a microphone
    // afresh. Until then HasUserAuthorizedPermission returns false.
    if (store.microphone != PermissionStatus::Granted) store.microphone = PermissionStatus::Asked;
    // Queued even when already granted, so the answer comes at a later frame in that case too.
    store.pending.push_back({answer, Time::FrameCount()});
    return answer;
}

} // namespace Engine

#include "engine/core/object.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime_state.h"

#include <atomic>

namespace Engine {

namespace {
std::atomic<std::int64_t> gNextInstanceId{1};
}

Object::Object() : _instanceId(gNextInstanceId++), _lifeline(new internal::Lifeline{this}) {}

Object::Object(const Object& other) : Object() { _name = other._name; }

const std::string& Object::EmptyName() {
    static const std::string empty;
    return empty;
}

void Object::SetName(std::string_view name) {
    if (name.empty())
        _name.reset();
    else
        _name = internal::Counted<internal::SharedName>::Adopt(new internal::SharedName{.text = std::string(name)});
}

Object::~Object() {
    CutLifeline();
    internal::LifelineRef::Drop(_lifeline);
}

void Object::CutLifeline() { _lifeline->target = nullptr; }

namespace internal {
void RefuseWeakTarget(LifelineRef& lifeline) {
    Debug::LogError("[Weak] the target's type does not start with its Object base; the reference is none");
    lifeline.reset();
}
} // namespace internal

void Object::MarkForDestruction() { _markedForDestruction = true; }

void Object::KeepAcrossLoads() {}

void Object::Destroy(Object* object, float delaySeconds) {
    if (!object || object->IsDestroyed()) return;
    auto* state = internal::TryState();
    if (!state) return;
    if (delaySeconds > 0) {
        state->delayedDestroy.emplace_back(state->time + delaySeconds, Weak<Object>(object));
        return;
    }
    if (object->_markedForDestruction) return;
    object->MarkForDestruction();
    state->destroyQueue.emplace_back(object);
}

void Object::DestroyImmediate(Object* object) {
    if (!object || object->IsDestroyed()) return;
    object->DestroyNow();
}

void Object::DontDestroyOnLoad(Object* object) {
    if (!object || object->IsDestroyed()) return;
    object->KeepAcrossLoads();
}

} // namespace Engine

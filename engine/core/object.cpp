#include "engine/core/object.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime_state.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace Engine {

namespace {
std::atomic<std::int64_t> gNextInstanceId{1};

#if defined(__SANITIZE_ADDRESS__)
#define LIFELINES_UNPOOLED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LIFELINES_UNPOOLED 1
#endif
#endif
#ifdef LIFELINES_UNPOOLED
constexpr bool kPooledLifelines = false;
#else
constexpr bool kPooledLifelines = true;
#endif

// Every object and component has a lifeline, so a farm of 3,000 actors holds some 80,000 of
// them. A reference may be dropped on another thread, so the free list is locked. Under the
// address sanitizer each block is its own allocation, so that a block used after it went is
// still caught.
class LifelinePool {
public:
    void* Take() {
        const std::lock_guard lock(_mutex);
        if (!_free) Grow();
        Slot* slot = _free;
        _free = slot->next;
        return slot;
    }
    void Give(void* block) {
        const std::lock_guard lock(_mutex);
        auto* slot = static_cast<Slot*>(block);
        slot->next = _free;
        _free = slot;
    }

private:
    union Slot {
        Slot* next;
        alignas(internal::Lifeline) unsigned char bytes[sizeof(internal::Lifeline)];
    };
    static constexpr std::size_t kSlabSlots = 256;

    void Grow() {
        Slot* slab = _slabs.emplace_back(std::make_unique<Slot[]>(kSlabSlots)).get();
        for (std::size_t i = kSlabSlots; i-- > 0;) {
            slab[i].next = _free;
            _free = &slab[i];
        }
    }

    std::mutex _mutex;
    Slot* _free = nullptr;
    std::vector<std::unique_ptr<Slot[]>> _slabs;
};

// Never destroyed: blocks are given back until the process's last moment.
LifelinePool& Lifelines() {
    static auto* pool = new LifelinePool;
    return *pool;
}
} // namespace

// Nothing derives from a lifeline, so every block is of its size.
void* internal::Lifeline::operator new(std::size_t size) {
    if constexpr (!kPooledLifelines) return ::operator new(size);
    return Lifelines().Take();
}

void internal::Lifeline::operator delete(void* block) noexcept {
    if constexpr (!kPooledLifelines) return ::operator delete(block);
    if (block) Lifelines().Give(block);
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

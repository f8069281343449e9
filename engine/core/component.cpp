/*
 * Keeps a component's enabled flag in step with the runtime and supplies the default frame and
 * contact hooks. SetEnabled stores the flag first and calls the runtime only for a created
 * component on an active object. The default hooks do no work of their own; each leaves a mark
 * showing that the base version was reached.
 */
#include "engine/core/component.h"

#include "engine/core/log.h"
#include "engine/core/runtime_state.h"

namespace Engine {

namespace internal {
void MarkBaseHookRan();
}

Component::Component() = default;
Component::~Component() = default;

Transform* Component::GetTransform() const { return _gameObject ? _gameObject->GetTransform() : nullptr; }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    auto* state = internal::TryState();
    // In these states only the flag changes, and no enable or disable call is made from here.
    if (!state || !_gameObject || !_created || _destroying || _teardown != Teardown::None ||
        _gameObject->_awaitingBuild)
        return;
    if (!_gameObject->ActiveInHierarchy()) return;
    if (enabled)
        state->EnableComponent(this);
    else
        state->DisableComponent(this);
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && _enableHookActive && _gameObject && _gameObject->ActiveInHierarchy();
}

bool Component::CompareTag(std::string_view tag) const { return _gameObject && _gameObject->CompareTag(tag); }

void Component::OnFixedUpdate() { internal::MarkBaseHookRan(); }
void Component::OnUpdate() { internal::MarkBaseHookRan(); }
void Component::OnLateUpdate() { internal::MarkBaseHookRan(); }

// Bits follow the order of the declarations: this group sets 1, 2 and 4, the collision hooks 8, 16
// and 32.
void Component::OnTriggerEnter2D(Collider2D* /*other*/) { _contactHooksUnused |= 1u << 0; }
void Component::OnTriggerStay2D(Collider2D* /*other*/) { _contactHooksUnused |= 1u << 1; }
void Component::OnTriggerExit2D(Collider2D* /*other*/) { _contactHooksUnused |= 1u << 2; }
void Component::OnCollisionEnter2D(const Collision2D& /*collision*/) { _contactHooksUnused |= 1u << 3; }
void Component::OnCollisionStay2D(const Collision2D& /*collision*/) { _contactHooksUnused |= 1u << 4; }
void Component::OnCollisionExit2D(const Collision2D& /*collision*/) { _contactHooksUnused |= 1u << 5; }

void Component::DestroyNow() {
    if (_destroying || !_gameObject) return;
    // The object uses its transform through a raw pointer without testing it, so the two must go
    // together.
    if (_gameObject->GetTransform() == this) {
        Debug::LogError("[Component] a transform cannot be destroyed on its own; destroy its object");
        return;
    }
    _gameObject->DestroyComponentNow(this);
}

} // namespace Engine

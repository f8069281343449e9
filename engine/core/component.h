#pragma once

#include "engine/core/object.h"

#include <cstdint>
#include <vector>

namespace Engine {

class GameObject;
class Transform;
class Runtime;
class Collider2D;
struct Collision2D;
namespace internal {
struct RuntimeState;
struct ContactDispatch;
}

// A behaviour attached to a scene object. The engine calls the hooks below, in the order
// they are listed, as the object is built, enabled, stepped and destroyed.
class Component : public Object {
public:
    Component();
    ~Component() override;
    Component(const Component&) = delete;

    GameObject* GetGameObject() const { return _gameObject; }
    Transform* GetTransform() const;

    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool HasStarted() const { return _started; }

    template <typename T> T* GetComponent() const;
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> T* GetComponentInParent(bool includeInactive = false) const;
    template <typename T> void GetComponents(std::vector<T*>& result) const;

    bool CompareTag(std::string_view tag) const;

protected:
    // At creation: once, when the object is first active in the hierarchy.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    // Once in the component's life, before its first frame call.
    virtual void OnStart() {}
    virtual void OnFixedUpdate();
    virtual void OnUpdate();
    virtual void OnLateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnFocusChanged(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    // 2D contacts of this object's colliders (or of its body's), after the physics step they
    // happen in; also on disabled components. The other collider is none once it was destroyed.
    // A hook that reaches these base versions (an override calling them included) is taken as
    // not overridden: contacts stop calling it on every component of that type.
    virtual void OnTriggerEnter2D(Collider2D* other);
    virtual void OnTriggerStay2D(Collider2D* other);
    virtual void OnTriggerExit2D(Collider2D* other);
    virtual void OnCollisionEnter2D(const Collision2D& collision);
    virtual void OnCollisionStay2D(const Collision2D& collision);
    virtual void OnCollisionExit2D(const Collision2D& collision);

    void DestroyNow() override;

private:
    friend class GameObject;
    friend class Runtime;
    friend struct internal::RuntimeState;
    friend struct internal::ContactDispatch;

    enum HookList : int { FixedList, UpdateList, LateList, HookListCount };
    enum class Teardown : std::uint8_t { None, Disabled, Destroyed };

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _created = false;
    bool _started = false;
    bool _enableHookActive = false; // OnEnable ran and OnDisable has not since
    bool _inStartQueue = false;
    bool _destroying = false; // on its way out: GetComponent no longer finds it
    Teardown _teardown = Teardown::None;
    // Hooks found to be the base's empty ones are dropped from their list for good.
    bool _hookUnused[HookListCount] = {false, false, false};
    std::int32_t _listIndex[HookListCount] = {-1, -1, -1};
    // Likewise the contact hooks, one bit each in the order above; the top bit once the contacts
    // took over what they knew of the component's type.
    std::uint8_t _contactHooksUnused = 0;
    // The concrete type's number, for lookups by type (0: none, cast each time).
    std::uint16_t _typeSlot = 0;

public:
    // Engine-internal: set by the systems that keep per-component state (routines), so that
    // deactivation and destruction notify them only when there is something to stop.
    std::uint32_t engineFlags = 0;
};

} // namespace Engine

// Component templates need the complete scene object.
#include "engine/core/game_object.h"

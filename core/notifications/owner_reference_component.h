#pragma once

#include "core/notifications/notification_handler.h"
#include "engine/core/component.h"

namespace Veltra {

// Names the scene object that owns this one; "OwnerReferenceComponent.UpdateOwner" from this
// component or from its scene object replaces it.
class OwnerReferenceComponent : public Engine::Component {
public:
    static constexpr const char* UpdateOwnerEvent = "OwnerReferenceComponent.UpdateOwner";

    // None once the owner is destroyed.
    Engine::GameObject* Owner() const { return _owner.Get(); }
    void SetOwner(Engine::GameObject* owner) { _owner = owner; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnUpdateOwner(Engine::Object* sender, const NotificationArgument& e);

    Engine::Weak<Engine::GameObject> _owner;
};

} // namespace Veltra

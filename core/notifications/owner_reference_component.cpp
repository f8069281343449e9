/*
 * Keeps a weak owner reference current by observing one notification from two senders between
 * creation and destruction.
 */
#include "core/notifications/owner_reference_component.h"

#include "core/notifications/notification_center.h"

namespace Veltra {

void OwnerReferenceComponent::OnCreate() {
    auto& center = NotificationCenter::Instance();
    const auto handler = NotificationHandler::Bind<&OwnerReferenceComponent::OnUpdateOwner>(this);
    center.AddObserver(handler, UpdateOwnerEvent, this);
    center.AddObserver(handler, UpdateOwnerEvent, GetGameObject());
}

void OwnerReferenceComponent::OnDestroy() {
    auto& center = NotificationCenter::Instance();
    // Handlers compare by method and object, so none has to be stored from OnCreate.
    const auto handler = NotificationHandler::Bind<&OwnerReferenceComponent::OnUpdateOwner>(this);
    center.RemoveObserver(handler, UpdateOwnerEvent, this);
    center.RemoveObserver(handler, UpdateOwnerEvent, GetGameObject());
}

void OwnerReferenceComponent::OnUpdateOwner(Engine::Object* /*sender*/, const NotificationArgument& e) {
    // An argument without a GameObject clears the owner rather than keeping the old one.
    _owner = e.GetObject<Engine::GameObject>();
}

} // namespace Veltra

/*
 * Forwards calls made on an object to the current runtime's NotificationCenter.
 */
#include "core/notifications/notification_extensions.h"

namespace Veltra {

void NotificationExtensions::PostNotification(Engine::Object* obj, std::string_view notificationName,
                                              const NotificationArgument& e) {
    // A null obj posts without a sender, which reaches only handlers observing any sender.
    NotificationCenter::Instance().PostNotification(notificationName, obj, e);
}

// The handler already carries the object it is bound to, so obj has no effect on who gets called.
void NotificationExtensions::AddObserver(Engine::Object* /*obj*/, const NotificationHandler& handler,
                                         std::string_view notificationName, Engine::Object* sender) {
    NotificationCenter::Instance().AddObserver(handler, notificationName, sender);
}

void NotificationExtensions::RemoveObserver(Engine::Object* /*obj*/, const NotificationHandler& handler,
                                            std::string_view notificationName, Engine::Object* sender) {
    NotificationCenter::Instance().RemoveObserver(handler, notificationName, sender);
}

} // namespace Veltra

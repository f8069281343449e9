#pragma once

#include "core/notifications/notification_center.h"

#include <string_view>

namespace Veltra {

// The notification centre's operations called on an object: posts name it as the sender;
// observing and removal ignore it and take the sender given (none: any sender).
struct NotificationExtensions {
    static void PostNotification(Engine::Object* obj, std::string_view notificationName,
                                 const NotificationArgument& e = {});
    static void AddObserver(Engine::Object* obj, const NotificationHandler& handler, std::string_view notificationName,
                            Engine::Object* sender = nullptr);
    static void RemoveObserver(Engine::Object* obj, const NotificationHandler& handler,
                               std::string_view notificationName, Engine::Object* sender = nullptr);
};

} // namespace Veltra

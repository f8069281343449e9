#pragma once

#include "core/notifications/notification_handler.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Veltra {

// Notifications addressed by name ("StateMachine.StateChanged"), posted synchronously.
// Handlers for the posting sender run before those for any sender. A handler added during a
// post is called from the next post on; one removed during a post is still called by it,
// unless its object has been destroyed meanwhile.
class NotificationCenter {
public:
    // One per engine runtime, which owns it: a new runtime starts with an empty table.
    static NotificationCenter& Instance();

    // A sender of none observes every sender.
    void AddObserver(const NotificationHandler& handler, std::string_view notificationName,
                     Engine::Object* sender = nullptr);
    void RemoveObserver(const NotificationHandler& handler, std::string_view notificationName,
                        Engine::Object* sender = nullptr);
    void PostNotification(std::string_view notificationName, Engine::Object* sender = nullptr,
                          const NotificationArgument& e = {});
    // Drops the lists left without live handlers, then the names left without senders.
    void Clean();

private:
    struct HandlerList {
        std::vector<NotificationHandler> handlers;
        int invoking = 0; // posts walking this list right now; while above 0 the list is never changed
    };
    using ListPtr = std::shared_ptr<HandlerList>;
    struct SenderEntry {
        Engine::Weak<Engine::Object> sender; // none for the any-sender key
        ListPtr list;
    };
    // Keyed by instance id: ids are never reused, so a new object at a dead sender's address
    // never receives that sender's observers.
    using SenderTable = std::unordered_map<std::int64_t, SenderEntry>;
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };

    static std::int64_t SenderKey(const Engine::Object* sender);
    static HandlerList& Writable(SenderEntry& entry);
    ListPtr FindList(std::string_view notificationName, std::int64_t senderKey) const;
    bool Run(ListPtr list, std::string_view notificationName, const Engine::Weak<Engine::Object>& sender,
             const NotificationArgument& e);
    void Post(std::string_view notificationName, Engine::Object* sender, const NotificationArgument& e);

    std::unordered_map<std::string, SenderTable, NameHash, std::equal_to<>> _table;
};

} // namespace Veltra

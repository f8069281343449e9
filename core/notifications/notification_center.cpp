/*
 * Keeps handlers in a table keyed by notification name and then by sender id, and calls them
 * synchronously on a post. AddObserver, RemoveObserver and Clean change a handler list only
 * through Writable, which swaps in a copy while a post is walking the list, so handlers may add or
 * remove observers themselves. A post runs the sender's own list, then the any-sender list, and
 * stops at the first handler that throws. Handlers whose objects are gone do nothing when called
 * and are erased later.
 */
#include "core/notifications/notification_center.h"

#include "core/timing/ovistat.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <algorithm>
#include <exception>

namespace Veltra {

namespace {
constexpr std::int64_t kAnySender = 0; // instance ids start at 1

// A sender that is gone is not the same as none: taken for any sender, it would observe
// every sender, or drop an observation of every sender.
bool IsDead(const Engine::Object* sender) { return sender && sender->IsDestroyed(); }
} // namespace

NotificationCenter& NotificationCenter::Instance() { return Engine::Runtime::RunState<NotificationCenter>(); }

std::int64_t NotificationCenter::SenderKey(const Engine::Object* sender) {
    return sender ? sender->GetInstanceID() : kAnySender;
}

// Call this before each change and use the list it returns, since references and iterators taken
// earlier may belong to the list it replaced. The copy starts with a count of 0 because no post
// walks it yet, so a second change during the same post edits that copy directly.
NotificationCenter::HandlerList& NotificationCenter::Writable(SenderEntry& entry) {
    // A post still walks the old list, which its own reference keeps alive.
    if (entry.list->invoking > 0) entry.list = std::make_shared<HandlerList>(HandlerList{entry.list->handlers, 0});
    return *entry.list;
}

void NotificationCenter::AddObserver(const NotificationHandler& handler, std::string_view notificationName,
                                     Engine::Object* sender) {
    if (handler.IsNone()) {
        Engine::Debug::LogError(
            Engine::format("Can't add a null event handler for notification, {}", notificationName));
        return;
    }
    if (notificationName.empty()) {
        Engine::Debug::LogError("Can't observe an unnamed notification");
        return;
    }
    if (IsDead(sender)) {
        Engine::Debug::LogError(Engine::format(
            "[NotificationCenter] Can't observe notification {} from a destroyed sender", notificationName));
        return;
    }
    auto name = _table.find(notificationName);
    // The lookup works on the view itself; a string is built only for a name missing from the
    // table.
    if (name == _table.end()) name = _table.emplace(std::string(notificationName), SenderTable{}).first;
    const std::int64_t key = SenderKey(sender);
    auto [slot, added] = name->second.try_emplace(key);
    SenderEntry& entry = slot->second;
    if (added) {
        // Clean uses this reference to notice that the sender has died.
        if (key != kAnySender) entry.sender = sender;
        entry.list = std::make_shared<HandlerList>();
    }
    const auto& current = entry.list->handlers;
    // Handlers are equal by method and object, so adding the same one twice for a name and sender
    // still gives one call. Checking before Writable also avoids a needless copy.
    if (std::find(current.begin(), current.end(), handler) != current.end()) return;
    HandlerList& list = Writable(entry);
    // Observers destroyed without removing themselves would otherwise pile up here.
    std::erase_if(list.handlers, [](const NotificationHandler& h) { return h.IsNone(); });
    list.handlers.push_back(handler);
}

void NotificationCenter::RemoveObserver(const NotificationHandler& handler, std::string_view notificationName,
                                        Engine::Object* sender) {
    if (handler.IsNone()) {
        Engine::Debug::LogError(
            Engine::format("Can't remove a null event handler for notification, {}", notificationName));
        return;
    }
    if (notificationName.empty()) {
        Engine::Debug::LogError("A notification name is required to stop observation");
        return;
    }
    if (IsDead(sender)) {
        Engine::Debug::LogError(Engine::format(
            "[NotificationCenter] Can't stop observing notification {} from a destroyed sender", notificationName));
        return;
    }
    auto name = _table.find(notificationName);
    if (name == _table.end()) return;
    auto slot = name->second.find(SenderKey(sender));
    if (slot == name->second.end()) return;
    const auto& current = slot->second.list->handlers;
    const auto found = std::find(current.begin(), current.end(), handler);
    if (found == current.end()) return;
    // Writable may swap the list, which would leave found pointing into the old one. The copy
    // keeps the order, so index 2 there is the same handler.
    const auto index = found - current.begin();
    HandlerList& list = Writable(slot->second);
    list.handlers.erase(list.handlers.begin() + index);
}

void NotificationCenter::PostNotification(std::string_view notificationName, Engine::Object* sender,
                                          const NotificationArgument& e) {
    const auto context = Quillfen::Ovistat::OpenNewTimerContext("NotificationCenter_PostNotification");
    // Run catches what handlers throw, so a failing handler doesn't keep the timer context from
    // being closed.
    Post(notificationName, sender, e);
    Quillfen::Ovistat::CloseTimerContext(context);
}

void NotificationCenter::Post(std::string_view notificationName, Engine::Object* sender,
                              const NotificationArgument& e) {
    if (notificationName.empty()) {
        Engine::Debug::LogError("A notification name is required");
        return;
    }
    if (_table.find(notificationName) == _table.end()) return;
    // Held weakly: a handler may destroy the sender, and the later ones then see none.
    const Engine::Weak<Engine::Object> senderRef(sender);
    // Without a live sender this step is skipped, and any-sender handlers still run. A false from
    // Run ends the whole post, so a failure here keeps the any-sender list from running too.
    if (senderRef)
        if (ListPtr list = FindList(notificationName, sender->GetInstanceID()))
            if (!Run(std::move(list), notificationName, senderRef, e)) return;
    // Looked up again: the handlers above may have changed the table.
    if (ListPtr list = FindList(notificationName, kAnySender)) Run(std::move(list), notificationName, senderRef, e);
}

// Returns a shared reference, so a list being walked survives even if a handler calls Clean and
// its entry is erased.
NotificationCenter::ListPtr NotificationCenter::FindList(std::string_view notificationName,
                                                         std::int64_t senderKey) const {
    auto name = _table.find(notificationName);
    if (name == _table.end()) return nullptr;
    auto slot = name->second.find(senderKey);
    return slot == name->second.end() ? nullptr : slot->second.list;
}

bool NotificationCenter::Run(ListPtr list, std::string_view notificationName,
                             const Engine::Weak<Engine::Object>& sender, const NotificationArgument& e) {
    // Counts this walk for as long as the loop runs and uncounts it on every way out, including
    // the returns in the catch blocks. Nested posts add up: two walks of one list make 2, and
    // Writable edits it in place again only at 0.
    struct Walking {
        HandlerList& list;
        explicit Walking(HandlerList& l) : list(l) { ++list.invoking; }
        ~Walking() { --list.invoking; }
    } walking(*list);
    for (const NotificationHandler& handler : list->handlers) {
        try {
            handler.Invoke(sender.Get(), e);
        } catch (const std::exception& error) {
            Engine::Debug::LogError(Engine::format("[NotificationCenter] A handler of {} failed: {}", notificationName,
                                                   error.what()));
            return false;
        } catch (...) {
            Engine::Debug::LogError(
                Engine::format("[NotificationCenter] A handler of {} failed", notificationName));
            return false;
        }
    }
    return true;
}

void NotificationCenter::Clean() {
    for (auto name = _table.begin(); name != _table.end();) {
        SenderTable& senders = name->second;
        for (auto slot = senders.begin(); slot != senders.end();) {
            SenderEntry& entry = slot->second;
            // The any-sender entry never has a sender, so without the key test it would pass for a
            // dead one and lose its live handlers.
            const bool senderGone = slot->first != kAnySender && entry.sender.IsNone();
            const auto& current = entry.list->handlers;
            // Looking first means a list in use is copied only when there is something to erase.
            if (std::any_of(current.begin(), current.end(), [](const NotificationHandler& h) { return h.IsNone(); }))
                std::erase_if(Writable(entry).handlers, [](const NotificationHandler& h) { return h.IsNone(); });
            // Reads entry.list again, as current may still refer to the list Writable replaced. A
            // dead sender's entry goes even with live handlers left, since its id never comes
            // back.
            if (senderGone || entry.list->handlers.empty())
                slot = senders.erase(slot);
            else
                ++slot;
        }
        if (senders.empty())
            name = _table.erase(name);
        else
            ++name;
    }
}

} // namespace Veltra

#pragma once

// What posts the game's local notifications on a platform. Delays are whole hours, minutes and
// seconds from now on the local clock; a post's result is the platform's id as decimal text.

#include "engine/async/routine.h"

#include <string>

namespace Quillfen::Mobile {

class INotificationPlatform {
public:
    virtual ~INotificationPlatform() = default;

    // Registers the channel; ends in the step it starts.
    virtual Engine::Routine Initialize() = 0;
    // Fires 10 seconds from now.
    virtual std::string SendNotification(const std::string& title, const std::string& body,
                                         const std::string& subtitle) = 0;
    virtual std::string ScheduleNotification(const std::string& title, const std::string& body,
                                             const std::string& subtitle, int hours, int minutes, int seconds) = 0;
    // Fires after the delay and again every such interval; `repeat` changes nothing.
    virtual std::string ScheduleRepeatNotification(const std::string& title, const std::string& body,
                                                   const std::string& subtitle, int hours, int minutes, int seconds,
                                                   bool repeat) = 0;
};

} // namespace Quillfen::Mobile

#pragma once

#include "core/patterns/scene_manager.h"

#include <string>

namespace Quillfen::Mobile {

// The game's local notification channel; made from the singleton templates at start-up.
class MobileNotificationManager : public Veltra::Patterns::SceneManager<MobileNotificationManager> {
public:
    static constexpr const char* ChannelId = "PBY_main_channel";

    bool Initialized() const { return _initialized; }
    // Registers the channel; there is no notification service on a desktop, so it is done at once.
    void Initialize();

private:
    bool _initialized = false;
};

} // namespace Quillfen::Mobile

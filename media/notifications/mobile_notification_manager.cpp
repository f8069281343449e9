#include "media/notifications/mobile_notification_manager.h"

namespace Quillfen::Mobile {

void MobileNotificationManager::Initialize() { _initialized = true; }

} // namespace Quillfen::Mobile

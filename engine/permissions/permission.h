#pragma once

#include "engine/async/promise.h"

#include <string_view>

namespace Engine {

enum class PermissionStatus { NotAsked, Asked, Granted, Denied };

// Run-time permissions the user gives the program. The answer to a request comes at a later
// frame, as from a dialog, never inside the asking call. A desktop has no dialog: it grants the
// microphone when one is there and denies it when there is none.
struct Permission {
    static constexpr const char* Microphone = "android.permission.RECORD_AUDIO";

    static PermissionStatus Status(std::string_view permission);
    static bool HasUserAuthorizedPermission(std::string_view permission);
    // Resolves with whether the permission was granted, at the next frame; a permission the
    // platform does not know is rejected with an error.
    static Promise<bool> RequestUserPermission(std::string_view permission);
};

} // namespace Engine

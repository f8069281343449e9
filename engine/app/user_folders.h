#pragma once

#include <string>

namespace Engine {

// The desktop user's own folders, as the desktop names them.
struct UserFolders {
    // The videos folder: the XDG videos folder of "user-dirs.dirs" (under $XDG_CONFIG_HOME, else
    // ~/.config), else ~/Videos. Empty without a home folder. The folder may not exist.
    static std::string Videos();
};

} // namespace Engine

#pragma once

#include <string_view>

namespace Engine {

// The platform's way of offering a file to other programs. On a desktop the file goes to the
// desktop's opener (`xdg-open`), which hands it to the program the user chose for its kind.
struct ShareSheet {
    // Offers one existing file. The opener gets its absolute path as its only argument, so a name
    // can never be taken for an option, a web address or a command. False, with an error, when
    // the file is missing or the opener cannot start.
    static bool ShareFile(std::string_view path);
};

} // namespace Engine

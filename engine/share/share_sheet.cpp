/*
 * Checks that a path names an existing regular file, makes it absolute and passes it to the
 * desktop's opener.
 */
#include "engine/share/share_sheet.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/process/process_launcher.h"

#include <filesystem>
#include <string>

namespace Engine {

bool ShareSheet::ShareFile(std::string_view path) {
    const std::string file(path);
    std::error_code error;
    // System calls stop at a NUL, so a path with one inside could pass the check as a different,
    // shorter name.
    if (file.empty() || file.find('\0') != std::string::npos || !std::filesystem::is_regular_file(file, error)) {
        Debug::LogError(format("[ShareSheet] there is no file '{}' to share", file.c_str()));
        return false;
    }
    const std::filesystem::path absolute = std::filesystem::absolute(file, error);
    if (error) {
        Debug::LogError(format("[ShareSheet] could not find where '{}' is: {}", file, error.message()));
        return false;
    }
    return ProcessLauncher::Launch("xdg-open", {absolute.lexically_normal().string()});
}

} // namespace Engine

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

struct FileBytes {
    // The whole regular file at `path`; false with `error` naming why (missing, a folder, unreadable).
    static bool ReadAll(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error);
};

} // namespace Engine

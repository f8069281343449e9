#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace Engine {

// Whole-file writes that never leave a half-written file behind.
struct AtomicFile {
    // Replaces the file at path with bytes: writes "<path>.tmp" beside it, flushes it to disk,
    // renames it over the old file and flushes the folder. On failure false is returned, error names
    // the step and the temporary file is gone; the old file is untouched unless only the last step,
    // flushing the folder, failed (the new file is then in place but may not survive a power cut).
    static bool Write(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error);
};

} // namespace Engine

#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace Engine {

// Whole-file writes that never leave a half-written file behind.
struct AtomicFile {
    // Replaces the file at path with bytes: writes "<path>.tmp" beside it, flushes it to disk,
    // renames it over the old file and flushes the folder. The temporary file is always made new:
    // whatever was at its name (a leftover, a link, a FIFO) is removed first, never written
    // through. On failure false is returned, error names the step and the file it failed on, and
    // the temporary file is gone; the old file is untouched unless only the last step, flushing the
    // folder, failed (the new file is then in place but may not survive a power cut). A write past
    // the process's file-size limit fails like any other, once SIGXFSZ is ignored.
    static bool Write(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error);
};

} // namespace Engine

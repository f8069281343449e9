#pragma once

#include "flow/save/storage_container.h"

#include <cstddef>
#include <memory>
#include <string>

namespace Veltra {

// Reading and writing slot files, as start-up and the save manager do. A file that was there
// but could not be opened or read is held for the rest of the engine run: nothing here writes
// over it or removes it, so that a good save the program may not read now is there next time.
struct SlotFile {
    // Far above any real slot: a larger file is refused before anything is allocated for it.
    static constexpr std::size_t MaxFileSize = std::size_t{256} << 20;

    enum class ReadResult { Missing, Loaded, Unreadable, Inaccessible };

    // Missing: no file at path, and the container keeps what it held. Unreadable: the file is
    // damaged, too large, or not a regular file; the error is logged, the container is left
    // empty and the file is moved aside to "<path>.unreadable-<n>" (the first n not taken), so
    // that neither a later save nor a later damaged file can overwrite it. Inaccessible: the
    // file could not be opened or read; it is logged, left in place and held, and the
    // container is left empty.
    static ReadResult Read(StorageContainer& container, const std::string& path);
    // Replaces the file at path atomically with the container's image. False, logged, when the
    // write fails or the file is held (it then stays as it was). After a failed restore from the
    // container the file there is first copied to "<path>.unreadable-<n>".
    static bool Write(StorageContainer& container, const std::string& path);
    // Write with the image made and written off the main thread: the checks and the copy kept
    // aside happen at once; none, logged, when the write is refused. Hand the outcome to
    // FinishWrite once its job is done.
    static std::shared_ptr<const StorageContainer::BackgroundSave> StartWrite(StorageContainer& container,
                                                                             const std::string& path);
    // What Write returns, for a write StartWrite began and whose job is done; a failure is logged.
    static bool FinishWrite(StorageContainer& container, const StorageContainer::BackgroundSave& write);
    // Deletes the file at path; a missing file is no error. False, logged, when it is held or
    // cannot be removed.
    static bool Remove(const std::string& path);
};

} // namespace Veltra

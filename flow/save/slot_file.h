#pragma once

#include <string>

namespace Veltra {

class StorageContainer;

// Reading a slot file into its container, as start-up and the save-manager loader do.
struct SlotFile {
    enum class ReadResult { Missing, Loaded, Unreadable };

    // Missing: no file at path, and the container keeps what it held. Unreadable: the file could
    // not be read or is damaged; the error is logged, the container is left empty and the file
    // is moved aside to "<path>.unreadable-<n>" (the first n not taken), so that neither a later
    // save nor a later damaged file can overwrite it.
    static ReadResult Read(StorageContainer& container, const std::string& path);
};

} // namespace Veltra

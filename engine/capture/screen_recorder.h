#pragma once

// Records what the screen shows into an MP4 video that any player plays: the frames the window
// draws or, in a headless run, the same frames drawn off-screen, with a sound track that holds
// the game's own sound as it was mixed, and the microphone on top when it was asked for.
//
//     ScreenRecorderSettings settings;
//     settings.microphone = Permission::HasUserAuthorizedPermission(Permission::Microphone);
//     ScreenRecorder recorder(settings);
//     recorder.Prepare();   // CanRecord() from the next frame
//     recorder.Start();     // from the frame being drawn now
//     recorder.Stop().Then([](const std::string& path) { ... });   // a later frame: the file is complete
//
// Lengths count the engine's real time, so a headless run under the test clock records exactly
// as long as the frames it stepped. Encoding runs on a thread of its own.

#include "engine/async/promise.h"

#include <memory>
#include <string>

namespace Engine {

namespace internal {
struct RecordingSession;
}

struct ScreenRecorderSettings {
    // Adds the microphone to the game's sound; without one (or without this) the sound track
    // holds the game's sound alone.
    bool microphone = false;
    // Pictures per second of the video, 1..60 (usual 30).
    int frameRate = 30;
    // Folder of the finished file; empty: "ScreenRecorder" in the persistent data folder.
    std::string folder;
};

class ScreenRecorder {
public:
    explicit ScreenRecorder(ScreenRecorderSettings settings = {});
    // A running recording is finished first; nobody is told.
    ~ScreenRecorder();
    ScreenRecorder(const ScreenRecorder&) = delete;
    ScreenRecorder& operator=(const ScreenRecorder&) = delete;

    const ScreenRecorderSettings& Settings() const;

    // Readies the encoders and the file's folder; resolves at the next frame, from which
    // CanRecord() holds. Rejected, with an error, without encoders or a folder for the file.
    Promise<void> Prepare();
    bool CanRecord() const;
    bool IsRecording() const;
    // Starts with the frame being drawn now; settled at once. Rejected, with an error, when not
    // prepared or when the file cannot be made.
    Promise<void> Start();
    // Ends the recording. The file is completed in the background; the promise resolves with its
    // path at a later frame, or is rejected, with an error, when nothing was recording or
    // writing failed. The recorder can then be prepared again.
    Promise<std::string> Stop();
    // The file of the last recording that finished; empty until one has.
    const std::string& RecordingPath() const;
    // Whether the running or last recording holds the microphone's sound too.
    bool RecordsMicrophone() const;

private:
    std::shared_ptr<internal::RecordingSession> _session;
};

} // namespace Engine

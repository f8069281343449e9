/*
 * Wraps the engine's screen recorder, whose prepare, start and stop each finish later through
 * callbacks. The results come back by two routes: the finished file's path goes into a shared
 * string that callers poll, and a failed start is reported to the scene's record control. Each
 * Initialize replaces both the recorder and that string, so a new recording begins with no file
 * available. The second service implementation captures nothing and only logs.
 */
#include "media/recording/recording_service.h"

#include "engine/capture/screen_recorder.h"
#include "engine/core/log.h"
#include "engine/core/format.h"
#include "engine/permissions/permission.h"
#include "media/recording/scene_recording.h"

namespace Quillfen::Mobile {

using Engine::Debug;
using Engine::format;

// The holder exists from construction on, so the availability and path queries can dereference it
// even before the first Initialize.
AndroidRecordingService::AndroidRecordingService() : preview_path(std::make_shared<std::string>()) {}

// Defined here because the header only forward-declares ScreenRecorder, and unique_ptr needs the
// complete type to delete it.
AndroidRecordingService::~AndroidRecordingService() = default;

void AndroidRecordingService::Initialize(const std::string& /*fileName*/) {
    // Read afresh on each call, since the setting goes in when the recorder is built: a permission
    // granted later counts from the next Initialize.
    const bool microphone = Engine::Permission::HasUserAuthorizedPermission(Engine::Permission::Microphone);
    // The old recorder finishes a running recording on its own when it goes; nobody is told.
    m_recorder.reset();
    Engine::ScreenRecorderSettings settings;
    settings.microphone = microphone;
    m_recorder = std::make_unique<Engine::ScreenRecorder>(settings);
    // A fresh path holder: a late file of the old recorder cannot make this one available.
    preview_path = std::make_shared<std::string>();
    // Nothing waits here. A failed prepare is only logged, so a caller polling IsInitialized needs
    // its own time limit.
    m_recorder->Prepare()
        .Then([] { Debug::Log("Prepare recording successful."); })
        .Catch([](const std::string& error) { Debug::Log(format("Prepare recording failed with error [{0}]", error)); });
}

bool AndroidRecordingService::IsInitialized() { return m_recorder && m_recorder->CanRecord(); }

// True means the start was passed on or its failure was already reported through RecordingErrored,
// not that capture is running.
bool AndroidRecordingService::StartRecording() {
    if (!m_recorder) {
        Debug::Log("Start recording failed with error [no recorder was initialised]");
        if (Veltra::SceneRecording* scene = Veltra::SceneRecording::Instance()) scene->RecordingErrored();
        return true;
    }
    // The callbacks capture nothing of this service and look the control up when they run, so they
    // may settle after the service is gone.
    m_recorder->Start()
        .Then([] { Debug::Log("Started Recording"); })
        .Catch([](const std::string& error) {
            Debug::Log(format("Start recording failed with error [{0}]", error));
            if (Veltra::SceneRecording* scene = Veltra::SceneRecording::Instance()) scene->RecordingErrored();
        });
    return true;
}

void AndroidRecordingService::StopRecording() {
    if (!m_recorder) {
        Debug::Log("Recording Failed with error: nothing was recording");
        return;
    }
    // Held weakly: once a newer Initialize has dropped this holder, lock() gives null and the late
    // path is discarded.
    std::weak_ptr<std::string> path = preview_path;
    m_recorder->Stop()
        .Then([path](const std::string& file) {
            Debug::Log("Stopped recording");
            Debug::Log("Recording File path: " + file);
            if (auto stored = path.lock()) *stored = file;
        })
        .Catch([](const std::string& error) { Debug::Log(format("Recording Failed with error: {0}", error)); });
}

// An empty string means no file yet; after a failed stop it stays empty until another recording
// succeeds.
bool AndroidRecordingService::IsRecordingAvailable() { return !preview_path->empty(); }

std::string AndroidRecordingService::GetPreviewPath() { return *preview_path; }

void AndroidRecordingService::ShowRecording() { Debug::LogError("Show recording unimplemented"); }

namespace {
void Unsupported() { Debug::Log("iOSRecordingService is not supported for the current platform"); }
} // namespace

void iOSRecordingService::Initialize(const std::string& /*fileName*/) { Unsupported(); }
// IsInitialized is always false here, so a caller that waits for it first never gets this far.
bool iOSRecordingService::StartRecording() {
    Unsupported();
    return false;
}
void iOSRecordingService::StopRecording() { Unsupported(); }
bool iOSRecordingService::IsRecordingAvailable() {
    Unsupported();
    return false;
}

} // namespace Quillfen::Mobile

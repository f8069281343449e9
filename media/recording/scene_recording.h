#pragma once

// The record control of a play area: hold the record button 3 s to start recording the
// screen, stop by the stop control or after 120 s, then preview, save or share the video.
// Saved recordings are "recording_<d>_<m>_<yyyy>-<h>_<min>_<s>.mp4" with a ".jpg" of the
// screen at the start beside it, directly in the persistent data folder; 9 stored videos
// refuse a new recording.
//
//     recordButton's pointer down/up  -> ButtonDown() / ButtonUp()
//     stop control                    -> StopRecording()
//     option panel                    -> WatchPreview(), SaveVideo(), ShareVideo(GetPreviewPath)
//
// Leaving the area while recording: CheckIfNeedToSave(), then wait for State() == Standby.

#include "engine/async/routine.h"
#include "engine/core/component.h"
#include "engine/core/time.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {
class Image;
class ObjectTemplate;
class Texture2D;
} // namespace Engine

namespace Quillfen::Mobile {
class IRecordingService;
}

namespace Veltra {

enum class RecordingStates : std::int32_t { Standby = 0, Preparing = 1, Recording = 2, Saving = 3 };

class SceneRecording : public Engine::Component {
public:
    static constexpr double INITIALIZATION_TIMEOUT = 2.0; // seconds of real time
    // How long leaving an area waits for the stopped recording's file (real time).
    static constexpr double SAVE_TIMEOUT = 10.0;
    static constexpr int MAX_RECORDINGS = 9;
    static constexpr const char* PREVIEW_NAME = "Pommelby_Preview";
    static constexpr const char* VIDEO_PLAYER_LAYER = "video_player_menu";

    SceneRecording();
    ~SceneRecording() override;

    bool buttonIsHeld = false;
    double currentButtonTimer = 0; // real time since start-up when the hold began; 0 released
    float buttonPressTime = 3;
    float maxVideoLength = 120;
    double recordingStartTime = 0;
    // Set in the editor.
    Engine::Weak<Engine::GameObject> loadingBar;
    Engine::Weak<Engine::GameObject> recordButton;
    Engine::Weak<Engine::Image> recordButtonFillImage;
    Engine::Weak<Engine::GameObject> pauseButton;
    Engine::Weak<Engine::GameObject> videoOptionPanel;
    Engine::Weak<Engine::ObjectTemplate> videoPlayerTemplate;

    // The scene's record control, found once and remembered; none without one.
    static SceneRecording* Instance();
    RecordingStates State() const { return _state; }

    void ButtonDown();
    void ButtonUp();
    void StartRecording();
    void StopRecording();
    // The service could not start the capture.
    void RecordingErrored();
    void WatchPreview();
    // Writes the last recording and its picture into the library; false when nothing was written.
    bool SaveVideo();
    static void ShareVideo(const std::string& filePath);
    void OnShareVideoPath(const std::string& videoPath) { ShareVideo(videoPath); }
    // Shares the last recording, bound to the option panel's share control.
    void ShareLastRecording();
    // Leaving the area: a running recording is stopped and saved (Saving, then Standby).
    void CheckIfNeedToSave();
    static bool HasMicPermission();

    // The ".mp4" files directly in `folder`, in any letter case.
    static int CountRecordings(const std::string& folder);
    // The library path of a recording started at `startTime` (local time).
    static std::string VideoPath(Engine::DateTime startTime);
    Quillfen::Mobile::IRecordingService* RecordingService() const { return _recordingService.get(); }
    // Tests put their own service in.
    void SetRecordingService(std::unique_ptr<Quillfen::Mobile::IRecordingService> service);
    Engine::Texture2D* StartScreenshot() const { return _startScreenshot.Get(); }

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    static Engine::Routine CaptureStartScreenshot(Engine::Weak<SceneRecording> self);
    static Engine::Routine StartWhenReady(Engine::Weak<SceneRecording> self);
    static Engine::Routine SaveBeforeLeaveScene(Engine::Weak<SceneRecording> self);
    void DestroyStartScreenshot();
    static void SetShown(const Engine::Weak<Engine::GameObject>& object, bool shown);

    static Engine::Weak<SceneRecording> _instance;
    RecordingStates _state = RecordingStates::Standby;
    Engine::DateTime _startTime{};
    Engine::Weak<Engine::Texture2D> _startScreenshot;
    std::unique_ptr<Quillfen::Mobile::IRecordingService> _recordingService;
};

} // namespace Veltra

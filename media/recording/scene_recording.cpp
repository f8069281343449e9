/*
 * Drives one recording from the held button to a saved or shared video. OnUpdate turns a full hold
 * into StartRecording, which prepares the service, and a routine moves the state from Preparing to
 * Recording once the service is ready. Stopping returns to Standby at once, while the file arrives
 * later, so preview, save and share each ask the service whether it is available. Saving joins the
 * service's file with the screenshot and start time kept from StartRecording. The state is the
 * shared signal: routines recheck it after waiting, because a stop or an error may have changed it
 * meanwhile.
 */
#include "media/recording/scene_recording.h"

#include "engine/app/application.h"
#include "engine/assets/object_template.h"
#include "engine/core/date_text.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/io/atomic_file.h"
#include "engine/permissions/permission.h"
#include "engine/render/image_conversion.h"
#include "engine/render/screen_capture.h"
#include "engine/render/texture_2d.h"
#include "engine/share/share_sheet.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "media/recording/recording_service.h"
#include "media/video/video_player_ui.h"
#include "ui/layers/layered_ui_controller.h"
#include "ui/popups/popup_template_ui.h"
#include "ui/root/root_ui.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace Veltra {

using Engine::Debug;
using Engine::Time;
using UI::PopupTemplateUI;

Engine::Weak<SceneRecording> SceneRecording::_instance;

namespace {

void ShowPopup(PopupTemplateUI::TemplateType type) {
    if (PopupTemplateUI::Exists()) PopupTemplateUI::Instance()->ShowPopup(type);
}

// An empty file still reads as true with no bytes, so the caller checks for emptiness itself.
bool ReadAll(const std::string& path, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace

// Constructor and destructor are defined here, where IRecordingService is complete, as its
// unique_ptr member requires.
SceneRecording::SceneRecording() = default;

SceneRecording::~SceneRecording() = default;

// The weak reference turns empty when the control is destroyed, so the next call searches again,
// for example after a scene change.
SceneRecording* SceneRecording::Instance() {
    if (!_instance) _instance = Engine::FindObjectOfType<SceneRecording>(true);
    return _instance.Get();
}

void SceneRecording::SetRecordingService(std::unique_ptr<Quillfen::Mobile::IRecordingService> service) {
    _recordingService = std::move(service);
}

void SceneRecording::OnStart() {
    _state = RecordingStates::Standby;
    SetShown(videoOptionPanel, false);
    // A service put in before the start is kept; the default is made only when there is none.
    if (!_recordingService) _recordingService = std::make_unique<Quillfen::Mobile::AndroidRecordingService>();
}

void SceneRecording::OnDestroy() {
    DestroyStartScreenshot();
    // Clears the cache only if it names this object, so a control going away cannot drop another
    // one already remembered.
    if (_instance.Get() == this) _instance = nullptr;
}

void SceneRecording::SetShown(const Engine::Weak<Engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// Handles the hold first, then the display of the state. A completed hold returns early, so the
// controls change from the next frame on.
void SceneRecording::OnUpdate() {
    const double now = Time::RealtimeSinceStartup();
    if (buttonIsHeld) {
        if (!_recordingService) {
            buttonIsHeld = false;
            return;
        }
        // With the default 3 s, a hold begun at 10.0 is at 0.5 at 11.5 s; it fires on the first
        // frame past 13.0, as exactly 1 still only fills the image.
        const double progress = (now - currentButtonTimer) / buttonPressTime;
        if (progress <= 1) {
            if (recordButtonFillImage) recordButtonFillImage->SetFillAmount(static_cast<float>(progress));
        } else {
            // Cleared before anything else, so one hold fires once even if the button stays down.
            buttonIsHeld = false;
            SetShown(loadingBar, false);
            // Counted at the end of the hold, before the service is touched: 8 stored videos still
            // allow a recording, 9 show the popup instead.
            if (CountRecordings(Engine::Application::PersistentDataPath()) >= MAX_RECORDINGS) {
                ShowPopup(PopupTemplateUI::TemplateType::RecordingsFull);
                return;
            }
            // The answer comes later; this recording goes without the microphone until then.
            if (!HasMicPermission()) Engine::Permission::RequestUserPermission(Engine::Permission::Microphone);
            StartRecording();
            return;
        }
    }
    if (_state == RecordingStates::Recording) {
        // The same fill image that showed the hold now shows the share of maxVideoLength used: 30
        // s of 120 fills a quarter. At the limit the recording is stopped as if by the stop
        // control.
        const double elapsed = now - recordingStartTime;
        if (elapsed >= maxVideoLength) {
            StopRecording();
            return;
        }
        SetShown(loadingBar, true);
        if (recordButtonFillImage) recordButtonFillImage->SetFillAmount(static_cast<float>(elapsed / maxVideoLength));
        SetShown(pauseButton, true);
        SetShown(recordButton, false);
    } else {
        SetShown(pauseButton, false);
        SetShown(recordButton, true);
    }
}

void SceneRecording::ButtonDown() {
    currentButtonTimer = Time::RealtimeSinceStartup();
    SetShown(loadingBar, true);
    buttonIsHeld = true;
}

// Letting go early just cancels the hold. During a recording the bar hidden here is shown again by
// the next OnUpdate.
void SceneRecording::ButtonUp() {
    SetShown(loadingBar, false);
    currentButtonTimer = 0;
    buttonIsHeld = false;
}

// Only begins the preparation; recording proper starts in StartWhenReady. A call while Preparing
// or Recording is refused, since Initialize would replace the recorder in use.
void SceneRecording::StartRecording() {
    if (_state == RecordingStates::Preparing || _state == RecordingStates::Recording) {
        Debug::LogError("SceneRecording: StartRecording called but already in Recording state.");
        return;
    }
    if (!_recordingService) {
        Debug::LogError("[SceneRecording] there is no recording service to record with");
        return;
    }
    Debug::Log("Start recording");
    _recordingService->Initialize(PREVIEW_NAME);
    // Set before the routines start, because StartWhenReady gives up when it finds any other
    // state.
    _state = RecordingStates::Preparing;
    DestroyStartScreenshot();
    // This time names the saved file, so it is taken once here and stays the same for every later
    // save attempt.
    _startTime = Time::LocalNow();
    Engine::StartRoutine(this, CaptureStartScreenshot(this));
    Engine::StartRoutine(this, StartWhenReady(this));
}

// Waits for the end of the frame so that the picture is of a fully drawn screen. It shows the
// moment preparation began, slightly before the video's first frame.
Engine::Routine SceneRecording::CaptureStartScreenshot(Engine::Weak<SceneRecording> self) {
    co_await Engine::WaitEndOfFrame();
    if (!self) co_return;
    // Another start may have stored a texture during the wait; it is released before its reference
    // is overwritten.
    self->DestroyStartScreenshot();
    self->_startScreenshot = Engine::ScreenCapture::CaptureScreenshotAsTexture();
}

// Polls once a frame until the service is ready, the state changes or the timeout passes. The weak
// self is tested after each wait, as the control may be destroyed in between.
Engine::Routine SceneRecording::StartWhenReady(Engine::Weak<SceneRecording> self) {
    // Real time, so that a paused game cannot keep the recording preparing.
    const double began = Time::RealtimeSinceStartup();
    co_await Engine::NextFrame();
    while (self) {
        // A stop or error during preparation has already set Standby; leaving here keeps the
        // capture from starting after it was called off.
        if (self->_state != RecordingStates::Preparing) co_return;
        if (self->_recordingService && self->_recordingService->IsInitialized()) {
            if (self->_recordingService->StartRecording()) {
                // Taken when the capture is started, so preparation time does not count towards
                // maxVideoLength.
                self->recordingStartTime = Time::RealtimeSinceStartup();
                // A start the service already reported as failed stays failed.
                if (self->_state == RecordingStates::Preparing) self->_state = RecordingStates::Recording;
            } else {
                self->_state = RecordingStates::Standby;
            }
            co_return;
        }
        // Tested after readiness, so a service that becomes ready in the very frame the 2 s run
        // out is still used.
        if (Time::RealtimeSinceStartup() - began >= INITIALIZATION_TIMEOUT) {
            Debug::LogError("SceneRecording TIMEOUT");
            self->_state = RecordingStates::Standby;
            co_return;
        }
        co_await Engine::NextFrame();
    }
}

// The option panel opens right away, though the file may not be there yet. Called during
// Preparing, it also makes StartWhenReady quit.
void SceneRecording::StopRecording() {
    Debug::Log("Stopping recording");
    if (_recordingService) {
        _recordingService->StopRecording();
        _recordingService->Dispose();
    }
    _state = RecordingStates::Standby;
    SetShown(loadingBar, false);
    SetShown(videoOptionPanel, true);
}

// Reached from the service, either inside its StartRecording call or later from a callback when
// the state is already Recording. Unlike a stop it opens no option panel, as there is nothing to
// preview.
void SceneRecording::RecordingErrored() {
    if (_recordingService) _recordingService->Dispose();
    _state = RecordingStates::Standby;
    SetShown(loadingBar, false);
}

// Plays the service's own file, so a preview works before anything is saved.
void SceneRecording::WatchPreview() {
    Debug::Log("Preview button clicked");
    if (!_recordingService) {
        Debug::LogError("Error: Recording service not set for RecordingServiceVisual");
        return;
    }
    if (!_recordingService->IsRecordingAvailable()) {
        Debug::LogError("Recording wasn't available to show");
        return;
    }
    Debug::Log("Showing recording");
    UI::RootUI* root = UI::RootUI::Exists() ? UI::RootUI::Instance() : nullptr;
    UI::LayeredUIController* layers = root ? root->LayeredController() : nullptr;
    if (!layers) {
        Debug::LogError("[SceneRecording] failed to find RootUI for the video player");
        return;
    }
    UI::LayeredUI* layer = nullptr;
    VideoPlayerUI* player = nullptr;
    // A player registered earlier is reused. A layer of that name with another type gives null and
    // ends the preview, without building a second one.
    if (layers->TryGetLayer(VIDEO_PLAYER_LAYER, layer)) {
        player = dynamic_cast<VideoPlayerUI*>(layer);
    } else if (videoPlayerTemplate) {
        Engine::Canvas* canvas = layers->RootCanvas();
        Engine::GameObject* made = Engine::Instantiate(videoPlayerTemplate.Get(), canvas ? canvas->GetTransform() : nullptr);
        player = made ? made->GetComponent<VideoPlayerUI>() : nullptr;
        if (player) {
            layers->RegisterLayer(player);
        } else if (made) {
            // Without the component the new object could never be registered as a layer, so it is
            // removed again rather than left in the canvas.
            Debug::LogError("[SceneRecording] the video player template has no VideoPlayerUI at its root");
            Engine::Object::DestroyImmediate(made);
        }
    }
    if (!player) return;
    layers->ActivateLayer(player, -1);
    // The handler holds the control weakly, so a player that outlives it simply shares nothing.
    player->onShareVideo.Add([self = Engine::Weak<SceneRecording>(this)](const std::string& path) {
        if (self) self->OnShareVideoPath(path);
    });
    player->PlayVideo(_recordingService->GetPreviewPath());
}

// Numbers are written without padding: day 5, month 3 at 14:07:09 gives
// recording_5_3_<year>-14_7_9.mp4. Seconds are the finest part, so two starts within the same
// second share a path.
std::string SceneRecording::VideoPath(Engine::DateTime startTime) {
    const Engine::CivilTime t = Engine::DateText::ToCivil(startTime);
    const std::string name = Engine::format("recording_{0}_{1}_{2}-{3}_{4}_{5}.mp4", t.day, t.month, t.year, t.hour,
                                            t.minute, t.second);
    return (std::filesystem::path(Engine::Application::PersistentDataPath()) / name).string();
}

// Uses the error_code forms throughout, so a missing or unreadable folder gives 0, or the count so
// far, instead of an exception.
int SceneRecording::CountRecordings(const std::string& folder) {
    std::error_code error;
    int count = 0;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code kind;
        // A folder named like a video is passed over, as is an entry whose type cannot be read.
        if (!it->is_regular_file(kind)) continue;
        std::string extension = it->path().extension().string();
        // The cast to unsigned char matters: tolower is undefined for negative char values, which
        // non-ASCII names can contain.
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (extension == ".mp4") ++count;
    }
    return count;
}

// Both inputs are read and encoded before the first write, so the commonest failures leave the
// folder untouched.
bool SceneRecording::SaveVideo() {
    const std::string path = VideoPath(_startTime);
    std::error_code error;
    // The path depends only on the start time, so saving the same recording twice stops here and
    // the first copy is not overwritten.
    if (std::filesystem::exists(path, error)) {
        Debug::LogError("[SceneRecording] A recording with the path " + path + " already exists!");
        return false;
    }
    if (!_recordingService || !_recordingService->IsRecordingAvailable()) {
        Debug::LogError("[SceneRecording] Recorded file not yet available. Please wait for ReplayKitRecordingState.Available status");
        return false;
    }
    Debug::Log("Writing preview file out to " + path);
    // Nothing is shown as saved unless the video and its picture are both in place; a video
    // without its picture is taken out again.
    std::vector<std::uint8_t> video;
    if (!ReadAll(_recordingService->GetPreviewPath(), video) || video.empty()) {
        Debug::LogError("[SceneRecording] failed to read the recording " + _recordingService->GetPreviewPath());
        return false;
    }
    std::vector<std::uint8_t> picture;
    // The picture stays empty when the capture has not finished or its texture is gone, and the
    // save is then refused.
    if (_startScreenshot) picture = Engine::ImageConversion::EncodeToJPG(*_startScreenshot, 75);
    if (picture.empty()) {
        Debug::LogError("[SceneRecording] failed to save " + path + ": there is no picture of its start");
        return false;
    }
    std::string failure;
    if (!Engine::AtomicFile::Write(path, video, failure)) {
        Debug::LogError("[SceneRecording] failed to save the recording: " + failure);
        std::filesystem::remove(path, error);
        return false;
    }
    // Only the extension changes, so video and picture can be matched by name; the .jpg does not
    // add to CountRecordings.
    const std::string picturePath = std::filesystem::path(path).replace_extension(".jpg").string();
    if (!Engine::AtomicFile::Write(picturePath, picture, failure)) {
        Debug::LogError("[SceneRecording] failed to save the recording's picture: " + failure);
        std::filesystem::remove(path, error);
        return false;
    }
    ShowPopup(PopupTemplateUI::TemplateType::RecordingSaveSuccess);
    SetShown(videoOptionPanel, false);
    return true;
}

void SceneRecording::ShareVideo(const std::string& filePath) { Engine::ShareSheet::ShareFile(filePath); }

void SceneRecording::ShareLastRecording() {
    if (!_recordingService || !_recordingService->IsRecordingAvailable()) {
        Debug::LogError("Recording wasn't available to share");
        return;
    }
    ShareVideo(_recordingService->GetPreviewPath());
}

// Does nothing in any other state, so a recording still Preparing is not stopped here.
// StopRecording must come first, since only a stop makes the file arrive.
void SceneRecording::CheckIfNeedToSave() {
    if (_state != RecordingStates::Recording) return;
    StopRecording();
    Engine::StartRoutine(this, SaveBeforeLeaveScene(this));
}

// Saving tells whoever is leaving to wait. Each way out with the control still alive sets Standby,
// so that wait ends.
Engine::Routine SceneRecording::SaveBeforeLeaveScene(Engine::Weak<SceneRecording> self) {
    self->_state = RecordingStates::Saving;
    const double began = Time::RealtimeSinceStartup();
    bool available = false;
    while (self && !available) {
        available = self->_recordingService && self->_recordingService->IsRecordingAvailable();
        // Leaving never hangs on a recording that does not arrive.
        if (!available && Time::RealtimeSinceStartup() - began >= SAVE_TIMEOUT) {
            Debug::LogError(Engine::format("[SceneRecording] the recording did not arrive within {0} s; leaving without saving it",
                                           SAVE_TIMEOUT));
            self->_state = RecordingStates::Standby;
            co_return;
        }
        // Also runs once after the file is found, so the save happens a frame later and self has
        // to be tested again below.
        co_await Engine::NextFrame();
    }
    if (!self) co_return;
    // The result is not used: a refused save is logged by SaveVideo, and leaving goes on either
    // way.
    self->SaveVideo();
    self->_state = RecordingStates::Standby;
}

bool SceneRecording::HasMicPermission() {
    Debug::Log("Checked Android mic permission");
    return Engine::Permission::HasUserAuthorizedPermission(Engine::Permission::Microphone);
}

// The reference is weak and owns nothing, so the texture has to be destroyed explicitly. Calling
// this with no screenshot is harmless.
void SceneRecording::DestroyStartScreenshot() {
    if (_startScreenshot) Engine::Object::Destroy(_startScreenshot.Get());
    _startScreenshot = nullptr;
}

} // namespace Veltra

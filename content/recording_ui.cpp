/*
 * Builds the recording controls on the HUD, the full-screen video player and two one-button
 * notices. BuildRecordingUI makes the recorder component, gives it its button, bar and panels, and
 * attaches the player's template. Presses reach the recorder or the player layer through weak
 * handles, so they do nothing once the target is gone. Parts that belong to a later state are
 * built at once but start inactive, and the components get them through their fields.
 */
#include "content/recording_ui.h"

#include "content/ui_building.h"

#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/render/render_texture.h"
#include "engine/ui/aspect_ratio_fitter.h"
#include "engine/ui/button.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/video/video_player.h"
#include "flow/areas/load_area.h"
#include "media/recording/scene_recording.h"
#include "media/video/video_player_ui.h"
#include "ui/popups/actor_click_blocker.h"
#include "ui/popups/popup_ui.h"

namespace Farmyard::Content {

using namespace Engine;
using Veltra::SceneRecording;
using Veltra::VideoPlayerUI;

namespace {

const Color kRed(0.9f, 0.25f, 0.2f, 1);
const Color kGreen(0.55f, 0.85f, 0.45f, 1);
const Color kBlue(0.5f, 0.7f, 0.95f, 1);

// Puts both anchors on one point of the parent, so the position counts from there: anchor {0, 1}
// with {80, -80} means 80 right of and 80 below the top left corner, whatever the screen's size.
void Pin(GameObject* object, Vector2 anchor, Vector2 position) {
    RectTransform* rect = RectTransform::Ensure(object);
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
    rect->SetAnchoredPosition(position);
}

// Takes any callable that accepts a SceneRecording& and copies it into the handler. The recorder
// is checked at the click, so the action itself needs no check.
template <typename F> void OnClick(Button* button, Weak<SceneRecording> recorder, F action) {
    button->onClick.Add([recorder, action] {
        if (recorder) action(*recorder.Get());
    });
}

// One OK button is both the close button and the default selection, and it gets no click handler
// here. The message is captured as a pointer, so it must outlive the template, as string literals
// do.
ObjectTemplate* Notice(const char* name, const char* message) {
    return ObjectTemplate::Create(name, [message](GameObject& root) {
        auto* popup = ModalLayer<Veltra::UI::PopupUI>(root, Color(0, 0, 0, 0.35f));
        GameObject* panel = UIRect("Panel", root.GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {640, 360});
        panel->AddComponent<Image>()->SetColor(kPaper);
        GameObject* text = UIRect("Message", panel->GetTransform(), {0, 0.45f}, {1, 0.95f});
        popup->_mainLabel = UILabel(text, message, 44, kInk);
        Button* ok = UIButton("Ok", panel->GetTransform(), "OK", {200, 96}, {0, -90}, kGreen);
        popup->_closeButton = ok;
        popup->_defaultSelectedObject = ok->GetGameObject();
        root.SetActive(false);
    });
}

} // namespace

// The player layer: the video over the whole screen, a tap pauses it; paused, the screen dims,
// a play symbol shows and the close and share controls slide in from the edges.
ObjectTemplate* VideoPlayerTemplate() {
    return ObjectTemplate::Create("VideoPlayerUI", [](GameObject& root) {
        auto* layer = ModalLayer<VideoPlayerUI>(root, Color(0, 0, 0, 1));

        GameObject* video = UIRect("Video", root.GetTransform(), {0, 0}, {1, 1});
        // One texture links the two halves: the player draws into it and the raw image shows it.
        // Its 1280 by 720 matches the fitter's 16:9, so change them together or the picture is
        // stretched.
        auto* texture = Assets::Create<RenderTexture>("RecordingPreview", 1280, 720, 0);
        video->AddComponent<RawImage>()->SetTexture(texture);
        auto* fitter = video->AddComponent<AspectRatioFitter>();
        // Fits the whole picture inside the screen without cropping. On a screen of 1024 by 768 it
        // becomes 1024 by 576, with 96 left above and below, where the black backdrop shows.
        fitter->SetAspectMode(AspectRatioFitter::AspectMode::FitInParent);
        fitter->SetAspectRatio(16.0f / 9.0f);
        layer->_videoAspectRatioFitter = fitter;
        auto* player = root.AddComponent<VideoPlayer>();
        // Keeps the video from starting by itself when the layer is activated.
        player->playOnAwake = false;
        player->SetTargetTexture(texture);
        layer->_videoPlayer = player;
        OnPointer(video, EventTriggerType::PointerClick, [layer = Weak<VideoPlayerUI>(layer)] {
            if (layer) layer->OnTogglePlay();
        });

        GameObject* fade = UIRect("Fade", root.GetTransform(), {0, 0}, {1, 1});
        fade->AddComponent<Image>()->SetColor(Color(0, 0, 0, 0.4f));
        // Taps go through to the video, so a tap anywhere resumes.
        fade->GetComponent<Image>()->SetRaycastTarget(false);
        layer->_fadeOverlayObject = fade;
        GameObject* play = UIRect("Play", root.GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {160, 160});
        play->AddComponent<Image>()->SetColor(Color(1, 1, 1, 0.8f));
        play->GetComponent<Image>()->SetRaycastTarget(false);
        layer->_playButtonObject = play;

        Button* close = UIButton("Close", root.GetTransform(), "X", {110, 110}, {0, 0}, kRed);
        Button* share = UIButton("Share", root.GetTransform(), "Share", {160, 110}, {0, 0}, kBlue);
        close->onClick.Add([layer = Weak<VideoPlayerUI>(layer)] {
            if (layer) layer->OnBack();
        });
        share->onClick.Add([layer = Weak<VideoPlayerUI>(layer)] {
            if (layer) layer->OnShare();
        });
        // With these offsets both buttons end 25 below the top edge; Close keeps 25 from the left
        // edge and Share 30 from the right.
        Pin(close->GetGameObject(), {0, 1}, {80, -80});
        Pin(share->GetGameObject(), {1, 1}, {-110, -80});
        layer->_closeButton = RectTransform::Ensure(close->GetGameObject());
        layer->_shareButton = RectTransform::Ensure(share->GetGameObject());
        // The slides' ends: from just off the top to the corners.
        GameObject* closeFrom = UIRect("CloseFrom", root.GetTransform(), {0, 1}, {0, 1}, {1, 1}, {80, 80});
        // Start and end differ in height alone: 80 above the top edge and 80 below it, a slide of
        // 160. A button 110 high starts with its lower edge 25 above the screen. The end markers
        // repeat the pinned positions, so change both together.
        GameObject* closeTo = UIRect("CloseTo", root.GetTransform(), {0, 1}, {0, 1}, {1, 1}, {80, -80});
        GameObject* shareFrom = UIRect("ShareFrom", root.GetTransform(), {1, 1}, {1, 1}, {1, 1}, {-110, 80});
        GameObject* shareTo = UIRect("ShareTo", root.GetTransform(), {1, 1}, {1, 1}, {1, 1}, {-110, -80});
        layer->_closeButtonStartTarget = RectTransform::Ensure(closeFrom);
        layer->_closeButtonTarget = RectTransform::Ensure(closeTo);
        layer->_shareButtonStartTarget = RectTransform::Ensure(shareFrom);
        layer->_shareButtonTarget = RectTransform::Ensure(shareTo);
        // These are switched off one by one, since activating the root would otherwise show them
        // over a playing video.
        fade->SetActive(false);
        play->SetActive(false);
        close->GetGameObject()->SetActive(false);
        share->GetGameObject()->SetActive(false);
        root.SetActive(false);
    });
}

ObjectTemplate* RecordingSaveSuccessPopup() { return Notice("RecordingSaveSuccessPopup", "Your video is saved!"); }

ObjectTemplate* RecordingsFullPopup() {
    return Notice("RecordingsFullPopup", "There are too many videos. Delete one to record again.");
}

SceneRecording* BuildRecordingUI(Transform* hud, Veltra::LoadArea* toMenu) {
    // The control is a point without size near the top right corner; the parts below are placed
    // from it, so moving it moves them all.
    GameObject* control = UIRect("SceneRecording", hud, {1, 1}, {1, 1}, {0, 0}, {-90, -60});
    auto* recorder = control->AddComponent<SceneRecording>();
    Weak<SceneRecording> weak = recorder;

    Button* record = UIButton("Record", control->GetTransform(), "Rec", {110, 80}, {0, 0}, kRed);
    // Press and release are wired separately, not as a click, because the recorder needs to know
    // how long the button is held.
    OnPointer(record->GetGameObject(), EventTriggerType::PointerDown, [weak] {
        if (weak) weak->ButtonDown();
    });
    OnPointer(record->GetGameObject(), EventTriggerType::PointerUp, [weak] {
        if (weak) weak->ButtonUp();
    });
    recorder->recordButton = record->GetGameObject();

    // The bar under the button: the hold's progress, then the recording's.
    GameObject* bar = UIRect("LoadingBar", control->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {140, 18}, {0, -56});
    bar->AddComponent<Image>()->SetColor(kPaper);
    GameObject* fill = UIRect("Fill", bar->GetTransform(), {0, 0}, {1, 1});
    auto* fillImage = fill->AddComponent<Image>();
    fillImage->SetColor(kRed);
    fillImage->SetType(Image::Type::Filled);
    fillImage->SetFillMethod(Image::FillMethod::Horizontal);
    // The bar starts empty. Neither it nor its fill takes presses.
    fillImage->SetFillAmount(0);
    fillImage->SetRaycastTarget(false);
    bar->GetComponent<Image>()->SetRaycastTarget(false);
    recorder->loadingBar = bar;
    recorder->recordButtonFillImage = fillImage;
    bar->SetActive(false);

    // Stop has the same place and size as Record and covers it while shown. It is kept in
    // pauseButton, but pressing it calls StopRecording.
    Button* stop = UIButton("Stop", control->GetTransform(), "Stop", {110, 80}, {0, 0}, kPaper);
    OnClick(stop, weak, [](SceneRecording& r) { r.StopRecording(); });
    recorder->pauseButton = stop->GetGameObject();
    stop->GetGameObject()->SetActive(false);

    // Below the control: watch, keep or share the last recording.
    GameObject* panel = UIRect("VideoOptions", control->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {180, 330}, {-20, -260});
    // Three buttons 90 high, 105 apart, leave gaps of 15 between them and 15 at the panel's top
    // and bottom. The panel's right edge ends 20 from the screen's.
    panel->AddComponent<Image>()->SetColor(kPaper);
    OnClick(UIButton("Preview", panel->GetTransform(), "Watch", {150, 90}, {0, 105}, kGreen), weak,
            [](SceneRecording& r) { r.WatchPreview(); });
    OnClick(UIButton("Save", panel->GetTransform(), "Save", {150, 90}, {0, 0}, kGreen), weak,
            [](SceneRecording& r) { r.SaveVideo(); });
    OnClick(UIButton("Share", panel->GetTransform(), "Share", {150, 90}, {0, -105}, kBlue), weak,
            [](SceneRecording& r) { r.ShareLastRecording(); });
    recorder->videoOptionPanel = panel;
    panel->SetActive(false);

    recorder->videoPlayerTemplate = VideoPlayerTemplate();
    // `toMenu` may be null, and then nothing is linked. Otherwise the area loader gets the
    // recorder too.
    if (toMenu) toMenu->sceneRecording = recorder;
    return recorder;
}

} // namespace Farmyard::Content

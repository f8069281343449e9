#pragma once

namespace Engine {
class ObjectTemplate;
class Transform;
} // namespace Engine

namespace Veltra {
class LoadArea;
class SceneRecording;
} // namespace Veltra

namespace Farmyard::Content {

// The farm's record control on the HUD at the top right: hold the red button 3 s (its bar
// fills), the stop control while recording, then the panel with preview, save and share. The
// way to the menu asks first while a recording runs.
Veltra::SceneRecording* BuildRecordingUI(Engine::Transform* hud, Veltra::LoadArea* toMenu);

// The full-screen player layer "video_player_menu": a tap pauses, and paused the close and share
// controls slide in.
Engine::ObjectTemplate* VideoPlayerTemplate();

// The popups of the recording library: saved, and full (9 videos).
Engine::ObjectTemplate* RecordingSaveSuccessPopup();
Engine::ObjectTemplate* RecordingsFullPopup();

} // namespace Farmyard::Content

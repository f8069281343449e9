#pragma once

namespace Engine {
class VideoPlayer;
}

namespace Farmyard::Content {

// The splash video's file, remade by scripts/make_splash_video.sh.
inline constexpr const char* kSplashVideoFile = "video/splash.mp4";

// The folder of the files the program ships (videos), in the source tree.
const char* ContentFolder();
// A full-screen picture of the splash video and its player, which does not play by itself. A
// missing or unreadable file leaves the player without a clip, so that it fails to prepare and
// the start-up goes on.
Engine::VideoPlayer* SplashVideo();

} // namespace Farmyard::Content

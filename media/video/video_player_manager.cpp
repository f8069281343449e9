/*
 * Drives the video player on its own object. Opening sets the source and leaves the player paused,
 * PlayPause switches between playing and paused, and CloseWindow stops it and switches the whole
 * object off. The player's target texture is released both on opening and on closing.
 */
#include "media/video/video_player_manager.h"

#include "engine/core/game_object.h"
#include "engine/render/render_texture.h"
#include "engine/video/video_player.h"

namespace Veltra {

void VideoPlayerManager::OnStart() { videoPlayer = GetComponent<Engine::VideoPlayer>(); }

void VideoPlayerManager::OpenVideoScreen(const std::string& url) {
    // An opening can come before OnStart has run, so the player is looked up here as well.
    if (!videoPlayer) videoPlayer = GetComponent<Engine::VideoPlayer>();
    Engine::VideoPlayer* player = videoPlayer.Get();
    if (!player) return;
    if (Engine::RenderTexture* target = player->GetTargetTexture()) target->Release();
    // A player that shows a built-in clip keeps showing clips; one that plays files takes the url.
    if (player->GetClip()) {
        player->SetClip(videoClip.Get());
    } else {
        player->SetUrl(url);
    }
    player->Pause();
    if (play) play->SetActive(true);
}

void VideoPlayerManager::PlayPause() {
    Engine::VideoPlayer* player = videoPlayer.Get();
    if (!player) return;
    if (!player->IsPlaying()) {
        player->Play();
    } else {
        player->Pause();
        if (play) play->SetActive(true);
    }
}

void VideoPlayerManager::CloseWindow() {
    if (Engine::VideoPlayer* player = videoPlayer.Get()) {
        player->Stop();
        if (Engine::RenderTexture* target = player->GetTargetTexture()) target->Release();
    }
    GetGameObject()->SetActive(false);
}

} // namespace Veltra

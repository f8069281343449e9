/*
 * Builds the splash screen's objects in code: a canvas with a video player on the root, and a raw
 * image below it. The two share one render texture of the clip's own size, which the player draws
 * into and the image shows.
 */
#include "content/splash_video.h"

#include "engine/core/game_object.h"
#include "engine/render/render_texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/video/video_clip.h"
#include "engine/video/video_player.h"

#include <string>

namespace Farmyard::Content {

using namespace Engine;

const char* ContentFolder() { return FARMYARD_CONTENT_DIR; }

VideoPlayer* SplashVideo() {
    GameObject* root = GameObject::Create("SplashVideo");
    root->AddComponent<Canvas>();
    auto* player = root->AddComponent<VideoPlayer>();
    player->playOnAwake = false;
    VideoClip* clip = VideoClip::Load(std::string(ContentFolder()) + "/" + kSplashVideoFile, "SplashVideo");
    // The texture takes its size from the clip, so without one neither texture nor picture is
    // made.
    if (!clip) return player;
    player->SetClip(clip);
    auto* texture = Assets::Create<RenderTexture>("SplashVideo", clip->Width(), clip->Height(), 0);
    player->SetTargetTexture(texture);
    GameObject* picture = GameObject::Create("Picture", root->GetTransform());
    RectTransform* rect = RectTransform::Ensure(picture);
    // Anchors in opposite corners with no extra size stretch the picture over its parent.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
    picture->AddComponent<RawImage>()->SetTexture(texture);
    return player;
}

} // namespace Farmyard::Content

// Opens arbitrary bytes as a video file and plays it for a second. Preparing must end at the
// next frame, within the decoder's time bounds, either prepared with facts a picture can have
// or failed with its reason logged; playing and dropping the player must not crash.
#include "fuzz/fuzz_entry.h"

#include "engine/app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/render_texture.h"
#include "engine/video/video_player.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace Farmyard::Fuzz {

int VideoFilePlay(const std::uint8_t* data, std::size_t size) {
    // A fresh headless runtime per input keeps the inputs apart and its data folder is its own.
    Engine::Runtime runtime;
    Engine::LogCapture log;
    const std::string path = (std::filesystem::path(Engine::Application::PersistentDataPath()) / "fuzz.mp4").string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    auto* object = Engine::GameObject::Create("video");
    object->SetActive(false);
    auto* player = object->AddComponent<Engine::VideoPlayer>();
    player->isLooping = true;
    player->SetUrl(path);
    player->SetTargetTexture(Engine::Assets::Create<Engine::RenderTexture>("video", 64, 36));
    object->SetActive(true); // plays on awake
    runtime.Step();
    if (player->IsPrepared() == player->HasFailed()) std::abort();
    if (player->HasFailed()) {
        if (log.CountLevel(Engine::LogLevel::Error) == 0) std::abort();
        return 0;
    }
    if (player->Width() <= 0 || player->Height() <= 0 || !(player->FrameRate() > 0) || !std::isfinite(player->Length()) ||
        player->Length() < 0)
        std::abort();
    runtime.StepFrames(10, 0.1);
    player->SetFrame(0);
    runtime.Step();
    Engine::Object::DestroyImmediate(object);
    return 0;
}

} // namespace Farmyard::Fuzz

FARMYARD_FUZZ_ENTRY(Farmyard::Fuzz::VideoFilePlay)

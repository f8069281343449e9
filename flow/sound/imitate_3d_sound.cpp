#include "flow/sound/imitate_3d_sound.h"

#include "engine/audio/audio_source.h"
#include "engine/math/mathf.h"
#include "flow/camera/main_camera.h"

#include <cmath>
#include <vector>

namespace Veltra {

void Imitate3DSound::Initialize(Engine::AudioSource* src, float pos, float maxDistance, float rolloff) {
    source = src;
    xPos = pos;
    xposSetInInitialize = true;
    maxVolumeDistance = maxDistance;
    rollOffDistance = rolloff;
}

float Imitate3DSound::VolumeAt(float distance, float maxVolume, float maxVolumeDistance, float rollOffDistance) {
    if (distance < maxVolumeDistance) return maxVolume;
    // A roll-off of 0 or less goes silent right at the edge of the full-volume range.
    const float k = rollOffDistance > 0 ? Engine::Mathf::Clamp01((distance - maxVolumeDistance) / rollOffDistance) : 1;
    return maxVolume * (1 - k);
}

void Imitate3DSound::OnStart() {
    std::vector<Imitate3DSound*> others;
    GetComponents(others);
    for (Imitate3DSound* other : others)
        if (other != this) Engine::Object::Destroy(other);
    if (Engine::AudioSource* src = source.Get()) maxVolume = src->Volume();
    if (!xposSetInInitialize) xPos = GetTransform()->Position().x;
    FindMainCamera();
}

void Imitate3DSound::OnUpdate() {
    Engine::AudioSource* src = source.Get();
    if (!src) return;
    // A camera that went with its scene is looked for again (the next area brings its own).
    if (!mainCamera) FindMainCamera();
    Engine::Transform* camera = mainCamera.Get();
    const float distance = camera ? std::abs(camera->Position().x - xPos) : 0.0f;
    src->SetVolume(VolumeAt(distance, maxVolume, maxVolumeDistance, rollOffDistance));
}

void Imitate3DSound::FindMainCamera() {
    MainCamera* camera = Engine::FindObjectOfType<MainCamera>();
    mainCamera = camera ? camera->CachedTransform() : nullptr;
}

} // namespace Veltra

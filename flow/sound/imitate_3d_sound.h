#pragma once

#include "engine/core/component.h"

namespace Engine {
class AudioSource;
}

namespace Veltra {

// Lowers a source's volume with the horizontal distance between the main camera and the
// sound, the way a sound in the world would fade in this side view. Without a main camera the
// sound keeps its full volume.
class Imitate3DSound : public Engine::Component {
public:
    Engine::Weak<Engine::AudioSource> source;
    // World units: full volume up to maxVolumeDistance, silent from maxVolumeDistance +
    // rollOffDistance on, linear in between.
    float maxVolumeDistance = 5;
    float rollOffDistance = 10;
    // Horizontal world position of the sound; its own object's when Initialize gave none.
    float xPos = 0;

    void Initialize(Engine::AudioSource* src, float pos, float maxDistance, float rolloff);

    // The volume at horizontal distance `distance` from the camera.
    static float VolumeAt(float distance, float maxVolume, float maxVolumeDistance, float rollOffDistance);

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void FindMainCamera();

    Engine::Weak<Engine::Transform> mainCamera;
    float maxVolume = 1;
    bool xposSetInInitialize = false;
};

} // namespace Veltra

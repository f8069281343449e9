#pragma once

#include "engine/core/component.h"

namespace Engine {

// The ears of the scene: sources are heard only while an enabled listener exists. A scene
// should have exactly one.
class AudioListener : public Component {
public:
    AudioListener() = default;
    ~AudioListener() override;

    // The master volume of everything heard, 0..1; shared by all listeners of the runtime.
    static float Volume();
    static void SetVolume(float volume);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Engine

#pragma once

// A television that zaps through its channels: each ChangeToNewChannel (bound to a tap) goes
// off -> channel 0 -> 1 -> ... -> last -> off, with a random moment of static before each
// channel. A channel without a texture shows the live picture of the main camera
// (MainCamera::ScreenTexture), which only drawn frames fill: the channels change the same way
// whether anything is drawn or not.
//
//     tv->allChannels = {barnPicture, nullptr};   // the second channel is live
//     tv->ChangeToNewChannel();                    // on: static, then the barn
//
// The picture goes to the screen renderer's property block: "_Static" 1 during static, then 0
// with the channel's texture as "_MainTex".

#include "engine/async/routine.h"
#include "engine/core/component.h"
#include "engine/math/vector2.h"
#include "engine/render/material_property_block.h"
#include "flow/sound/sound_manager.h"

#include <vector>

namespace Engine {
class Renderer;
class Texture;
} // namespace Engine

namespace Veltra {
class SoundSet;
}

namespace Veltra::Abilities {

class TVScreen : public Engine::Component {
public:
    // Set in the editor.
    std::vector<Engine::Weak<Engine::Texture>> allChannels;
    // By channel; a channel without one plays no sound.
    std::vector<Engine::Weak<SoundSet>> channelSounds;
    // Seconds of game time (min, max) of static between channels.
    Engine::Vector2 staticDurationRange{0.5f, 1.0f};
    Engine::Weak<SoundSet> staticAudioSet;
    Engine::Weak<SoundSet> turnOnSoundSet;
    Engine::Weak<SoundSet> turnOffSoundSet;
    // 0..1, of a channel's sound.
    float volume = 0.66f;
    // -1 while the set is off.
    int currentChannel = -1;

    // Bound in the editor.
    void ChangeToNewChannel();

    // Whether the static before a channel is showing.
    bool IsChangingChannel() const { return _channelChange.IsRunning(); }
    SoundHandle StaticSource() const { return _staticSource; }
    SoundHandle ChannelSource() const { return _channelSource; }

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    static Engine::Routine ChangeChannel(Engine::Weak<TVScreen> self);
    void ShowChannel();
    void ApplyBlock();
    static void Return(SoundHandle& source);

    Engine::MaterialPropertyBlock _propertyBlock;
    SoundHandle _staticSource;
    SoundHandle _channelSource;
    Engine::RoutineHandle _channelChange;
};

} // namespace Veltra::Abilities

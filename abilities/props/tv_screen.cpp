/*
 * Steps a renderer through a list of textures, with a timed spell of static ahead of each. A
 * change cancels the pending static and advances the index, then either starts the static
 * coroutine or, past the last channel, disables the renderer and resets the index. The coroutine
 * ends in ShowChannel, which picks texture and sound by the current index. Two handles hold the
 * static and channel sources so that a later step or destruction can return them.
 */
#include "abilities/props/tv_screen.h"

#include "engine/assets/random.h"
#include "engine/audio/audio_source.h"
#include "engine/render/renderer.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "flow/camera/main_camera.h"
#include "flow/sound/sound_set.h"

using namespace Engine;

namespace Veltra::Abilities {

namespace {

int StaticId() {
    static const int id = Shader::PropertyToID("_Static");
    return id;
}

int MainTexId() {
    static const int id = Shader::PropertyToID("_MainTex");
    return id;
}

SoundHandle PlayIfSet(const Weak<SoundSet>& set) { return set ? SoundManager::PlaySound(set.Get()) : SoundHandle(); }

} // namespace

void TVScreen::OnStart() {
    _propertyBlock.Clear();
    Texture* live = MainCamera::ScreenTexture();
    // Empty entries are filled in once here, so ShowChannel needs no special case for the live
    // picture.
    for (Weak<Texture>& channel : allChannels)
        if (!channel) channel = live;
}

void TVScreen::OnDestroy() {
    StopRoutine(_channelChange);
    Return(_staticSource);
    Return(_channelSource);
}

void TVScreen::ChangeToNewChannel() {
    auto* screen = GetComponent<Renderer>();
    if (currentChannel == -1 && screen) screen->SetEnabled(true);
    // With two channels the index goes from -1 to 0, then 1; the next call makes it 2, the list's
    // size, which turns the set off.
    ++currentChannel;
    StopRoutine(_channelChange);
    Return(_staticSource);
    if (currentChannel >= static_cast<int>(allChannels.size())) {
        PlayIfSet(turnOffSoundSet);
        if (screen) screen->SetEnabled(false);
        currentChannel = -1;
        Return(_channelSource);
        return;
    }
    if (currentChannel == 0) PlayIfSet(turnOnSoundSet);
    _channelChange = StartRoutine(this, ChangeChannel(this));
}

Routine TVScreen::ChangeChannel(Weak<TVScreen> self) {
    Return(self->_channelSource);
    self->_propertyBlock.SetFloat(StaticId(), 1);
    self->ApplyBlock();
    self->_staticSource = PlayIfSet(self->staticAudioSet);
    const float wait = Random::Range(self->staticDurationRange.x, self->staticDurationRange.y);
    co_await WaitSeconds(wait);
    if (self) self->ShowChannel();
}

void TVScreen::ShowChannel() {
    Return(_staticSource);
    _propertyBlock.SetFloat(StaticId(), 0);
    _propertyBlock.SetTexture(MainTexId(), allChannels[static_cast<std::size_t>(currentChannel)].Get());
    ApplyBlock();
    const auto channel = static_cast<std::size_t>(currentChannel);
    // The sound list may be shorter than the channel list; channels beyond its end stay silent.
    if (channel < channelSounds.size()) _channelSource = PlayIfSet(channelSounds[channel]);
    if (AudioSource* source = _channelSource.Source()) source->SetVolume(volume);
}

void TVScreen::ApplyBlock() {
    if (auto* screen = GetComponent<Renderer>()) screen->SetPropertyBlock(_propertyBlock);
}

// A returned source is forgotten at once, so that it is never returned or changed twice.
void TVScreen::Return(SoundHandle& source) {
    if (source) SoundManager::ReturnAudioSource(source);
    source = SoundHandle();
}

} // namespace Veltra::Abilities

#pragma once

// Engine-internal: the system sound device, kept apart so that only its source file sees SDL.

namespace Engine::internal {

class AudioDevice;

// None (with a warning) where the system has no sound output.
AudioDevice* OpenAudioDevice(int sampleRate, int channels);
void CloseAudioDevice(AudioDevice* device);
// Hands interleaved float frames to the device; drops them when it is already far ahead.
void QueueAudio(AudioDevice* device, const float* samples, int frames);

} // namespace Engine::internal

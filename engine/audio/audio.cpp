/*
 * Only OpenDevice goes through Get, after checking that a runtime exists; the other calls use
 * TryGet and do nothing, or answer false or an empty span, when there is no mixer.
 */
#include "engine/audio/audio.h"

#include "engine/audio/internal/audio_mixer.h"
#include "engine/core/log.h"

namespace Engine {

bool Audio::OpenDevice() {
    if (!Runtime::TryCurrent()) {
        Debug::LogError("[Audio] cannot open the sound device without an engine runtime");
        return false;
    }
    return internal::AudioMixer::Get().OpenDevice();
}

void Audio::CloseDevice() {
    if (auto* mixer = internal::AudioMixer::TryGet()) mixer->CloseDevice();
}

bool Audio::IsDeviceOpen() {
    auto* mixer = internal::AudioMixer::TryGet();
    return mixer && mixer->IsDeviceOpen();
}

std::span<const float> Audio::LastMix() {
    auto* mixer = internal::AudioMixer::TryGet();
    if (!mixer) return {};
    return mixer->lastMix;
}

} // namespace Engine

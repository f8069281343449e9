// Loads arbitrary bytes as a WAV clip through the public loader. A failure must give none and
// say why; a clip must hold whole frames of 1 to 8 channels at a real rate, its samples numbers
// (float files may hold samples past -1..1, as sound tools leave headroom).
#include "fuzz/fuzz_entry.h"

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <cmath>
#include <cstdlib>
#include <span>

namespace Farmyard::Fuzz {

int WavClipLoad(const std::uint8_t* data, std::size_t size) {
    // Clips are assets of a runtime; a fresh one per input keeps the inputs apart.
    Engine::Runtime runtime;
    Engine::LogCapture log;
    const Engine::AudioClip* clip = Engine::AudioClip::LoadWav(std::span<const std::uint8_t>(data, size), "fuzz");
    if (!clip) {
        if (log.CountLevel(Engine::LogLevel::Error) == 0) std::abort();
        return 0;
    }
    const int channels = clip->Channels();
    if (channels < 1 || channels > 8 || clip->Frequency() < 1) std::abort();
    if (clip->Data().size() % static_cast<std::size_t>(channels) != 0) std::abort();
    for (const float sample : clip->Data())
        if (!std::isfinite(sample)) std::abort();
    if (!std::isfinite(clip->Length()) || clip->Length() < 0) std::abort();
    const int frames = clip->Samples();
    if (clip->Sample(frames, 0) != 0.0f || clip->Sample(-1, 0) != 0.0f) std::abort();
    if (frames > 0 && clip->Sample(frames - 1, channels) != clip->Sample(frames - 1, 0)) std::abort();
    return 0;
}

} // namespace Farmyard::Fuzz

FARMYARD_FUZZ_ENTRY(Farmyard::Fuzz::WavClipLoad)

#pragma once

#include "engine/assets/asset.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Sound data: interleaved float samples in -1..1, `Channels()` values per frame.
class AudioClip final : public AssetType<AudioClip> {
public:
    AudioClip() = default;

    // A clip made in code. Logs and gives none for 0 or more than 8 channels, a frequency that
    // is not positive, or a sample count that is not whole frames; NaN samples become 0.
    static AudioClip* Create(std::string_view name, std::vector<float> samples, int channels, int frequency);
    // Far above any clip the game plays; a larger file is refused unread.
    static constexpr std::size_t MaxWavFileSize = std::size_t{256} << 20;

    // A RIFF/WAVE file as sound tools export it: 8-, 16-, 24- or 32-bit PCM, 32-bit float,
    // ADPCM, A-law or mu-law, plain or extensible, 1 to 8 channels at any rate (kept as is).
    // Missing, damaged, too large or not a regular file: logs and gives none. The name defaults
    // to the file's name without its extension.
    static AudioClip* LoadWav(const std::string& path, std::string_view name = {});
    static AudioClip* LoadWav(std::span<const std::uint8_t> bytes, std::string_view name);

    // Seconds.
    float Length() const;
    int Channels() const { return _channels; }
    // Frames per second.
    int Frequency() const { return _frequency; }
    // Frames (one sample per channel each).
    int Samples() const {
        return _channels > 0 ? static_cast<int>(_data.size() / static_cast<std::size_t>(_channels)) : 0;
    }
    const std::vector<float>& Data() const { return _data; }
    // Channel 0 for a channel the clip does not have; 0 outside the clip.
    float Sample(int frame, int channel) const;

private:
    std::vector<float> _data;
    int _channels = 1;
    int _frequency = 44100;
};

namespace internal {

struct WavData {
    std::vector<float> samples;
    int channels = 0;
    int frequency = 0;
};

// Decodes a whole RIFF/WAVE image; on failure returns false with the reason in `error`.
bool ParseWav(std::span<const std::uint8_t> bytes, WavData& out, std::string& error);

} // namespace internal

} // namespace Engine

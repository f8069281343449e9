/*
 * Turns WAV bytes or ready samples into AudioClip assets. LoadWav from a path reads the file and
 * hands its bytes to the other LoadWav, which has ParseWav decode them through SDL into
 * interleaved floats and passes the result to Create. Create is the one place here that makes the
 * asset, so its checks and its clean-up of bad samples hold for loaded clips too. A refused input
 * is logged and gives a null clip.
 */
#include "engine/audio/audio_clip.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/io/whole_file.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>

namespace Engine {

namespace internal {

namespace {

constexpr int kMaxChannels = 8;
constexpr int kMaxFrequency = 384000;

std::uint32_t ReadU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

bool IsRiffWave(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 && std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
}

// SDL allocates what a chunk header claims before it reads the chunk, so a few damaged bytes
// could ask for gigabytes. Each chunk that claims more than the file holds is cut to what is
// there, which SDL then reads like any truncated file. The bytes begin "RIFF", a size, "WAVE".
std::vector<std::uint8_t> WithChunksBoundedByTheFile(std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> bounded(bytes.begin(), bytes.end());
    std::size_t at = 12;
    // `at` never passes the end, so the unsigned subtraction cannot wrap: the caller has checked
    // for 12 bytes, and each step forward is no longer than what remains.
    while (bounded.size() - at >= 8) {
        std::uint8_t* size = bounded.data() + at + 4;
        const std::size_t remaining = bounded.size() - at - 8;
        const std::size_t claimed = ReadU32(size);
        if (claimed > remaining) {
            // In a 100-byte image a chunk at 36 that claims 1000 has 100 - 36 - 8 = 56 bytes left,
            // so its size becomes 56. It then reaches the end, which leaves no further chunk to
            // walk.
            for (int i = 0; i < 4; ++i) size[i] = static_cast<std::uint8_t>(remaining >> (8 * i));
            break;
        }
        at += 8 + claimed;
        if (claimed % 2 == 1 && at < bounded.size()) ++at; // chunks are padded to even sizes
    }
    return bounded;
}

std::string SdlReason() {
    const char* reason = SDL_GetError();
    return reason && *reason ? reason : "unreadable";
}

} // namespace

bool ParseWav(std::span<const std::uint8_t> bytes, WavData& out, std::string& error) {
    // SDL also reads images without the RIFF header, where the chunk walk above could not
    // bound what it allocates.
    if (!IsRiffWave(bytes)) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    // SDL takes the size as an int, so a larger one would not survive the cast below.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        error = format("{} bytes is more than a clip may hold", bytes.size());
        return false;
    }
    const std::vector<std::uint8_t> bounded = WithChunksBoundedByTheFile(bytes);
    SDL_ClearError();
    // The stream reads from `bounded` without copying it, so the vector has to outlive the load.
    SDL_RWops* stream = SDL_RWFromConstMem(bounded.data(), static_cast<int>(bounded.size()));
    if (!stream) {
        error = SdlReason();
        return false;
    }
    SDL_AudioSpec spec{};
    Uint8* decoded = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close the stream, on failure too, so no return path here closes it.
    if (!SDL_LoadWAV_RW(stream, 1, &spec, &decoded, &length)) {
        error = SdlReason();
        return false;
    }
    // Frees SDL's buffer on each return below, so the samples must be copied out before the end.
    const std::unique_ptr<Uint8, void (*)(Uint8*)> owned(decoded, SDL_FreeWAV);
    if (spec.channels < 1 || spec.channels > kMaxChannels) {
        error = format("{} channels", spec.channels);
        return false;
    }
    if (spec.freq < 1 || spec.freq > kMaxFrequency) {
        error = format("a sample rate of {} Hz", spec.freq);
        return false;
    }
    // Only the sample format changes: the mixer plays any rate and channel count itself.
    SDL_AudioCVT convert;
    // A negative result means the conversion cannot be set up, 0 that the samples are already
    // native floats, and 1 that SDL_ConvertAudio has to run.
    const int needed = SDL_BuildAudioCVT(&convert, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, spec.channels,
                                         spec.freq);
    if (needed < 0) {
        error = SdlReason();
        return false;
    }
    const std::size_t frameBytes = static_cast<std::size_t>(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
    // A partial frame at the end is dropped: with 16-bit stereo at 4 bytes per frame, 1003 bytes
    // become 1000.
    const std::size_t whole = frameBytes > 0 ? length - length % frameBytes : 0;
    // SDL converts in place, so the buffer needs room for the largest step on the way; 1000 bytes
    // of 16-bit samples end as 2000 bytes, or 500 floats.
    std::vector<Uint8> work(whole * static_cast<std::size_t>(std::max(convert.len_mult, 1)));
    if (whole > 0) std::memcpy(work.data(), decoded, whole);
    std::size_t converted = whole;
    if (needed == 1 && whole > 0) {
        convert.buf = work.data();
        convert.len = static_cast<int>(whole);
        if (SDL_ConvertAudio(&convert) != 0) {
            error = SdlReason();
            return false;
        }
        converted = static_cast<std::size_t>(convert.len_cvt);
    }
    out.channels = spec.channels;
    out.frequency = spec.freq;
    out.samples.resize(converted / sizeof(float));
    if (!out.samples.empty()) std::memcpy(out.samples.data(), work.data(), out.samples.size() * sizeof(float));
    return true;
}

} // namespace internal

AudioClip* AudioClip::Create(std::string_view name, std::vector<float> samples, int channels, int frequency) {
    if (channels < 1 || channels > internal::kMaxChannels) {
        Debug::LogError(
            format("[AudioClip] '{}': {} channels is not possible (1 to {})", name, channels, internal::kMaxChannels));
        return nullptr;
    }
    if (frequency < 1 || frequency > internal::kMaxFrequency) {
        Debug::LogError(format("[AudioClip] '{}': a frequency of {} Hz is not possible", name, frequency));
        return nullptr;
    }
    if (samples.size() % static_cast<std::size_t>(channels) != 0) {
        Debug::LogError(
            format("[AudioClip] '{}': {} samples are not whole frames of {} channels", name, samples.size(), channels));
        return nullptr;
    }
    if (!Runtime::TryCurrent()) {
        Debug::LogError(format("[AudioClip] '{}': clips live in an engine runtime and none exists", name));
        return nullptr;
    }
    // Infinities are zeroed as well as NaN, since one such sample would spoil whatever is summed
    // with it in the mix.
    for (float& sample : samples)
        if (!std::isfinite(sample)) sample = 0.0f;
    AudioClip* clip = Assets::Create<AudioClip>(name);
    clip->_data = std::move(samples);
    clip->_channels = channels;
    clip->_frequency = frequency;
    return clip;
}

AudioClip* AudioClip::LoadWav(const std::string& path, std::string_view name) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (WholeFile::Read(path, MaxWavFileSize, bytes, error) != WholeFile::Status::Read) {
        Debug::LogError(format("[AudioClip] cannot read '{}': {}", path, error));
        return nullptr;
    }
    // `stem` is a named local because the view passed on may point into it.
    const std::string stem = std::filesystem::path(path).stem().string();
    return LoadWav(bytes, name.empty() ? std::string_view(stem) : name);
}

AudioClip* AudioClip::LoadWav(std::span<const std::uint8_t> bytes, std::string_view name) {
    internal::WavData wav;
    std::string error;
    if (!internal::ParseWav(bytes, wav, error)) {
        Debug::LogError(format("[AudioClip] '{}' is damaged: {}", name, error));
        return nullptr;
    }
    return Create(name, std::move(wav.samples), wav.channels, wav.frequency);
}

float AudioClip::Length() const {
    return _frequency > 0 ? static_cast<float>(static_cast<double>(Samples()) / _frequency) : 0.0f;
}

float AudioClip::Sample(int frame, int channel) const {
    if (frame < 0 || frame >= Samples()) return 0.0f;
    if (channel < 0 || channel >= _channels) channel = 0;
    // In a stereo clip, frame 3 of channel 1 is at 3 * 2 + 1 = 7.
    return _data[static_cast<std::size_t>(frame) * static_cast<std::size_t>(_channels) +
                 static_cast<std::size_t>(channel)];
}

} // namespace Engine

#include "engine/audio/audio_clip.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/io/whole_file.h"

#include <cmath>
#include <filesystem>
#include <optional>

namespace Engine {

namespace internal {

namespace {

constexpr int kMaxChannels = 8;
constexpr int kMaxFrequency = 384000;

std::uint32_t ReadU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t ReadU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

bool IsTag(const std::uint8_t* p, const char* tag) {
    return p[0] == tag[0] && p[1] == tag[1] && p[2] == tag[2] && p[3] == tag[3];
}

std::string TagText(const std::uint8_t* p) { return std::string(reinterpret_cast<const char*>(p), 4); }

} // namespace

bool ParseWav(std::span<const std::uint8_t> bytes, WavData& out, std::string& error) {
    if (bytes.size() < 12 || !IsTag(bytes.data(), "RIFF") || !IsTag(bytes.data() + 8, "WAVE")) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    std::optional<std::span<const std::uint8_t>> fmt, data;
    // The RIFF size field is often wrong in the wild; the chunks are bounded by the file instead.
    std::size_t at = 12;
    while (bytes.size() - at >= 8) {
        const std::uint8_t* header = bytes.data() + at;
        const std::size_t size = ReadU32(header + 4);
        at += 8;
        if (size > bytes.size() - at) {
            error = format("chunk '{}' runs past the end of the file", TagText(header));
            return false;
        }
        auto body = bytes.subspan(at, size);
        if (IsTag(header, "fmt ") || IsTag(header, "data")) {
            auto& slot = IsTag(header, "fmt ") ? fmt : data;
            if (slot) {
                error = format("a second '{}' chunk", TagText(header));
                return false;
            }
            slot = body;
        }
        at += size;
        if (size % 2 == 1 && at < bytes.size()) ++at; // chunks are padded to even sizes
    }
    if (!fmt || fmt->size() < 16) {
        error = "no format chunk";
        return false;
    }
    if (!data) {
        error = "no data chunk";
        return false;
    }
    const std::uint16_t tag = ReadU16(fmt->data());
    const int channels = ReadU16(fmt->data() + 2);
    const std::uint32_t frequency = ReadU32(fmt->data() + 4);
    const int blockAlign = ReadU16(fmt->data() + 12);
    const int bits = ReadU16(fmt->data() + 14);
    if (tag != 1) {
        error = format("format {} is not plain PCM", tag);
        return false;
    }
    if (bits != 8 && bits != 16) {
        error = format("{}-bit samples are not supported", bits);
        return false;
    }
    if (channels < 1 || channels > kMaxChannels) {
        error = format("{} channels", channels);
        return false;
    }
    if (frequency < 1 || frequency > kMaxFrequency) {
        error = format("a sample rate of {} Hz", frequency);
        return false;
    }
    if (blockAlign != channels * bits / 8) {
        error = format("a block size of {} bytes for {} channels of {} bits", blockAlign, channels, bits);
        return false;
    }
    if (data->size() % static_cast<std::size_t>(blockAlign) != 0) {
        error = "the data ends inside a frame";
        return false;
    }
    out.channels = channels;
    out.frequency = static_cast<int>(frequency);
    out.samples.clear();
    const std::size_t count = data->size() / static_cast<std::size_t>(bits / 8);
    out.samples.reserve(count);
    const std::uint8_t* p = data->data();
    if (bits == 8) {
        for (std::size_t i = 0; i < count; ++i) out.samples.push_back((static_cast<float>(p[i]) - 128.0f) / 128.0f);
    } else {
        for (std::size_t i = 0; i < count; ++i)
            out.samples.push_back(static_cast<float>(static_cast<std::int16_t>(ReadU16(p + 2 * i))) / 32768.0f);
    }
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
    return _data[static_cast<std::size_t>(frame) * static_cast<std::size_t>(_channels) +
                 static_cast<std::size_t>(channel)];
}

} // namespace Engine

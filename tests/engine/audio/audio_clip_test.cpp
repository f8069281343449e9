#include "engine/audio/audio_clip.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace Engine;

namespace {

using Bytes = std::vector<std::uint8_t>;

void Put32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(Bytes& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutTag(Bytes& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

// A WAVE image: the format chunk, an unrelated chunk of odd size, then the data.
Bytes Wav(int channels, int rate, int bits, const Bytes& data, std::uint16_t format = 1) {
    Bytes out;
    PutTag(out, "RIFF");
    Put32(out, 0); // filled below
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, format);
    Put16(out, static_cast<std::uint16_t>(channels));
    Put32(out, static_cast<std::uint32_t>(rate));
    Put32(out, static_cast<std::uint32_t>(rate * channels * bits / 8));
    Put16(out, static_cast<std::uint16_t>(channels * bits / 8));
    Put16(out, static_cast<std::uint16_t>(bits));
    PutTag(out, "LIST");
    Put32(out, 3);
    PutTag(out, "abc"); // and the pad byte
    PutTag(out, "data");
    Put32(out, static_cast<std::uint32_t>(data.size()));
    for (std::uint8_t byte : data) out.push_back(byte);
    const auto riff = static_cast<std::uint32_t>(out.size() - 8);
    for (std::size_t i = 0; i < 4; ++i) out[4 + i] = static_cast<std::uint8_t>(riff >> (8 * i));
    return out;
}

class AudioClipTest : public ::testing::Test {
protected:
    Runtime runtime;
    LogCapture log;
};

TEST_F(AudioClipTest, MadeInCodeKnowsItsLength) {
    AudioClip* clip = AudioClip::Create("tone", std::vector<float>(2 * 22050, 0.5f), 2, 44100);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->GetName(), "tone");
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->Samples(), 22050);
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    EXPECT_EQ(Assets::Find<AudioClip>("tone"), clip);

    AudioClip* cleaned = AudioClip::Create("nan", {std::nanf(""), 1.0f}, 1, 10);
    EXPECT_EQ(cleaned->Sample(0, 0), 0.0f);

    EXPECT_EQ(AudioClip::Create("odd", {0, 0, 0}, 2, 44100), nullptr);
    EXPECT_EQ(AudioClip::Create("none", {}, 0, 44100), nullptr);
    EXPECT_EQ(AudioClip::Create("slow", {0}, 1, 0), nullptr);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 3);
}

TEST_F(AudioClipTest, ReadsSixteenAndEightBitPcm) {
    AudioClip* stereo = AudioClip::LoadWav(Wav(2, 22050, 16, {0x00, 0x40, 0x00, 0xC0, 0xFF, 0x7F, 0x00, 0x80}), "s");
    ASSERT_NE(stereo, nullptr);
    EXPECT_EQ(stereo->Samples(), 2);
    EXPECT_EQ(stereo->Frequency(), 22050);
    EXPECT_FLOAT_EQ(stereo->Sample(0, 0), 0.5f);
    EXPECT_FLOAT_EQ(stereo->Sample(0, 1), -0.5f);
    EXPECT_FLOAT_EQ(stereo->Sample(1, 0), 32767.0f / 32768.0f);
    EXPECT_FLOAT_EQ(stereo->Sample(1, 1), -1.0f);

    AudioClip* mono = AudioClip::LoadWav(Wav(1, 8000, 8, {128, 0, 255}), "m");
    ASSERT_NE(mono, nullptr);
    EXPECT_EQ(mono->Samples(), 3);
    EXPECT_FLOAT_EQ(mono->Sample(0, 0), 0.0f);
    EXPECT_FLOAT_EQ(mono->Sample(1, 0), -1.0f);
    EXPECT_FLOAT_EQ(mono->Sample(2, 0), 127.0f / 128.0f);
    EXPECT_FLOAT_EQ(mono->Length(), 3.0f / 8000.0f);
}

TEST_F(AudioClipTest, DamagedFilesGiveNoneAndSayWhy) {
    const Bytes good = Wav(1, 8000, 16, {1, 2, 3, 4});
    const Bytes truncated(good.begin(), good.end() - 1);
    const Bytes noData(good.begin(), good.end() - 12);
    Bytes badMagic = good;
    badMagic[8] = 'X';
    Bytes hugeChunk = good;
    hugeChunk[good.size() - 5] = 0x7F; // the data chunk claims far more than there is
    struct Case {
        const char* name;
        Bytes bytes;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"empty", {}, "not a RIFF/WAVE file"},
        {"magic", badMagic, "not a RIFF/WAVE file"},
        {"truncated", truncated, "chunk 'data' runs past the end of the file"},
        {"huge", hugeChunk, "chunk 'data' runs past the end of the file"},
        {"no data", noData, "no data chunk"},
        {"float", Wav(1, 8000, 32, {0, 0, 0, 0}, 3), "format 3 is not plain PCM"},
        {"24-bit", Wav(1, 8000, 24, {0, 0, 0}), "24-bit samples are not supported"},
        {"no channels", Wav(0, 8000, 16, {}), "0 channels"},
        {"no rate", Wav(1, 0, 16, {0, 0}), "a sample rate of 0 Hz"},
        {"half frame", Wav(2, 8000, 16, {0, 0, 0, 0, 0, 0}), "the data ends inside a frame"},
    };
    for (const Case& c : cases) {
        log.Clear();
        EXPECT_EQ(AudioClip::LoadWav(c.bytes, c.name), nullptr) << c.name;
        EXPECT_TRUE(log.Contains(std::string("[AudioClip] '") + c.name + "' is damaged: " + c.reason, LogLevel::Error))
            << c.name;
    }
}

TEST_F(AudioClipTest, LoadsFromAFileNamedAfterIt) {
    const auto folder = std::filesystem::temp_directory_path() / ("farmyard-wav-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto path = folder / "moo.wav";
    const Bytes image = Wav(1, 8000, 8, {128, 128});
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    AudioClip* clip = AudioClip::LoadWav(path.string());
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->GetName(), "moo");

    EXPECT_EQ(AudioClip::LoadWav((folder / "missing.wav").string()), nullptr);
    EXPECT_TRUE(log.Contains("[AudioClip] cannot read"));
    // A FIFO in place of a clip is refused at once rather than waited on.
    ASSERT_EQ(::mkfifo((folder / "pipe.wav").c_str(), 0644), 0);
    EXPECT_EQ(AudioClip::LoadWav((folder / "pipe.wav").string()), nullptr);
    EXPECT_TRUE(log.Contains("not a regular file"));
    std::filesystem::remove_all(folder);
}

} // namespace

/*
 * Builds WAVE images in memory byte by byte and checks what AudioClip decodes from them, what it
 * refuses and what it logs. The Put helpers append little-endian fields, Wav arranges them into a
 * whole image from a Format, and Extensible supplies the longer header extension. Tests hand the
 * result to LoadWav and compare samples by frame and channel. The damaged images are cut from a
 * good one at fixed offsets, so those offsets and the layout written by Wav must change together.
 */
#include "engine/audio/audio_clip.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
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

// Shifting works on the value and not on memory, so the lowest byte comes first on any host: 36
// becomes 24 00 00 00 in hex.
void Put32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(Bytes& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Copies four characters and no terminator, so tag must point to at least four readable bytes.
void PutTag(Bytes& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

struct Format {
    std::uint16_t tag = 1; // 1 PCM, 3 float, 0x11 IMA ADPCM, 0xFFFE extensible
    int channels = 1;
    int rate = 8000;
    int bits = 16;
    int blockAlign = 0; // 0: channels x bits / 8
    Bytes extra;        // the format chunk's extension, after its size field
};

// A WAVE image: the format chunk, an unrelated chunk of odd size, then the data.
Bytes Wav(const Format& f, const Bytes& data) {
    // 16-bit stereo gives 2 * 16 / 8 = 4. For 4-bit mono the integer division gives 1 * 4 / 8 = 0,
    // so a compressed format has to set blockAlign itself.
    const int blockAlign = f.blockAlign ? f.blockAlign : f.channels * f.bits / 8;
    Bytes out;
    PutTag(out, "RIFF");
    Put32(out, 0); // filled below
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    // The fixed fields take 16 bytes. An extension adds its own 2-byte size field, hence 18 plus
    // its length.
    Put32(out, static_cast<std::uint32_t>(f.extra.empty() ? 16 : 18 + f.extra.size()));
    Put16(out, f.tag);
    Put16(out, static_cast<std::uint16_t>(f.channels));
    Put32(out, static_cast<std::uint32_t>(f.rate));
    Put32(out, static_cast<std::uint32_t>(f.rate * blockAlign));
    Put16(out, static_cast<std::uint16_t>(blockAlign));
    Put16(out, static_cast<std::uint16_t>(f.bits));
    if (!f.extra.empty()) {
        Put16(out, static_cast<std::uint16_t>(f.extra.size()));
        out.insert(out.end(), f.extra.begin(), f.extra.end());
    }
    PutTag(out, "LIST");
    Put32(out, 3);
    // The literal's terminating zero is the fourth byte. The chunk declares 3 bytes, so a reader
    // has to skip this one as padding; otherwise it would look for the data chunk one byte too
    // early.
    PutTag(out, "abc"); // and the pad byte
    PutTag(out, "data");
    Put32(out, static_cast<std::uint32_t>(data.size()));
    for (std::uint8_t byte : data) out.push_back(byte);
    // The RIFF size leaves out the tag and the size field itself, 8 bytes. It is known only now,
    // so the zero written at offset 4 is overwritten in place.
    const auto riff = static_cast<std::uint32_t>(out.size() - 8);
    for (std::size_t i = 0; i < 4; ++i) out[4 + i] = static_cast<std::uint8_t>(riff >> (8 * i));
    return out;
}

Bytes Wav(int channels, int rate, int bits, const Bytes& data) {
    return Wav(Format{1, channels, rate, bits, 0, {}}, data);
}

// The extensible header: valid bits, channel mask, then the sub-format GUID whose first two
// bytes are the plain format tag.
Bytes Extensible(int validBits, std::uint16_t subFormat) {
    // Adds up to 2 + 4 + 2 + 14 = 22 bytes, which makes Wav declare a format chunk of 18 + 22 =
    // 40.
    Bytes extra;
    Put16(extra, static_cast<std::uint16_t>(validBits));
    Put32(extra, 0x4); // front centre
    Put16(extra, subFormat);
    for (std::uint8_t byte : {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71})
        extra.push_back(byte);
    return extra;
}

class AudioClipTest : public ::testing::Test {
protected:
    Runtime runtime;
    LogCapture log;
};

TEST_F(AudioClipTest, MadeInCodeKnowsItsLength) {
    // The 2 * 22050 values are interleaved over two channels, so they make 22050 frames, and 22050
    // / 44100 is 0.5 s. Samples counts frames, not single values.
    AudioClip* clip = AudioClip::Create("tone", std::vector<float>(2 * 22050, 0.5f), 2, 44100);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->GetName(), "tone");
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->Samples(), 22050);
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    EXPECT_EQ(Assets::Find<AudioClip>("tone"), clip);

    // A value that is not a number is replaced by silence; the clip itself is still made.
    AudioClip* cleaned = AudioClip::Create("nan", {std::nanf(""), 1.0f}, 1, 10);
    EXPECT_EQ(cleaned->Sample(0, 0), 0.0f);

    // Three values cannot be shared out evenly between two channels. This, zero channels and a
    // zero rate are refused with one error each.
    EXPECT_EQ(AudioClip::Create("odd", {0, 0, 0}, 2, 44100), nullptr);
    EXPECT_EQ(AudioClip::Create("none", {}, 0, 44100), nullptr);
    EXPECT_EQ(AudioClip::Create("slow", {0}, 1, 0), nullptr);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 3);
}

TEST_F(AudioClipTest, ReadsSixteenAndEightBitPcm) {
    // Read lowest byte first and divided by 32768: 0x4000 is 16384 and gives 0.5, 0xC000 is -16384
    // and gives -0.5, 0x8000 gives -1. 0x7FFF is 32767, just short of 1, hence the tolerance.
    AudioClip* stereo = AudioClip::LoadWav(Wav(2, 22050, 16, {0x00, 0x40, 0x00, 0xC0, 0xFF, 0x7F, 0x00, 0x80}), "s");
    ASSERT_NE(stereo, nullptr);
    EXPECT_EQ(stereo->Samples(), 2);
    EXPECT_EQ(stereo->Frequency(), 22050);
    EXPECT_FLOAT_EQ(stereo->Sample(0, 0), 0.5f);
    EXPECT_FLOAT_EQ(stereo->Sample(0, 1), -0.5f);
    EXPECT_NEAR(stereo->Sample(1, 0), 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(stereo->Sample(1, 1), -1.0f);

    // 8-bit samples are unsigned with silence at 128: 0 gives (0 - 128) / 128 = -1, and 255 gives
    // 127 / 128, about 0.992.
    AudioClip* mono = AudioClip::LoadWav(Wav(1, 8000, 8, {128, 0, 255}), "m");
    ASSERT_NE(mono, nullptr);
    EXPECT_EQ(mono->Samples(), 3);
    EXPECT_FLOAT_EQ(mono->Sample(0, 0), 0.0f);
    EXPECT_FLOAT_EQ(mono->Sample(1, 0), -1.0f);
    EXPECT_NEAR(mono->Sample(2, 0), 1.0f, 1e-2f);
    EXPECT_FLOAT_EQ(mono->Length(), 3.0f / 8000.0f);
}

// The files sound tools export beyond plain 8- and 16-bit PCM, each holding +0.5 then -0.25.
TEST_F(AudioClipTest, ReadsWideFloatAndExtensibleFiles) {
    Bytes float32;
    for (float v : {0.5f, -0.25f}) {
        // memcpy takes over the float's bit pattern unchanged; a cast would convert 0.5 to the
        // integer 0.
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        Put32(float32, bits);
    }
    // 0x400000 is 4194304, and divided by 8388608 it gives 0.5; 0xE00000 is negative, -2097152,
    // and gives -0.25. The 32-bit values have the same top bytes and so the same results.
    const Bytes pcm24 = {0x00, 0x00, 0x40, 0x00, 0x00, 0xE0};
    const Bytes pcm32 = {0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0xE0};
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const std::vector<Case> cases = {
        {"24-bit", Wav(1, 44100, 24, pcm24)},
        {"32-bit", Wav(1, 96000, 32, pcm32)},
        {"float", Wav(Format{3, 1, 48000, 32, 0, {}}, float32)},
        {"extensible 24-bit", Wav(Format{0xFFFE, 1, 44100, 24, 0, Extensible(24, 1)}, pcm24)},
        {"extensible float", Wav(Format{0xFFFE, 1, 44100, 32, 0, Extensible(32, 3)}, float32)},
    };
    for (const Case& c : cases) {
        AudioClip* clip = AudioClip::LoadWav(c.bytes, c.name);
        ASSERT_NE(clip, nullptr) << c.name << ": " << (log.Entries().empty() ? "" : log.Entries().back().message);
        EXPECT_EQ(clip->Samples(), 2) << c.name;
        EXPECT_FLOAT_EQ(clip->Sample(0, 0), 0.5f) << c.name;
        EXPECT_FLOAT_EQ(clip->Sample(1, 0), -0.25f) << c.name;
    }
}

TEST_F(AudioClipTest, DecodesImaAdpcm) {
    // One mono block of 36 bytes: a header (first sample 4096, step index 0) and 64 zero
    // nibbles, each of which keeps the sample where it is.
    Bytes block = {0x00, 0x10, 0x00, 0x00};
    // 4 header bytes and 32 data bytes with two nibbles each: 64 nibbles plus the header's own
    // sample make 65. At step index 0 the step is 7, and a zero nibble adds 7 >> 3 = 0, so every
    // sample stays at 4096 / 32768 = 0.125.
    block.resize(36, 0);
    Bytes extra;
    Put16(extra, 65); // samples per block
    AudioClip* clip = AudioClip::LoadWav(Wav(Format{0x11, 1, 8000, 4, 36, extra}, block), "adpcm");
    ASSERT_NE(clip, nullptr) << (log.Entries().empty() ? "" : log.Entries().back().message);
    EXPECT_EQ(clip->Samples(), 65);
    for (int frame : {0, 1, 64}) EXPECT_FLOAT_EQ(clip->Sample(frame, 0), 0.125f) << frame;
}

TEST_F(AudioClipTest, DamagedFilesGiveNoneAndSayWhy) {
    const Bytes good = Wav(1, 8000, 16, {1, 2, 3, 4});
    // Leaves 3 of the 4 data bytes: one whole 16-bit frame and half of another.
    const Bytes truncated(good.begin(), good.end() - 1);
    // The last 12 bytes are the data chunk's tag, its size and its 4 bytes of content, so the
    // whole chunk goes.
    const Bytes noData(good.begin(), good.end() - 12);
    Bytes badMagic = good;
    badMagic[8] = 'X';
    Bytes hugeChunk = good;
    // The size field sits just before the 4 data bytes, and this is its highest byte, so the
    // claimed size becomes 0x7F000004.
    hugeChunk[good.size() - 5] = 0x7F; // the data chunk claims far more than there is
    // Chunks without the RIFF header in front: their claims went to the decoder unbounded.
    const Bytes riffless(hugeChunk.begin() + 8, hugeChunk.end());
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"empty", {}},
        {"magic", badMagic},
        {"no RIFF header", riffless},
        {"no data", noData},
        {"unknown format", Wav(Format{0x55, 1, 8000, 16, 0, {}}, {0, 0})},
        {"no channels", Wav(0, 8000, 16, {})},
        {"no rate", Wav(1, 0, 16, {0, 0})},
        {"nine channels", Wav(9, 8000, 8, Bytes(9, 128))},
    };
    for (const auto& [name, bytes] : cases) {
        // Cleared for each case, so that exactly one error can be demanded of each file.
        log.Clear();
        EXPECT_EQ(AudioClip::LoadWav(bytes, name), nullptr) << name;
        ASSERT_EQ(log.CountLevel(LogLevel::Error), 1) << name;
        const std::string& message = log.Entries().back().message;
        const std::string prefix = std::string("[AudioClip] '") + name + "' is damaged: ";
        // Searching backwards from position 0 can match only at the very start. The next check
        // then demands that some reason follows the prefix.
        EXPECT_EQ(message.rfind(prefix, 0), 0u) << message;
        EXPECT_GT(message.size(), prefix.size()) << name;
    }
    // A file cut short, or whose data chunk claims more than the file holds, keeps the whole
    // frames it has (and reads no more than the file).
    for (const auto& [name, bytes] : {std::pair{"truncated", truncated}, std::pair{"huge", hugeChunk}}) {
        AudioClip* cut = AudioClip::LoadWav(bytes, name);
        ASSERT_NE(cut, nullptr) << name;
        // "huge" still holds all 4 data bytes and gives 2 frames; "truncated" gives 1 and drops
        // the odd byte. The std::string makes this a comparison of text and not of pointers.
        EXPECT_EQ(cut->Samples(), name == std::string("huge") ? 2 : 1) << name;
    }
}

TEST_F(AudioClipTest, LoadsFromAFileNamedAfterIt) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("farmyard-wav-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto path = folder / "moo.wav";
    const Bytes image = Wav(1, 8000, 8, {128, 128});
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // LoadWav opens the path.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    AudioClip* clip = AudioClip::LoadWav(path.string());
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->GetName(), "moo");

    EXPECT_EQ(AudioClip::LoadWav((folder / "missing.wav").string()), nullptr);
    EXPECT_TRUE(log.Contains("[AudioClip] cannot read"));
    // A FIFO in place of a clip is refused at once rather than waited on.
    ASSERT_EQ(::mkfifo((folder / "pipe.wav").c_str(), 0644), 0);
    // Nothing ever writes to the pipe, so an ordinary blocking open for reading would hang the
    // test here.
    EXPECT_EQ(AudioClip::LoadWav((folder / "pipe.wav").string()), nullptr);
    EXPECT_TRUE(log.Contains("not a regular file"));
    std::filesystem::remove_all(folder);
}

} // namespace

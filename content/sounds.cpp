/*
 * Computes short sounds sample by sample from sine tones and seeded noise. A wave is a function of
 * time in seconds: Wav samples it into the bytes of a WAV image, Clip loads those bytes, and Set
 * gathers clips in a named SoundSet asset. RegisterSounds does this for the names in sounds.h,
 * filling a buffer first where the sound is made of noise. The two functions at the end offer Clip
 * and Set to other code.
 */
#include "content/sounds.h"

#include "engine/audio/audio_clip.h"
#include "flow/sound/sound_set.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <numbers>
#include <string>
#include <vector>

namespace Farmyard::Content {

using namespace Engine;

namespace {

constexpr int kRate = 22050;
constexpr float kTau = 2 * std::numbers::pi_v<float>;

// The same noise every run, apart from the engine's random stream.
struct Noise {
    std::uint32_t state = 0x2545F491u;
    float Next() {
        // The sequence relies on unsigned arithmetic wrapping at 32 bits. The top 24 bits fit a
        // float exactly and, divided by 2 to the 23rd, give 0 to just under 2, so the result runs
        // from -1 to just under 1.
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
};

// A mono 16-bit PCM WAV image of `seconds`, sample t (seconds) given by `wave`, within -1..1.
std::vector<std::uint8_t> Wav(float seconds, const std::function<float(float)>& wave) {
    // A part of a frame is dropped: 0.09 s gives 1984 frames, not 1984.5.
    const auto frames = static_cast<std::uint32_t>(seconds * kRate);
    std::vector<std::uint8_t> out;
    // Low byte first, as WAV wants: 22050 is 0x5622 and goes out as 22 56 00 00.
    const auto put = [&out](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    const auto tag = [&out](const char* text) { out.insert(out.end(), text, text + 4); };
    tag("RIFF");
    // The size of what follows this field: 36 more header bytes and two for each frame, so 44136
    // for one second.
    put(36 + frames * 2, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2); // PCM
    put(1, 2); // mono
    put(kRate, 4);
    put(kRate * 2, 4);
    put(2, 2);
    put(16, 2);
    tag("data");
    put(frames * 2, 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const float sample = std::clamp(wave(static_cast<float>(i) / kRate), -1.0f, 1.0f);
        // Going through the signed type keeps the two's complement bits, so -1 is written as
        // 0x8001.
        put(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(sample * 32767))), 2);
    }
    return out;
}

AudioClip* Clip(const std::string& name, float seconds, const std::function<float(float)>& wave) {
    return AudioClip::LoadWav(Wav(seconds, wave), name);
}

// A tone gliding from `from` to `to` Hz, with a quick attack and an exponential fall.
std::function<float(float)> Tone(float from, float to, float seconds, float level, float decay) {
    return [=](float t) {
        // The phase is the frequency summed over time, hence the half: a glide from 420 to 840 Hz
        // over 0.16 s makes 100.8 cycles, as a steady 630 Hz would. `seconds` must not be zero.
        const float phase = kTau * (from * t + 0.5f * (to - from) * t * t / seconds);
                // Full level is reached after 5 ms, which avoids a click at the start.
                const float envelope = std::min(1.0f, t * 200) * std::exp(-decay * t);
        return level * envelope * std::sin(phase);
    };
}

Veltra::SoundSet* Set(const char* name, std::initializer_list<AudioClip*> clips, bool looping, int limit = -1) {
    auto* set = Assets::Create<Veltra::SoundSet>(name);
    for (AudioClip* clip : clips)
        if (clip) set->clips.emplace_back(clip);
    set->looping = looping;
    set->maxConsecutivePlaying = limit;
    return set;
}

// Wind that swells once over the loop with two bird calls; the noise is filtered around the
// loop twice so that its end runs into its start without a click.
std::vector<float> FarmAir(float seconds) {
    const auto frames = static_cast<std::size_t>(seconds * kRate);
    std::vector<float> raw(frames), wind(frames);
    Noise noise;
    for (float& sample : raw) sample = noise.Next();
    float low = 0;
    // The second pass keeps `low` from the end of the first and overwrites its output, so wind[0]
    // follows on from the last sample.
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < frames; ++i) wind[i] = low += 0.02f * (raw[i] - low);
    const auto bird = Tone(2600, 3400, 0.12f, 0.18f, 30);
    std::vector<float> air(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / kRate;
        // One whole sine cycle over the loop, between 0.2 and 1, so the level also meets at the
        // seam.
        const float swell = 0.6f + 0.4f * std::sin(kTau * t / seconds);
        float calls = 0;
        for (float at : {0.7f, 0.86f, 2.6f})
            if (t >= at && t < at + 0.12f) calls += bird(t - at);
        air[i] = 1.6f * swell * wind[i] + calls;
    }
    return air;
}

} // namespace

void RegisterSounds() {
    Set(kTouchSounds,
        {Clip("touch_1", 0.09f, Tone(880, 880, 0.09f, 0.35f, 40)), Clip("touch_2", 0.09f, Tone(988, 988, 0.09f, 0.35f, 40))},
        false, 2);
    Set(kPickedUpSounds, {Clip("pick_up", 0.16f, Tone(420, 840, 0.16f, 0.35f, 14))}, false, 1);
    // Whole cycles of every part in 1 s, so the loop has no seam.
    Set(kDraggedSounds, {Clip("dragging", 1.0f, [](float t) {
            const float tremolo = 0.75f + 0.25f * std::sin(kTau * 3 * t);
            return 0.08f * tremolo * (std::sin(kTau * 196 * t) + 0.5f * std::sin(kTau * 294 * t));
        })},
        true, 1);
    Set(kPlacedSounds,
        {Clip("place_1", 0.14f, Tone(150, 90, 0.14f, 0.6f, 30)), Clip("place_2", 0.14f, Tone(180, 110, 0.14f, 0.6f, 30))},
        false, 2);
    const std::vector<float> air = FarmAir(4.0f);
    Set(kFarmAmbience, {Clip("farm_air", 4.0f, [&air](float t) {
            // Rounding turns t back into the index it was made from, despite float error.
            // Capturing `air` by reference is enough, since Clip samples the whole wave before
            // returning.
            return air[std::min(air.size() - 1, static_cast<std::size_t>(std::lround(t * kRate)))];
        })},
        true);

    Noise hiss;
    std::vector<float> fuzz(kRate / 2);
    for (float& sample : fuzz) sample = 0.12f * hiss.Next();
    Set(kTVStaticSounds, {Clip("tv_static", 0.5f, [&fuzz](float t) {
            return fuzz[std::min(fuzz.size() - 1, static_cast<std::size_t>(t * kRate))];
        })},
        true, 1);
    Set(kTVOnSounds, {Clip("tv_on", 0.12f, Tone(600, 1200, 0.12f, 0.3f, 25))}, false, 1);
    Set(kTVOffSounds, {Clip("tv_off", 0.15f, Tone(900, 300, 0.15f, 0.3f, 20))}, false, 1);
    Set(kTVCartoonSounds, {Clip("tv_cartoon", 2.0f, [](float t) {
            static constexpr float notes[] = {523.25f, 659.25f, 783.99f, 659.25f};
            // Four notes of half a second. At t = 1.2 the beat is 2 and inBeat 0.2, so the third
            // note has fallen to about 0.3 of its level.
            const int beat = std::min(3, static_cast<int>(t * 2));
            const float inBeat = t - 0.5f * static_cast<float>(beat);
            return 0.12f * std::exp(-6 * inBeat) * std::sin(kTau * notes[beat] * t);
        })},
        true, 1);
    Set(kTVWeatherSounds, {Clip("tv_weather", 2.0f, [](float t) {
            // One slow swell and 440 cycles of the tone fill the 2 s exactly, so the loop closes.
            return 0.06f * (0.7f + 0.3f * std::sin(kTau * 0.5f * t)) * std::sin(kTau * 220 * t);
        })},
        true, 1);
}

AudioClip* SynthesizedClip(const std::string& name, float seconds, const std::function<float(float)>& wave) {
    return Clip(name, seconds, wave);
}

Veltra::SoundSet* SoundSetOf(const char* name, std::initializer_list<AudioClip*> clips, bool looping, int limit) {
    return Set(name, clips, looping, limit);
}

} // namespace Farmyard::Content

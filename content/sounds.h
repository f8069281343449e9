#pragma once

#include <functional>
#include <initializer_list>
#include <string>

namespace Engine {
class AudioClip;
}

namespace Veltra {
class SoundSet;
}

namespace Farmyard::Content {

// Names of the sound sets the areas use, registered as assets by RegisterSounds.
inline constexpr const char* kTouchSounds = "TouchSounds";
inline constexpr const char* kPickedUpSounds = "PickedUpSounds";
inline constexpr const char* kDraggedSounds = "DraggedSounds";
inline constexpr const char* kPlacedSounds = "PlacedSounds";
inline constexpr const char* kFarmAmbience = "FarmAmbience";
// The farm's TV: its static, switching on and off, and a tune for each picture channel.
inline constexpr const char* kTVStaticSounds = "TVStaticSounds";
inline constexpr const char* kTVOnSounds = "TVOnSounds";
inline constexpr const char* kTVOffSounds = "TVOffSounds";
inline constexpr const char* kTVCartoonSounds = "TVCartoonSounds";
inline constexpr const char* kTVWeatherSounds = "TVWeatherSounds";

// Synthesises the game's short clips, loads each as a WAV image (the way exported files load)
// and makes the sound sets from them.
void RegisterSounds();

// `seconds` of mono samples of `wave` (t in seconds, within -1..1), loaded as a WAV image.
Engine::AudioClip* SynthesizedClip(const std::string& name, float seconds, const std::function<float(float)>& wave);
// A sound set asset `name` of `clips`, at most `limit` of them playing at once (-1: any number).
Veltra::SoundSet* SoundSetOf(const char* name, std::initializer_list<Engine::AudioClip*> clips, bool looping,
                             int limit = -1);

} // namespace Farmyard::Content

#pragma once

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

} // namespace Farmyard::Content

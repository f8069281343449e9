#pragma once

namespace Veltra {

// Channels of game time that can be slowed or paused on their own.
enum class TimeScaleType {
    Player = 0,
    Enemy = 1,
    Menu = 2,
    World = 3,
    Global = 4,   // the engine's own time scale, read as unscaled frame time
    Unscaled = 5, // never scaled, never paused
    LastType = 6, // the channel count
};

} // namespace Veltra

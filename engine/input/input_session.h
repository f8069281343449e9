#pragma once

// A recorded input session: what fingers and keys do at which frames, as a text file that CI,
// tests and anyone reproducing a fault can feed to the program (InputSessionPlayer).
//
//     # a finger drags from the left to the right
//     10 touch 0 began 100 200
//     11 touch 0 moved 140 200
//     12 touch 0 stationary 140 200
//     13 touch 0 ended 140 200
//     20 key Space down
//     21 key Space up
//
// FRAME counts the engine's frames from 1 (the first frame is 1); frames never go back. X and Y
// are screen pixels from the bottom left. `#` starts a comment. A stationary line holds the
// finger where it is (the engine reports a finger that did not move as stationary).

#include "engine/input/key_code.h"
#include "engine/input/touch.h"
#include "engine/math/vector2.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct InputSessionEvent {
    enum class Kind : std::uint8_t { Touch, Key };

    std::int64_t frame = 1;
    Kind kind = Kind::Touch;
    int line = 0; // in the file, from 1
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;
    KeyCode key = KeyCode::None;
    bool down = false;
};

class InputSession {
public:
    // Fingers are numbered 0 to kMaxFinger.
    static constexpr int kMaxFinger = 9;
    // Larger files are refused unread.
    static constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

    // False with the first bad line's number and what was wrong with it.
    static bool Parse(std::string_view text, InputSession& session, int& errorLine, std::string& error);
    // False with "FILE line N: what was wrong", or why the file could not be read.
    static bool Load(const std::string& path, InputSession& session, std::string& error);

    // In file order, which is frame order.
    const std::vector<InputSessionEvent>& Events() const { return _events; }

private:
    std::vector<InputSessionEvent> _events;
};

} // namespace Engine

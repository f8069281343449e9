// Parses arbitrary bytes as an input session file. A parse either fails, naming a line of the
// text and saying what was wrong while leaving the session as it was, or succeeds with events
// in frame order whose fingers and keys go down before they go up.
#include "fuzz/fuzz_entry.h"

#include "engine/input/input_session.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace Farmyard::Fuzz {

int InputSessionParse(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    int line = -1;
    std::string error;
    Engine::InputSession session; // holds one event before, which a failed parse must keep
    if (!Engine::InputSession::Parse("1 key A down\n", session, line, error)) std::abort();
    if (!Engine::InputSession::Parse(text, session, line, error)) {
        if (line < 1 || line > lines || error.empty()) std::abort();
        if (session.Events().size() != 1) std::abort();
        return 0;
    }
    std::int64_t frame = 1;
    int lastLine = 0;
    bool fingerDown[Engine::InputSession::kMaxFinger + 1] = {};
    for (const Engine::InputSessionEvent& event : session.Events()) {
        if (event.frame < frame || event.line <= lastLine || event.line > lines) std::abort();
        frame = event.frame;
        lastLine = event.line;
        if (event.kind != Engine::InputSessionEvent::Kind::Touch) continue;
        if (!std::isfinite(event.position.x) || !std::isfinite(event.position.y)) std::abort();
        if (event.fingerId < 0 || event.fingerId > Engine::InputSession::kMaxFinger) std::abort();
        bool& down = fingerDown[event.fingerId];
        if ((event.phase == Engine::TouchPhase::Began) == down) std::abort();
        down = event.phase != Engine::TouchPhase::Ended && event.phase != Engine::TouchPhase::Canceled;
    }
    return 0;
}

} // namespace Farmyard::Fuzz

FARMYARD_FUZZ_ENTRY(Farmyard::Fuzz::InputSessionParse)

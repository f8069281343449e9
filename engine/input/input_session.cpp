/*
 * Turns session text into a list of events, refusing the whole text at the first bad line. Load
 * reads the file and hands its text to Parse, which cuts it into lines, strips comments and passes
 * what remains to a Reader. The Reader lives for one parse and remembers the last frame and which
 * fingers and keys are down, so a line is judged against those before it. The caller's session is
 * replaced only when every line has passed.
 */
#include "engine/input/input_session.h"

#include "engine/core/format.h"
#include "engine/io/whole_file.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>

namespace Engine {

namespace {

constexpr std::string_view kShape = "expected 'FRAME touch FINGER PHASE X Y' or 'FRAME key NAME down|up'";

// Splits on runs of spaces and tabs, so leading, trailing and repeated blanks yield no empty
// words. The views point into `line` and are valid only as long as its text.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
        std::size_t end = at;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
        if (end > at) words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

template <typename T> std::optional<T> Number(std::string_view word) {
    T value{};
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be consumed: "10x" parses as 10 but stops before the x, so it is
    // refused. A value too large for T sets the error code and is refused too.
    if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

std::optional<TouchPhase> PhaseNamed(std::string_view word) {
    constexpr std::array<std::pair<std::string_view, TouchPhase>, 5> kPhases = {{{"began", TouchPhase::Began},
                                                                                 {"moved", TouchPhase::Moved},
                                                                                 {"stationary", TouchPhase::Stationary},
                                                                                 {"ended", TouchPhase::Ended},
                                                                                 {"canceled", TouchPhase::Canceled}}};
    for (auto [name, phase] : kPhases)
        if (word == name) return phase;
    return std::nullopt;
}

// What one line says, checked against what the lines before it left down.
struct Reader {
    // Holding the line number rather than a flag lets the "already down" message say where the
    // touch began. Line numbers start at 1, which leaves 0 free to mean up.
    std::array<int, InputSession::kMaxFinger + 1> fingerDownAt{}; // line of the began, 0: up
    std::array<int, KeyCodeCount> keyDownAt{};
    std::int64_t lastFrame = 1;
    int lastFrameLine = 0;

    bool Read(std::string_view line, int number, InputSessionEvent& event, std::string& error) {
        const std::vector<std::string_view> words = Words(line);
        // The word count is part of the shape: a touch line with a missing or extra word gets the
        // general format message, not one about a single field.
        const bool touch = words.size() == 6 && words[1] == "touch";
        const bool key = words.size() == 4 && words[1] == "key";
        if (!touch && !key) {
            error = std::string(kShape);
            return false;
        }
        const auto frame = Number<std::int64_t>(words[0]);
        if (!frame || *frame < 1) {
            error = format("the frame must be a whole number from 1 up, got '{}'", words[0]);
            return false;
        }
        // Equal frames pass, so several fingers and keys can act in the same frame.
        if (*frame < lastFrame) {
            error = format("frame {} comes after frame {} (line {}): frames never go back", *frame, lastFrame,
                           lastFrameLine);
            return false;
        }
        // Clears fields left by an earlier use; ReadTouch and ReadKey fill only those of their own
        // kind. The line is set before they run because they record it as the place where a finger
        // or key went down.
        event = {};
        event.frame = *frame;
        event.line = number;
        if (touch ? !ReadTouch(words, event, error) : !ReadKey(words, event, error)) return false;
        lastFrame = *frame;
        lastFrameLine = number;
        return true;
    }

    bool ReadTouch(const std::vector<std::string_view>& words, InputSessionEvent& event, std::string& error) {
        const auto finger = Number<int>(words[2]);
        if (!finger || *finger < 0 || *finger > InputSession::kMaxFinger) {
            error =
                format("the finger must be a whole number from 0 to {}, got '{}'", InputSession::kMaxFinger, words[2]);
            return false;
        }
        const auto phase = PhaseNamed(words[3]);
        if (!phase) {
            error = format("the phase must be began, moved, stationary, ended or canceled, got '{}'", words[3]);
            return false;
        }
        const auto x = Number<float>(words[4]), y = Number<float>(words[5]);
        // from_chars accepts "inf" and "nan" for floats, so parsing alone is not enough and the
        // value must also be finite.
        for (auto [value, word, axis] : {std::tuple{x, words[4], "X"}, std::tuple{y, words[5], "Y"}})
            if (!value || !std::isfinite(*value)) {
                error = format("{} must be a number of pixels, got '{}'", axis, word);
                return false;
            }
        int& downAt = fingerDownAt[static_cast<std::size_t>(*finger)];
        if (*phase == TouchPhase::Began && downAt) {
            error = format("finger {} is already down (since line {})", *finger, downAt);
            return false;
        }
        if (*phase != TouchPhase::Began && !downAt) {
            error = format("finger {} is not down: its touch begins with 'began'", *finger);
            return false;
        }
        if (*phase == TouchPhase::Began) downAt = event.line;
        if (*phase == TouchPhase::Ended || *phase == TouchPhase::Canceled) downAt = 0;
        event.kind = InputSessionEvent::Kind::Touch;
        event.fingerId = *finger;
        event.phase = *phase;
        event.position = {*x, *y};
        return true;
    }

    bool ReadKey(const std::vector<std::string_view>& words, InputSessionEvent& event, std::string& error) {
        const KeyCode key = KeyCodeFromName(words[2]);
        if (key == KeyCode::None) {
            error = format("'{}' is not a key name (keys are named as A, Space, LeftShift, ...)", words[2]);
            return false;
        }
        // The player presses keyboard keys only; a mouse button would be dropped at every frame.
        if (IsMouseKey(key)) {
            error = format("'{}' is a mouse button, not a key: a session presses only keyboard keys (A, Space, "
                           "LeftShift, ...) and touches",
                           words[2]);
            return false;
        }
        if (words[3] != "down" && words[3] != "up") {
            error = format("a key goes down or up, got '{}'", words[3]);
            return false;
        }
        const bool down = words[3] == "down";
        // Same scheme as for fingers: down needs a 0 here and stores the line, up needs a line and
        // stores 0. A repeated down is therefore an error, not a key repeat.
        int& downAt = keyDownAt[static_cast<std::size_t>(key)];
        if (down && downAt) {
            error = format("key {} is already down (since line {})", words[2], downAt);
            return false;
        }
        if (!down && !downAt) {
            error = format("key {} is not down", words[2]);
            return false;
        }
        downAt = down ? event.line : 0;
        event.kind = InputSessionEvent::Kind::Key;
        event.key = key;
        event.down = down;
        return true;
    }
};

} // namespace

bool InputSession::Parse(std::string_view text, InputSession& session, int& errorLine, std::string& error) {
    std::vector<InputSessionEvent> events;
    Reader reader;
    int number = 0;
    // `<=` lets the text after the last newline count as a line, even when empty. "a\n" has size
    // 2: the first pass moves `at` to 2, the second sees an empty line, and `at` becomes 3, ending
    // the loop. Empty text gives one blank line and so a valid session without events.
    for (std::size_t at = 0; at <= text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        // Counted before blank and comment lines are skipped, so reported numbers match the file
        // as an editor shows it.
        ++number;
        if (const std::size_t comment = line.find('#'); comment != std::string_view::npos)
            line = line.substr(0, comment);
        // With CRLF line ends the '\r' would otherwise stick to the last word, and "down\r" would
        // not match "down".
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
        InputSessionEvent event;
        if (!reader.Read(line, number, event, error)) {
            errorLine = number;
            return false;
        }
        events.push_back(event);
    }
    // Reached only when all lines were good; on failure the session keeps its former events.
    session._events = std::move(events);
    errorLine = 0;
    error.clear();
    return true;
}

bool InputSession::Load(const std::string& path, InputSession& session, std::string& error) {
    std::vector<std::uint8_t> bytes;
    std::string why;
    switch (WholeFile::Read(path, kMaxFileBytes, bytes, why)) {
    case WholeFile::Status::Read: break;
    case WholeFile::Status::Missing: error = format("{}: there is no such file", path); return false;
    case WholeFile::Status::NotRegular: error = format("{}: not a regular file", path); return false;
    case WholeFile::Status::TooLarge:
        error = format("{}: it is more than a session file may hold ({} bytes)", path, kMaxFileBytes);
        return false;
    case WholeFile::Status::CannotOpen:
    case WholeFile::Status::ReadFailed: error = format("{}: cannot be read: {}", path, why); return false;
    }
    // Parse works on views into this string, so it must outlive the call. The events hold no
    // views, so it can go afterwards.
    const std::string text(bytes.begin(), bytes.end());
    int line = 0;
    std::string what;
    if (!Parse(text, session, line, what)) {
        error = format("{} line {}: {}", path, line, what);
        return false;
    }
    return true;
}

} // namespace Engine

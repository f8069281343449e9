#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Log, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string message;
};

// The engine's log. Messages go to the console unless a capture is listening.
struct Debug {
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void Write(LogLevel level, std::string_view message);
};

// Collects every message while it lives; the newest capture wins. Tests assert on it.
class LogCapture {
public:
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return _entries; }
    bool Contains(std::string_view text, LogLevel level) const;
    bool Contains(std::string_view text) const;
    int Count(std::string_view text) const;
    int CountLevel(LogLevel level) const;
    void Clear() { _entries.clear(); }

private:
    friend struct Debug;
    std::vector<LogEntry> _entries;
    LogCapture* _previous = nullptr;
    bool _echo = false;
};

} // namespace Engine

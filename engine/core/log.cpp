/*
 * Sends log messages to stderr or to a listening capture. The level shortcuts all end in Write,
 * which holds the lock while it stores the message in the newest LogCapture, and prints only when
 * there is no capture or that one echoes. Captures form a chain through _previous, so they have to
 * end in the reverse order of their making.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace Engine {

namespace {
LogCapture* gCapture = nullptr;
std::mutex gLogLock;

// Every level on one unbuffered stream, each line in one write: lines keep the order they were
// logged in and never splice, whatever the output is redirected to.
void Print(LogLevel level, std::string_view message) {
    std::string line = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    line.append(message);
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stderr);
}
} // namespace

void Debug::Log(std::string_view message) { Write(LogLevel::Log, message); }
void Debug::LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogLevel::Error, message); }

void Debug::Write(LogLevel level, std::string_view message) {
    const std::lock_guard<std::mutex> lock(gLogLock);
    if (gCapture) {
        // The entry owns a copy of the text, as the view may not outlive the call. Outer captures
        // get nothing while an inner one listens.
        gCapture->_entries.push_back({level, std::string(message)});
        if (!gCapture->_echo) return;
    }
    Print(level, message);
}

LogCapture::LogCapture(bool echo) : _previous(gCapture), _echo(echo) { gCapture = this; }

LogCapture::~LogCapture() { gCapture = _previous; }

bool LogCapture::Contains(std::string_view text, LogLevel level) const {
    for (const auto& entry : _entries)
        if (entry.level == level && entry.message.find(text) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(std::string_view text) const {
    for (const auto& entry : _entries)
        if (entry.message.find(text) != std::string::npos) return true;
    return false;
}

// Counts entries, not occurrences: a message holding the text twice adds one. An empty text
// matches every entry.
int LogCapture::Count(std::string_view text) const {
    int count = 0;
    for (const auto& entry : _entries)
        if (entry.message.find(text) != std::string::npos) ++count;
    return count;
}

int LogCapture::CountLevel(LogLevel level) const {
    int count = 0;
    for (const auto& entry : _entries)
        if (entry.level == level) ++count;
    return count;
}

} // namespace Engine

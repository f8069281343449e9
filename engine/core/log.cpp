#include "engine/core/log.h"

#include <cstdio>

namespace Engine {

namespace {
LogCapture* gCapture = nullptr;

void Print(LogLevel level, std::string_view message) {
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    std::fprintf(level == LogLevel::Log ? stdout : stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()),
                 message.data());
}
} // namespace

void Debug::Log(std::string_view message) { Write(LogLevel::Log, message); }
void Debug::LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogLevel::Error, message); }

void Debug::Write(LogLevel level, std::string_view message) {
    if (gCapture) {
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

/*
 * Collects log lines in memory on a component that is created on demand, and writes them out in
 * one go when that component is destroyed. The run's state holds only a weak reference to it, so
 * the scene object owns the text.
 */
#include "tools/debug/output_log.h"

#include "engine/app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/io/atomic_file.h"

#include <exception>
#include <filesystem>
#include <span>

namespace Veltra {

namespace {
struct LoggerState {
    Engine::Weak<OutputLog> s_CurrentLogger;
};
} // namespace

OutputLog* OutputLog::CurrentLogger() { return Engine::Runtime::RunState<LoggerState>().s_CurrentLogger.Get(); }

void OutputLog::Log(std::string_view text) {
    auto& state = Engine::Runtime::RunState<LoggerState>();
    OutputLog* logger = state.s_CurrentLogger.Get();
    if (!logger) {
        logger = Engine::GameObject::Create("[Output Logger]")->AddComponent<OutputLog>();
        // Remembered so that later calls append to the same object; once it is destroyed the
        // reference reads as null and the next call starts an empty log.
        state.s_CurrentLogger = logger;
    }
    logger->stringBuilder.append(text);
    logger->stringBuilder.push_back('\n');
}

std::string OutputLog::OutputPath() {
    return (std::filesystem::path(Engine::Application::PersistentDataPath()) / "output.txt").string();
}

void OutputLog::OnDestroy() {
    // Runs while the run or its scene ends: nothing may escape from here.
    try {
        // Failure has two routes, a false result with its reason in this string and an exception;
        // both end in the error log.
        std::string error;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(stringBuilder.data());
        if (!Engine::AtomicFile::Write(OutputPath(), std::span(bytes, stringBuilder.size()), error))
            Engine::Debug::LogError("[OutputLog] failed to write the log: " + error);
    } catch (const std::exception& failure) {
        Engine::Debug::LogError(std::string("[OutputLog] failed to write the log: ") + failure.what());
    }
}

} // namespace Veltra

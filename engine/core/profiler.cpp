/*
 * Keeps the profiler switches in a service owned by the current runtime, so they go when that
 * runtime ends; nothing here acts on them.
 */
#include "engine/core/profiler.h"

#include "engine/core/runtime.h"

namespace Engine {

namespace {

struct ProfilerState final : RuntimeService {
    bool enabled = false;
    bool binaryLog = false;
    std::string logFile;
};

ProfilerState& State() { return Runtime::Service<ProfilerState>(); }

} // namespace

bool Profiler::Enabled() { return State().enabled; }
void Profiler::SetEnabled(bool enabled) { State().enabled = enabled; }
bool Profiler::EnableBinaryLog() { return State().binaryLog; }
void Profiler::SetEnableBinaryLog(bool enabled) { State().binaryLog = enabled; }
const std::string& Profiler::LogFile() { return State().logFile; }
void Profiler::SetLogFile(std::string_view path) { State().logFile = path; }

bool Profiler::GpuFrameTime(float& milliseconds) {
    // Zeroed although the call fails, so a caller that ignores the result does not read a stale
    // number.
    milliseconds = 0;
    return false;
}

} // namespace Engine

/*
 * Switches the engine profiler on and off through the lifetime of one object kept in the run's
 * state. Begin creates that object and End destroys it, and the constructor and destructor do the
 * switching, so a run that ends mid-sample also stops the profiler.
 */
#include "tools/debug/profile_sample.h"

#include "engine/app/application.h"
#include "engine/core/format.h"
#include "engine/core/profiler.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

#include <filesystem>
#include <memory>

namespace Veltra {

namespace {
struct SampleState {
    std::unique_ptr<ProfileSample> _current;
    // Kept beside the sample, not inside it, so it can still be read after End.
    std::int64_t _initialFrame = 0;
};
SampleState& State() { return Engine::Runtime::RunState<SampleState>(); }
} // namespace

ProfileSample::ProfileSample(std::string_view logFileName) {
    if (!logFileName.empty()) {
        std::string file(logFileName);
        if (!std::filesystem::path(file).has_extension()) file += ".log";
        Engine::Profiler::SetLogFile(file);
        Engine::Profiler::SetEnableBinaryLog(true);
    }
    State()._initialFrame = Engine::Time::FrameCount();
    Engine::Profiler::SetEnabled(true);
}

ProfileSample::~ProfileSample() {
    Engine::Profiler::SetLogFile("");
    Engine::Profiler::SetEnabled(false);
    Engine::Profiler::SetEnableBinaryLog(false);
}

void ProfileSample::Begin(std::string_view logFileName) {
    // The profiler's switches first, so that they outlive the sample the run keeps (services go
    // newest first) and ending the run can still switch them off.
    Engine::Profiler::Enabled();
    SampleState& state = State();
    // A second Begin leaves the running sample, its log file and its initial frame as they were.
    if (!state._current) state._current = std::make_unique<ProfileSample>(logFileName);
}

void ProfileSample::End() { State()._current.reset(); }
bool ProfileSample::IsRunning() { return State()._current != nullptr; }
std::int64_t ProfileSample::InitialFrame() { return State()._initialFrame; }

std::string ProfileSample::GenerateUniqueFileName(std::string_view filename) {
    const std::filesystem::path folder = Engine::Application::PersistentDataPath();
    std::string candidate;
    // With "farm-01.log" present, "farm" gives "farm-02.log". A failed existence check returns
    // false, so that name counts as free.
    for (int n = 1; n < MAX_SAMPLE_NAMES; ++n) {
        candidate = Engine::format("{}-{:02}.log", filename, n);
        std::error_code error;
        if (!std::filesystem::exists(folder / candidate, error)) break;
    }
    return candidate;
}

} // namespace Veltra

#pragma once

// One profiler sample at a time, optionally logged to a file:
//
//     ProfileSample::Begin(ProfileSample::GenerateUniqueFileName("farm"));
//     ...
//     ProfileSample::End();

#include <cstdint>
#include <string>
#include <string_view>

namespace Veltra {

class ProfileSample {
public:
    static constexpr int MAX_SAMPLE_NAMES = 100;

    // Nothing while a sample runs. A non-empty name (".log" added when it has no extension)
    // becomes the profiler's binary log file.
    static void Begin(std::string_view logFileName);
    // Nothing without a sample.
    static void End();
    static bool IsRunning();
    // Frame count when the running (or last) sample began.
    static std::int64_t InitialFrame();
    static void CreateMarker(std::string_view /*label*/) {}
    // "{name}-01.log", "-02" … : the first not in the data folder; "-99" when all are taken.
    static std::string GenerateUniqueFileName(std::string_view filename);

    explicit ProfileSample(std::string_view logFileName);
    // Switches the profiler and its log off.
    ~ProfileSample();
    ProfileSample(const ProfileSample&) = delete;
    ProfileSample& operator=(const ProfileSample&) = delete;
};

} // namespace Veltra

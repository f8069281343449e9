#pragma once

// A recording service under the test's control: ready at once, and a stop makes the file
// at `file` available unless `arrives` is false.

#include "media/recording/recording_service.h"

#include <string>

namespace Farmyard::Testing {

class FakeRecordingService : public Quillfen::Mobile::IRecordingService {
public:
    explicit FakeRecordingService(std::string file = {}) : file(std::move(file)) {}

    void Initialize(const std::string&) override {
        ++initialized;
        path.clear();
    }
    bool IsInitialized() override { return ready; }
    bool StartRecording() override {
        recording = true;
        return starts;
    }
    void StopRecording() override {
        recording = false;
        if (arrives) path = file;
    }
    bool IsRecordingAvailable() override { return !path.empty(); }
    std::string GetPreviewPath() override { return path; }
    void ShowRecording() override {}
    void Dispose() override {}

    std::string file;
    std::string path;
    bool ready = true;
    bool starts = true;
    bool arrives = true;
    bool recording = false;
    int initialized = 0;
};

} // namespace Farmyard::Testing

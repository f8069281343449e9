#pragma once

// The platform's screen capture behind one interface, so the record control never sees the
// recorder. Prepare, start, stop, in that order; the finished file's path arrives after the stop.
//
//     service->Initialize("Pommelby_Preview");
//     // frames later, once service->IsInitialized():
//     service->StartRecording();
//     service->StopRecording();
//     // frames later, once service->IsRecordingAvailable():
//     CopyFrom(service->GetPreviewPath());

#include <memory>
#include <string>

namespace Engine {
class ScreenRecorder;
}

namespace Quillfen::Mobile {

class IRecordingService {
public:
    virtual ~IRecordingService() = default;

    // A fresh recorder, prepared in the background; `fileName` may name the file.
    virtual void Initialize(const std::string& fileName) = 0;
    virtual bool IsInitialized() = 0;
    virtual bool StartRecording() = 0;
    virtual void StopRecording() = 0;
    virtual bool IsRecordingAvailable() = 0;
    virtual std::string GetPreviewPath() = 0;
    virtual void ShowRecording() = 0;
    virtual void Dispose() = 0;
};

// Over the engine's screen recorder, with the microphone when the user allowed it.
class AndroidRecordingService : public IRecordingService {
public:
    AndroidRecordingService();
    ~AndroidRecordingService() override;

    void Initialize(const std::string& fileName) override;
    bool IsInitialized() override;
    bool StartRecording() override;
    void StopRecording() override;
    bool IsRecordingAvailable() override;
    std::string GetPreviewPath() override;
    void ShowRecording() override;
    void Dispose() override {}

private:
    std::unique_ptr<Engine::ScreenRecorder> m_recorder;
    // Shared with the stop callback, which may settle after a new Initialize.
    std::shared_ptr<std::string> preview_path;
};

// No capture on this platform: every call logs so and every query answers false.
class iOSRecordingService : public IRecordingService {
public:
    void Initialize(const std::string& fileName) override;
    bool IsInitialized() override { return false; }
    bool StartRecording() override;
    void StopRecording() override;
    bool IsRecordingAvailable() override;
    std::string GetPreviewPath() override { return {}; }
    void ShowRecording() override {}
    void Dispose() override {}
};

} // namespace Quillfen::Mobile

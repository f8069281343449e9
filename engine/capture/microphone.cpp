/*
 * Lists the sound input devices through SDL, unless a test has set its own list, which lives in a
 * runtime service and so ends with the runtime.
 */
#include "engine/capture/microphone.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <SDL.h>

#include <optional>

namespace Engine {

namespace {

// An unset list means the machine is asked; an empty one stands for a machine without a
// microphone.
struct DevicesForTesting final : RuntimeService {
    std::optional<std::vector<std::string>> devices;
};

} // namespace

std::vector<std::string> Microphone::Devices() {
    if (const auto* testing = Runtime::TryService<DevicesForTesting>(); testing && testing->devices) return *testing->devices;
    std::vector<std::string> names;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return names;
    const int count = SDL_GetNumAudioDevices(1);
    for (int i = 0; i < count; ++i)
        if (const char* name = SDL_GetAudioDeviceName(i, 1)) names.emplace_back(name);
    // SDL counts its initialisations, so this undoes only the one above.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return names;
}

void Microphone::SetDevicesForTesting(std::vector<std::string> devices) {
    if (!Runtime::TryCurrent()) {
        Debug::LogError("[Microphone] test devices can be set only while an engine runtime runs");
        return;
    }
    Runtime::Service<DevicesForTesting>().devices = std::move(devices);
}

} // namespace Engine

// Plays the real game on a data folder whose slot0.dat is the input: the start-up reads the slot,
// the farm restores from it, 60 frames of play, then the quit saves. No sanitizer may fire, the
// farm must come up and the quit end within their bounds (a hang is a failure), and the slot
// written back must load whole.
#include "fuzz/fuzz_entry.h"

#include "content/content.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/input/input_injector.h"
#include "engine/io/whole_file.h"
#include "flow/loading/loading_controller.h"
#include "flow/save/save_on_quit.h"
#include "flow/save/storage_container.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace Farmyard::Fuzz {
namespace {

// The splash and the loads take about 600 frames; ten times that is a hang.
constexpr int kMaxFramesToArrive = 6000;
constexpr int kFramesOnTheFarm = 60;

bool ArriveIn(Engine::Runtime& runtime, std::string_view scene) {
    for (int i = 0; i < kMaxFramesToArrive; ++i) {
        runtime.Step(1.0 / 60.0);
        const bool idle =
            Veltra::Loading::LoadingController::Exists() && !Veltra::Loading::LoadingController::Instance()->IsLoading();
        if (idle && Engine::Scenes::GetActive().Name() == scene) return true;
    }
    return false;
}

// A finger taps the screen point `at` (pixels from the bottom left).
void Tap(Engine::Runtime& runtime, Engine::Vector2 at) {
    Engine::InputInjector::TouchDown(0, at);
    runtime.Step(1.0 / 60.0);
    Engine::InputInjector::TouchUp(0, at);
    runtime.Step(1.0 / 60.0);
}

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "farm_slot_fuzz: %s\n", what);
    std::abort();
}

// One data folder for the process, emptied before each input.
const std::filesystem::path& DataFolder() {
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("farmyard_farm_slot_fuzz_" + std::to_string(::getpid()));
    return folder;
}

} // namespace

int FarmSlot(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& folder = DataFolder();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder);
    const std::string slot = (folder / "slot0.dat").string();
    std::ofstream(slot, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        // Quiet: a damaged slot is meant to be logged, and the fuzzer's own output matters more.
        Engine::LogCapture quiet;
        Engine::RuntimeSettings settings;
        settings.dataPath = folder.string();
        Engine::Runtime runtime(settings);
        Content::RegisterAll();
        Engine::Scenes::Load(0);
        if (!ArriveIn(runtime, "MainMenu")) Fail("the main menu never came up");
        // Play on the main menu, then the farm on the map.
        Tap(runtime, {640, 400});
        if (!ArriveIn(runtime, "MapMenu")) Fail("the map never came up");
        Tap(runtime, {440, 360});
        if (!ArriveIn(runtime, "Farm")) Fail("the farm never came up");
        runtime.StepFrames(kFramesOnTheFarm);
        if (!Veltra::SaveOnQuit::QuitAndFinishSaving(runtime)) Fail("the quit did not save the farm");
    }
    std::vector<std::uint8_t> written;
    std::string error;
    if (Engine::WholeFile::Read(slot, std::size_t{256} << 20, written, error) != Engine::WholeFile::Status::Read)
        Fail("the quit left no slot file");
    const auto container = std::make_shared<Veltra::StorageContainer>();
    if (!container->TryLoad(written)) Fail("the slot written back does not load");
    std::filesystem::remove_all(folder, ignored);
    return 0;
}

} // namespace Farmyard::Fuzz

FARMYARD_FUZZ_ENTRY(Farmyard::Fuzz::FarmSlot)

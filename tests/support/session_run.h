#pragma once

// The whole program as `farmyard --headless --input` runs it, for the content tests: the game's
// content registered, the first scene asked for and a session fed frame by frame, on a data
// folder of the test's. The test steps `runtime`, looks, and quits through `QuitAndSave`.

#include "content/content.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/input/input_session.h"
#include "engine/input/input_session_player.h"
#include "flow/save/save_on_quit.h"
#include "flow/save/slot_file.h"
#include "flow/save/storage_container.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace Farmyard::Testing {

// The text of a session of fuzz/seeds/input_session/, which the tests play as the fuzzer's seeds.
inline std::string SeedSession(const char* name) {
    const char* source = std::getenv("FARMYARD_SOURCE_DIR");
    EXPECT_NE(source, nullptr) << "ctest sets FARMYARD_SOURCE_DIR";
    return ReadFile((std::filesystem::path(source ? source : ".") / "fuzz" / "seeds" / "input_session" / name).string());
}

// The slot file the program wrote into `data`; empty, with a failure, when there is none to read.
inline std::unique_ptr<Veltra::StorageContainer> ReadSlot(const TempFolder& data) {
    auto slot = std::make_unique<Veltra::StorageContainer>();
    EXPECT_EQ(Veltra::SlotFile::Read(*slot, data.PathOf("slot0.dat")), Veltra::SlotFile::ReadResult::Loaded)
        << "no slot file";
    return slot;
}

class SessionRun {
public:
    // A session that does not parse fails the test and plays nothing.
    SessionRun(std::string_view session, const TempFolder& data)
        : runtime(Settings(data)), player(Parse(session)) {
        Content::RegisterAll();
        Engine::Scenes::Load(0);
    }

    // The quit's save, run to its end; false when it failed.
    bool QuitAndSave() { return Veltra::SaveOnQuit::QuitAndFinishSaving(runtime); }

    // Every message logged so far, one a line.
    std::string LogText() const {
        std::string text;
        for (const Engine::LogEntry& entry : log.Entries()) text += entry.message + "\n";
        return text;
    }

    Engine::Runtime runtime;
    Engine::LogCapture log;

private:
    static Engine::RuntimeSettings Settings(const TempFolder& data) {
        Engine::RuntimeSettings settings;
        settings.dataPath = data.Path().string();
        return settings;
    }
    static Engine::InputSession Parse(std::string_view text) {
        Engine::InputSession session;
        int line = 0;
        std::string error;
        if (!Engine::InputSession::Parse(text, session, line, error)) {
            ADD_FAILURE() << "session line " << line << ": " << error;
            return {};
        }
        return session;
    }

    Engine::InputSessionPlayer player;
};

} // namespace Farmyard::Testing

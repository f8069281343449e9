#pragma once

// The whole program started on a fresh data folder and brought to its main menu, with the
// finger and the keyboard a parent or a child uses there.

#include "content/content.h"
#include "content/parental.h"
#include "content/scenes.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_injector.h"
#include "engine/input/key_code.h"
#include "flow/save/save_manager.h"
#include "flow/save/save_slot.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "tests/support/content_run.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Farmyard::Testing {

class MenuWorld : public ::testing::Test {
protected:
    MenuWorld() : data("farmyard_menus"), runtime(Settings(data.PathOf(""))) {
        Farmyard::Content::RegisterAll();
        Engine::Scenes::Load(0);
        inMenu = ArriveIn(runtime, "MainMenu");
    }

    void Tap(Engine::Vector2 at) {
        TapAt(runtime, at);
        runtime.StepFrames(2);
    }
    // Each character pressed and let go on the keyboard, a frame apart.
    void Type(const std::string& text) {
        for (const char c : text) {
            const auto key = static_cast<Engine::KeyCode>(static_cast<int>(Engine::KeyCode::Alpha0) + (c - '0'));
            Engine::InputInjector::KeyDown(key);
            runtime.Step();
            Engine::InputInjector::KeyUp(key);
            runtime.Step();
        }
    }
    // A bedtime at 00:00 holds all day: the time limits keep play off, as the flag says.
    static void HoldABedtime() {
        Veltra::StorageContainer* storage = Storage();
        const auto set = [storage](const char* path, auto apply) {
            std::shared_ptr<Veltra::StorageChunk> chunk;
            std::string key;
            if (storage->TryGetChunkFromPath(path, chunk, key)) apply(*chunk, key);
        };
        set(Farmyard::Content::kBedtimeEnabledKey, [](Veltra::StorageChunk& c, const std::string& k) { c.SetBool(k, true); });
        set(Farmyard::Content::kBedtimeKey, [](Veltra::StorageChunk& c, const std::string& k) { c.SetString(k, "00:00"); });
        set(Farmyard::Content::kPlayDisabledKey, [](Veltra::StorageChunk& c, const std::string& k) { c.SetBool(k, true); });
    }
    static Veltra::StorageContainer* Storage() {
        return Veltra::SaveManager::Instance()->ActiveSlot()->Storage();
    }

    TempFolder data;
    Engine::LogCapture log;
    Engine::Runtime runtime;
    bool inMenu = false;

private:
    static Engine::RuntimeSettings Settings(const std::string& dataPath) {
        Engine::RuntimeSettings settings;
        settings.dataPath = dataPath;
        return settings;
    }
};

} // namespace Farmyard::Testing

#include "actors/base_2d_actor.h"
#include "content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_injector.h"
#include "flow/areas/play_area.h"
#include "flow/save/storage_container.h"
#include "tests/content/farm_world.h"
#include "tests/support/content_run.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;

// One run of the game on a data folder, taken from the menu to the farm.
class FarmRun {
public:
    explicit FarmRun(const std::string& dataPath) : runtime(Settings(dataPath)) {
        Farmyard::Content::RegisterAll();
        Scenes::Load(0);
        arrived = Farmyard::Testing::StartAndGoToTheFarm(runtime);
    }

    static Base2DActor* Find(const char* name) { return GameObject::Find(name)->GetComponent<Base2DActor>(); }
    static Vector2 Where(const char* name) {
        const Vector3 at = Find(name)->GetTransform()->Position();
        return {at.x, at.y};
    }
    // The mouse picks the thing up by its middle, carries it to `to` and lets go.
    void Carry(const char* name, Vector2 to) {
        auto screen = [](Vector2 world) { return Farmyard::Testing::FarmScreen(world); };
        const Vector2 from = Find(name)->Center();
        InputInjector::MouseMove(screen(from));
        runtime.Step();
        InputInjector::MouseDown(0, screen(from));
        runtime.Step();
        for (int i = 1; i <= 30; ++i) {
            InputInjector::MouseMove(screen(Vector2::Lerp(from, to, i / 30.0f)));
            runtime.Step();
        }
        InputInjector::MouseUp(0, screen(to));
        runtime.StepSeconds(1.5);
    }
    // Back to the menu, which saves the farm.
    bool Leave() {
        Farmyard::Testing::PressLeaveKey(runtime);
        return Farmyard::Testing::ArriveIn(runtime, "MainMenu");
    }

    LogCapture log;
    Runtime runtime;
    bool arrived = false;

private:
    static RuntimeSettings Settings(const std::string& dataPath) {
        RuntimeSettings settings;
        settings.dataPath = dataPath;
        return settings;
    }
};

std::vector<std::uint8_t> Bytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The value under `key` of the chunk at the end of `path` given the file tag of another kind of
// the same size: the one bit that turns an Int into a Float and back, or a false Bool into an
// empty String.
void FlipKind(StorageContainer& slot, const std::vector<std::string>& path, const std::string& key) {
    std::shared_ptr<StorageChunk> chunk = slot.GetChunk(path.front());
    for (std::size_t i = 1; i < path.size(); ++i) chunk = chunk->GetChunk(path[i]);
    using Kind = StorageChunk::PropertyType;
    switch (chunk->GetPropertyType(key)) {
    case Kind::Int:
        chunk->SetFloat(key, std::bit_cast<float>(chunk->GetInt(key)));
        break;
    case Kind::Float:
        chunk->SetInt(key, std::bit_cast<std::int32_t>(chunk->GetFloat(key)));
        break;
    case Kind::Bool:
        ASSERT_FALSE(chunk->GetBool(key));
        chunk->SetString(key, "");
        break;
    default:
        FAIL() << key << " is not in the slot";
    }
}

Vector2 SavedPlace(StorageContainer& slot, const std::string& id) {
    std::shared_ptr<StorageChunk> position = slot.GetChunk("actor:" + id)->GetChunk("position");
    return {position->GetFloat("x"), position->GetFloat("y")};
}

void ExpectNear(Vector2 actual, Vector2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 0.05f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.05f) << what;
}

// One flipped kind tag in a slot file costs at most the value it hit: the farm is restored
// around it, and what the next save writes is still the child's farm. A place that cannot be
// read at all keeps the damaged file aside before the save writes over it.
TEST(FarmDamagedSlotTest, OneFlippedKindTagNeverCostsTheFarm) {
    Farmyard::Testing::TempFolder first("farmyard_damaged");
    Vector2 chickLeft, appleLeft;
    std::string area, chick, apple, cow, farmer;
    {
        FarmRun run(first.Path().string());
        ASSERT_TRUE(run.arrived);
        run.Carry("Chick", {-4.5f, 0});
        run.Carry("Apple", {6.0f, 0});
        run.Carry("Cow", FarmRun::Find("Cow")->Center() + Vector2(-1.0f, 0.5f));
        chickLeft = FarmRun::Where("Chick");
        appleLeft = FarmRun::Where("Apple");
        area = FindObjectOfType<PlayArea>()->RootScene().AssetGUID();
        chick = FarmRun::Find("Chick")->ID();
        apple = FarmRun::Find("Apple")->ID();
        cow = FarmRun::Find("Cow")->ID();
        farmer = FarmRun::Find("farmer")->ID();
        ASSERT_TRUE(run.Leave());
    }
    const std::vector<std::uint8_t> saved = Bytes(first.PathOf("slot0.dat"));
    ASSERT_FALSE(saved.empty());

    struct Case {
        std::vector<std::string> chunk;
        std::string key;
        bool chickHit; // the chick's own place is the damaged value
    };
    const std::vector<Case> cases = {
        {{"area:" + area}, "scene_actor_count", false},
        {{"area:" + area}, "dynamic_actor_count", false},
        {{"actor:" + cow, area, "position"}, "x", false},
        {{"actor:" + farmer}, "selection_index", false},
        {{"actor:" + cow}, "in_selection", false},
        {{"actor:" + cow}, "direction", false},
        {{"actor:" + chick, "position"}, "x", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chunk.front() + " " + c.key);
        Farmyard::Testing::TempFolder data("farmyard_damaged");
        const std::string path = data.PathOf("slot0.dat");
        std::vector<std::uint8_t> damaged;
        {
            auto slot = std::make_shared<StorageContainer>();
            slot->Load(saved);
            FlipKind(*slot, c.chunk, c.key);
            damaged = slot->Save();
        }
        ASSERT_EQ(damaged.size(), saved.size());
        int changed = 0;
        for (std::size_t i = 0; i < saved.size(); ++i) changed += saved[i] != damaged[i];
        ASSERT_EQ(changed, 1);
        WriteBytes(path, damaged);

        {
            FarmRun run(data.Path().string());
            ASSERT_TRUE(run.arrived);
            run.runtime.StepFrames(60);
            ExpectNear(FarmRun::Where("Apple"), appleLeft, "the apple");
            EXPECT_TRUE(run.log.Contains(c.key)) << "the damaged key is named";
            if (!c.chickHit) {
                ExpectNear(FarmRun::Where("Chick"), chickLeft, "the chick");
                EXPECT_EQ(run.log.CountLevel(LogLevel::Error), 0);
            }
            ASSERT_TRUE(run.Leave());
        }
        auto next = std::make_shared<StorageContainer>();
        next->Load(Bytes(path));
        ExpectNear(SavedPlace(*next, apple), appleLeft, "the apple as saved next");
        if (!c.chickHit) ExpectNear(SavedPlace(*next, chick), chickLeft, "the chick as saved next");
        EXPECT_EQ(std::filesystem::exists(path + ".unreadable-1"), c.chickHit);
        if (c.chickHit) {
            EXPECT_EQ(Bytes(path + ".unreadable-1"), damaged);
        }
    }
}

} // namespace

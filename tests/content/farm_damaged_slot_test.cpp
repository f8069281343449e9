/*
 * Plays the farm from save slots damaged in known ways and checks that the actors, their places
 * and the next save survive. Both tests start from a clean visit, whose slot0.dat bytes are the
 * base: each case loads them into a container, damages it, writes it to a fresh folder and plays
 * it through FarmRun. The first test changes a single byte and compares places in the scene and in
 * the slot written next. The second takes its damage from a table and visits twice, the second
 * time on what the first wrote. Leaving the farm is what saves, so the file is read back only
 * afterwards.
 */
#include "actors/base_2d_actor.h"
#include "content/content.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_injector.h"
#include "flow/areas/play_area.h"
#include "flow/save/save_manager.h"
#include "flow/save/storage_container.h"
#include "tests/content/farm_world.h"
#include "tests/support/content_run.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;

// One run of the game on a data folder, taken from the menu to the farm.
class FarmRun {
public:
    // Content is registered before scene 0 is loaded, and the runtime exists before either. A
    // constructor cannot use ASSERT, so the outcome goes into `arrived`, which callers check
    // before they look for anything on the farm.
    explicit FarmRun(const std::string& dataPath) : runtime(Settings(dataPath)) {
        Farmyard::Content::RegisterAll();
        Scenes::Load(0);
        arrived = Farmyard::Testing::StartAndGoToTheFarm(runtime);
    }

    // Follows the found object without a null check, so the name must be in the loaded scene.
    static Base2DActor* Find(const char* name) { return GameObject::Find(name)->GetComponent<Base2DActor>(); }
    // Gives the transform's position without z, not the middle that Carry picks a thing up by; the
    // two need not agree.
    static Vector2 Where(const char* name) {
        const Vector3 at = Find(name)->GetTransform()->Position();
        return {at.x, at.y};
    }
    // The mouse picks the thing up by its middle, carries it to `to` and lets go.
    void Carry(const char* name, Vector2 to) {
        auto screen = [](Vector2 world) { return Farmyard::Testing::FarmScreen(world); };
        const Vector2 from = Find(name)->Center();
        // The pointer is moved and given a frame of its own before the button goes down, so that
        // the press happens with the pointer already over the thing.
        InputInjector::MouseMove(screen(from));
        runtime.Step();
        InputInjector::MouseDown(0, screen(from));
        runtime.Step();
        // The way is cut into 30 frames so the drag is seen as movement: i = 15 is halfway and i =
        // 30 is exactly `to`, where the button is then let go.
        for (int i = 1; i <= 30; ++i) {
            InputInjector::MouseMove(screen(Vector2::Lerp(from, to, i / 30.0f)));
            runtime.Step();
        }
        InputInjector::MouseUp(0, screen(to));
        // Time to fall and come to rest, so that places read afterwards are final.
        runtime.StepSeconds(1.5);
    }
    // Back to the map, which saves the farm.
    bool Leave() { return Farmyard::Testing::FromTheFarmToTheMap(runtime); }

    // Declared before the runtime on purpose: members are built in this order and destroyed in
    // reverse, so the log listens from before the runtime starts until after it is gone.
    LogCapture log;
    Runtime runtime;
    bool arrived = false;

private:
    // Static because it is called in the initializer list, before the object is complete.
    static RuntimeSettings Settings(const std::string& dataPath) {
        RuntimeSettings settings;
        settings.dataPath = dataPath;
        return settings;
    }
};

// Binary mode keeps each byte as it is. A file that cannot be opened gives an empty vector, not an
// error, so callers check for that or compare the contents.
std::vector<std::uint8_t> Bytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Opening the stream this way empties an existing file first, so nothing of a longer old slot
// remains behind the new bytes.
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The value under `key` of the chunk at the end of `path` given the file tag of another kind of
// the same size: the one bit that turns an Int into a Float and back, or a false Bool into an
// empty String.
void FlipKind(StorageContainer& slot, const std::vector<std::string>& path, const std::string& key) {
    // The first name is a chunk of the slot itself and the others are nested in turn:
    // {"actor:...", area, "position"} ends at the actor's position in that area.
    std::shared_ptr<StorageChunk> chunk = slot.GetChunk(path.front());
    for (std::size_t i = 1; i < path.size(); ++i) chunk = chunk->GetChunk(path[i]);
    using Kind = StorageChunk::PropertyType;
    switch (chunk->GetPropertyType(key)) {
    case Kind::Int:
        // bit_cast keeps the 32 bits and changes only the kind. An Int 1 becomes the Float with
        // those bits, about 1.4e-45, not 1.0; the other way, 1.0 becomes 1065353216. A plain
        // conversion would change the value bytes as well and break the one-byte check in the
        // test.
        chunk->SetFloat(key, std::bit_cast<float>(chunk->GetInt(key)));
        break;
    case Kind::Float:
        chunk->SetInt(key, std::bit_cast<std::int32_t>(chunk->GetFloat(key)));
        break;
    case Kind::Bool:
        // A true value is refused, because only false turns into an empty String by its tag alone.
        ASSERT_FALSE(chunk->GetBool(key));
        chunk->SetString(key, "");
        break;
    default:
        // Also reached for a key of any other kind. The slot is then left as it was, so the test's
        // count of changed bytes comes to 0 and stops the case.
        FAIL() << key << " is not in the slot";
    }
}

// Follows the actor's own last_area to the chunk of that area and reads the position there, so it
// finds the place last saved whichever area that was.
Vector2 SavedPlace(StorageContainer& slot, const std::string& id) {
    std::shared_ptr<StorageChunk> actor = slot.GetChunk("actor:" + id);
    std::shared_ptr<StorageChunk> position = actor->GetChunk(actor->GetString("last_area"))->GetChunk("position");
    return {position->GetFloat("x"), position->GetFloat("y")};
}

// The tolerance leaves room for things settling a little differently from run to run.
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
        // Things are moved from where the scene puts them, so that a restored place cannot be
        // mistaken for the scene's default.
        run.Carry("Chick", {-4.5f, 0});
        run.Carry("Apple", {6.0f, 0});
        run.Carry("Cow", FarmRun::Find("Cow")->Center() + Vector2(-1.0f, 0.5f));
        chickLeft = FarmRun::Where("Chick");
        appleLeft = FarmRun::Where("Apple");
        // The same GUID names the area's own chunk, after "area:", and the chunk inside each actor
        // that holds its place there. It and the ids are read now, while the farm is loaded.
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
    // The paths use the ids taken from the first run, so the list can be built only after that
    // run.
    const std::vector<Case> cases = {
        {{"area:" + area}, "scene_actor_count", false},
        {{"area:" + area}, "dynamic_actor_count", false},
        {{"actor:" + cow, area, "position"}, "x", false},
        {{"actor:" + farmer}, "selection_index", false},
        {{"actor:" + cow}, "in_selection", false},
        {{"actor:" + cow}, "direction", false},
        {{"actor:" + chick, area, "position"}, "x", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chunk.front() + " " + c.key);
        Farmyard::Testing::TempFolder data("farmyard_damaged");
        const std::string path = data.PathOf("slot0.dat");
        std::vector<std::uint8_t> damaged;
        {
            // Each case starts again from the clean bytes, so damage does not add up from one case
            // to the next.
            auto slot = std::make_shared<StorageContainer>();
            slot->Load(saved);
            FlipKind(*slot, c.chunk, c.key);
            damaged = slot->Save();
        }
        // Proves the damage is what the case claims: the same size and exactly one differing byte.
        // It relies on an untouched slot being saved back byte for byte as it was loaded.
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
            // When the chick's own place is hit, it cannot be expected back there, and an error in
            // the log is allowed. In the other cases the damage must cost neither.
            if (!c.chickHit) {
                ExpectNear(FarmRun::Where("Chick"), chickLeft, "the chick");
                EXPECT_EQ(run.log.CountLevel(LogLevel::Error), 0);
            }
            // Writes the slot over the damaged file, so the checks below see what the next start
            // would load.
            ASSERT_TRUE(run.Leave());
        }
        auto next = std::make_shared<StorageContainer>();
        next->Load(Bytes(path));
        ExpectNear(SavedPlace(*next, apple), appleLeft, "the apple as saved next");
        if (!c.chickHit) ExpectNear(SavedPlace(*next, chick), chickLeft, "the chick as saved next");
        // Checks both ways: the copy must exist when the chick's place was lost and must not when
        // the slot was still usable. Below, the copy has to match the damaged file byte for byte.
        EXPECT_EQ(std::filesystem::exists(path + ".unreadable-1"), c.chickHit);
        if (c.chickHit) {
            EXPECT_EQ(Bytes(path + ".unreadable-1"), damaged);
        }
    }
}

// What the farm is after one clean visit; every hostile slot below is that visit's slot, damaged.
struct CleanVisit {
    // Bytes of the slot as the visit left it; empty means the visit failed, and the tests stop on
    // that.
    std::vector<std::uint8_t> saved;
    // Number of chunks at the top of that slot, the measure for whether a later save has grown.
    std::size_t chunks = 0;
    int actors = 0;
    Vector2 chickAt, farmerAt;
    std::string area, cow;
};

// Two forms are mixed here: kFarmer, kVet and kChick are chunk names with the "actor:" prefix,
// while kTable and kPear are bare ids, as links and lists store them.
const std::string kFarmer = "actor:so:farmer", kVet = "actor:so:vet", kTable = "so:test_area.Table",
                  kPear = "so:test_area.Pear", kChick = "actor:so:test_area.Chick";

// Writes the link in both places a slot keeps it, under the hand's key and in the list of held
// objects. The count is set to 1, so whatever the holder had listed before is replaced.
void Holds(StorageContainer& slot, const std::string& holder, const std::string& key, const std::string& held) {
    std::shared_ptr<StorageChunk> chunk = slot.GetChunk(holder);
    chunk->SetString(key, held);
    chunk->SetInt("held_object_count", 1);
    chunk->SetString("held_object_0", held);
    chunk->SetString("held_object_factory_key_0", "");
}
std::string AreaChunk(const CleanVisit& clean) { return "area:" + clean.area; }
// The index of the entry of the area's scene list that names `id`.
std::string SceneEntry(StorageContainer& slot, const CleanVisit& clean, const std::string& id) {
    std::shared_ptr<StorageChunk> list = slot.GetChunk(AreaChunk(clean));
    for (int n = 0; n < list->GetInt("scene_actor_count"); ++n)
        if (list->GetString(Engine::format("scene_actor_{0}", n)) == id) return Engine::format("scene_actor_{0}", n);
    // ADD_FAILURE, since FAIL cannot be used in a function that returns a value. The test is
    // marked as failed and goes on with an empty key.
    ADD_FAILURE() << id << " is not listed";
    return std::string();
}
// The old count is the next free index: with 2 listed, the id goes to actor_2 and the count
// becomes 3. Calls can therefore be repeated to add several.
void AddDynamic(StorageContainer& slot, const CleanVisit& clean, const std::string& id) {
    std::shared_ptr<StorageChunk> list = slot.GetChunk(AreaChunk(clean));
    const int count = list->GetInt("dynamic_actor_count");
    list->SetString(Engine::format("actor_{0}", count), id);
    list->SetInt("dynamic_actor_count", count + 1);
}
void ChickPlace(StorageContainer& slot, const CleanVisit& clean, const char* key, float value) {
    slot.GetChunk(kChick)->GetChunk(clean.area)->GetChunk("position")->SetFloat(key, value);
}
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

struct HostileCase {
    // More than a label: the test picks extra checks by how it begins, and the suite builds the
    // test's name from its letters, which must stay unique.
    const char* name;
    // Gets the clean visit as an argument because this table is built before that visit has run,
    // when the cow's and the area's ids are not yet known.
    std::function<void(StorageContainer&, const CleanVisit&)> damage;
    // Left empty when no particular message is expected.
    std::string logged; // in the first run's log
};

const HostileCase kHostileCases[] = {
    {"the farmer holds himself", [](StorageContainer& slot, const CleanVisit&) { Holds(slot, kFarmer, "held_left", "so:farmer"); },
     "so:farmer does not take so:farmer saved under held_left"},
    {"two characters hold each other",
     [](StorageContainer& slot, const CleanVisit&) {
         // The two links form a ring in opposite hands. Either may be the one refused, so the
         // expected text stops at "held_" and fits both.
         Holds(slot, kFarmer, "held_left", "so:vet");
         Holds(slot, kVet, "held_right", "so:farmer");
     },
     "saved under held_"},
    {"the farmer holds the table", [](StorageContainer& slot, const CleanVisit&) { Holds(slot, kFarmer, "held_right", kTable); },
     "so:farmer does not take so:test_area.Table saved under held_right: it cannot be carried"},
    {"two characters hold the pear",
     [](StorageContainer& slot, const CleanVisit&) {
         // One pear cannot be in two hands, and the expected message comes from the link that no
         // longer finds it.
         Holds(slot, kFarmer, "held_left", kPear);
         Holds(slot, kVet, "held_left", kPear);
     },
     "failed to find held actor so:test_area.Pear"},
    {"the cow rests on itself",
     [](StorageContainer& slot, const CleanVisit& clean) {
         slot.GetChunk("actor:" + clean.cow)->SetString("parent_draggable", clean.cow);
     },
     "saved under parent_draggable"},
    {"the table's entry is a number",
     [](StorageContainer& slot, const CleanVisit& clean) {
         // Only the table's entry changes, to an Int where an id belongs. The list tells which
         // scene actors are still there, so an unreadable entry taken for an absent one would
         // delete the table.
         slot.GetChunk(AreaChunk(clean))->SetInt(SceneEntry(slot, clean, kTable), 7);
     },
     "cannot be read; no scene actor is deleted"},
    {"counts beyond all there is",
     [](StorageContainer& slot, const CleanVisit& clean) {
         // Each count becomes 2147483647 while the entries behind it stay as they were. A loop or
         // an allocation that followed the count would not finish in reasonable time.
         slot.GetChunk(AreaChunk(clean))->SetInt("scene_actor_count", std::numeric_limits<std::int32_t>::max());
         slot.GetChunk(AreaChunk(clean))->SetInt("dynamic_actor_count", std::numeric_limits<std::int32_t>::max());
         slot.GetChunk(kFarmer)->SetInt("held_object_count", std::numeric_limits<std::int32_t>::max());
         slot.GetChunk(kFarmer)->SetInt("active_part_count", std::numeric_limits<std::int32_t>::max());
         std::shared_ptr<StorageChunk> achievements = slot.GetChunk("__achievements");
         achievements->SetInt("__activeAchievementCount", std::numeric_limits<std::int32_t>::max());
     },
     ""},
    {"a factory key of the save manager",
     [](StorageContainer& slot, const CleanVisit& clean) {
         // The template is asked for by both routes that name one: ghost-1 and ghost-2 through the
         // area's dynamic list, ghost-3 through the vet's hand.
         for (const char* id : {"ghost-1", "ghost-2"}) {
             AddDynamic(slot, clean, id);
             std::shared_ptr<StorageChunk> ghost = slot.GetChunk(std::string("actor:") + id);
             ghost->SetString("id", id);
             ghost->SetString("factory_key", "templates/save_manager");
         }
         Holds(slot, kVet, "held_left", "ghost-3");
         // Has to follow Holds, which writes this key itself and would undo the change.
         slot.GetChunk(kVet)->SetString("held_object_factory_key_0", "templates/save_manager");
     },
     "'templates/save_manager' does not name an actor template"},
    {"the chick is not a number away", [](StorageContainer& slot, const CleanVisit& clean) { ChickPlace(slot, clean, "x", kNan); },
     "is not in the world"},
    {"the chick is far above", [](StorageContainer& slot, const CleanVisit& clean) { ChickPlace(slot, clean, "y", 1e30f); },
     "is not in the world"},
    {"the farmer is infinitely far",
     [](StorageContainer& slot, const CleanVisit& clean) {
         // Infinity, unlike NaN, still compares as larger than any finite number, so it is a case
         // of its own.
         slot.GetChunk(kFarmer)->GetChunk(clean.area)->GetChunk("position")->SetFloat("x", std::numeric_limits<float>::infinity());
     },
     "[Draggable2DPawn] the saved position (inf"},
    {"the chick is turned by nothing",
     [](StorageContainer& slot, const CleanVisit& clean) {
         // Only the rotation is damaged and the position stays readable, yet the test expects the
         // chick where the clean visit had it.
         slot.GetChunk(kChick)->GetChunk(clean.area)->GetChunk("rotation")->SetFloat("w", kNan);
     },
     "is not a rotation"},
    {"ids the scene does not have",
     [](StorageContainer& slot, const CleanVisit& clean) {
         // Two kinds of absent id: "nobody" is listed as made during play but has no actor chunk,
         // and "so:nothing" is added at the end of the scene list in the same way as AddDynamic
         // does.
         AddDynamic(slot, clean, "nobody");
         std::shared_ptr<StorageChunk> list = slot.GetChunk(AreaChunk(clean));
         const int count = list->GetInt("scene_actor_count");
         list->SetString(Engine::format("scene_actor_{0}", count), "so:nothing");
         list->SetInt("scene_actor_count", count + 1);
     },
     ""},
};

// A slot made by hand that parses but lies: holder links that would take actors out of the
// world, a list entry that names nothing, counts far beyond what is there, a factory key of
// something that is not an actor, places that are not places, ids the scene does not have.
// Each is run twice, each time through the farm and back: no actor is lost or added, nothing
// but one save manager wakes, and what is written back does not grow.
// One case a test (two runs of the program each), all sharing one clean visit.
class FarmHostileSlotTest : public ::testing::TestWithParam<HostileCase> {
protected:
    // Runs once before the first case. A failed ASSERT only leaves this function, with `saved`
    // still empty, which is why each case checks that first.
    static void SetUpTestSuite() {
        Farmyard::Testing::TempFolder first("farmyard_hostile");
        FarmRun run(first.Path().string());
        ASSERT_TRUE(run.arrived);
        clean.actors = static_cast<int>(FindObjectsOfType<Base2DActor>().size());
        clean.chickAt = FarmRun::Where("Chick");
        clean.farmerAt = FarmRun::Where("farmer");
        clean.cow = FarmRun::Find("Cow")->ID();
        clean.area = FindObjectOfType<PlayArea>()->RootScene().AssetGUID();
        // The constants above spell these ids out, so a renamed actor is caught here rather than
        // by damage that hits nothing.
        ASSERT_EQ(FarmRun::Find("farmer")->ID(), "so:farmer");
        ASSERT_EQ(FarmRun::Find("Table")->ID(), "so:test_area.Table");
        ASSERT_TRUE(run.Leave());
        clean.saved = Bytes(first.PathOf("slot0.dat"));
        auto slot = std::make_shared<StorageContainer>();
        slot->Load(clean.saved);
        clean.chunks = slot->Chunks().size();
    }
    // Filled once by the set-up and only read by the cases, so their order does not matter.
    static inline CleanVisit clean;
};

TEST_P(FarmHostileSlotTest, CostsNoActorInTwoRuns) {
    ASSERT_FALSE(clean.saved.empty());
    const HostileCase& c = GetParam();
    Farmyard::Testing::TempFolder data("farmyard_hostile");
    const std::string path = data.PathOf("slot0.dat");
    {
        auto slot = std::make_shared<StorageContainer>();
        slot->Load(clean.saved);
        c.damage(*slot, clean);
        WriteBytes(path, slot->Save());
    }
    // Set at the end of the first visit and used as the limit in the second.
    std::size_t written1 = 0;
    // Both visits use the same folder: the first loads the damage, the second loads what the first
    // saved, so harm that shows only after a save is caught too.
    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE(visit);
        FarmRun run(data.Path().string());
        ASSERT_TRUE(run.arrived);
        run.runtime.StepFrames(60);
        // Equality catches both a lost actor and one restored twice; the names below tell which of
        // the main ones is missing.
        EXPECT_EQ(static_cast<int>(FindObjectsOfType<Base2DActor>().size()), clean.actors) << "the actors of the farm";
        for (const char* name : {"farmer", "vet", "Cow", "Table", "Pear", "Chick"})
            EXPECT_NE(GameObject::Find(name), nullptr) << name;
        EXPECT_EQ(FindObjectsOfType<SaveManager>().size(), 1u);
        EXPECT_EQ(run.log.Count("Tried to add an actor already present"), 0) << "a restored character registers once";
        const Vector2 at = FarmRun::Where("Chick");
        ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y));
        // Matches the three cases that damage the chick's place or turn. The next condition needs
        // "the farmer is" in full, since "the farmer" would also match the cases where he holds
        // something.
        if (std::string(c.name).starts_with("the chick")) ExpectNear(at, clean.chickAt, "the chick in the scene's place");
        if (std::string(c.name).starts_with("the farmer is"))
            ExpectNear(FarmRun::Where("farmer"), clean.farmerAt, "the farmer in the scene's place");
        // Asked of the first visit only: leaving then writes a new slot, and the second visit may
        // have nothing left to report.
        if (visit == 1 && !c.logged.empty()) {
            EXPECT_TRUE(run.log.Contains(c.logged)) << c.logged;
        }
        ASSERT_TRUE(run.Leave());
        auto written = std::make_shared<StorageContainer>();
        written->Load(Bytes(path));
        // One more where a character took a scene thing, which is saved under a new id; then
        // the slot does not grow.
        EXPECT_LE(written->Chunks().size(), visit == 1 ? clean.chunks + 1 : written1) << "nothing that was not made is written back";
        written1 = written->Chunks().size();
        // HasChunk asks without touching the slot, whereas GetChunk, as used to build slots in
        // these tests, gives a chunk for a new id as well.
        for (const char* id : {"actor:ghost-1", "actor:ghost-2", "actor:ghost-3", "actor:nobody", "actor:so:nothing"})
            EXPECT_FALSE(written->HasChunk(id)) << id;
    }
}

INSTANTIATE_TEST_SUITE_P(Damage, FarmHostileSlotTest, ::testing::ValuesIn(kHostileCases),
                         [](const ::testing::TestParamInfo<HostileCase>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // case name is joined into one word: "the table's entry is a number"
                             // becomes TheTablesEntryIsANumber. Only a space starts a new capital;
                             // the apostrophe is just dropped.
                             std::string name;
                             bool upper = true;
                             for (const char* p = info.param.name; *p; ++p) {
                                 if (*p == ' ') upper = true;
                                 else if (std::isalpha(static_cast<unsigned char>(*p))) {
                                     // The cast to unsigned char is needed because toupper and
                                     // isalpha are undefined for negative values, which a plain
                                     // char can have.
                                     name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*p))) : *p;
                                     upper = false;
                                 }
                             }
                             return name;
                         });

} // namespace

// Where the things a child lets go on the farm come to rest, and where a save made while one is
// still in the finger, falling or moving keeps it: each move is a recorded session played on the
// whole program, then checked in the scene, in the slot file and in the farm of a second run.
#include "actors/base_2d_actor.h"
#include "actors/drag/hoistel.h"
#include "content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "flow/save/slot_file.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "tests/content/farm_world.h"
#include "tests/support/content_run.h"
#include "tests/support/session_run.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Engine;

Vector2 Screen(Vector2 world) { return Farmyard::Testing::FarmScreen(world); }

std::string Line(int frame, const char* phase, Vector2 world) {
    const Vector2 at = Screen(world);
    return std::to_string(frame) + " touch 0 " + phase + " " + std::to_string(at.x) + " " + std::to_string(at.y) + "\n";
}

// To the farm, then a finger takes the chick by its middle at frame 750 and carries it to `to`
// (world units) over half a second; it lets go at frame 790 unless it holds on. With `leaveAt`,
// a second finger taps home at that frame and Return says yes 6 frames later (the save follows
// some 20 frames after that, once the screen has faded), and the farm is entered again from the map at frame 1250.
std::string CarryTheChick(Vector2 to, bool letGo, int leaveAt = 0) {
    const Vector2 from{-3, -2.6f};
    const int at = Farmyard::Testing::kSessionFarmFrame;
    std::string lines = Line(at, "began", from);
    for (int i = 1; i <= 30; ++i) lines += Line(at + i, "moved", Vector2::Lerp(from, to, i / 30.0f));
    lines += Line(at + 32, "stationary", to);
    if (letGo) lines += Line(at + 40, "ended", to);
    if (leaveAt) lines += Farmyard::Testing::SessionLeavingTheFarm(leaveAt) + Farmyard::Testing::SessionMapToTheFarm(1250);
    // A session's frames never go back: the lines in frame order, those of one frame as written.
    std::vector<std::pair<int, std::string>> ordered;
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);) ordered.emplace_back(std::stoi(line), line + "\n");
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string session = Farmyard::Testing::kSessionToTheFarm;
    for (const auto& [frame, line] : ordered) session += line;
    return session;
}

struct Move {
    const char* name;
    std::string session;
    int frames;                    // played before the program quits
    std::optional<Vector2> before; // where the chick is at the end of those frames, when it rests
    Vector2 rest;                  // where it comes to rest, and is saved
};

Vector2 Where(const char* name) {
    const Vector3 at = GameObject::Find(name)->GetTransform()->Position();
    return {at.x, at.y};
}

void ExpectNear(Vector2 actual, Vector2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 0.02f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.02f) << what;
}

RuntimeSettings On(const Farmyard::Testing::TempFolder& data) {
    RuntimeSettings settings;
    settings.dataPath = data.Path().string();
    return settings;
}

void PrintTo(const Move& move, std::ostream* out) { *out << move.name; }

class FarmDropsTest : public ::testing::TestWithParam<Move> {};

TEST_P(FarmDropsTest, TheChickIsSavedWhereItComesToRest) {
    const Move& move = GetParam();
    Farmyard::Testing::TempFolder data("farmyard_drops");
    {
        Farmyard::Testing::SessionRun run(move.session, data);
        run.runtime.StepFrames(move.frames);
        if (move.before) ExpectNear(Where("Chick"), *move.before, "in the scene");
        run.QuitAndSave();
        EXPECT_EQ(run.log.CountLevel(LogLevel::Error), 0);
    }

    Veltra::StorageContainer slot;
    ASSERT_EQ(Veltra::SlotFile::Read(slot, data.PathOf("slot0.dat")), Veltra::SlotFile::ReadResult::Loaded);
    ASSERT_TRUE(slot.HasChunk("actor:so:test_area.Chick"));
    const std::shared_ptr<Veltra::StorageChunk> chick = slot.GetChunk("actor:so:test_area.Chick");
    const std::shared_ptr<Veltra::StorageChunk> saved = chick->GetChunk(chick->GetString("last_area"))->GetChunk("position");
    ExpectNear({saved->GetFloat("x"), saved->GetFloat("y")}, move.rest, "in the slot file");

    Runtime second(On(data));
    LogCapture secondLog;
    Farmyard::Content::RegisterAll();
    Scenes::Load(0);
    ASSERT_TRUE(Farmyard::Testing::StartAndGoToTheFarm(second));
    second.StepFrames(60);
    ExpectNear(Where("Chick"), move.rest, "in the farm of the next run");
}

// The ground's top is at y -3, the crate's at -2, the table's at -1.65; the chick picked up at
// (-3, -3) hangs 0.4 below the finger.
INSTANTIATE_TEST_SUITE_P(
    Moves, FarmDropsTest,
    ::testing::Values(
        Move{"LowIntoTheGround", CarryTheChick({-4.5f, -3.5f}, true), 910, Vector2(-4.5f, -3), {-4.5f, -3}},
        Move{"HighAboveTheGround", CarryTheChick({-4.5f, 1}, true), 910, Vector2(-4.5f, -3), {-4.5f, -3}},
        Move{"IntoTheCrate", CarryTheChick({3, -2.22f}, true), 910, Vector2(3, -2), {3, -2}},
        // Beside the pear, one step below it (things on one surface never share a height).
        Move{"IntoTheTableTop", CarryTheChick({-6, -1.4f}, true), 910, Vector2(-6, -1.66f), {-6, -1.66f}},
        Move{"QuitWhileHeld", CarryTheChick({-4.5f, 1}, false), 790, std::nullopt, {-3, -3}},
        Move{"QuitWhileFalling", CarryTheChick({-4.5f, 3}, true), 792, std::nullopt, {-4.5f, -3}},
        Move{"LeaveWhileFallingAndComeBack",
CarryTheChick({-4.5f, 3}, true, 770), 1700, Vector2(-4.5f, -3), {-4.5f, -3}}),
    [](const ::testing::TestParamInfo<Move>& info) { return std::string(info.param.name); });

class FarmPlacesTest : public Farmyard::Testing::FarmWorld {};

// The finger takes things, not the ground they overlap: a chick an older save left in the ground
// is taken out again.
TEST_F(FarmPlacesTest, AThingInTheGroundCanBeTakenOut) {
    auto* chick = Find("Chick");
    chick->GetTransform()->SetPosition({-4.5f, -3.5f, 0});
    chick->Draggable()->SetDesiredPosition({-4.5f, -3.5f});
    runtime.StepFrames(2);
    Carry(chick, {-1, 0});
    ExpectNear(Where("Chick"), {-1, -3}, "carried out and dropped");
}

// Placement candidates with equal tops far up are still ordered (and the release still ends).
TEST_F(FarmPlacesTest, EqualTopsFarUpAreToldApart) {
    Find("Crate")->GetTransform()->SetPosition({3, 2048, 0});
    Find("Table")->GetTransform()->SetPosition({3.5f, 2048.75f, 0});
    auto* chick = Find("Chick");
    chick->GetTransform()->SetPosition({3.2f, 2048.9f, 0});
    EXPECT_EQ(chick->GetImmediatePlacementOverlapActor(), nullptr);
}

} // namespace

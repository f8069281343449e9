/*
 * Drives StorageChunk through its public calls: typed values, child chunks, dotted paths, merging,
 * debug text and the binary body. Apart from one test that asks a StorageContainer for its chunk,
 * the trees here hang from a chunk that has no container. Values and children are compared as
 * ordered lists, because insertion order must survive replacing, deleting and merging. The changed
 * flag links several tests: a stored value raises it, while Save, Load and SetValues leave it
 * clear, so a test that looks at it has to mind which call came last.
 */
#include "flow/save/storage_chunk.h"

#include "flow/save/storage_container.h"

#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Veltra {
namespace {

using PropertyType = StorageChunk::PropertyType;
using Engine::LogCapture;
using Engine::LogLevel;

// The empty weak_ptr means that no container owns the chunk, so its Parent() is null.
std::shared_ptr<StorageChunk> Chunk(std::string id = "chunk") {
    return std::make_shared<StorageChunk>(std::weak_ptr<StorageContainer>(), std::move(id));
}

// Keeps the order in which Values() iterates, so a comparison checks order as well as membership.
std::vector<std::string> KeysOf(const StorageChunk& chunk) {
    std::vector<std::string> keys;
    for (const auto& entry : chunk.Values()) keys.push_back(entry.key);
    return keys;
}

std::vector<std::string> ChildIds(const StorageChunk& chunk) {
    std::vector<std::string> ids;
    for (const auto& child : chunk.GetAllChunks()) ids.push_back(child->ID());
    return ids;
}

TEST(StorageChunkValues, GetterWithoutDefaultLeavesTheSaveAloneAndWithDefaultStoresIt) {
    auto chunk = Chunk();
    EXPECT_EQ(chunk->GetInt("k"), 0);
    EXPECT_EQ(chunk->GetString("k"), "");
    EXPECT_FALSE(chunk->GetBool("k"));
    EXPECT_FALSE(chunk->HasKey("k"));
    EXPECT_FALSE(chunk->IsChanged());

    // A default given on a miss is stored: 5 goes in here, so the later call with 9 finds the key
    // taken and still returns 5.
    EXPECT_EQ(chunk->GetInt("k", 5), 5);
    EXPECT_TRUE(chunk->HasKey("k"));
    EXPECT_TRUE(chunk->IsChanged());
    EXPECT_EQ(chunk->GetInt("k", 9), 5);

    EXPECT_EQ(chunk->GetString("name", "Hen"), "Hen");
    EXPECT_EQ(chunk->GetPropertyType("name"), PropertyType::String);
}

TEST(StorageChunkValues, StoringUnderATakenKeyReplacesAnyKind) {
    auto chunk = Chunk();
    chunk->SetString("k", "text");
    chunk->SetInt("k", 3);
    EXPECT_EQ(chunk->Values().size(), 1u);
    EXPECT_EQ(chunk->GetPropertyType("k"), PropertyType::Int);
    // Only GetString converts. The int 3 reads as "3", but the other getters throw on a different
    // kind, even int to long and even with a default, and the failed calls leave the 3 in place.
    EXPECT_EQ(chunk->GetString("k"), "3");
    EXPECT_THROW(chunk->GetBool("k"), StorageTypeError);
    EXPECT_THROW(chunk->GetBool("k", true), StorageTypeError);
    EXPECT_THROW(chunk->GetLong("k"), StorageTypeError);
    EXPECT_EQ(chunk->GetInt("k"), 3);
}

TEST(StorageChunkValues, PropertyTypeFollowsTheStoredKind) {
    auto chunk = Chunk();
    chunk->SetInt("i", 1);
    // The literal 1 is an int here, so the kind has to come from the setter that was called and
    // not from the argument.
    chunk->SetFloat("f", 1);
    chunk->SetBool("b", true);
    chunk->SetString("s", "");
    chunk->SetLong("l", 1);
    EXPECT_EQ(chunk->GetPropertyType("i"), PropertyType::Int);
    EXPECT_EQ(chunk->GetPropertyType("f"), PropertyType::Float);
    EXPECT_EQ(chunk->GetPropertyType("b"), PropertyType::Bool);
    EXPECT_EQ(chunk->GetPropertyType("s"), PropertyType::String);
    EXPECT_EQ(chunk->GetPropertyType("l"), PropertyType::Long);
    EXPECT_EQ(chunk->GetPropertyType("missing"), PropertyType::Unknown);
}

TEST(StorageChunkValues, GetStringGivesEveryKindAsText) {
    struct Case {
        StorageChunk::Value value;
        std::string text;
    };
    // The long is 2^53 + 1, which a double cannot hold, so text made by way of a double would end
    // in 992. The last string is UTF-8 and must come through byte for byte.
    const std::vector<Case> cases = {
        {std::int32_t{-42}, "-42"},
        {std::int64_t{9007199254740993}, "9007199254740993"},
        {true, "True"},
        {false, "False"},
        {0.5f, "0.5"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
        {std::string("gr\xc3\xbcn"), "gr\xc3\xbcn"},
    };
    for (const auto& c : cases) EXPECT_EQ(StorageChunk::ValueText(c.value), c.text);
}

TEST(StorageChunkValues, ChangedFlagFollowsWritesOnly) {
    auto chunk = Chunk();
    chunk->SetInt("a", 1);
    // Called for its side effect: it clears the flag that SetInt raised, so the checks below see
    // only what the later calls do.
    chunk->Save();
    EXPECT_FALSE(chunk->IsChanged());

    chunk->DeleteKey("a");
    chunk->GetChunk("child");
    chunk->DeleteAll();
    EXPECT_FALSE(chunk->IsChanged());

    chunk->SetBool("b", true);
    EXPECT_TRUE(chunk->IsChanged());
    // Swapping in a whole table counts as a fresh state, not as a write: "b" disappears and the
    // flag goes from true to false.
    chunk->SetValues(StorageChunk::ValueTable());
    EXPECT_FALSE(chunk->IsChanged());
    EXPECT_EQ(chunk->ChunkCount(), 1) << "DeleteAll removes values, not children";
}

TEST(StorageChunkValues, LargeTablesKeepInsertionOrderThroughReplaceAndDelete) {
    auto chunk = Chunk();
    std::vector<std::string> expected;
    for (int i = 0; i < 40; ++i) {
        chunk->SetInt("key" + std::to_string(i), i);
        expected.push_back("key" + std::to_string(i));
    }
    // Replacing keeps the slot even when the kind changes from int to string, so the expected list
    // needs no edit for key7.
    chunk->SetString("key7", "replaced in place");
    chunk->DeleteKey("key3");
    chunk->DeleteKey("key30");
    // Erased from the back first. Taking out index 3 before this would move key30 to index 29, and
    // the wrong entry would go.
    expected.erase(expected.begin() + 30);
    expected.erase(expected.begin() + 3);
    // A key that was deleted and stored again goes to the end and does not get its old slot back.
    chunk->SetInt("key3", 333);
    expected.push_back("key3");

    EXPECT_EQ(KeysOf(*chunk), expected);
    EXPECT_EQ(chunk->GetString("key7"), "replaced in place");
    EXPECT_EQ(chunk->GetInt("key3"), 333);
    EXPECT_EQ(chunk->GetInt("key39"), 39);
    EXPECT_FALSE(chunk->HasKey("key30"));
    // The loop also meets key3, now at the tail, and key30, already gone, so deleting an absent
    // key must do nothing.
    for (int i = 0; i < 36; ++i) chunk->DeleteKey("key" + std::to_string(i));
    EXPECT_EQ(KeysOf(*chunk), (std::vector<std::string>{"key36", "key37", "key38", "key39"}));
    EXPECT_EQ(chunk->GetInt("key38"), 38);
}

TEST(StorageChunkChildren, GetChunkCreatesOnceAndAddChunkRefusesATakenId) {
    auto container = std::make_shared<StorageContainer>();
    auto chunk = container->GetChunk("area:farm");
    auto first = chunk->GetChunk("actor");
    EXPECT_EQ(chunk->GetChunk("actor"), first);
    EXPECT_EQ(chunk->ChunkCount(), 1);
    EXPECT_EQ(first->Parent(), container) << "a child names the tree's container, not its parent chunk";

    // Caught by hand rather than with EXPECT_THROW so that the message can be compared too.
    try {
        chunk->AddChunk(Chunk("actor"));
        FAIL() << "a taken id must be refused";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Chunk with ID actor already exists");
    }
    EXPECT_EQ(chunk->ChunkCount(), 1);
    EXPECT_EQ(chunk->GetChunk("actor"), first);
}

TEST(StorageChunkChildren, RemoveClearAndIndexAccess) {
    auto chunk = Chunk();
    // GetChunk with an id creates the child when there is none, so the result can be dropped here.
    for (const char* id : {"a", "b", "c"}) chunk->GetChunk(id);
    auto added = Chunk("d");
    chunk->AddChunk(added);
    EXPECT_EQ(added->Parent(), nullptr) << "AddChunk keeps the added chunk's Parent";
    EXPECT_EQ(ChildIds(*chunk), (std::vector<std::string>{"a", "b", "c", "d"}));

    chunk->RemoveChunk("b");
    chunk->RemoveChunk("missing");
    EXPECT_EQ(ChildIds(*chunk), (std::vector<std::string>{"a", "c", "d"}));
    EXPECT_FALSE(chunk->HasChunk("b"));
    // Later children move down when one is removed, so "d" went from index 3 to 2. An index
    // outside the list gives null and creates nothing, unlike a lookup by id.
    EXPECT_EQ(chunk->GetChunk(2), added);
    EXPECT_EQ(chunk->GetChunk(3), nullptr);
    EXPECT_EQ(chunk->GetChunk(-1), nullptr);

    chunk->SetInt("kept", 1);
    chunk->ClearChunks();
    EXPECT_EQ(chunk->ChunkCount(), 0);
    EXPECT_FALSE(chunk->HasChunk("a"));
    EXPECT_TRUE(chunk->HasKey("kept"));
}

TEST(StorageChunkChildren, ListsStayWholeThroughGrowingAndShrinkingPastEveryRoomSize) {
    auto chunk = Chunk();
    std::vector<std::string> expected;
    // The second round refills the same chunk after it was emptied, so state left over from the
    // first would show.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 20; ++i) {
            expected.push_back("c" + std::to_string(i));
            chunk->GetChunk(expected.back())->SetInt("n", i);
        }
        // From the front, so that every remaining child moves, down through each room size.
        while (expected.size() > 3) {
            chunk->RemoveChunk(expected.front());
            expected.erase(expected.begin());
            ASSERT_EQ(ChildIds(*chunk), expected);
        }
        // The survivors are c17, c18 and c19, and substr(1) turns "c17" into 17. A lost child
        // would be created anew by GetChunk and read 0, so the value check catches that as well.
        for (const auto& id : expected) EXPECT_EQ(chunk->GetChunk(id)->GetInt("n"), std::stoi(id.substr(1)));
        for (const auto& id : expected) chunk->RemoveChunk(id);
        expected.clear();
        EXPECT_EQ(chunk->ChunkCount(), 0);
    }
}

TEST(StorageChunkChildren, AddingAChunkIntoItsOwnSubtreeIsRefused) {
    LogCapture log;
    auto root = Chunk("root");
    auto child = root->GetChunk("child");
    // Accepting this would close a ring of shared pointers that never frees itself and that a
    // recursive walk never leaves. Unlike a taken id, the refusal is logged and not thrown.
    child->AddChunk(root);
    root->AddChunk(root);
    EXPECT_EQ(child->ChunkCount(), 0);
    EXPECT_EQ(root->ChunkCount(), 1);
    // Counted before the null case below, which logs an error of its own.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 2);

    root->AddChunk(nullptr);
    EXPECT_TRUE(log.Contains("[StorageChunk] AddChunk on chunk root was given no chunk", LogLevel::Error));
}

TEST(StorageChunkChildren, NewChunkWithoutIdGetsAVersion4Guid) {
    const StorageChunk first{std::weak_ptr<StorageContainer>()};
    const StorageChunk second{std::weak_ptr<StorageContainer>()};
    const std::string& id = first.ID();
    ASSERT_EQ(id.size(), 36u);
    for (std::size_t i = 0; i < id.size(); ++i) {
        // The dashes split the 36 characters into groups of 8, 4, 4, 4 and 12.
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            EXPECT_EQ(id[i], '-');
        } else {
            EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(id[i])) &&
                        !std::isupper(static_cast<unsigned char>(id[i])))
                << id;
        }
    }
    // Index 14 opens the third group and holds the version digit. Index 19 opens the fourth, where
    // the variant bits 10 leave only 8, 9, a or b.
    EXPECT_EQ(id[14], '4');
    EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos);
    EXPECT_NE(first.ID(), second.ID());
}

TEST(StorageChunkPaths, RelativePathsCreateEveryChunkOnTheWay) {
    LogCapture log;
    auto chunk = Chunk();
    std::shared_ptr<StorageChunk> found;
    // Starts out filled to show that a failed call clears the key instead of leaving the old text.
    std::string key = "stale";

    EXPECT_FALSE(chunk->TryGetChunkFromPath("nodot", found, key));
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(key, "");
    EXPECT_EQ(log.Entries().size(), 0u) << "only the container warns";

    ASSERT_TRUE(chunk->TryGetChunkFromPath("a.b.c", found, key));
    EXPECT_EQ(key, "c");
    EXPECT_EQ(found, chunk->GetChunk("a")->GetChunk("b"));

    // "a.." splits into "a", "" and "". The last part is the key, and the empty middle part is a
    // real child id. "a" is reused, so the count stays 1.
    ASSERT_TRUE(chunk->TryGetChunkFromPath("a..", found, key));
    EXPECT_EQ(key, "");
    EXPECT_EQ(found, chunk->GetChunk("a")->GetChunk(""));
    EXPECT_EQ(chunk->ChunkCount(), 1);
}

TEST(StorageChunkCombine, KeepsOrOverwritesValuesAndMergesChildrenById) {
    // Builds a fresh target for each pass, because Combine alters it. The closing Save clears the
    // changed flag, so a raised flag later must come from Combine.
    auto build = [] {
        auto mine = Chunk("mine");
        mine->SetInt("shared", 1);
        mine->SetString("onlyMine", "m");
        mine->GetChunk("child")->SetInt("deep", 1);
        mine->Save();
        return mine;
    };
    auto theirs = Chunk("theirs");
    theirs->SetInt("shared", 2);
    theirs->SetBool("onlyTheirs", true);
    theirs->GetChunk("child")->SetInt("deep", 2);
    theirs->GetChunk("child")->GetChunk("grandchild")->SetLong("far", 7);
    theirs->GetChunk("new")->SetFloat("x", 1.5f);

    for (const bool overwrite : {false, true}) {
        SCOPED_TRACE(overwrite);
        auto mine = build();
        mine->Combine(*theirs, overwrite);
        const int expected = overwrite ? 2 : 1;
        EXPECT_EQ(mine->GetInt("shared"), expected);
        EXPECT_EQ(mine->GetString("onlyMine"), "m");
        EXPECT_TRUE(mine->GetBool("onlyTheirs"));
        EXPECT_TRUE(mine->IsChanged());
        EXPECT_EQ(mine->GetChunk("child")->GetInt("deep"), expected);
        EXPECT_EQ(mine->GetChunk("child")->GetChunk("grandchild")->GetLong("far"), 7);
        EXPECT_EQ(mine->GetChunk("new")->GetFloat("x"), 1.5f);
        // A merged child keeps its place, and a child that only the source had goes to the end.
        EXPECT_EQ(ChildIds(*mine), (std::vector<std::string>{"child", "new"}));
    }
}

TEST(StorageChunkCombine, CombiningWithItsOwnAncestorOrDescendantEnds) {
    auto root = Chunk("root");
    root->SetInt("top", 1);
    auto child = root->GetChunk("root");
    child->SetInt("middle", 2);

    // The source contains the target, so root's tree grows while it is being read. The new inner
    // chunk gets "middle" but no children, which shows that the merge stops at the tree as it
    // stood instead of following its own additions.
    child->Combine(*root, true);
    EXPECT_EQ(child->GetInt("top"), 1);
    EXPECT_EQ(child->GetChunk("root")->GetInt("middle"), 2);
    EXPECT_EQ(child->GetChunk("root")->ChunkCount(), 0);

    root->Combine(*child, false);
    EXPECT_EQ(root->GetInt("middle"), 2);
    root->Combine(*root, true);
    EXPECT_EQ(root->ChunkCount(), 1);
}

TEST(StorageChunkDebug, ListsIdThenValuesThenChildren) {
    auto chunk = Chunk("area:farm");
    chunk->SetInt("count", 2);
    chunk->SetBool("open", true);
    chunk->GetChunk("actor:hen")->SetString("name", "Hen");
    chunk->GetChunk("empty");
    // The text runs depth first without indentation, one line for each id or value, so a chunk
    // with nothing in it is just its id.
    EXPECT_EQ(chunk->GetDebugString(), "area:farm\ncount: 2\nopen: True\nactor:hen\nname: Hen\nempty\n");
}

TEST(StorageChunkBody, SavesAndLoadsABareBodyAndADamagedOneLeavesItEmpty) {
    auto source = Chunk("source");
    source->SetInt("k", 7);
    source->GetChunk("child")->SetString("s", "x");
    const std::vector<std::uint8_t> body = source->Save();

    auto target = Chunk("target");
    target->SetInt("old", 1);
    // The body carries no id for the chunk itself, so "target" keeps its own while its old values
    // are replaced.
    target->Load(body);
    EXPECT_EQ(target->ID(), "target");
    EXPECT_FALSE(target->HasKey("old"));
    EXPECT_EQ(target->GetInt("k"), 7);
    EXPECT_EQ(target->GetChunk("child")->GetString("s"), "x");
    EXPECT_FALSE(target->IsChanged());
    EXPECT_EQ(target->Save(), body);

    // One byte short is enough to fail. The values and children from the earlier good load go too,
    // so no half-read state is left.
    const std::vector<std::uint8_t> cut(body.begin(), body.end() - 1);
    EXPECT_THROW(target->Load(cut), StorageIOError);
    EXPECT_EQ(target->Values().size(), 0u);
    EXPECT_EQ(target->ChunkCount(), 0);
}

} // namespace
} // namespace Veltra

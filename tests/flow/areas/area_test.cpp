/*
 * Exercises an area's actor registry with a real area and real actors: the order actors are kept
 * in, lookup by id, the searches that fill a list, and the storage chunk the area uses. The
 * fixture builds a new world for each test and captures the log, so a test can check the registry
 * together with what it reports. Order() reduces the registry to a list of ids that can be
 * compared with a literal. Tests that run several cases in one world remove or destroy their
 * actors before the next case begins.
 */
#include "flow/areas/area.h"
#include "flow/areas/area_actor_comparer.h"

#include "core/tags/tag_query.h"
#include "engine/core/log.h"
#include "flow/save/storage_container.h"
#include "tests/support/actor_world.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;
using Farmyard::Testing::ActorKind;
using Farmyard::Testing::ActorWorld;
using Farmyard::Testing::MakeActor;

// Members are built in the order they are declared, so the runtime is there before the first asset
// or object is made and is the last to go. The log capture comes before the world and therefore
// also hears what building it logs.
class AreaTest : public ::testing::Test {
protected:
    // Reads each entry without asking whether its actor still exists, so call it only while the
    // registered actors are alive.
    std::vector<std::string> Order() {
        std::vector<std::string> ids;
        for (const auto& actor : area->Actors()) ids.push_back(actor->ID());
        return ids;
    }

    Runtime runtime;
    LogCapture log;
    // The display name set here is the "name Cow" that the duplicate warning quotes.
    ActorTemplate* kind = [] {
        auto* cow = Assets::Create<ActorTemplate>("Cow");
        cow->displayName = "Cow";
        return cow;
    }();
    Area* area = ActorWorld::Build().area;
};

TEST_F(AreaTest, RegistryOrdersByPriorityAndKeepsEveryActor) {
    struct Case {
        std::vector<std::int32_t> priorities; // registered in this order as a, b, c, ...
        std::vector<std::string> expected;
    };
    // In the first case a has 5, b has 0 and c has 10, so the highest priority first gives c, a,
    // b. Equal priorities keep the order in which they were registered.
    const std::vector<Case> cases = {
        {{5, 0, 10}, {"c", "a", "b"}},
        {{3, 3, 3}, {"a", "b", "c"}},
        // Equal to one in the middle: kept, after its equal.
        {{10, 0, 5, 5}, {"a", "c", "d", "b"}},
        {{1, 2, 1, 2}, {"b", "d", "a", "c"}},
        {{INT_MIN, INT_MAX, 0, -1}, {"b", "c", "d", "a"}},
    };
    for (const Case& c : cases) {
        std::vector<Base2DActor*> made;
        for (std::size_t i = 0; i < c.priorities.size(); ++i) {
            // The id comes from the index, 0 giving "a" and 1 giving "b", so the expected lists
            // can be read off the priorities.
            made.push_back(MakeActor(kind, std::string(1, static_cast<char>('a' + i)), c.priorities[i]));
            area->AddActor(made.back());
        }
        EXPECT_EQ(Order(), c.expected);
        for (Base2DActor* actor : made) {
            // The cases share one area and use the same ids again. An actor left behind would show
            // up in the next case's order and set off the duplicate warning, which the count after
            // the loop would catch.
            area->RemoveActor(actor);
            Object::DestroyImmediate(actor->GetGameObject());
        }
    }
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
}

// The one comparison the registry orders by: negative when the first goes before the second,
// also at the ends of the range, where the difference of the priorities would not fit.
TEST_F(AreaTest, TheComparerPutsHigherPrioritiesFirst) {
    struct Case {
        std::int32_t first, second;
        int sign;
    };
    for (Case c : {Case{5, 0, -1}, Case{0, 5, 1}, Case{3, 3, 0}, Case{INT_MAX, INT_MIN, -1}, Case{INT_MIN, INT_MAX, 1}}) {
        SCOPED_TRACE(std::to_string(c.first) + " against " + std::to_string(c.second));
        Base2DActor* a = MakeActor(kind, "a", c.first);
        Base2DActor* b = MakeActor(kind, "b", c.second);
        const int result = AreaActorComparer::Compare(a, b);
        // Reduces the result to -1, 0 or 1, since only the sign is promised and not the size.
        EXPECT_EQ((result > 0) - (result < 0), c.sign);
        Object::DestroyImmediate(a->GetGameObject());
        Object::DestroyImmediate(b->GetGameObject());
    }
}

TEST_F(AreaTest, ActorRegisteredAgainTakesThePlaceOfItsCurrentPriority) {
    Base2DActor* cow = MakeActor(kind, "cow", 1);
    area->AddActor(cow);
    area->AddActor(MakeActor(kind, "hen", 5));
    area->RemoveActor(cow);
    // The priority changes while the cow is out of the registry. With 1 it stood behind the hen's
    // 5; registered again with 9 it must come first.
    cow->_priority = 9;
    area->AddActor(cow);
    EXPECT_EQ(Order(), (std::vector<std::string>{"cow", "hen"}));
}

// The second actor has the higher priority, 2 against 1, and is still turned away: whichever
// registered the id first keeps it.
TEST_F(AreaTest, DuplicateIdIsKeptOnceWithItsWarning) {
    Base2DActor* first = MakeActor(kind, "so:cow", 1);
    Base2DActor* second = MakeActor(kind, "so:cow", 2);
    area->AddActor(first);
    area->AddActor(second);
    EXPECT_TRUE(log.Contains("Tried to add an actor already present in Actors. ID: so:cow, name Cow. Not adding "
                             "actor, and ignoring.",
                             LogLevel::Warning));
    EXPECT_EQ(area->Actors().size(), 1u);
    EXPECT_EQ(area->FindActor("so:cow"), first);

    // Once the first is gone the id names nobody, and the second may take it.
    Object::Destroy(first->GetGameObject());
    // Destroy is followed by a step before the registry is read again, so the destruction has
    // taken effect by then. Nobody calls RemoveActor for the first cow, yet its entry must no
    // longer count.
    runtime.Step();
    EXPECT_EQ(area->FindActor("so:cow", true), nullptr);
    EXPECT_TRUE(area->Actors().empty());
    area->AddActor(second);
    EXPECT_EQ(area->FindActor("so:cow"), second);
}

TEST_F(AreaTest, IdChangedAfterRegistrationIsFoundOnlyUnderItsNewId) {
    Base2DActor* cow = MakeActor(kind, "so:cow");
    area->AddActor(cow);
    ASSERT_EQ(area->FindActor("so:cow"), cow);
    // The id changes behind the registry's back, with no call to the area, so a lookup can't rely
    // on the id an actor had when it was added.
    cow->UniqueID()->SetID("carried:cow");

    EXPECT_EQ(area->FindActor("carried:cow"), cow);
    EXPECT_EQ(area->FindActor("so:cow", true), nullptr);
    // The old id is free again for an actor that really carries it.
    Base2DActor* other = MakeActor(kind, "so:cow");
    area->AddActor(other);
    EXPECT_EQ(area->FindActor("so:cow"), other);

    // Removal has to work for an actor whose id is no longer the one it registered with, and must
    // leave the new holder of the old id in place.
    area->RemoveActor(cow);
    EXPECT_EQ(area->FindActor("carried:cow", true), nullptr);
    EXPECT_EQ(area->Actors().size(), 1u);
    // The misses so far passed true as the second argument and logged nothing. The next call
    // leaves it out and does log.
    EXPECT_EQ(log.Count("[Area] Tried to find actor with id"), 0);
    area->FindActor("nobody");
    EXPECT_TRUE(log.Contains("[Area] Tried to find actor with id nobody, but couldn't", LogLevel::Log));
}

// Ids that come to be shared after registration: the find gives the actor it found last while
// that one keeps the id, else the first in registry order that has it now.
TEST_F(AreaTest, IdTakenOverByAnotherActorIsFoundInRegistryOrder) {
    Base2DActor* low = MakeActor(kind, "hen", 1);
    Base2DActor* high = MakeActor(kind, "duck", 5);
    Base2DActor* middle = MakeActor(kind, "goose", 3);
    // By priority the registry order is high (5), middle (3), low (1), whatever the order of these
    // calls.
    for (Base2DActor* actor : {low, high, middle}) area->AddActor(actor);
    ASSERT_EQ(area->FindActor("hen"), low);

    middle->UniqueID()->SetID("hen");
    high->UniqueID()->SetID("hen");
    // All three are now called "hen". The one found last wins although it stands at the end of the
    // order.
    EXPECT_EQ(area->FindActor("hen"), low);
    low->UniqueID()->SetID("chick");
    EXPECT_EQ(area->FindActor("hen"), high);
    EXPECT_EQ(area->FindActor("chick"), low);
    // The new id isn't known beforehand, which is why the lookup below asks the actor for it.
    high->UniqueID()->Randomize("bird:");
    EXPECT_EQ(area->FindActor("hen"), middle);
    EXPECT_EQ(area->FindActor(high->ID()), high);
    EXPECT_EQ(area->FindActor("duck", true), nullptr);
    EXPECT_EQ(area->FindActor("goose", true), nullptr);

    // Gone or removed, an actor is found under none of its ids.
    area->RemoveActor(middle);
    EXPECT_EQ(area->FindActor("hen", true), nullptr);
    // Destroyed without being removed first, so the lookup has to pass over an entry whose actor
    // is gone.
    Object::DestroyImmediate(low->GetGameObject());
    EXPECT_EQ(area->FindActor("chick", true), nullptr);
}

TEST_F(AreaTest, FindsAppendActorsByKindTagAndQuery) {
    ActorKind cows = ActorKind::Make("Cow", "actors/cow");
    ActorKind hens = ActorKind::Make("Hen", "actors/hen");
    for (const char* id : {"cow1", "hen1", "cow2"})
        area->AddActor((id[0] == 'c' ? cows : hens).Spawn(id));
    Tags::Tag* henTag = Tags::Tag::CreateTag("Animal.Hen");
    auto* query = Assets::Create<Tags::TagQuery>("Hens");
    query->queryTags = Assets::Create<Tags::TagContainer>("HenTags", std::vector<Tags::Tag*>{henTag});

    // Starts with one null entry to prove that the searches append. They return only what they
    // added, 2, 1 and 1, which makes 5 entries in all.
    std::vector<Base2DActor*> found{nullptr};
    EXPECT_EQ(area->FindAllActorsOfType(cows.kind, found), 2);
    EXPECT_EQ(area->FindAllActorWithTag(henTag, found), 1);
    EXPECT_EQ(area->FindAllActorWithTagQuery(query, found), 1);
    ASSERT_EQ(found.size(), 5u);
    EXPECT_EQ(found[0], nullptr); // what was there stays
    EXPECT_EQ(found[1]->ID(), "cow1");
    EXPECT_EQ(found[2]->ID(), "cow2");
    EXPECT_EQ(found[3]->ID(), "hen1");
    // The hen is listed twice, by tag and by query: a search doesn't check what the list already
    // holds.
    EXPECT_EQ(found[4], found[3]);
}

TEST_F(AreaTest, ChunkIsNamedAfterTheRootScenesGuid) {
    StorageContainer storage;
    auto chunk = area->GetStorageChunk(storage);
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(chunk->ID(), "area:" + area->RootScene().AssetGUID());
    // Without a root scene there is no id to build the chunk's name from, so callers must expect
    // null.
    area->_rootScene = AssetReference();
    EXPECT_EQ(area->GetStorageChunk(storage), nullptr);
}

} // namespace

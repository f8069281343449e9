#include "core/id/unique_id.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

using Veltra::ID::UniqueID;

UniqueID* MakeId(bool randomizeOnAwake) {
    Engine::BuildScope scope;
    auto* id = Engine::GameObject::Create("cow")->AddComponent<UniqueID>();
    id->randomizeOnAwake = randomizeOnAwake;
    return id;
}

bool IsUuid(const std::string& text) {
    static const std::regex pattern("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    return std::regex_match(text, pattern);
}

TEST(UniqueIDTest, PrefixTestsFollowTheCurrentId) {
    Engine::Runtime runtime;
    UniqueID* id = MakeId(false);
    EXPECT_TRUE(id->ID().empty());
    id->SetID("so:barn_cow");
    EXPECT_TRUE(id->IsSceneObject());
    id->SetID("barn_cow");
    EXPECT_FALSE(id->IsSceneObject());
    id->Randomize("storebought:");
    EXPECT_TRUE(id->IsBoughtStoreItem());
    EXPECT_FALSE(id->IsNotBoughtStoreItem());
    id->SetID("storenotbought:x");
    EXPECT_TRUE(id->IsNotBoughtStoreItem());
    EXPECT_FALSE(id->IsBoughtStoreItem());
}

TEST(UniqueIDTest, RandomIdsAreVersion4UuidsAfterThePrefix) {
    Engine::Runtime runtime;
    UniqueID* id = MakeId(true);
    EXPECT_TRUE(IsUuid(id->ID())) << id->ID();
    const std::string first = id->ID();
    id->RandomizeIfEmpty("so:");
    EXPECT_EQ(id->ID(), first);

    id->Randomize("so:");
    EXPECT_EQ(id->ID().size(), 39u);
    EXPECT_TRUE(id->ID().starts_with("so:"));
    EXPECT_TRUE(IsUuid(id->ID().substr(3))) << id->ID();
    id->Randomize();
    EXPECT_EQ(id->ID().size(), 36u);
    EXPECT_NE(id->ID(), first);
}

// Each session starts the engine's random stream the same way; ids must not repeat with it,
// or a new actor would take the save chunk of one saved in an earlier session.
TEST(UniqueIDTest, IdsDifferFromOneSessionToTheNext) {
    std::string ids[2];
    for (std::string& id : ids) {
        Engine::Runtime runtime;
        id = MakeId(true)->ID();
    }
    EXPECT_NE(ids[0], ids[1]);
}

} // namespace

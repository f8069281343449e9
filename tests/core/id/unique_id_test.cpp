#include "core/id/unique_id.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using Veltra::ID::UniqueID;

UniqueID* MakeId(bool randomizeOnAwake) {
    Engine::BuildScope scope;
    auto* id = Engine::GameObject::Create("cow")->AddComponent<UniqueID>();
    id->randomizeOnAwake = randomizeOnAwake;
    return id;
}

// 8-4-4-4-12 lower-case hex digits, version 4, RFC 4122 variant.
bool IsUuid(const std::string& text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = text[i];
        if (hyphen ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return text[14] == '4' && std::string_view("89ab").find(text[19]) != std::string_view::npos;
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

#include "core/id/unique_id.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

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

// Headless, ids come from the engine's stream, which starts the same way each run: two runs of
// one session make the same ids, a run after a save was read makes others, and never one the
// save holds, or a new actor would take the save chunk of one saved earlier. A window's run
// takes the system's random source.
TEST(UniqueIDTest, HeadlessIdsRepeatPerSessionAndKeepApartFromTheSaveRead) {
    struct Session {
        bool headless;
        std::uint64_t saveDigest;
        bool savedFirstId;
    };
    const auto firstId = [](const Session& session, const std::string& saved) {
        Engine::RuntimeSettings settings;
        settings.headless = session.headless;
        Engine::Runtime runtime(settings);
        if (session.saveDigest || session.savedFirstId)
            UniqueID::KeepNewIdsApartFrom(session.saveDigest, session.savedFirstId ? std::unordered_set{saved}
                                                                                 : std::unordered_set<std::string>{});
        return MakeId(true)->ID();
    };
    const std::string plain = firstId({true, 0, false}, "");
    EXPECT_EQ(firstId({true, 0, false}, ""), plain);
    EXPECT_NE(firstId({true, 42, false}, ""), plain);
    EXPECT_EQ(firstId({true, 42, false}, ""), firstId({true, 42, false}, ""));
    // The id the stream would give first is saved already: the next one is taken.
    const std::string apart = firstId({true, 0, true}, plain);
    EXPECT_NE(apart, plain);
    EXPECT_TRUE(IsUuid(apart));
    EXPECT_NE(firstId({false, 0, false}, ""), firstId({false, 0, false}, ""));
}

} // namespace

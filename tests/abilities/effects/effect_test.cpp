/*
 * Checks which effects of a game object play when they are triggered by key, by data asset or
 * through a relay, and when delayed or spawned ones come and go. The counting effect writes
 * "object:key" into a list that the test reads, so both the choice and the order of plays can be
 * compared. It can also destroy another effect or trigger a further key while it plays, which
 * disturbs the trigger that is still under way. Immediate plays are read straight after the call,
 * timed ones after stepping the runtime.
 */
#include "abilities/effects/effect.h"

#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;

class CountedEffect : public Effect {
public:
    // Not owned, and followed without a check, so it must be set before the effect can play.
    std::vector<std::string>* played = nullptr;
    Weak<Effect> destroys; // destroyed when this one plays
    std::string triggers;  // a key this one triggers on its own object when it plays

protected:
    void PlayImpl() override {
        // Recorded before the side effects, so an outer play stands in the list ahead of the ones
        // it sets off.
        played->push_back(GetGameObject()->GetName() + ":" + Key());
        if (Effect* other = destroys.Get()) Object::DestroyImmediate(other);
        if (!triggers.empty()) TriggerEffects(GetGameObject(), triggers, nullptr);
    }
};

TEST(Effect, TriggerPlaysTheObjectsOwnEffectsOfTheKey) {
    Runtime runtime;
    std::vector<std::string> played;
    GameObject* cow = GameObject::Create("cow");
    GameObject* calf = GameObject::Create("calf", cow->GetTransform());
    auto add = [&](GameObject* on, const char* key) {
        auto* effect = on->AddComponent<CountedEffect>();
        effect->_key = std::string(key);
        effect->played = &played;
        return effect;
    };
    CountedEffect* shake = add(cow, "drop_shake");
    add(cow, "fall_shake");
    CountedEffect* doomed = add(cow, "drop_shake");
    add(cow, "drop_shake");
    add(calf, "drop_shake");
    // The first effect destroys the third before its turn. Of the three on the cow with this key
    // only two play, and the calf's is left out since a trigger does not reach children.
    shake->destroys = doomed;

    Effect::TriggerEffects(cow, "drop_shake", nullptr);
    EXPECT_EQ(played, (std::vector<std::string>{"cow:drop_shake", "cow:drop_shake"}));
    played.clear();
    Effect::TriggerEffects(cow, "moo", nullptr);
    Effect::TriggerEffects(nullptr, "drop_shake", nullptr);
    EXPECT_TRUE(played.empty());
}

class EffectTest : public ::testing::Test {
protected:
    CountedEffect* Add(GameObject* on, const char* key, EffectData* data = nullptr) {
        auto* effect = on->AddComponent<CountedEffect>();
        effect->_key = std::string(key);
        effect->_data = data;
        effect->played = &played;
        return effect;
    }
    Runtime runtime;
    std::vector<std::string> played;
    GameObject* cow = GameObject::Create("cow");
};

TEST_F(EffectTest, AnEffectThatTriggersAgainLeavesTheOuterTriggerIntact) {
    Add(cow, "land")->triggers = "dust";
    Add(cow, "dust")->triggers = "moo";
    Add(cow, "land");
    Add(cow, "moo");
    Effect::TriggerEffects(cow, "land", nullptr);
    // The nested triggers finish first: the first "land" sets off "dust", that sets off "moo", and
    // only then does the outer trigger reach its second "land".
    EXPECT_EQ(played, (std::vector<std::string>{"cow:land", "cow:dust", "cow:moo", "cow:land"}));
}

TEST_F(EffectTest, ATriggerByDataPlaysTheEffectsOfThatVeryAsset) {
    auto* puff = Assets::Create<EffectData>("Puff");
    auto* other = Assets::Create<EffectData>("Other");
    Add(cow, "a", puff);
    Add(cow, "b", other);
    Add(cow, "c", puff);
    Effect::TriggerEffect(cow, puff, nullptr);
    EXPECT_EQ(played, (std::vector<std::string>{"cow:a", "cow:c"}));
    // Null data plays nothing, so the count stays at two.
    Effect::TriggerEffect(cow, nullptr, nullptr);
    EXPECT_EQ(played.size(), 2u);
}

TEST_F(EffectTest, ADelayedEffectWaitsAndDiesWithItsObject) {
    auto* later = Assets::Create<EffectData>("Later");
    // Both objects share this asset, but each effect waits on its own, so destroying the calf
    // leaves the cow's wait alone.
    later->delay = 1;
    Add(cow, "moo", later);
    GameObject* calf = GameObject::Create("calf");
    Add(calf, "moo", later);
    Effect::TriggerEffects(cow, "moo", nullptr);
    Effect::TriggerEffects(calf, "moo", nullptr);
    runtime.StepSeconds(0.5);
    EXPECT_TRUE(played.empty());
    Object::Destroy(calf);
    // Brings the total to 0.5 + 0.7 = 1.2 seconds, past the delay of 1. The calf was destroyed
    // halfway, so its effect never plays.
    runtime.StepSeconds(0.7);
    EXPECT_EQ(played, std::vector<std::string>{"cow:moo"});
}

TEST_F(EffectTest, ASpawnedEffectGoesAtOnceOrAfterItsDelay) {
    auto* puff = Assets::Create<EffectData>("SpawnPuff");
    puff->spawnedEffectTemplate = ObjectTemplate::Create("Puff", [](GameObject&) {});
    auto* kept = Assets::Create<EffectData>("SpawnKept");
    kept->spawnedEffectTemplate = ObjectTemplate::Create("Kept", [](GameObject&) {});
    kept->destroyDelay = 2;
    cow->AddComponent<Effect>()->_data = puff;
    cow->AddComponent<Effect>()->_data = kept;
    Effect::TriggerEffects(cow, "", nullptr);
    runtime.Step();
    // With no destroy delay set, the spawned copy is gone after a single step, while the other has
    // 2 seconds and is looked for again after 2.1.
    EXPECT_EQ(GameObject::Find("Puff(Clone)"), nullptr);
    EXPECT_NE(GameObject::Find("Kept(Clone)"), nullptr);
    runtime.StepSeconds(2.1);
    EXPECT_EQ(GameObject::Find("Kept(Clone)"), nullptr);
}

TEST_F(EffectTest, AnEventTargetWithASourceIgnoresOtherSources) {
    Add(cow, "moo");
    auto* relay = cow->AddComponent<PlayEffectEvent>();
    relay->effectKey = std::string("moo");
    GameObject* farmer = GameObject::Create("farmer");
    relay->filteredSource = farmer;
    relay->SendEventFromSource(cow);
    EXPECT_TRUE(played.empty());
    relay->SendEventFromSource(farmer);
    // Clearing the filter lets any source through, so the cow's event now adds the second play
    // after the farmer's.
    relay->filteredSource = nullptr;
    relay->SendEventFromSource(cow);
    EXPECT_EQ(played.size(), 2u);
}

} // namespace

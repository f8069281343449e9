#include "abilities/effects/effect.h"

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
    std::vector<std::string>* played = nullptr;
    Weak<Effect> destroys; // destroyed when this one plays

protected:
    void PlayImpl() override {
        played->push_back(GetGameObject()->GetName() + ":" + Key());
        if (Effect* other = destroys.Get()) Object::DestroyImmediate(other);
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
    shake->destroys = doomed;

    Effect::TriggerEffects(cow, "drop_shake", nullptr);
    EXPECT_EQ(played, (std::vector<std::string>{"cow:drop_shake", "cow:drop_shake"}));
    played.clear();
    Effect::TriggerEffects(cow, "moo", nullptr);
    Effect::TriggerEffects(nullptr, "drop_shake", nullptr);
    EXPECT_TRUE(played.empty());
}

} // namespace

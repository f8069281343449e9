// The consume kinds that use their owner up when it is dropped: an animal eats what is let go at
// its mouth, whatever it is; a recycler takes only what its filter names; anything else stays.

#include "abilities/character_abilities/self_destructive_consume_ability.h"

#include "abilities/character_abilities/character_ability_manager.h"
#include "actors/actor_template.h"
#include "core/tags/tag.h"
#include "core/tags/tag_container.h"
#include "core/tags/tag_query.h"
#include "engine/assets/game_event.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "tests/support/actor_world.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;

// The layer that every object built by Dressed is put on. The ability under test searches with the
// mask 1 << 5, so it can find the actors placed by Make.
constexpr int kLayer = 5;

// The one tag is what a recycler's filter is later compared with. The container asset gets its own
// name, the kind's name plus "Tags".
ActorTemplate* Kind(const char* name, const char* tag) {
    auto* kind = Assets::Create<ActorTemplate>(name);
    kind->tags = Assets::Create<Tags::TagContainer>(std::string(name) + "Tags", std::vector<Tags::Tag*>{Tags::Tag::CreateTag(tag)});
    return kind;
}

// A box of one unit, its origin at its middle, on the consume layer.
template <typename T> T* Dressed(T* actor, float x) {
    GameObject* object = actor->GetGameObject();
    // The layer, the collider and the position together decide whether the ability finds this
    // actor. The body is kinematic, so forces do not shift it from the x the test chose.
    object->SetLayer(kLayer);
    object->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    object->AddComponent<BoxCollider2D>()->SetSize({1, 1});
    actor->GetTransform()->SetPosition({x, 0, 0});
    return actor;
}

template <typename T> T* Make(const char* id, ActorTemplate* kind, float x) {
    // Stays open until the function returns, so the template, layer, body, collider and position
    // are all set while it is in force.
    BuildScope building;
    GameObject* object = GameObject::Create(id);
    auto* actor = object->AddComponent<T>();
    actor->_template = kind;
    return Dressed(actor, x);
}

class ConsumeAbilitiesTest : public ::testing::Test {
protected:
    // Drops `food` (already placed) and runs its ability of kind A once.
    template <typename A> bool Consumed(Base2DActor* food, Engine::ObjectGameEvent* eaten = nullptr) {
        // Adds a fresh manager on each call, so call it once per actor. The result is true when
        // the food's object is gone afterwards.
        auto* manager = food->GetGameObject()->AddComponent<CharacterAbilityManager>();
        // The event pointer is captured by value, so the builder does not depend on this call's
        // locals whenever it runs.
        manager->GiveAbility(ObjectTemplate::Create("consume", [eaten](GameObject& root) {
            auto* ability = root.AddComponent<A>();
            ability->_id = "consume";
            ability->_instanceType = CharacterAbilityInstanceType::InstancedPerObject;
            ability->overlapLayers = 1 << kLayer;
            // Only the eating kind is given the event. The branch not taken is discarded at
            // compile time, so A needs no ThingEatenEvent member for the other kind.
            if constexpr (std::is_same_v<A, EatingAbility>)
                ability->ThingEatenEvent = eaten;
            else
                (void)eaten;
        }));
        runtime.Step();
        // The raw pointer would dangle once the food is destroyed, while the weak handle then
        // tests as empty, which gives the return value.
        Weak<Base2DActor> kept = food;
        const CharacterAbilityRunResult run = manager->TryActivateAbility("consume");
        EXPECT_EQ(run.returnCode, CharacterAbilityReturnCode::Success);
        runtime.StepFrames(2);
        // The ability may be gone along with the food, so the handle is tested before it is asked
        // anything.
        EXPECT_FALSE(run.ability && run.ability->IsRunning()) << "it ends in every case";
        return !kept;
    }

    Runtime runtime;
    LogCapture log;
};

TEST_F(ConsumeAbilitiesTest, AnAnimalEatsWhatIsLetGoAtItsMouthWhateverItIs) {
    auto* eaten = Assets::Create<ObjectGameEvent>("Eaten");
    std::vector<Object*> eaters;
    eaten->AddListener([&eaters](Object* const&, Object* source) { eaters.push_back(source); });
    for (bool atTheMouth : {true, false}) {
        SCOPED_TRACE(atTheMouth ? "at the mouth" : "beside the mouth");
        auto* cow = Make<Draggable2DAnimal>("Cow", Kind("CowKind", "Thing.Animal.Cow"), 0.3f);
        GameObject* mouth = GameObject::Create("Mouth", cow->GetTransform());
        auto* area = mouth->AddComponent<BoxCollider2D>();
        area->SetSize({0.2f, 0.2f});
        // With the cow at 0.3, an offset of -0.3 centres the mouth on 0, right on the stone. An
        // offset of 0.4 centres it on 0.7, covering 0.6 to 0.8, clear of the stone's right edge at
        // 0.5. The cow's own box overlaps the stone both times, so touching its body is not
        // enough.
        area->SetOffset({atTheMouth ? -0.3f : 0.4f, 0});
        area->SetIsTrigger(true);
        cow->_foodConsumeCollider = area;
        auto* stone = Make<Base2DActor>("Stone", Kind("StoneKind", "Thing.Rock"), 0);
        // The listener outlives a round, so the eaters of the previous one have to be forgotten.
        eaters.clear();
        EXPECT_EQ(Consumed<EatingAbility>(stone, eaten), atTheMouth);
        EXPECT_EQ(eaters, atTheMouth ? std::vector<Object*>{cow} : std::vector<Object*>{});
        Object::DestroyImmediate(cow->GetGameObject());
        // Only the uneaten stone still exists here. In the other round the pointer already
        // dangles.
        if (!atTheMouth) Object::DestroyImmediate(stone->GetGameObject());
    }
}

TEST_F(ConsumeAbilitiesTest, ARecyclerTakesOnlyWhatItsFilterNames) {
    const struct {
        const char* name;
        const char* accepts; // none: no filter
        bool taken;
    } cases[] = {{"names it", "Thing.Fruit", true}, {"names another", "Thing.Rock", false}, {"no filter", nullptr, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* bin = Make<Base2DActor>("Bin", Kind("BinKind", "Thing.Bin"), 0.3f);
        auto* recycler = bin->GetGameObject()->AddComponent<Recycler>();
        // Without an accepted tag the recycler keeps no query at all, and the core is expected to
        // stay.
        if (c.accepts) {
            auto* query = Assets::Create<Tags::TagQuery>("Recyclable");
            query->queryTags = Assets::Create<Tags::TagContainer>("RecyclableTags", std::vector<Tags::Tag*>{Tags::Tag::CreateTag(c.accepts)});
            query->tagComparisonOperation = Tags::TagComparisonOperation::MatchOrHasParent;
            recycler->_filterQuery = query;
        }
        auto* core = Make<Base2DActor>("Core", Kind("CoreKind", "Thing.Fruit.Apple"), 0);
        Weak<Base2DActor> left = core;
        EXPECT_EQ(Consumed<RecycleAbility>(core), c.taken);
        Object::DestroyImmediate(bin->GetGameObject());
        if (left) Object::DestroyImmediate(left->GetGameObject());
    }
    // Dropped on nothing at all, it stays too.
    auto* alone = Make<Base2DActor>("Alone", Kind("AloneKind", "Thing.Fruit.Apple"), 0);
    // The loop destroyed its bins and cores, so nothing else is left on the layer. Consumed still
    // expects the activation itself to succeed.
    EXPECT_FALSE(Consumed<RecycleAbility>(alone));
}

} // namespace

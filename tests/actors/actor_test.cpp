/*
 * Spawns cows from one actor kind and checks what each actor owns, what it shares with the kind's
 * assets and what goes when it is destroyed. The fixture gives each test its own runtime, log
 * capture and kind, and actors are then made through Spawn or an object template. Frames are
 * stepped by hand, so a test decides when a state has started or a destroyed object is gone. The
 * later tests cover tags held by several effects, the order of interactions and dice expressions
 * filled from saved values.
 */
#include "actors/actor.h"

#include "abilities/interactions/actor_interaction.h"
#include "actors/actor_tag_effect.h"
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

class ActorTest : public ::testing::Test {
protected:
    // Declared first, so it is built before the log capture and the kind and destroyed after them;
    // the assets of the kind are made and released while the runtime exists.
    Runtime runtime;
    LogCapture log;
    ActorKind cows = ActorKind::Make("Cow", "actors/cow");
};

TEST_F(ActorTest, EachActorOwnsItsTagsAndMachineAndStartsInTheDefaultState) {
    Base2DActor* daisy = cows.Spawn("daisy");
    Base2DActor* bella = cows.Spawn("bella");
    // The kind's own machine is kept for comparison: each cow must have a copy that differs from
    // it and from the other cow's.
    ActorStateMachine* authored = cows.kind->stateMachine.Get();
    ASSERT_NE(daisy->StateMachine(), nullptr);
    EXPECT_NE(daisy->StateMachine(), authored);
    EXPECT_NE(daisy->StateMachine(), bella->StateMachine());
    EXPECT_EQ(daisy->StateMachine()->Actor(), daisy);
    EXPECT_NE(daisy->GetTagContainer(), cows.kind->tags.Get());
    EXPECT_TRUE(daisy->GetTagContainer()->HasTag("Animal.Cow"));
    // Adding to one cow's container and then looking in the other cow's and in the kind's tells a
    // real copy from a shared container, which pointer comparison with the kind alone would not.
    daisy->GetTagContainer()->AddTag(Tags::Tag::CreateTag("Mood.Happy"));
    EXPECT_FALSE(bella->GetTagContainer()->HasTag("Mood.Happy"));
    EXPECT_FALSE(cows.kind->tags->HasTag("Mood.Happy"));

    runtime.Step();
    EXPECT_EQ(daisy->StateMachine()->CurrentState()->ID(), "idle");
    daisy->ChangeState("eating");
    EXPECT_EQ(daisy->StateMachine()->CurrentState()->ID(), "eating");
    EXPECT_EQ(bella->StateMachine()->CurrentState()->ID(), "idle");
}

TEST_F(ActorTest, ActorUsingTheMachineAssetSharesIt) {
    cows.objectTemplate = ObjectTemplate::Create("SharedCow", [kind = Weak<ActorTemplate>(cows.kind)](GameObject& root) {
        root.AddComponent<ID::UniqueID>();
        auto* actor = root.AddComponent<Base2DActor>();
        actor->_template = kind;
        // Set while the object is being built, so the actor already has the flag when it takes its
        // machine from the kind. Both cows then point at the asset itself.
        actor->_cloneStateMachine = false;
    });
    Base2DActor* first = cows.Spawn();
    Base2DActor* second = cows.Spawn();
    EXPECT_EQ(first->StateMachine(), cows.kind->stateMachine.Get());
    EXPECT_EQ(second->StateMachine(), first->StateMachine());
    // Going, an actor leaves the shared asset to the others.
    Object::DestroyImmediate(first->GetGameObject());
    runtime.Step();
    // The asset has to survive the first cow and still work: the second changes state through the
    // same machine afterwards.
    ASSERT_NE(cows.kind->stateMachine.Get(), nullptr);
    second->ChangeState("eating");
    EXPECT_EQ(second->StateMachine()->CurrentState()->ID(), "eating");
}

TEST_F(ActorTest, DestroyedActorTakesItsOwnTagsAndMachineWithIt) {
    Base2DActor* daisy = cows.Spawn("daisy");
    // Weak handles are taken before the destroy, so they can tell afterwards whether the machine,
    // one of its states and the tags are gone. The kind's originals must remain, as other cows are
    // copied from them.
    Weak<ActorStateMachine> machine = daisy->StateMachine();
    Weak<StateMachines::State> state = machine->States()[0].Get();
    Weak<Tags::TagContainer> tags = daisy->GetTagContainer();
    Object::Destroy(daisy->GetGameObject());
    runtime.StepFrames(2);
    EXPECT_FALSE(machine);
    EXPECT_FALSE(state);
    EXPECT_FALSE(tags);
    EXPECT_NE(cows.kind->stateMachine.Get(), nullptr);
    EXPECT_NE(cows.kind->tags.Get(), nullptr);
}

TEST_F(ActorTest, ActorWithoutTemplateStaysBare) {
    Base2DActor* actor = nullptr;
    {
        BuildScope building;
        GameObject* stray = GameObject::Create("Stray");
        // The interaction is there to be found, yet the list stays empty: without a template the
        // actor stops its setup before collecting any.
        stray->AddComponent<ActorInteraction>();
        actor = stray->AddComponent<Base2DActor>();
    }
    EXPECT_TRUE(log.Contains("[Actor] Stray missing template reference", LogLevel::Error));
    EXPECT_EQ(actor->StateMachine(), nullptr);
    EXPECT_TRUE(actor->Interactions().empty());
    runtime.Step();
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
}

TEST_F(ActorTest, TagHeldByTwoEffectsStaysUntilBothAreGone) {
    Base2DActor* daisy = cows.Spawn("daisy");
    Tags::Tag* muddy = Tags::Tag::CreateTag("State.Muddy");
    // The two effects come by different ways, one made by type and tag, the other from an object
    // template that brings its own tag. Both must count as holders of the same tag.
    auto* first = daisy->AddTagEffect<ActorTagEffect>(muddy);
    ObjectTemplate* puddle = ObjectTemplate::Create("Puddle", [muddy = Weak<Tags::Tag>(muddy)](GameObject& root) {
        root.AddComponent<ActorTagEffect>()->actorTag = muddy;
    });
    ActorTagEffect* second = daisy->AddTagEffect(puddle);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetTransform()->Parent(), daisy->GetTransform());
    EXPECT_TRUE(daisy->GetTagContainer()->HasTag("State.Muddy"));

    first->Remove();
    runtime.Step();
    EXPECT_TRUE(daisy->GetTagContainer()->HasTag("State.Muddy"));
    // An effect whose object is destroyed lets go of the tag as Remove would.
    Weak<GameObject> puddleObject = second->GetGameObject();
    Object::Destroy(second->GetGameObject());
    runtime.Step();
    EXPECT_FALSE(puddleObject);
    EXPECT_FALSE(daisy->GetTagContainer()->HasTag("State.Muddy"));
}

TEST_F(ActorTest, InteractionsAreListedHighestPriorityFirst) {
    // The extreme values catch an ordering that subtracts priorities: INT_MAX minus INT_MIN does
    // not fit in 32 bits and could turn the order round.
    std::vector<std::int32_t> authored = {1, INT_MIN, 5, 3, INT_MAX};
    ObjectTemplate* withInteractions =
        ObjectTemplate::Create("Busy", [kind = Weak<ActorTemplate>(cows.kind), authored](GameObject& root) {
            for (std::int32_t priority : authored) root.AddComponent<ActorInteraction>()->_priority = priority;
            root.AddComponent<Base2DActor>()->_template = kind;
        });
    auto* actor = Instantiate(withInteractions)->GetComponent<Base2DActor>();
    auto priorities = [&] {
        std::vector<std::int32_t> listed;
        for (const auto& interaction : actor->Interactions()) listed.push_back(interaction->Priority());
        return listed;
    };
    EXPECT_EQ(priorities(), (std::vector<std::int32_t>{INT_MAX, 5, 3, 1, INT_MIN}));

    auto* added = actor->GetGameObject()->AddComponent<ActorInteraction>();
    // The priority is set before the interaction is handed over, so it can be placed at once: 4
    // goes between 5 and 3. The second AddInteraction must change nothing, and a single removal
    // brings the list back to five.
    added->_priority = 4;
    actor->AddInteraction(added);
    actor->AddInteraction(added);
    EXPECT_EQ(priorities(), (std::vector<std::int32_t>{INT_MAX, 5, 4, 3, 1, INT_MIN}));
    actor->RemoveInteraction(added);
    EXPECT_EQ(actor->Interactions().size(), 5u);
}

TEST_F(ActorTest, DiceExpressionTakesNumbersFromTheActorsChunk) {
    Base2DActor* daisy = cows.Spawn("daisy");
    StorageContainer storage;
    auto chunk = daisy->GetStorageChunk(storage);
    // The chunk's key is "actor:" followed by the actor's id. ProcessDiceExpression is given only
    // the storage, so it has to find these values under that same key.
    EXPECT_EQ(chunk->ID(), "actor:daisy");
    chunk->SetInt("str", 4);
    chunk->SetFloat("dex", 2.7f);
    chunk->SetFloat("luck", -2.5f);
    chunk->SetLong("xp", 5000000000LL);
    chunk->SetBool("tired", true);
    chunk->SetString("name", "Daisy");
    struct Case {
        const char* expression;
        const char* expected;
        const char* warning; // none when empty
    };
    // Fractions are rounded down, not towards zero: 2.7 gives 2 but -2.5 gives -3, whose sign
    // joins "d6" to make "d6-3". The value of xp is beyond 32 bits and must come out whole. A
    // missing or non-numeric value becomes 0 with a warning, while empty or unclosed braces stay
    // as written.
    const std::vector<Case> cases = {
        {"{str}+{dex}", "4+2", ""},
        {"d6{luck}", "d6-3", ""},
        {"{xp}", "5000000000", ""},
        {"{str}+{charm}", "4+0", "[Actor] failed to find variable charm in dice expression {str}+{charm}"},
        {"{tired}d{name}", "0d0", "[Actor] variable tired is not a numeric type!"},
        {"{}{str}", "{}4", ""},
        {"2d6", "2d6", ""},
        {"{str", "{str", ""},
    };
    for (const Case& c : cases) {
        // Cleared for each case, or a warning from an earlier expression would fail a later one
        // that expects none.
        log.Clear();
        EXPECT_EQ(daisy->ProcessDiceExpression(c.expression, storage), c.expected) << c.expression;
        if (*c.warning) {
            EXPECT_TRUE(log.Contains(c.warning, LogLevel::Warning)) << c.expression;
        } else {
            EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0) << c.expression;
        }
    }
}

} // namespace

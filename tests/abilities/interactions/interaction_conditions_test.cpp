// The conditions interactions ask: groups, saved values in the active slot, and the named
// class below an actor.

#include "abilities/interactions/interaction_conditions.h"

#include "actors/actor_template.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "flow/save/storage_container.h"
#include "tests/support/actor_world.h"
#include "tests/support/play_area_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;
using Op = VariableInteractionCondition::OperationType;
using Type = StorageChunk::PropertyType;

// Gives whatever answer it was set to and looks at neither argument, so groups can be asked with
// null for both.
class Fixed : public ActorInteractionCondition {
public:
    bool answer = true;
    bool CanInteract(ActorInteraction*, Actor*) override { return answer; }
};

class InteractionConditionsTest : public ::testing::Test {
protected:
    // Puts each component on an object of its own, so a group and its members know each other only
    // through the group's list and not by sharing an object.
    template <typename T> T* Make() { return GameObject::Create("condition")->AddComponent<T>(); }
    ActorInteractionCondition* Answer(bool answer) {
        Fixed* fixed = Make<Fixed>();
        fixed->answer = answer;
        return fixed;
    }
    template <typename G> bool Group(std::vector<bool> answers) {
        G* group = Make<G>();
        for (bool answer : answers) group->_conditions.emplace_back(Answer(answer));
        return group->CanInteract(nullptr, nullptr);
    }
    // Leaves the target value at its default; a caller that needs another sets the member that
    // fits the type, such as intValue for Int.
    GlobalVariableInteractionCondition* Global(const char* path, Type type, Op operation) {
        auto* condition = Make<GlobalVariableInteractionCondition>();
        condition->_variablePath = std::string(path);
        condition->_propertyType = type;
        condition->_operationType = operation;
        return condition;
    }

    // Built before the world and destroyed after it, since members follow the order they are
    // declared in.
    Runtime runtime;
    LogCapture log;
    Farmyard::Testing::PlayAreaWorld world = Farmyard::Testing::PlayAreaWorld::Build();
};

TEST_F(InteractionConditionsTest, GroupsAskTheirMembersAndPassWhenEmpty) {
    // An empty group passes in both kinds. For "or" this is a special case: merely looking for one
    // member that agrees would find none and refuse.
    const struct {
        bool isAnd;
        std::vector<bool> answers;
        bool expected;
    } cases[] = {
        {true, {}, true},       {true, {true, true}, true},   {true, {true, false}, false},
        {false, {}, true},      {false, {false, true}, true}, {false, {false, false}, false},
    };
    for (const auto& c : cases) {
        const bool answer = c.isAnd ? Group<AndInteractionCondition>(c.answers) : Group<OrInteractionCondition>(c.answers);
        EXPECT_EQ(answer, c.expected) << (c.isAnd ? "and" : "or") << " of " << c.answers.size();
    }
}

TEST_F(InteractionConditionsTest, AGlobalFlagPassesOnlyOnceStored) {
    // The path splits at the dot into the chunk "gate" and the key "open" within it.
    GlobalVariableInteractionCondition* open = Global("gate.open", Type::Bool, Op::Equals);
    // The target must be true for the missing key to refuse: with false, the value read for a
    // missing key would equal it and pass.
    open->_targetValue.boolValue = true;
    EXPECT_FALSE(open->CanInteract(nullptr, nullptr)) << "a missing key reads false";
    std::shared_ptr<StorageChunk> gate = world.Storage().GetChunk("gate");
    ASSERT_TRUE(gate) << "the check made the chunk";
    // Asking may create the chunk but writes no value, so a question cannot turn "never stored"
    // into "stored as false".
    EXPECT_FALSE(gate->HasKey("open"));
    gate->SetBool("open", true);
    // The same condition object now passes, so the value is read anew at each question and not
    // kept from the first.
    EXPECT_TRUE(open->CanInteract(nullptr, nullptr));

    // Each pair refuses and logs an error instead of falling back on another comparison. For Long
    // the type itself is turned down, so the message does not mention the operation, though Equals
    // works for other types.
    const struct {
        Type type;
        Op operation;
        const char* error;
    } unsupported[] = {
        {Type::Bool, Op::Greater, "Ooperation type Greater not handled for property type Bool"},
        {Type::String, Op::LessEquals, "Ooperation type LessEquals not handled for property type String"},
        {Type::Long, Op::Equals, "Property type Long not handled"},
    };
    for (const auto& c : unsupported) {
        EXPECT_FALSE(Global("gate.open", c.type, c.operation)->CanInteract(nullptr, nullptr)) << c.error;
        EXPECT_TRUE(log.Contains(c.error, LogLevel::Error)) << c.error;
    }
}

TEST_F(InteractionConditionsTest, NumbersAndTextCompareByTheOperation) {
    // Both values go into the chunk the paths below name first, so "farm.eggs" reads 3 and
    // "farm.name" reads "Brook".
    world.Storage().GetChunk("farm")->SetInt("eggs", 3);
    world.Storage().GetChunk("farm")->SetString("name", "Brook");
    // The stored value stands on the left: Greater with target 2 asks 3 > 2 and passes, LessEquals
    // with 2 asks 3 <= 2 and refuses. Less and GreaterEquals with 3 pin the border, where only the
    // second passes. The operation cast from 9 refuses although both sides are 3.
    const struct {
        Op operation;
        int target;
        bool expected;
    } numbers[] = {{Op::Equals, 3, true},   {Op::NotEquals, 3, false},    {Op::Greater, 2, true},
                   {Op::Less, 3, false},    {Op::GreaterEquals, 3, true}, {Op::LessEquals, 2, false},
                   {static_cast<Op>(9), 3, false}};
    for (const auto& c : numbers) {
        GlobalVariableInteractionCondition* eggs = Global("farm.eggs", Type::Int, c.operation);
        eggs->_targetValue.intValue = c.target;
        EXPECT_EQ(eggs->CanInteract(nullptr, nullptr), c.expected) << static_cast<int>(c.operation) << " " << c.target;
    }
    GlobalVariableInteractionCondition* name = Global("farm.name", Type::String, Op::Equals);
    name->_targetValue.stringValue = std::string("Brook");
    EXPECT_TRUE(name->CanInteract(nullptr, nullptr));
    // The default target is 0, so a path without a key has to refuse outright instead of reading
    // as 0 and passing.
    EXPECT_FALSE(Global("farm", Type::Int, Op::Equals)->CanInteract(nullptr, nullptr)) << "one piece names no key";
}

TEST_F(InteractionConditionsTest, AnActorNeverSavedReadsItsDefaults) {
    Base2DActor* cow = Farmyard::Testing::MakeActor(Assets::Create<ActorTemplate>("Cow"), "cow");
    // Type, operation and target all stay at their defaults, which amounts to asking whether the
    // saved number equals 0.
    auto* fed = Make<ActorVariableInteractionCondition>();
    fed->_variablePath = std::string("meals.today");
    EXPECT_TRUE(fed->CanInteract(nullptr, cow)) << "0 equals 0";
    // The actor's values live in a chunk named after its id, "actor:" and "cow", and the question
    // has created it.
    EXPECT_TRUE(world.Storage().GetChunk("actor:cow"));
    // Without an actor there is no chunk to choose, so it refuses even though the comparison with
    // defaults would pass.
    EXPECT_FALSE(fed->CanInteract(nullptr, nullptr));

    auto* inArea = Make<AreaVariableInteractionCondition>();
    inArea->_variablePath = std::string("visits");
    // The same default comparison passed for the cow above. Here no area is active to read from,
    // and that alone makes it refuse, with a warning.
    EXPECT_FALSE(inArea->CanInteract(nullptr, cow));
    EXPECT_TRUE(log.Contains("[AreaVariableInteractionCondition] no area currently active", LogLevel::Warning));
}

TEST_F(InteractionConditionsTest, ANamedClassBelowTheActorRefusesAndAnUnknownNameFails) {
    ActorTemplate* kind = Assets::Create<ActorTemplate>("Thing");
    Base2DActor* crate = Farmyard::Testing::MakeActor(kind, "crate");
    auto* empty = Make<ActorDoesNotExistInteractionCondition>();
    // The class is given as text and looked up when the condition is asked. The crate is of this
    // class itself, which makes the next check meaningful.
    empty->TypeName = "Veltra.Base2DActor";
    EXPECT_TRUE(empty->CanInteract(nullptr, crate)) << "its own actor does not count";
    Base2DActor* apple = Farmyard::Testing::MakeActor(kind, "apple");
    // Being in the scene is not enough: the apple counts from here on because it now hangs below
    // the crate.
    apple->GetTransform()->SetParent(crate->GetTransform());
    EXPECT_FALSE(empty->CanInteract(nullptr, crate));
    apple->GetGameObject()->SetActive(false);
    EXPECT_TRUE(empty->CanInteract(nullptr, crate)) << "inactive ones are not looked at";

    empty->TypeName = "Veltra.Unicorn";
    // A name that cannot be found refuses and logs an error. Passing would be the wrong way round,
    // since a misspelt name would look like "none is there".
    EXPECT_FALSE(empty->CanInteract(nullptr, crate));
    EXPECT_TRUE(log.Contains("No type of type name Veltra.Unicorn was found.", LogLevel::Error));
    // Looks for one known name and leaves the rest of the list open, so adding classes does not
    // break the test.
    const std::vector<std::string> names = ActorDoesNotExistInteractionCondition::ConditionTypeNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "Veltra.Draggable2DCharacter"), names.end());
}

} // namespace

/*
 * Exercises the variable store in its three scopes: per object, per application and per scene. The
 * tests declare variables through a scope's VariableDeclarations, then read them back by type and
 * check that wrong names, types or targets give a default or a refusal, often with a logged error.
 * The runtime belongs to the fixture, so each test starts with a new one.
 */
#include "engine/scripting/variables.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/scripting/object_variables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

class VariablesTest : public ::testing::Test {
protected:
    LogCapture log;
    Runtime runtime;
};

TEST_F(VariablesTest, ObjectScopeIsPerObjectAndKeepsDeclarationOrder) {
    auto* cow = GameObject::Create("cow");
    auto* pig = GameObject::Create("pig");
    VariableDeclarations& cowVariables = Variables::Object(cow);
    cowVariables.Declare("fullness", 3);
    cowVariables.Declare("name", "Daisy");
    cowVariables.Declare("friend", pig);
    // The test never adds this component itself; asking for the cow's variables did.
    EXPECT_NE(cow->GetComponent<ObjectVariables>(), nullptr);

    EXPECT_TRUE(Variables::Object(cow).IsDefined("fullness"));
    EXPECT_FALSE(Variables::Object(pig).IsDefined("fullness"));
    std::vector<std::string> names;
    for (const auto& declaration : Variables::Object(cow).All()) names.push_back(declaration.name);
    // Sorted names would put "friend" first, so this fails if the store stops keeping declaration
    // order.
    EXPECT_EQ(names, (std::vector<std::string>{"fullness", "name", "friend"}));

    EXPECT_EQ(cowVariables.Get<GameObject*>("friend"), pig);
    Object::DestroyImmediate(pig);
    // The declaration outlives the object it refers to and reads as null, so callers needn't
    // remove it first.
    EXPECT_EQ(cowVariables.Get<GameObject*>("friend"), nullptr);
    EXPECT_TRUE(IsNullValue(cowVariables.Find("friend")->value));
}

TEST_F(VariablesTest, SetKeepsTheDeclaredTypeAndConvertsOnlyIntToFloat) {
    VariableDeclarations& variables = Variables::Application();
    variables.Declare("speed", VariableType::Float);
    variables.Declare("count", VariableType::Int);
    variables.Declare("tint", Color::Red());

    struct Case {
        const char* name;
        VariableValue value;
        bool accepted;
    };
    // The cases share one store and run in order, so "speed" ends at 1.5 and not 2. A Bool is
    // refused for an Int just as a Float is, and setting the undeclared "new" declares it.
    const Case cases[] = {
        {"speed", 2, true},      {"speed", 1.5f, true},   {"count", 1.5f, false},
        {"count", true, false},  {"tint", Color::Blue(), true}, {"new", std::string("hay"), true},
    };
    for (const Case& c : cases) EXPECT_EQ(variables.Set(c.name, c.value), c.accepted) << c.name;
    EXPECT_FLOAT_EQ(variables.Get<float>("speed"), 1.5f);
    EXPECT_EQ(variables.Get<int>("count"), 0);
    EXPECT_EQ(variables.Get<Color>("tint"), Color::Blue());
    EXPECT_EQ(variables.Get<std::string>("new"), "hay");
    EXPECT_EQ(log.Count("is Int; a"), 2);
}

TEST_F(VariablesTest, ReadingAMissingOrMistypedVariableLogsAndGivesADefault) {
    VariableDeclarations& variables = Variables::Application();
    variables.Declare("count", 4);
    EXPECT_EQ(variables.Get<int>("missing"), 0);
    EXPECT_EQ(variables.Get<std::string>("count"), "");
    EXPECT_FLOAT_EQ(variables.Get<float>("count"), 4.0f);
    EXPECT_TRUE(log.Contains("no variable named 'missing'", LogLevel::Error));
    EXPECT_TRUE(log.Contains("'count' holds Int, not String", LogLevel::Error));
    // Declaring an existing name again is refused and leaves the old value of 4.
    EXPECT_FALSE(variables.Declare("count", 5));
    EXPECT_EQ(variables.Get<int>("count"), 4);
}

TEST_F(VariablesTest, SceneScopeLastsWhileTheSceneIsLoaded) {
    Scenes::Register({"Farm", 0, [](Scene) {}});
    Variables::ActiveScene().Declare("day", 1);
    ASSERT_TRUE(Scenes::Load("Farm"));
    // A frame runs after the load before the new scene's variables are checked; "day" from the
    // earlier scene must be gone by then.
    runtime.Step();
    EXPECT_FALSE(Variables::ActiveScene().IsDefined("day"));
    Variables::ActiveScene().Declare("day", 2);
    EXPECT_EQ(Variables::Scene(Scenes::GetActive()).Get<int>("day"), 2);

    Variables::Object(nullptr).Declare("lost", 1);
    EXPECT_FALSE(Variables::Object(nullptr).IsDefined("lost"));
    // One error for each of the two lookups on a null object.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 2);
}

} // namespace

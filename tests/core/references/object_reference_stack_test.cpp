/*
 * Exercises a stack of named scopes that map integer handles to objects. Adding and looking up
 * work on the top scope, so pushing hides the handles below and popping brings them back. Handle
 * numbers run on across scopes, which is why the tests compare them with the first one they got
 * and not with fixed values. The stack is reached through static calls, and the tests count on it
 * holding no scope from an earlier test.
 */
#include "core/references/object_reference_scope.h"
#include "core/references/object_reference_stack.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

namespace {

using Engine::GameObject;
using Veltra::ObjectReferenceScope;
using Veltra::ObjectReferenceStack;

class ObjectReferenceStackTest : public ::testing::Test {
protected:
    Engine::Runtime runtime;
    Engine::LogCapture log;
};

TEST_F(ObjectReferenceStackTest, HandlesCountOnAcrossScopesAndRepeatWithinOne) {
    GameObject* tractor = GameObject::Create("tractor");
    ObjectReferenceStack::PushScope("area");
    const int first = ObjectReferenceStack::AddReference(tractor);
    // Adding the same object again within a scope returns its existing handle and uses up no
    // number.
    EXPECT_EQ(ObjectReferenceStack::AddReference(tractor), first);
    const int second = ObjectReferenceStack::AddReference(GameObject::Create("plough"));
    EXPECT_EQ(second, first + 1);

    ObjectReferenceStack::PushScope("barn");
    EXPECT_EQ(ObjectReferenceStack::GetScopeID(), "barn");
    // A new scope gives the tractor a new handle: with first = 1 and second = 2 this one is 3.
    EXPECT_EQ(ObjectReferenceStack::AddReference(tractor), second + 1);
    EXPECT_EQ(ObjectReferenceStack::GetObject(first), nullptr);

    ObjectReferenceStack::PopScope();
    EXPECT_EQ(ObjectReferenceStack::GetObject(first), tractor);
    EXPECT_EQ(ObjectReferenceStack::FindReference("plough"), second);
    EXPECT_EQ(ObjectReferenceStack::FindReference("Plough"), -1);

    // A copy taken from the stack works on the scope itself.
    ObjectReferenceScope top;
    ASSERT_TRUE(ObjectReferenceStack::TryPeekScope(top));
    EXPECT_EQ(top.ID(), "area");
    top.AddReference(GameObject::Create("trailer"));
    // Popping the barn scope does not give its number back, so the trailer gets 4 in that example,
    // not 3.
    EXPECT_EQ(ObjectReferenceStack::FindReference("trailer"), second + 2);
    EXPECT_EQ(top.Handles(), (std::vector<int>{first, second, second + 2}));
}

TEST_F(ObjectReferenceStackTest, AHandleWhoseObjectIsGoneIsForgottenWithOneMessage) {
    ObjectReferenceStack::PushScope("area");
    GameObject* goat = GameObject::Create("goat");
    const int handle = ObjectReferenceStack::AddReference(goat);
    ObjectReferenceStack::AddReference(GameObject::Create("goat"));
    Engine::Object::DestroyImmediate(goat);

    // Both goats share a name, so the search must pass over the destroyed one and return the
    // second.
    EXPECT_EQ(ObjectReferenceStack::FindReference("goat"), handle + 1);
    EXPECT_EQ(ObjectReferenceStack::GetObject(handle), nullptr);
    // The first failed lookup removes the entry, so asking again still gives null but adds no
    // message.
    EXPECT_EQ(ObjectReferenceStack::GetObject(handle), nullptr);
    const std::string message =
        "[ObjectReferenceScope] object for handle " + std::to_string(handle) + " no longer exists; removing reference.";
    EXPECT_EQ(log.Count(message), 1);
    ObjectReferenceScope top;
    ObjectReferenceStack::TryPeekScope(top);
    EXPECT_EQ(top.ReferenceCount(), 1);
}

TEST_F(ObjectReferenceStackTest, AnEmptyStackAnswersNothingAndTakesNoHandle) {
    GameObject* hen = GameObject::Create("hen");
    ObjectReferenceStack::PushScope("area");
    const int handle = ObjectReferenceStack::AddReference(hen);
    ObjectReferenceStack::PopScope();

    ObjectReferenceScope none;
    EXPECT_FALSE(ObjectReferenceStack::TryPeekScope(none));
    EXPECT_EQ(ObjectReferenceStack::GetScopeID(), "");
    EXPECT_EQ(ObjectReferenceStack::AddReference(hen), -1);
    EXPECT_EQ(ObjectReferenceStack::FindReference("hen"), -1);
    EXPECT_EQ(ObjectReferenceStack::GetObject(handle), nullptr);
    // Popping an empty stack logs an error and leaves the size at 0.
    ObjectReferenceStack::PopScope();
    EXPECT_TRUE(log.Contains("[ObjectReferenceStack]", Engine::LogLevel::Error));
    EXPECT_EQ(ObjectReferenceStack::StackSize(), 0);

    ObjectReferenceStack::PushScope("area");
    EXPECT_EQ(ObjectReferenceStack::AddReference(nullptr), -1);
    // Neither the add on the empty stack nor the null add took a number, so the next handle
    // follows directly.
    EXPECT_EQ(ObjectReferenceStack::AddReference(hen), handle + 1);
}

} // namespace

/*
 * Checks that a name or tag belongs to the one object or component it was set on, and that lookups
 * go by a GameObject's current value. The fixture gives each test a new Runtime for its objects
 * and a LogCapture beside it. The tests create objects, change them in a set order and read
 * everything back at the end, so a change that leaked into a neighbour would show.
 */
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;

namespace {

class Quiet : public Component {};

class ObjectNameTest : public ::testing::Test {
protected:
    Runtime runtime;
    LogCapture log;
};

// Components take the name their object has when they come; renaming either later leaves the
// other's name as it was.
TEST_F(ObjectNameTest, ComponentsKeepTheNameTheirObjectHadWhenTheyCame) {
    const std::string first = "a name longer than a short string holds";
    auto* object = GameObject::Create(first);
    auto* early = object->AddComponent<Quiet>();
    object->SetName("renamed");
    auto* late = object->AddComponent<Quiet>();
    late->SetName("its own");
    early->SetName(early->GetName() + " too");

    EXPECT_EQ(object->GetName(), "renamed");
    EXPECT_EQ(object->GetTransform()->GetName(), first);
    EXPECT_EQ(early->GetName(), first + " too");
    EXPECT_EQ(late->GetName(), "its own");
    EXPECT_EQ(GameObject::Find("renamed"), object);
    EXPECT_EQ(GameObject::Find(first), nullptr);

    // An empty name is stored as given, both when set later and at creation; no default takes its
    // place.
    late->SetName("");
    EXPECT_EQ(late->GetName(), "");
    EXPECT_EQ(GameObject::Create("")->GetName(), "");
}

TEST_F(ObjectNameTest, TagsAreEachObjectsOwn) {
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    EXPECT_EQ(a->GetTag(), "Untagged");
    a->SetTag(std::string("Ani") + "mal");
    EXPECT_EQ(a->GetTag(), "Animal");
    EXPECT_TRUE(a->CompareTag("Animal"));
    EXPECT_TRUE(b->CompareTag("Untagged"));
    b->SetTag("Animal");
    a->SetTag("Crate");
    // Only b still matches, because a gave up "Animal" for "Crate" just before.
    EXPECT_EQ(GameObject::FindWithTag("Animal"), b);
    EXPECT_TRUE(a->GetTransform()->CompareTag("Crate"));
}

} // namespace

/*
 * Checks when a component puts its listed tags into the container held by another component on the
 * same object. One holder is built for each of the three moments, create, start and enable, and
 * the tag counts are compared before and after a step and after switching the object off and on.
 */
#include "core/tags/tag_container_initialization_component.h"

#include "core/tags/i_tag_container_storage.h"
#include "core/tags/tag_container.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

namespace {

using namespace Veltra::Tags;
using Method = TagContainerInitializationComponent::InitializationMethod;

class TagHolder : public Engine::Component, public ITagContainerStorage {
public:
    TagContainer* container = Engine::Assets::Create<TagContainer>("Held");
    TagContainer* GetTagContainer() override { return container; }
};

class TagContainerInitializationTest : public ::testing::Test {
protected:
    TagHolder* Build(Method method) {
        // The tags and the method are set after AddComponent, yet creation must already see them.
        // The scope holds the creation calls back until this function returns.
        Engine::BuildScope scope;
        auto* object = Engine::GameObject::Create("cow");
        auto* holder = object->AddComponent<TagHolder>();
        auto* init = object->AddComponent<TagContainerInitializationComponent>();
        // The null entry has to be skipped: the counts below expect 1, not 2.
        init->tags = {cow, nullptr};
        init->initializationMethod = method;
        return holder;
    }

    Engine::Runtime runtime;
    Tag* cow = Tag::CreateTag("Animal.Cow");
};

TEST_F(TagContainerInitializationTest, AddsTagsAtTheChosenMoment) {
    TagHolder* atCreate = Build(Method::OnCreate);
    TagHolder* atStart = Build(Method::OnStart);
    EXPECT_EQ(atCreate->container->TagCount(), 1);
    EXPECT_EQ(atStart->container->TagCount(), 0);
    // The step runs the start call, so atStart goes from 0 to 1.
    runtime.Step();
    EXPECT_EQ(atStart->container->TagCount(), 1);

    // Only the enable mode brings a removed tag back.
    TagHolder* atEnable = Build(Method::OnEnable);
    for (TagHolder* holder : {atCreate, atStart, atEnable}) {
        holder->container->RemoveTag(cow);
        holder->GetGameObject()->SetActive(false);
        holder->GetGameObject()->SetActive(true);
    }
    EXPECT_EQ(atCreate->container->TagCount(), 0);
    EXPECT_EQ(atStart->container->TagCount(), 0);
    EXPECT_EQ(atEnable->container->TagCount(), 1);
}

} // namespace

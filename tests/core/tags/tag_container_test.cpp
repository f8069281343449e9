/*
 * Checks how a container answers questions about hierarchical tags, both from its own list and
 * through its parent containers. Tags are compared by their dotted path, so two objects with the
 * same path count as one tag. The tests cover the three comparison operations, the any and all
 * questions, loops between parents, editing, cloning and destroyed objects. Paths turns tag lists
 * into strings, so that order and content can be compared without regard to which object was
 * returned.
 */
#include "core/tags/tag_container.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Veltra::Tags;
using Engine::Assets;
using Op = TagComparisonOperation;

class TagContainerTest : public ::testing::Test {
protected:
    static TagContainer* Container(std::vector<Tag*> tags, std::vector<TagContainer*> parents = {}) {
        return Assets::Create<TagContainer>("Tags", std::move(tags), std::move(parents));
    }
    static std::vector<std::string> Paths(const std::vector<Tag*>& tags) {
        std::vector<std::string> paths;
        for (const Tag* t : tags) paths.push_back(t->Path());
        return paths;
    }

    // Declared before the tags, so it is constructed before they are created.
    Engine::Runtime runtime;
    Engine::LogCapture log;
    Tag* animal = Tag::CreateTag("Animal");
    Tag* cow = Tag::CreateTag("Animal.Cow");
    Tag* calf = Tag::CreateTag("Animal.Cow.Calf");
    Tag* food = Tag::CreateTag("Food");
};

// HasParent asks whether a tag held here descends from the one asked for; tags inherited from
// a parent container answer like own ones.
TEST_F(TagContainerTest, HasTagWithParentsStrictAndNot) {
    TagContainer* own = Container({cow});
    // cow sits two levels up, behind a container that holds food, so the search has to go beyond
    // the direct parent.
    TagContainer* inherited = Container({}, {Container({food}, {Container({cow})})});
    struct Case {
        Tag* asked;
        Op op;
        bool expected;
    } cases[] = {
        {animal, Op::Match, false},          {animal, Op::HasParent, true},  {animal, Op::MatchOrHasParent, true},
        {cow, Op::Match, true},              {cow, Op::HasParent, false},    {cow, Op::MatchOrHasParent, true},
        {calf, Op::Match, false},            {calf, Op::HasParent, false},   {calf, Op::MatchOrHasParent, false},
        {Tag::CreateTag("Animal.Cow"), Op::Match, true}, // another object with the same path
        {nullptr, Op::MatchOrHasParent, false},
    };
    for (const Case& c : cases) {
        const std::string label = (c.asked ? c.asked->Path() : std::string("none")) + " op " +
                                  std::to_string(static_cast<int>(c.op));
        EXPECT_EQ(own->HasTag(c.asked, c.op), c.expected) << "own " << label;
        EXPECT_EQ(inherited->HasTag(c.asked, c.op), c.expected) << "inherited " << label;
    }
    // Asking by string means an exact match, so "Animal" is not found through its descendant.
    EXPECT_TRUE(inherited->HasTag("Animal.Cow"));
    EXPECT_FALSE(inherited->HasTag("Animal"));
}

TEST_F(TagContainerTest, HasAllNeedsOwnTagsWhileHasAnyAsksTheParents) {
    TagContainer* parent = Container({cow, food});
    TagContainer* onlyInherited = Container({}, {parent});
    TagContainer* mixed = Container({calf}, {parent});
    TagContainer* cowAndFood = Container({cow, food});
    TagContainer* wantsAnimal = Container({animal});
    TagContainer* nothingWanted = Container({});

    EXPECT_TRUE(onlyInherited->HasAny(cowAndFood, Op::Match));
    EXPECT_TRUE(onlyInherited->HasAny(std::vector<std::string>{"Hay", "Food"}));
    // Without own tags HasAll is false, even when a parent holds everything asked for or when
    // nothing is asked.
    EXPECT_FALSE(onlyInherited->HasAll(cowAndFood, Op::Match));
    EXPECT_FALSE(onlyInherited->HasAll(nothingWanted, Op::Match));

    // One own tag is enough to bring the parents in: calf is not asked for here, and both cow and
    // food come from the parent.
    EXPECT_TRUE(mixed->HasAll(cowAndFood, Op::Match));
    EXPECT_TRUE(mixed->HasAll(wantsAnimal, Op::HasParent));
    EXPECT_FALSE(mixed->HasAll(wantsAnimal, Op::Match));
    EXPECT_TRUE(mixed->HasAll(nothingWanted, Op::Match));
    EXPECT_FALSE(mixed->HasAll(nullptr, Op::Match));
    // The parents of the asked container are not consulted.
    EXPECT_FALSE(mixed->HasAny(Container({}, {cowAndFood}), Op::Match));
}

TEST_F(TagContainerTest, LoopingParentContainersEndTheSearch) {
    TagContainer* a = Container({cow});
    TagContainer* b = Container({food}, {a});
    // Now a and b are parents of each other, and a is also its own parent. A search for something
    // absent must still come to an end.
    a->AddParentContainer(b);
    a->AddParentContainer(a);
    TagContainer* wantsCalf = Container({calf});

    EXPECT_TRUE(a->HasTag(food, Op::Match));
    EXPECT_FALSE(a->HasTag(calf, Op::Match));
    EXPECT_FALSE(b->HasAny(wantsCalf, Op::MatchOrHasParent));
    EXPECT_FALSE(b->HasAll(wantsCalf, Op::Match));
    EXPECT_TRUE(b->HasAll(Container({cow, food}), Op::Match));
    EXPECT_EQ(Paths(a->GetAllTags()), (std::vector<std::string>{"Animal.Cow", "Food"}));
}

// Own tags come before those of the parents, and the first one with a given path is kept. Here
// left's separate Food object hides the grandparent's, and the grandparent, reached twice, adds
// just Animal.
TEST_F(TagContainerTest, AllTagsKeepOrderAndOnePerPath) {
    TagContainer* grandparent = Container({animal, food});
    TagContainer* left = Container({Tag::CreateTag("Food"), calf}, {grandparent});
    TagContainer* right = Container({cow}, {grandparent});
    TagContainer* child = Container({cow}, {left, right});
    EXPECT_EQ(Paths(child->GetAllTags()),
              (std::vector<std::string>{"Animal.Cow", "Food", "Animal.Cow.Calf", "Animal"}));
}

TEST_F(TagContainerTest, EditingOwnTags) {
    TagContainer* parent = Container({food});
    TagContainer* tags = Container({cow, cow}, {parent}); // an authored duplicate stays
    EXPECT_EQ(tags->TagCount(), 2);
    // A different object with a path already held is not added, and neither is null, so the count
    // stays at 2.
    tags->AddTag(Tag::CreateTag("Animal.Cow"));
    tags->AddTag(nullptr);
    EXPECT_EQ(tags->TagCount(), 2);
    tags->AddTag(animal);
    // Takes out one of the two cow entries, so the path is still listed below.
    tags->RemoveTag(Tag::CreateTag("Animal.Cow"));
    EXPECT_EQ(Paths(tags->GetAllTags()), (std::vector<std::string>{"Animal.Cow", "Animal", "Food"}));

    // The container is both the list to remove and the list being changed, and must still end up
    // empty. Its parent is untouched, so food is still found.
    tags->RemoveAll(tags);
    EXPECT_EQ(tags->TagCount(), 0);
    EXPECT_TRUE(tags->HasTag(food, Op::Match));

    tags->AddAll(Container({calf, food}));
    // This parent is already linked, so ParentCount stays at 1.
    tags->AddParentContainer(parent);
    EXPECT_EQ(tags->ParentCount(), 1);
    EXPECT_EQ(tags->GetTag(5), nullptr);
    EXPECT_TRUE(log.Contains("[TagContainer] tag index 5 is out of range", Engine::LogLevel::Error));
}

TEST_F(TagContainerTest, ARefreshedTagIsFoundByItsNewPath) {
    Tag* moved = Assets::Create<Tag>("Calf", cow);
    TagContainer* tags = Container({moved});
    EXPECT_TRUE(tags->HasTag(Tag::CreateTag("Animal.Cow.Calf"), Op::Match));
    moved->SetParent(food);
    // After the new parent is set and the tag refreshed, the path is Food.Calf. The container
    // follows the tag object and keeps no old path.
    moved->Refresh();
    EXPECT_TRUE(tags->HasTag(Tag::CreateTag("Food.Calf"), Op::Match));
    EXPECT_FALSE(tags->HasTag(Tag::CreateTag("Animal.Cow.Calf"), Op::Match));
}

TEST_F(TagContainerTest, CloneCopiesTheCurrentListsNotTheAuthoredOnes) {
    TagContainer* parent = Container({food});
    TagContainer* original = Container({cow});
    original->AddTag(calf);
    original->AddParentContainer(parent);
    TagContainer* copy = original->Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Paths(copy->GetAllTags()), (std::vector<std::string>{"Animal.Cow", "Animal.Cow.Calf", "Food"}));
    // The copy has its own list, so removing from it leaves both tags in the original.
    copy->RemoveTag(cow);
    EXPECT_EQ(original->TagCount(), 2);
}

TEST_F(TagContainerTest, DestroyedTagsAndParentsDropOut) {
    TagContainer* parent = Container({food});
    TagContainer* tags = Container({cow}, {parent});
    Engine::Object::DestroyImmediate(cow);
    Engine::Object::DestroyImmediate(parent);
    // Asked by path, because the tag object itself is gone.
    EXPECT_FALSE(tags->HasTag("Animal.Cow"));
    // food still exists, but the container that supplied it does not.
    EXPECT_FALSE(tags->HasTag(food, Op::Match));
    EXPECT_TRUE(tags->GetAllTags().empty());
}

} // namespace

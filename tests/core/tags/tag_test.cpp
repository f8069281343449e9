/*
 * Covers how tags get their paths and parents, and how they are compared. A path is either joined
 * from authored parents or authored in full, in which case the parent tags are created from it
 * when needed. Equality and hashing go by path, while the parent comparisons climb the ancestor
 * chain. The last test ties parents into loops to confirm that both path building and climbing
 * still finish.
 */
#include "core/tags/tag.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

namespace {

using namespace Veltra::Tags;
using Engine::Assets;
using Engine::LogLevel;
using Op = TagComparisonOperation;

class TagTest : public ::testing::Test {
protected:
    Engine::Runtime runtime;
    Engine::LogCapture log;
};

TEST_F(TagTest, PathsComeFromAuthoredParentsOrFromTheAuthoredPath) {
    Tag* a = Assets::Create<Tag>("A");
    Tag* b = Assets::Create<Tag>("B", a);
    Tag* c = Assets::Create<Tag>("C", b);
    EXPECT_EQ(c->Path(), "A.B.C");

    // A tag made from a path takes its last segment as name, here C. Init is what builds the chain
    // A.B and then A, so Parent() must not be relied on before Init or a first path read.
    Tag* byPath = Tag::CreateTag("A.B.C");
    EXPECT_EQ(byPath->GetName(), "C");
    EXPECT_EQ(byPath->Parent(), nullptr); // made only when the path is first read
    byPath->Init();
    ASSERT_NE(byPath->Parent(), nullptr);
    EXPECT_EQ(byPath->Parent()->Path(), "A.B");
    ASSERT_NE(byPath->Parent()->Parent(), nullptr);
    EXPECT_EQ(byPath->Parent()->Parent()->Path(), "A");
    EXPECT_EQ(byPath->Parent()->Parent()->Parent(), nullptr);

    // An authored path longer than the name replaces the authored parent.
    Tag* stray = Assets::Create<Tag>("Stray");
    // The path X.Y.D wins over the parent Stray, so the parent read afterwards is X.Y.
    Tag* d = Assets::Create<Tag>("D", stray, "X.Y.D");
    EXPECT_EQ(d->Path(), "X.Y.D");
    EXPECT_EQ(d->Parent()->Path(), "X.Y");

    // A parent passed to CreateTag is put in front of the name: A.B plus Sheep.
    EXPECT_EQ(Tag::CreateTag("Sheep", b)->Path(), "A.B.Sheep");
    EXPECT_EQ(static_cast<std::string>(*c), "A.B.C");
}

TEST_F(TagTest, TagsWithOnePathAreOneTag) {
    Tag* first = Tag::CreateTag("Animal.Cow");
    Tag* second = Tag::CreateTag("Animal.Cow");
    Tag* other = Tag::CreateTag("Animal.Pig");
    EXPECT_TRUE(*first == *second);
    EXPECT_TRUE(first->Equals(second, Op::Match));
    EXPECT_TRUE(first->Equals(static_cast<const Engine::Object*>(second)));
    EXPECT_TRUE(first->Equals(std::string_view("Animal.Cow")));
    EXPECT_EQ(first->GetHashCode(), second->GetHashCode());
    EXPECT_FALSE(*first == *other);
    // The cast picks the Engine::Object overload. Comparing with null gives false there and in the
    // overload that takes an operation.
    EXPECT_FALSE(first->Equals(static_cast<const Engine::Object*>(nullptr)));
    EXPECT_FALSE(first->Equals(nullptr, Op::MatchOrHasParent));

    // first and second are separate variables with one path, so three insertions leave two
    // entries. The functors must agree: equal paths need equal hashes, and null is equal to null
    // but not to a tag.
    std::unordered_set<const Tag*, Tag::Hash, Tag::Equal> set{first, second, other};
    EXPECT_EQ(set.size(), 2u);
    EXPECT_TRUE(Tag::Equal{}(nullptr, nullptr));
    EXPECT_FALSE(Tag::Equal{}(first, nullptr));
}

TEST_F(TagTest, ComparisonsWalkAncestorsButNeverTheTagItself) {
    Tag* cow = Tag::CreateTag("Animal.Farm.Cow");
    Tag* farm = Tag::CreateTag("Animal.Farm");
    Tag* animal = Tag::CreateTag("Animal");
    Tag* food = Tag::CreateTag("Food");
    // HasParent starts above the tested tag, so cow against itself is false until MatchOrHasParent
    // adds the tag itself. Direction matters too: animal is an ancestor of cow, not the reverse.
    struct Case {
        Tag* tested;
        Tag* other;
        Op op;
        bool expected;
    } cases[] = {
        {cow, animal, Op::HasParent, true},  {cow, farm, Op::HasParent, true},
        {cow, cow, Op::HasParent, false},    {cow, cow, Op::MatchOrHasParent, true},
        {cow, animal, Op::Match, false},     {animal, cow, Op::HasParent, false},
        {cow, food, Op::MatchOrHasParent, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.tested->Equals(c.other, c.op), c.expected)
            << c.tested->Path() << " vs " << c.other->Path() << " op " << static_cast<int>(c.op);
}

TEST_F(TagTest, AuthoredParentLoopsEndTheSearch) {
    // Paths computed from parents: the loop is cut where it closes, and reported.
    Tag* a = Assets::Create<Tag>("A");
    Tag* b = Assets::Create<Tag>("B", a);
    // This closes the loop a, b, a. Reading a's path climbs to b, finds a again and drops b's
    // parent, which leaves b as the root and gives B.A.
    a->SetParent(b);
    EXPECT_EQ(a->Path(), "B.A");
    EXPECT_EQ(b->Path(), "B");
    EXPECT_EQ(b->Parent(), nullptr);
    EXPECT_TRUE(log.Contains("[Tag] B is among its own parents", LogLevel::Error));

    // Paths authored in full leave the loop in place: walks must still end.
    Tag* x = Assets::Create<Tag>("X", nullptr, "X");
    Tag* y = Assets::Create<Tag>("Y", x, "Y");
    Tag* z = Assets::Create<Tag>("Z", y, "Z");
    // The chain from z is y, x and then z again. Elsewhere is not on it, so the search ends only
    // if the walk notices the repeat; y and x must still be found on the way.
    x->SetParent(z);
    Tag* elsewhere = Tag::CreateTag("Elsewhere");
    EXPECT_FALSE(z->Equals(elsewhere, Op::HasParent));
    EXPECT_TRUE(z->Equals(y, Op::HasParent));
    EXPECT_TRUE(z->Equals(x, Op::HasParent));
}

} // namespace

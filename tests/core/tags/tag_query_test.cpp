/*
 * Exercises tag queries against containers built in memory, covering the general query and the
 * simple include/exclude one. The fixture supplies tags and two builders: one makes a container
 * with optional parent containers, the other wraps a container in a configured query. Tests then
 * match queries against targets and compare the boolean result. A log capture lives beside the
 * runtime so that warnings can be counted as well.
 */
#include "core/tags/simple_tag_query.h"
#include "core/tags/tag_query.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Veltra::Tags;
using Engine::Assets;
using Op = TagComparisonOperation;

class TagQueryTest : public ::testing::Test {
protected:
    static TagContainer* Container(std::vector<Tag*> tags, std::vector<TagContainer*> parents = {}) {
        return Assets::Create<TagContainer>("Tags", std::move(tags), std::move(parents));
    }
    TagQuery* Query(TagQueryType type, std::vector<Tag*> tags, Op op = Op::Match) {
        auto* query = Assets::Create<TagQuery>("Query");
        query->queryTags = Container(std::move(tags));
        query->tagQueryType = type;
        query->tagComparisonOperation = op;
        return query;
    }

    Engine::Runtime runtime;
    Engine::LogCapture log;
    Tag* a = Tag::CreateTag("A");
    Tag* b = Tag::CreateTag("B");
    Tag* child = Tag::CreateTag("A.Child");
};

TEST_F(TagQueryTest, QueryTypes) {
    TagContainer* justA = Container({a});
    TagContainer* aAndB = Container({a, b});
    TagContainer* inheritsA = Container({}, {justA});
    TagContainer* childOnly = Container({child});
    // The strict form rejects extras: {a} against {a, b} is false but against {a} is true. It also
    // fails when a comes only from a parent container, whereas HasAny does find the inherited tag.
    // With HasParent, A matches a container holding just A.Child.
    struct Case {
        TagQuery* query;
        TagContainer* target;
        bool expected;
    } cases[] = {
        {Query(TagQueryType::HasAllStrict, {a}), aAndB, false},
        {Query(TagQueryType::HasAllStrict, {a}), justA, true},
        {Query(TagQueryType::HasAllStrict, {a}), inheritsA, false},
        {Query(TagQueryType::HasAll, {a, b}), aAndB, true},
        {Query(TagQueryType::HasAll, {a, b}), justA, false},
        {Query(TagQueryType::HasAny, {b, a}), inheritsA, true},
        {Query(TagQueryType::HasAny, {b}), justA, false},
        {Query(TagQueryType::HasAll, {a}, Op::HasParent), childOnly, true},
        {Query(TagQueryType::HasAllStrict, {a}, Op::MatchOrHasParent), childOnly, true},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].query->Match(cases[i].target), cases[i].expected) << "case " << i;

    // With queryTags left unset, even the strict query returns false instead of treating no
    // requirements as met.
    TagQuery* withoutTags = Assets::Create<TagQuery>("Empty");
    withoutTags->tagQueryType = TagQueryType::HasAllStrict;
    EXPECT_FALSE(withoutTags->Match(justA));
}

TEST_F(TagQueryTest, SimpleQueryIncludesAndExcludesByExactPath) {
    auto* query = Assets::Create<SimpleTagQuery>("Simple");
    // HasAll over {b} would fail on an empty container, so the match below shows that these
    // inherited settings play no part.
    query->queryTags = Container({b}); // ignored
    query->tagQueryType = TagQueryType::HasAll;
    TagContainer* justA = Container({a});
    TagContainer* childOnly = Container({child});
    EXPECT_TRUE(query->Match(Container({})));

    query->includedTag = a;
    EXPECT_TRUE(query->Match(justA));
    EXPECT_FALSE(query->Match(childOnly));
    query->excludedTag = b;
    // The included tag may come from a parent container. In the next check a is present too, yet
    // the excluded b decides the result.
    EXPECT_TRUE(query->Match(Container({}, {justA})));
    EXPECT_FALSE(query->Match(Container({a, b})));
}

TEST_F(TagQueryTest, MissingTargetWarnsAndFails) {
    // Both query kinds must log the same text, which gives the count of two.
    const TagQuery* queries[] = {Query(TagQueryType::HasAny, {a}), Assets::Create<SimpleTagQuery>("Simple")};
    for (const TagQuery* query : queries) EXPECT_FALSE(query->Match(nullptr));
    EXPECT_EQ(log.Count("Tried to match against null tag container"), 2);
}

} // namespace

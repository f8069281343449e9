/*
 * Tests sorted insertion, the sort-or-reverse toggle and lazy distinct filtering on plain vectors.
 * The insertion cases sit in a table that selects the unique or plain method and one of two
 * comparers, and each runs on a copy of its list.
 */
#include "core/utilities/sorted_insertion.h"
#include "core/utilities/list_extensions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using List = std::vector<int>;

// Higher first.
int Descending(int a, int b) { return b - a; }
// Orders by the tens only, so that equal elements stay told apart by their units.
int ByTens(int a, int b) { return a / 10 - b / 10; }

struct SortedCase {
    const char* name;
    bool unique;
    bool descending;
    List list;
    int item;
    List expected;
};

TEST(ListExtTest, SortedInsertionKeepsOrderAndRefusesOnlyInnerEquals) {
    // With ByTens, 31 and 30 compare equal, so the units show on which side of its equal an item
    // lands: 31 goes before 30. The unique form refuses 52 next to an inner 50, yet 51 is appended
    // after a last 50 and 11 goes in front of a first 10.
    const SortedCase cases[] = {
        {"equal inside is refused", true, true, {5, 3, 1}, 3, {5, 3, 1}},
        {"equal to the last is appended", true, true, {5, 3, 1}, 1, {5, 3, 1, 1}},
        {"equal to the first goes in front", true, true, {5, 3, 1}, 5, {5, 5, 3, 1}},
        {"new inside is inserted", true, true, {5, 3, 1}, 4, {5, 4, 3, 1}},
        {"empty list", true, true, {}, 4, {4}},
        {"plain keeps equals side by side", false, true, {5, 3, 1}, 3, {5, 3, 3, 1}},
        {"plain on empty list", false, false, {}, 2, {2}},
        {"plain goes before the equal found", false, false, {10, 30, 50}, 31, {10, 31, 30, 50}},
        {"unique refuses the equal found", true, false, {10, 30, 50, 70}, 52, {10, 30, 50, 70}},
        {"unique inserts between", true, false, {10, 30, 50, 70}, 40, {10, 30, 40, 50, 70}},
        {"unique appends an equal last", true, false, {10, 30, 50}, 51, {10, 30, 50, 51}},
        {"unique puts an equal first in front", true, false, {10, 30, 50}, 11, {11, 10, 30, 50}},
    };
    for (const SortedCase& c : cases) {
        List list = c.list;
        if (c.descending)
            c.unique ? ListExt::AddSortedUnique(list, c.item, Descending) : ListExt::AddSorted(list, c.item, Descending);
        else
            c.unique ? ListExt::AddSortedUnique(list, c.item, ByTens) : ListExt::AddSorted(list, c.item, ByTens);
        EXPECT_EQ(list, c.expected) << c.name;
    }

    // Without a comparer the natural order applies: 3 is an inner equal and is refused, 4 lands
    // between 3 and 5.
    List own = {1, 3, 5};
    ListExt::AddSortedUnique(own, 3);
    ListExt::AddSorted(own, 4);
    EXPECT_EQ(own, (List{1, 3, 4, 5}));
}

TEST(ListExtTest, SortOrReverseTogglesAnOrderedListAndSortsAnyOther) {
    // {1, 3, 2} starts in order and breaks it at the last pair, so the check has to cover the
    // whole list before reversing. Lists of equals, one element or none come out the same either
    // way.
    const std::pair<List, List> cases[] = {
        {{1, 2, 2, 3}, {3, 2, 2, 1}}, {{3, 2, 2, 1}, {1, 2, 2, 3}}, {{2, 1, 3}, {1, 2, 3}},
        {{1, 3, 2}, {1, 2, 3}},       {{2, 2}, {2, 2}},             {{4}, {4}},
        {{}, {}},
    };
    for (const auto& [input, expected] : cases) {
        List list = input;
        Veltra::Linq::ListExtensions::SortOrReverse(list, [](int a, int b) { return a - b; });
        EXPECT_EQ(list, expected);
    }
}

TEST(ListExtTest, DistinctByStartsAfreshOnEveryWalk) {
    const std::vector<std::string> words = {"apple", "avocado", "banana"};
    int keysTaken = 0;
    auto distinct = Veltra::Linq::ListExtensions::DistinctBy(words, [&](const std::string& word) {
        ++keysTaken;
        return word[0];
    });
    // Building the range calls the key function for no element.
    EXPECT_EQ(keysTaken, 0);
    // Keys already seen must belong to the walk, not to the range, or the second pass would find
    // nothing new. "avocado" shares its key 'a' with "apple" and is dropped.
    for (int walk = 0; walk < 2; ++walk) {
        std::vector<std::string> seen;
        for (const std::string& word : distinct) seen.push_back(word);
        EXPECT_EQ(seen, (std::vector<std::string>{"apple", "banana"}));
    }
    // Lazy: stopping at the first element asks for no further keys.
    keysTaken = 0;
    auto first = distinct.begin();
    EXPECT_EQ(*first, "apple");
    EXPECT_EQ(keysTaken, 1);
}

} // namespace

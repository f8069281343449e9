#include "engine/physics/internal/contact_pairs_2d.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <random>
#include <utility>
#include <vector>

namespace {

using Engine::internal::ContactPair2D;
using Engine::internal::ContactPairs2D;
using Ids = std::pair<std::int64_t, std::int64_t>;

// Pairs begin and end at random over a few thousand walks, among ids close together (as instance
// ids are), so that probe runs in the index grow, wrap and are cut by removals: the table must
// find what a plain map holds, and walk it in the same order.
TEST(ContactPairs2D, FindsAndWalksWhatAMapHoldsThroughBeginsAndEnds) {
    ContactPairs2D pairs;
    std::map<Ids, int> model; // ids to touching count
    std::mt19937 random(5);
    std::uniform_int_distribution<std::int64_t> id(1, 120);
    for (int round = 0; round < 3000; ++round) {
        for (int change = 0; change < 8; ++change) {
            std::int64_t a = id(random), b = id(random);
            if (a == b) continue;
            if (a > b) std::swap(a, b);
            ContactPair2D* pair = pairs.Change(a, b);
            ASSERT_EQ(pair != nullptr, model.count({a, b}) == 1) << a << "," << b;
            if (!pair) pair = &pairs.Add(a, b);
            pair->touching = random() % 2;
            model[{a, b}] = pair->touching;
        }
        std::vector<Ids> walked;
        pairs.Walk(true, [&](ContactPair2D& pair) {
            walked.emplace_back(pair.idA, pair.idB);
            return pair.touching > 0 ? ContactPairs2D::Fate::Stay : ContactPairs2D::Fate::Leave;
        });
        std::vector<Ids> expected;
        for (const auto& entry : model) expected.push_back(entry.first);
        ASSERT_EQ(walked, expected);
        std::erase_if(model, [](const auto& entry) { return entry.second == 0; });
        for (const auto& [ids, touching] : model) ASSERT_NE(pairs.Change(ids.first, ids.second), nullptr);
    }
}

} // namespace

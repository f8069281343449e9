#include "engine/physics/internal/contact_pairs_2d.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <utility>
#include <vector>

namespace {

using Engine::internal::ContactPair2D;
using Engine::internal::ContactPairs2D;
using Ids = std::pair<std::int64_t, std::int64_t>;
using Fate = ContactPairs2D::Fate;

// Pairs begin, end, go quiet and wake at random over a few thousand walks, among ids close
// together (as instance ids are), so that probe runs in the index grow, wrap and are cut by
// removals: the table must find what a plain map holds, and walk the pairs that are not quiet
// in the map's order.
TEST(ContactPairs2D, FindsAndWalksWhatAMapHoldsThroughChangesAndQuietSpells) {
    struct State {
        int touching = 0;
        bool quiet = false;
    };
    ContactPairs2D pairs;
    std::map<Ids, State> model;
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
            pair->touching = static_cast<int>(random() % 2);
            model[{a, b}] = {pair->touching, false};
        }
        if (round % 7 == 0) {
            pairs.WakeQuiet([&](const ContactPair2D& pair) { return (pair.idA + round) % 3 == 0; });
            for (auto& [ids, state] : model)
                if ((ids.first + round) % 3 == 0) state.quiet = false;
        }
        std::vector<Ids> expected;
        for (const auto& [ids, state] : model)
            if (!state.quiet) expected.push_back(ids);
        std::vector<Ids> walked;
        pairs.Walk([&](ContactPair2D& pair) {
            walked.emplace_back(pair.idA, pair.idB);
            if (pair.touching == 0) return Fate::Leave;
            State& state = model[{pair.idA, pair.idB}];
            state.quiet = random() % 4 == 0;
            return state.quiet ? Fate::StayQuiet : Fate::Stay;
        });
        ASSERT_EQ(walked, expected) << round;
        std::erase_if(model, [](const auto& entry) { return entry.second.touching == 0; });
        int held = 0;
        pairs.AnyOf([&](const ContactPair2D&) { return ++held, false; });
        ASSERT_EQ(held, static_cast<int>(model.size()));
    }
}

} // namespace

/*
 * Checks the display name of a flag value: fixed words for no flags, several or all, and the
 * table's name for a single one.
 */
#include "core/utilities/flags_extensions.h"

#include <gtest/gtest.h>

namespace {

// Harvest is missing from the name table below, so 16 yields an empty name.
enum class Chores { None = 0, Feed = 1, Water = 2, Milk = 4, Harvest = 16 };

} // namespace

template <>
struct EnumNames<Chores> {
    static constexpr std::pair<std::string_view, Chores> entries[] = {
        {"None", Chores::None}, {"Feed", Chores::Feed}, {"Water", Chores::Water}, {"Milk", Chores::Milk}};
};

namespace {

using Veltra::Utilities::FlagsExtensions;

TEST(FlagsExtensionsTest, NamesNothingMixedEverythingOrTheSingleFlag) {
    struct Case {
        int bits;
        const char* name;
    };
    // 0x80000000 has a single bit set, but as an int it is negative and is named like -1.
    for (Case c : {Case{0, "Nothing"}, Case{-1, "Everything"}, Case{1 | 4, "Mixed"}, Case{4, "Milk"}, Case{16, ""},
                   Case{static_cast<int>(0x80000000u), "Everything"}})
        EXPECT_EQ(FlagsExtensions::GetName(static_cast<Chores>(c.bits)), c.name) << c.bits;
}

} // namespace

/*
 * Turns names into enum values through a name table given for a small test enum, and checks both
 * ways in which an unknown name fails.
 */
#include "core/utilities/enum_helpers.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

namespace {
enum class Weather { None = 0, Sunny = 3, Rainy = 7 };
}

// Must be declared before the first use that would instantiate EnumNames<Weather>.
template <>
struct EnumNames<Weather> {
    static constexpr std::pair<std::string_view, Weather> entries[] = {
        {"None", Weather::None}, {"Sunny", Weather::Sunny}, {"Rainy", Weather::Rainy}};
};

namespace {

TEST(EnumHelpersTest, NamesConvertIgnoringCase) {
    Engine::LogCapture log;
    EXPECT_EQ(EnumHelpers<Weather>::Convert("none"), Weather::None);
    EXPECT_EQ(EnumHelpers<Weather>::Convert("RAINY"), Weather::Rainy);
    Weather weather = Weather::Sunny;
    EXPECT_TRUE(EnumHelpers<Weather>::TryConvert("sUnNy", weather));
    EXPECT_EQ(weather, Weather::Sunny);

    // A failed TryConvert overwrites the earlier Sunny with None and logs nothing; Convert gives
    // the same value but logs an error.
    EXPECT_FALSE(EnumHelpers<Weather>::TryConvert("Snowy", weather));
    EXPECT_EQ(weather, Weather::None);
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0);
    EXPECT_EQ(EnumHelpers<Weather>::Convert("Snowy"), Weather::None);
    EXPECT_TRUE(log.Contains("[EnumHelpers] Snowy", Engine::LogLevel::Error));
}

} // namespace

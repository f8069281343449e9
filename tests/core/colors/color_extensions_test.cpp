/*
 * Checks that setting the alpha, up or down, leaves red, green and blue as they were.
 */
#include "core/colors/color_extensions.h"

#include "core/colors/utility_colors.h"

#include <gtest/gtest.h>

namespace {

using namespace Veltra::Colors;

TEST(ColorExtensionsTest, SetAlphaKeepsTheColour) {
    EXPECT_EQ(ColorExtensions::SetAlpha(Engine::Color::Red(), 0.5f), Engine::Color(1, 0, 0, 0.5f));
    EXPECT_EQ(ColorExtensions::SetAlpha(UtilityColors::Alpha25, 1), Engine::Color::White());
}

} // namespace

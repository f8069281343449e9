/*
 * Checks that attributes hand back what their constructors were given, and that hiding by type
 * follows registered inheritance. The attributes are built and read directly; only the test that
 * registers types creates a Runtime.
 */
#include "tools/attributes/inspector_attributes.h"

#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

using namespace Veltra::Attributes;

namespace {

class Crop : public Engine::Component {};
class Carrot : public Crop {};

TEST(InspectorAttributesTest, AttributesKeepWhatTheyWereMadeWith) {
    const BoolAsDropdownAttribute plain("Off", "On");
    const BoolAsDropdownAttribute labelled("Off", "On", "Power");
    EXPECT_EQ(plain.Labels, (std::vector<std::string>{"Off", "On"}));
    EXPECT_FALSE(plain.useCustomLabel);
    EXPECT_TRUE(labelled.useCustomLabel);
    EXPECT_EQ(labelled.customLabel, "Power");

    const HideConditionAttribute hide("isHidden", true);
    // Read through the base type, to show that the derived attribute passes both arguments on.
    const ConditionalAttribute& conditional = hide;
    EXPECT_EQ(conditional.MemberName, "isHidden");
    EXPECT_TRUE(conditional.Conditional);
    EXPECT_EQ(OrderedFieldAttribute().Order, 0);
    EXPECT_FALSE(SceneAssetLoaderAttribute().DrawMissingInBuildSettings);
    // The lookahead rejects text with "Editor" anywhere in it: "Farm/Editor/a" does not match,
    // "Farm/a" does.
    EXPECT_STREQ(AssetDropdownAttribute::OUTSIDE_EDITOR, "^(?!.*Editor).*$");

    // Only the second colour is given, which pins the background to that place.
    const ColorAttribute color(std::nullopt, Engine::Color(1, 0, 0, 1), std::nullopt);
    const IGUIColorAttribute& colored = color;
    EXPECT_FALSE(colored.ContentColor().has_value());
    EXPECT_TRUE(colored.BackgroundColor().has_value());
}

TEST(InspectorAttributesTest, HiddenInListedTypesAndTheirSubclasses) {
    Engine::Runtime runtime;
    Engine::Types::Register<Crop, Engine::Component>();
    // The attribute below lists Crop alone, so Carrot can match only through the parent registered
    // here.
    Engine::Types::Register<Carrot, Crop>();
    const HideInDerivedTypeAttribute attribute({Engine::Types::FullName<Crop>()});
    EXPECT_TRUE(attribute.HideForType(Engine::Types::FullName<Crop>()));
    EXPECT_TRUE(attribute.HideForType(Engine::Types::FullName<Carrot>()));
    // This test registers no such type; the answer is still a plain false.
    EXPECT_FALSE(attribute.HideForType("Veltra.Farm.Cow"));
}

} // namespace

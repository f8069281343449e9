/*
 * Defines a family of small structs that carry the settings given to their constructors. Most
 * derive from PropertyAttribute; many have no members and say everything by their type. Those that
 * depend on a condition share ConditionalAttribute, and the two that carry colours also implement
 * IGUIColorAttribute, so a reader can ask for colours without knowing which of the two it has.
 * HideInDerivedTypeAttribute is the one that works something out, through HideForType.
 */
#pragma once

// Field attributes the editor's inspector reads to draw a field in a particular way. In the
// running game they are plain data: each stores what it was made with, and nothing reads them.
// A type is named by its full name as Engine::Types writes it ("Veltra.Patterns.UpdateController").

#include "engine/math/color.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Veltra::Attributes {

// The language's plain attribute base.
struct Attribute {
    // Virtual, so that an attribute can be deleted through a pointer to this base and its real
    // type found with dynamic_cast.
    virtual ~Attribute() = default;
};

// The inspector's field attribute, base of every attribute here but OrderedFieldAttribute.
struct PropertyAttribute : Attribute {};

// Kept apart from the Attribute line, so that attributes with different bases can both offer
// colours. An empty optional means that no colour was given for that part.
class IGUIColorAttribute {
public:
    virtual ~IGUIColorAttribute() = default;
    virtual std::optional<Engine::Color> ContentColor() const = 0;
    virtual std::optional<Engine::Color> BackgroundColor() const = 0;
    // Inside this class and those derived from it the plain name Color means this method, which is
    // why the type is written Engine::Color throughout.
    virtual std::optional<Engine::Color> Color() const = 0;
};

struct AssetDropdownAttribute : PropertyAttribute {
    // Matches a path that does not contain "Editor" anywhere: "Cars/Van" passes, "Cars/Editor/Van"
    // and "EditorTools/Van" do not. Case counts, so "editor" passes. The lookahead needs a regex
    // grammar that knows it, such as the default one of std::regex.
    static constexpr const char* OUTSIDE_EDITOR = "^(?!.*Editor).*$";
    AssetDropdownAttribute() = default;
    explicit AssetDropdownAttribute(std::string pathRegex) : PathRegex(std::move(pathRegex)) {}
    std::string PathRegex;
};

struct AssetPopupAttribute : PropertyAttribute {};

struct BoolAsDropdownAttribute : PropertyAttribute {
    BoolAsDropdownAttribute(std::string labelFalse, std::string labelTrue);
    BoolAsDropdownAttribute(std::string labelFalse, std::string labelTrue, std::string label);
    // Two entries, the label for false at 0 and the one for true at 1, so the bool itself can
    // serve as the index.
    std::vector<std::string> Labels;
    // True only when the constructor with three arguments was used.
    bool useCustomLabel = false;
    std::string customLabel;
};

struct ColorAttribute : PropertyAttribute, IGUIColorAttribute {
    // Three optionals of one type in a row: the order content, background, overall colour is all
    // that tells them apart, and the compiler does not notice a swap.
    ColorAttribute(std::optional<Engine::Color> contentColor, std::optional<Engine::Color> backgroundColor,
                   std::optional<Engine::Color> color)
        : _contentColor(contentColor), _backgroundColor(backgroundColor), _color(color) {}
    std::optional<Engine::Color> ContentColor() const override { return _contentColor; }
    std::optional<Engine::Color> BackgroundColor() const override { return _backgroundColor; }
    std::optional<Engine::Color> Color() const override { return _color; }

private:
    std::optional<Engine::Color> _contentColor, _backgroundColor, _color;
};

// Shown, enabled or coloured by a boolean member of the edited object.
struct ConditionalAttribute : PropertyAttribute {
    // The member is named by text, so renaming it in the edited class does not show up here as a
    // compile error.
    std::string MemberName;
    // What the flag stands for depends on the derived type: the condition for colouring, enabling
    // or hiding.
    bool Conditional = false;

protected:
    // Protected, so that only the derived conditions can be made, never a bare condition without
    // an effect.
    ConditionalAttribute(std::string memberName, bool conditional)
        : MemberName(std::move(memberName)), Conditional(conditional) {}
};

// Joins the condition with the three colours. The getters repeat those of ColorAttribute because
// the two structs share only the colour interface and PropertyAttribute, neither of which stores
// colours.
struct ColorConditionAttribute : ConditionalAttribute, IGUIColorAttribute {
    ColorConditionAttribute(std::string memberName, bool colorCondition, std::optional<Engine::Color> contentColor,
                            std::optional<Engine::Color> backgroundColor, std::optional<Engine::Color> color)
        : ConditionalAttribute(std::move(memberName), colorCondition), _contentColor(contentColor),
          _backgroundColor(backgroundColor), _color(color) {}
    std::optional<Engine::Color> ContentColor() const override { return _contentColor; }
    std::optional<Engine::Color> BackgroundColor() const override { return _backgroundColor; }
    std::optional<Engine::Color> Color() const override { return _color; }

private:
    std::optional<Engine::Color> _contentColor, _backgroundColor, _color;
};

struct DisabledConditionAttribute : ConditionalAttribute {
    // The flag is passed as the condition for being enabled, not for being disabled as the type's
    // name may suggest.
    DisabledConditionAttribute(std::string memberName, bool enabledCondition)
        : ConditionalAttribute(std::move(memberName), enabledCondition) {}
};

struct HideConditionAttribute : ConditionalAttribute {
    // Here the flag is the condition for hiding, so it points the other way from the one above.
    HideConditionAttribute(std::string memberName, bool hideCondition)
        : ConditionalAttribute(std::move(memberName), hideCondition) {}
};

// This struct and the others without members are pure markers: there is nothing to set, and being
// attached to a field is the whole message.
struct ComponentFieldAttribute : PropertyAttribute {};
struct DirectoryReferenceAttribute : PropertyAttribute {};
struct DividerAttribute : PropertyAttribute {};
struct DrawAsHelpBoxAttribute : PropertyAttribute {};

struct DropdownAttribute : PropertyAttribute {
    // Takes the list by value and moves it into place, so a temporary is not copied. Being
    // explicit, it does not turn a plain list into an attribute unasked.
    explicit DropdownAttribute(std::vector<std::string> options) : Options(std::move(options)) {}
    std::vector<std::string> Options;
};

struct EnumAsListAttribute : PropertyAttribute {
    // Both lists are stored as given and their lengths are not compared, so keeping them matched
    // is up to the caller.
    EnumAsListAttribute(const std::vector<std::string>& names, std::vector<int> values);
    // One display label per name, in order.
    std::vector<std::string> names;
    std::vector<int> values;
};

struct EnumFlagsAttribute : PropertyAttribute {};

struct EnumFlagAttribute : PropertyAttribute {
    EnumFlagAttribute() = default;
    // A single string is the name here, whereas a single string given to IntFlagAttribute is the
    // type.
    explicit EnumFlagAttribute(std::string name) : enumName(std::move(name)) {}
    std::string enumName;
};

struct IntFlagAttribute : PropertyAttribute {
    explicit IntFlagAttribute(std::string type) : enumType(std::move(type)) {}
    // With two strings the name comes first and the type second. With one string only the type is
    // set and enumName stays empty.
    IntFlagAttribute(std::string name, std::string type) : enumName(std::move(name)), enumType(std::move(type)) {}
    std::string enumName;
    std::string enumType;
};

struct FeetAndInchesAttribute : PropertyAttribute {};
struct FolderFieldAttribute : PropertyAttribute {};
struct GUIDAttribute : PropertyAttribute {};

struct GUIDObjectReferenceAttribute : PropertyAttribute {
    explicit GUIDObjectReferenceAttribute(std::string type) : Type(std::move(type)) {}
    std::string Type;
};

// The numbers are written out, so changing the order of the names does not change their values.
enum class MessageType { None = 0, Info = 1, Warning = 2, Error = 3 };

struct HelpBoxAttribute : PropertyAttribute {
    HelpBoxAttribute(std::string message, MessageType type) : Message(std::move(message)), Type(type) {}
    std::string Message;
    MessageType Type;
};

struct HideInDerivedTypeAttribute : PropertyAttribute {
    // In the initialiser the outer hideInTypes is the member and the inner one the parameter,
    // which is moved from.
    explicit HideInDerivedTypeAttribute(std::vector<std::string> hideInTypes) : hideInTypes(std::move(hideInTypes)) {}
    // The type is one of the listed types or derives from one (through registered bases).
    bool HideForType(std::string_view type) const;
    // Full type names, compared as text; with none listed, HideForType is false for any type.
    std::vector<std::string> hideInTypes;
};

struct IndentAttribute : PropertyAttribute {
    IndentAttribute(int indent, bool isRelative) : indent(indent), isRelative(isRelative) {}
    int indent;
    bool isRelative;
};

struct InterfaceFieldAttribute : PropertyAttribute {
    InterfaceFieldAttribute(std::string objectType, bool searchOnSceneObject)
        : objectType(std::move(objectType)), searchOnSceneObject(searchOnSceneObject) {}
    // A type name as text, so the type itself need not be known where the attribute is made.
    std::string objectType;
    bool searchOnSceneObject;
};

struct LayerAttribute : PropertyAttribute {};
struct MaskAttribute : PropertyAttribute {};

struct MinMaxSliderAttribute : PropertyAttribute {
    // The bounds are stored as given, minimum first, and are not put in order here.
    MinMaxSliderAttribute(float minValue, float maxValue) : MinValue(minValue), MaxValue(maxValue) {}
    float MinValue;
    float MaxValue;
};

struct NavMeshLayerMaskAttribute : PropertyAttribute {};

// Derives straight from Attribute, so code that goes through PropertyAttribute pointers does not
// meet it. Without an argument the order is 0.
struct OrderedFieldAttribute : Attribute {
    OrderedFieldAttribute() = default;
    explicit OrderedFieldAttribute(int order) : Order(order) {}
    int Order = 0;
};

// Three separate enum classes, so the arguments of PathAttribute cannot be swapped unnoticed
// although their numbers overlap.
enum class PathContents { File = 0, Directory = 1 };
enum class UsageMode { Read = 0, Write = 1 };
enum class PathReferenceMode { Relative = 0, Absolute = 1 };

struct PathAttribute : PropertyAttribute {
    PathAttribute(PathContents content, UsageMode usage, PathReferenceMode referenceMode)
        : Contents(content), Usage(usage), ReferenceMode(referenceMode) {}
    PathContents Contents;
    UsageMode Usage;
    PathReferenceMode ReferenceMode;
};

struct PositionHashAttribute : PropertyAttribute {};
struct ReadOnlyAttribute : PropertyAttribute {};
struct ResourceAttribute : PropertyAttribute {};
struct SceneAssetAttribute : PropertyAttribute {};

struct SceneAssetLoaderAttribute : PropertyAttribute {
    SceneAssetLoaderAttribute() = default;
    // Explicit, so that a bare bool is not taken for an attribute. Made without an argument, the
    // flag stays false.
    explicit SceneAssetLoaderAttribute(bool drawMissingInBuildSettings)
        : DrawMissingInBuildSettings(drawMissingInBuildSettings) {}
    bool DrawMissingInBuildSettings = false;
};

struct ScenePickerAttribute : PropertyAttribute {};
struct SortingLayerAttribute : PropertyAttribute {};
struct TrackAssetPopupAttribute : PropertyAttribute {};

} // namespace Veltra::Attributes

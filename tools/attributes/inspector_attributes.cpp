/*
 * Holds the constructors that fill label and value lists, and the one check that asks the type
 * registry about inheritance.
 */
#include "tools/attributes/inspector_attributes.h"

#include "engine/assets/type_registry.h"

#include <algorithm>

namespace Veltra::Attributes {

BoolAsDropdownAttribute::BoolAsDropdownAttribute(std::string labelFalse, std::string labelTrue)
    : Labels{std::move(labelFalse), std::move(labelTrue)} {}

// The flag is set even when the label given is empty, so it tells whether a label was passed at
// all.
BoolAsDropdownAttribute::BoolAsDropdownAttribute(std::string labelFalse, std::string labelTrue, std::string label)
    : Labels{std::move(labelFalse), std::move(labelTrue)}, useCustomLabel(true), customLabel(std::move(label)) {}

EnumAsListAttribute::EnumAsListAttribute(const std::vector<std::string>& names, std::vector<int> values)
    : names(names), values(std::move(values)) {}

bool HideInDerivedTypeAttribute::HideForType(std::string_view type) const {
    // Equal names match before the registry is asked, so a listed type is found by name alone. An
    // empty list gives false.
    return std::any_of(hideInTypes.begin(), hideInTypes.end(), [&](const std::string& hidden) {
        return type == hidden || Engine::Types::IsSubclassOrSame(type, hidden);
    });
}

} // namespace Veltra::Attributes

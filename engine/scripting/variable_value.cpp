/*
 * Tells which type a value holds and names types for messages. ReportWrongType combines the two
 * when VariableAs meets a value it cannot read as the type asked for.
 */
#include "engine/scripting/variable_value.h"

#include "engine/core/format.h"
#include "engine/core/log.h"

namespace Engine {

VariableType TypeOf(const VariableValue& value) {
    // The numbers are positions in the VariableValue variant, so reordering or inserting
    // alternatives there means changing these cases too. Position 0, the empty alternative, goes
    // to the default.
    switch (value.index()) {
    case 1: return VariableType::Int;
    case 2: return VariableType::Float;
    case 3: return VariableType::Bool;
    case 4: return VariableType::String;
    case 5: return VariableType::Color;
    case 6: return VariableType::Object;
    default: return VariableType::Null;
    }
}

std::string_view VariableTypeName(VariableType type) {
    switch (type) {
    case VariableType::Int: return "Int";
    case VariableType::Float: return "Float";
    case VariableType::Bool: return "Bool";
    case VariableType::String: return "String";
    case VariableType::Color: return "Color";
    case VariableType::Object: return "Object";
    case VariableType::Null: break;
    }
    return "Null";
}

bool IsNullValue(const VariableValue& value) {
    if (std::holds_alternative<std::monostate>(value)) return true;
    const Weak<Object>* weak = std::get_if<Weak<Object>>(&value);
    // None has two forms: the empty alternative above, and an object reference with no target.
    return weak && weak->IsNone();
}

namespace internal {
void ReportWrongType(std::string_view name, const VariableValue& value, std::string_view wanted) {
    Debug::LogError(format("[Variables] '{}' holds {}, not {}", name, VariableTypeName(TypeOf(value)), wanted));
}
} // namespace internal

} // namespace Engine

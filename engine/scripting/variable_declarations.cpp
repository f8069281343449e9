/*
 * Stores variables in a list searched by name. Both ways of declaring end in DeclareValue, which
 * refuses empty and repeated names, and SetValue falls back to it for a name not yet declared.
 * Each entry's type matches the alternative its value holds, so SetValue converts a value before
 * storing it wherever the two would differ.
 */
#include "engine/scripting/variable_declarations.h"

#include "engine/core/format.h"
#include "engine/core/log.h"

#include <algorithm>

namespace Engine {

namespace {

VariableValue DefaultOf(VariableType type) {
    switch (type) {
    case VariableType::Int: return 0;
    case VariableType::Float: return 0.0f;
    case VariableType::Bool: return false;
    case VariableType::String: return std::string();
    case VariableType::Color: return Color::White();
    case VariableType::Object: return Weak<Object>();
    case VariableType::Null: break;
    }
    return std::monostate{};
}

} // namespace

bool VariableDeclarations::Declare(std::string_view name, VariableType type) {
    VariableValue value = DefaultOf(type);
    return DeclareValue(name, std::move(value));
}

bool VariableDeclarations::DeclareValue(std::string_view name, VariableValue value) {
    if (name.empty()) {
        Debug::LogError("[Variables] a variable needs a name");
        return false;
    }
    if (Find(name)) {
        Debug::LogWarning(format("[Variables] '{}' is declared already; it keeps its declaration", name));
        return false;
    }
    // Read before the value is moved into the list in the next step.
    const VariableType type = TypeOf(value);
    _declarations.push_back({std::string(name), type, std::move(value)});
    return true;
}

const VariableDeclarations::Declaration* VariableDeclarations::Find(std::string_view name) const {
    auto found = std::find_if(_declarations.begin(), _declarations.end(),
                              [name](const Declaration& d) { return d.name == name; });
    // Points into the vector, so it holds only until the next declaration or Clear.
    return found == _declarations.end() ? nullptr : &*found;
}

const VariableDeclarations::Declaration* VariableDeclarations::FindOrReport(std::string_view name) const {
    const Declaration* declaration = Find(name);
    if (!declaration) Debug::LogError(format("[Variables] no variable named '{}' is declared", name));
    return declaration;
}

bool VariableDeclarations::SetValue(std::string_view name, VariableValue value) {
    auto* declaration = const_cast<Declaration*>(Find(name));
    if (!declaration) return DeclareValue(name, std::move(value));
    const VariableType given = TypeOf(value);
    // An untyped variable takes the type of whatever it is given: setting 5 makes it an Int, after
    // which text is refused. Given none, it stays Null.
    if (declaration->type == VariableType::Null) {
        declaration->type = given;
    } else if (given == VariableType::Int && declaration->type == VariableType::Float) {
        // An int 3 is stored as 3.0f, so the variable remains a Float; the reverse, a float into
        // an Int, falls through to the refusal.
        value = static_cast<float>(std::get<int>(value));
    } else if (given == VariableType::Null && declaration->type == VariableType::Object) {
        // Plain none becomes an empty reference, which keeps the Object alternative in place.
        value = Weak<Object>();
    } else if (given != declaration->type) {
        Debug::LogError(format("[Variables] '{}' is {}; a {} value is refused", name, VariableTypeName(declaration->type),
                               VariableTypeName(given)));
        return false;
    }
    declaration->value = std::move(value);
    return true;
}

} // namespace Engine

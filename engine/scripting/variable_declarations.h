#pragma once

#include "engine/scripting/variable_value.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Named, typed graph variables of one scope, in declaration order.
class VariableDeclarations {
public:
    struct Declaration {
        std::string name;
        VariableType type;
        VariableValue value;
    };

    // `name` with the type's default value (0, false, empty text, white, none). A name declared
    // already keeps its declaration, with a warning; an empty name is refused.
    bool Declare(std::string_view name, VariableType type);
    // `name` with the type and value of `initial`.
    template <typename T> bool Declare(std::string_view name, T&& initial) {
        return DeclareValue(name, ToVariableValue(std::forward<T>(initial)));
    }

    bool IsDefined(std::string_view name) const { return Find(name) != nullptr; }
    const Declaration* Find(std::string_view name) const;

    // An undeclared name logs an error and gives T{}; see VariableAs for the types it reads.
    template <typename T> T Get(std::string_view name) const {
        if (const Declaration* declaration = FindOrReport(name)) return VariableAs<T>(declaration->value, name);
        return T{};
    }

    // An undeclared name is declared with the value's type. A declared one takes values of its
    // own type, an int into a float, none into an object or anything into a Null variable;
    // another type is refused with an error and the value stays.
    template <typename T> bool Set(std::string_view name, T&& value) {
        return SetValue(name, ToVariableValue(std::forward<T>(value)));
    }

    std::span<const Declaration> All() const { return _declarations; }
    int Count() const { return static_cast<int>(_declarations.size()); }
    void Clear() { _declarations.clear(); }

private:
    bool DeclareValue(std::string_view name, VariableValue value);
    bool SetValue(std::string_view name, VariableValue value);
    const Declaration* FindOrReport(std::string_view name) const;

    std::vector<Declaration> _declarations;
};

} // namespace Engine

#pragma once

#include <string>
#include <string_view>

namespace Engine {

// Shader property names as small numbers, the same for the whole process ("_Color" always has
// one id), so that per-frame property writes do not compare strings.
struct Shader {
    static int PropertyToID(std::string_view name);
    // Empty for an id never handed out.
    static const std::string& PropertyName(int id);
};

} // namespace Engine

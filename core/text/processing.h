#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Veltra::TextUtils {

struct Processing {
    // Whether a candidate name may be used.
    using Validator = std::function<bool(const std::string&)>;

    // The first name the validator accepts of "Box", "Box (1)", "Box (2)" ... "Box (100)";
    // "Invalid" when it refuses them all.
    static std::string GenerateUniqueName(std::string_view desiredName, const Validator& validator);
    // The same, starting at `firstIndex` (0 is the name itself).
    static std::string GenerateUniqueName(std::string_view desiredName, const Validator& validator, int firstIndex);
};

} // namespace Veltra::TextUtils

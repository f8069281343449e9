#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Studio::Brackwell::Hoistel::Data {

// Resource names of the stock configurations.
struct Constants {
    static constexpr const char* Hold2dConfigName = "Hoistel Hold 2d Config";
    static constexpr const char* Hold3dConfigName = "Hoistel Hold 3d Config";
    static constexpr const char* Toggle2dConfigName = "Hoistel Toggle 2d Config";
    static constexpr const char* Toggle3dConfigName = "Hoistel Toggle 3d Config";
};

struct Errors {
    // {0}: the name of the field left empty.
    static constexpr const char* IsNull = "ERROR: {0} has not been assigned.";
};

} // namespace Studio::Brackwell::Hoistel::Data

namespace Studio::Brackwell::Hoistel::Extensions {

struct StringExtensions {
    // `source` with {0}, {1}, ... replaced by the segments. A placeholder without a segment,
    // or a malformed one, is kept as written.
    static std::string Fmt(std::string_view source, const std::vector<std::string>& segments);
};

} // namespace Studio::Brackwell::Hoistel::Extensions

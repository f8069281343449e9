/*
 * Finds a usable name by offering numbered candidates to the caller's validator until one is
 * accepted.
 */
#include "core/text/processing.h"

#include "engine/core/format.h"

namespace Veltra::TextUtils {

namespace {

constexpr int kLastIndex = 100;

} // namespace

std::string Processing::GenerateUniqueName(std::string_view desiredName, const Validator& validator) {
    return GenerateUniqueName(desiredName, validator, 0);
}

std::string Processing::GenerateUniqueName(std::string_view desiredName, const Validator& validator, int firstIndex) {
    if (!validator) return "Invalid";
    // A firstIndex of 3 tries "Box (3)" to "Box (100)"; above 100 the loop is skipped and
    // "Invalid" is returned.
    for (int index = firstIndex; index <= kLastIndex; ++index) {
        std::string candidate = index == 0 ? std::string(desiredName) : Engine::format("{} ({})", desiredName, index);
        if (validator(candidate)) return candidate;
    }
    return "Invalid";
}

} // namespace Veltra::TextUtils

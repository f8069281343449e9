#pragma once

// Finds lambdas and braced temporaries made inside a co_await expression. The compiler we build
// with (GCC 12) destroys such temporaries twice, so they are refused before the build.
//
// An expression runs from its co_await to the end of its full expression: the `;`, or the
// closing bracket at its own depth. Comments and the insides of string and character
// literals (raw strings included) are not code.

#include <string>
#include <string_view>
#include <vector>

namespace Farmyard::CoroutineCheck {

enum class TrapKind { Lambda, BracedTemporary };

struct AwaitTrap {
    int awaitLine = 0; // 1-based, where the co_await begins
    int trapLine = 0;  // 1-based, where the lambda or the brace begins
    TrapKind kind = TrapKind::Lambda;

    bool operator==(const AwaitTrap&) const = default;
};

// The first trap of each co_await expression in one source file's text, in order.
std::vector<AwaitTrap> FindAwaitTraps(std::string_view source);

// One line for a person: "path:line: ..." naming both places and how to name the wait first.
std::string DescribeTrap(std::string_view path, const AwaitTrap& trap);

} // namespace Farmyard::CoroutineCheck

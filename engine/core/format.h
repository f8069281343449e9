#pragma once

// Text formatting for the whole code base; the standard library here has no <format>.
#include <fmt/format.h>

namespace Engine {
using fmt::format;
} // namespace Engine

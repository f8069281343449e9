#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace Veltra::TextUtils {

struct Path {
    // Joins the parts with "/" as the platform joins paths: empty parts are skipped and a rooted
    // part ("/data") replaces everything before it. Empty for no parts.
    static std::string Combine(std::initializer_list<std::string_view> parts);
    // Every backslash turned into a forward slash, the only separator the engine's paths use.
    static std::string ToEngineFormat(std::string_view path);
};

} // namespace Veltra::TextUtils

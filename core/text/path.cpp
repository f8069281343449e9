/*
 * Joins and normalises path text by string work alone, without consulting the file system.
 */
#include "core/text/path.h"

#include <algorithm>

namespace Veltra::TextUtils {

std::string Path::Combine(std::initializer_list<std::string_view> parts) {
    std::string path;
    for (std::string_view part : parts) {
        if (part.empty()) continue;
        // The parts "a", "/b", "c" give "/b/c": the rooted part discards "a", then "c" is
        // appended.
        if (part.front() == '/' || path.empty())
            path = part;
        else {
            if (path.back() != '/') path += '/';
            path += part;
        }
    }
    return path;
}

std::string Path::ToEngineFormat(std::string_view path) {
    std::string converted(path);
    std::replace(converted.begin(), converted.end(), '\\', '/');
    return converted;
}

} // namespace Veltra::TextUtils

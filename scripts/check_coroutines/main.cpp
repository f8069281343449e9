// Refuses lambdas and braced temporaries inside co_await anywhere in the source tree given as
// the one argument; build folders and hidden folders are skipped.

#include "scripts/check_coroutines/await_scan.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool IsSource(const fs::path& path) {
    const std::string ext = path.extension().string();
    // The comparison is exact and case-sensitive, so a file ending in .CPP is not read.
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc";
}

bool IsSkipped(const fs::path& folder) {
    const std::string name = folder.filename().string();
    // Matches by prefix, so build-debug is skipped as well as build. The iterator never yields the
    // root itself, so a root of "." is still searched.
    return name.starts_with(".") || name.starts_with("build");
}

std::vector<fs::path> SourcesUnder(const fs::path& root) {
    std::vector<fs::path> sources;
    std::error_code error;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error);
    // The overloads taking an error code are used because a plain ++ would throw on a file system
    // error.
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_directory(error)) {
            // This has to come before the increment, which is what would enter the folder.
            if (IsSkipped(it->path())) it.disable_recursion_pending();
        } else if (IsSource(it->path())) {
            sources.push_back(it->path());
        }
    }
    // Directory order is unspecified; sorting keeps the report the same from run to run.
    std::sort(sources.begin(), sources.end());
    return sources;
}

} // namespace

int main(int argc, char** argv) {
    // Without an argument the current folder is searched.
    const fs::path root = argc > 1 ? argv[1] : ".";
    std::vector<std::string> lines;
    for (const fs::path& path : SourcesUnder(root)) {
        std::ifstream in(path, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // Shown relative to the root: with root src, src/a/b.cpp appears as a/b.cpp.
        const std::string shown = path.lexically_relative(root).string();
        for (const auto& trap : Farmyard::CoroutineCheck::FindAwaitTraps(text)) {
            lines.push_back(Farmyard::CoroutineCheck::DescribeTrap(shown, trap));
        }
    }
    if (lines.empty()) return 0;
    std::cerr << "GCC 12 destroys a lambda or braced temporary made inside a co_await expression twice:\n";
    for (const std::string& line : lines) std::cerr << line << "\n";
    // The non-zero status lets a calling script stop before it builds.
    return 1;
}

#pragma once

#include <span>
#include <string>
#include <string_view>

namespace Farmyard::App {

struct Options {
    bool headless = false;
    bool help = false;
    long frames = -1; // -1: until the window closes; headless, 3600
    std::string dataDir;
    std::string screenshot;
    std::string input; // an input session to replay
};

// Reads the program's arguments (without the program's name). False with `error` naming the
// argument and what it takes. The data folder defaults as the usage says.
bool ParseArguments(std::span<const std::string_view> args, Options& options, std::string& error);

std::string_view Usage();

} // namespace Farmyard::App

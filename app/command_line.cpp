/*
 * Turns the program's arguments into an Options and supplies the usage text. ParseArguments walks
 * the list once, left to right; a flag that needs a value judges the next argument itself, then a
 * shared lambda either steps past it or writes the error. The first bad argument ends the parse,
 * leaving in options what earlier ones had set.
 */
#include "app/command_line.h"

#include <charconv>
#include <cstdlib>
#include <system_error>

namespace Farmyard::App {
namespace {

// A variable that is set but empty counts as unset, so an empty XDG_DATA_HOME falls through to
// HOME. With neither, the folder is relative to the working directory.
std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/farmyard";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/farmyard";
    return "farmyard-data";
}

std::string Expected(std::string_view argument, std::string_view what, const std::string_view* value) {
    std::string error = std::string(argument) + " takes " + std::string(what) + ", got ";
    return value ? error + "'" + std::string(*value) + "'" : error + "nothing";
}

} // namespace

std::string_view Usage() {
    return "usage: farmyard [--headless] [--frames N] [--data-dir DIR] [--screenshot FILE] [--input FILE] [--help]\n"
           "  --headless         run without a window (also what happens when there is no display)\n"
           "  --frames N         stop after N frames; headless runs stop after 3600 without it\n"
           "  --data-dir DIR     where saves and preferences live; default $XDG_DATA_HOME/farmyard,\n"
           "                     else ~/.local/share/farmyard\n"
           "  --screenshot FILE  at the end, write the last frame drawn to FILE as a PNG picture\n"
           "  --input FILE       replay the touches and keys of an input session file\n"
           "  --help             print this and exit\n";
}

bool ParseArguments(std::span<const std::string_view> args, Options& options, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view argument = args[i];
        // Points at the element itself, so it still names the value after take has moved i on.
        const std::string_view* value = i + 1 < args.size() ? &args[i + 1] : nullptr;
        // A value is only taken where the argument takes one, and never from the next flag: a
        // forgotten value would otherwise swallow it (`--data-dir --frames 5`).
        auto take = [&](std::string_view what, bool acceptable) {
            if (value && acceptable && !value->starts_with("--")) {
                ++i;
                return true;
            }
            error = Expected(argument, what, value);
            return false;
        };
        if (argument == "--headless") {
            options.headless = true;
        } else if (argument == "--help") {
            options.help = true;
        } else if (argument == "--frames") {
            // The number must fill the whole value: 12x fails because parsing stops at the x, and
            // -5 fails the sign check. 0 is accepted, so a negative count in options means the
            // flag was not given.
            long frames = -1;
            bool whole = false;
            if (value) {
                const char* end = value->data() + value->size();
                const auto [at, failure] = std::from_chars(value->data(), end, frames);
                whole = failure == std::errc() && at == end && frames >= 0;
            }
            if (!take("a whole number of frames", whole)) return false;
            options.frames = frames;
        } else if (argument == "--data-dir") {
            if (!take("a folder", value && !value->empty())) return false;
            options.dataDir = *value;
        } else if (argument == "--screenshot") {
            if (!take("a file name for the picture", value && !value->empty())) return false;
            options.screenshot = *value;
        } else if (argument == "--input") {
            if (!take("an input session file", value && !value->empty())) return false;
            options.input = *value;
        } else {
            error = "unknown argument '" + std::string(argument) + "'";
            return false;
        }
    }
    // An empty value was refused above, so a fresh Options is empty here only when --data-dir was
    // absent.
    if (options.dataDir.empty()) options.dataDir = DefaultDataDir();
    return true;
}

} // namespace Farmyard::App

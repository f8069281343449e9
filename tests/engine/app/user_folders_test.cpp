/*
 * Looks up the videos folder against small settings files written into a temporary home folder. A
 * usable configured folder must win, and Videos under the home folder is expected otherwise. The
 * result depends on the process environment, so ScopedEnvironment points it at the temporary
 * folder and puts the old values back at the end.
 */
#include "engine/app/user_folders.h"

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

using Engine::UserFolders;
using Farmyard::Testing::TempFolder;

// Sets an environment variable for the test's length, as it was before afterwards.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::optional<std::string>& value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    // Unsetting is its own case: a variable that was missing before must end up missing, not set
    // to an empty string.
    ~ScopedEnvironment() {
        if (_old)
            ::setenv(_name, _old->c_str(), 1);
        else
            ::unsetenv(_name);
    }

private:
    // Kept as a bare pointer, so the name must outlive this object; the string literals used here
    // do.
    const char* _name;
    std::optional<std::string> _old;
};

TEST(UserFoldersTest, TheVideosFolderIsTheDesktopsElseVideosInTheHomeFolder) {
    TempFolder home("home");
    const std::string h = home.Path().string();
    struct Case {
        const char* settings; // the user-dirs.dirs file; none when null
        std::string expected;
    };
    const Case cases[] = {
        {nullptr, h + "/Videos"},
        {"XDG_MUSIC_DIR=\"$HOME/Music\"\nXDG_VIDEOS_DIR=\"$HOME/Filme\"\n", h + "/Filme"},
        {"# a comment\nXDG_VIDEOS_DIR=\"/srv/videos\"\n", "/srv/videos"},
        {"XDG_VIDEOS_DIR=\"Videos\"\n", h + "/Videos"},  // relative: not allowed
        {"XDG_VIDEOS_DIR=\"$HOME/\"\n", h + "/Videos"},  // the home folder itself: switched off
        {"XDG_VIDEOS_DIR=\"$HOME/Filme\n", h + "/Videos"}, // no closing quote
    };
    ScopedEnvironment homeVariable("HOME", h);
    ScopedEnvironment config("XDG_CONFIG_HOME", std::nullopt);
    std::filesystem::create_directories(home.Path() / ".config");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings ? c.settings : "no file");
        // Clears what the previous case wrote, so that a null case really runs without a file.
        std::filesystem::remove(home.Path() / ".config" / "user-dirs.dirs");
        if (c.settings) Farmyard::Testing::WriteFile((home.Path() / ".config" / "user-dirs.dirs").string(), c.settings);
        EXPECT_EQ(UserFolders::Videos(), c.expected);
    }
    {
        // Hides HOME for this block only: its destructor restores h, and the outer one later
        // restores the real value.
        ScopedEnvironment noHome("HOME", std::nullopt);
        EXPECT_EQ(UserFolders::Videos(), "");
    }
}

} // namespace

/*
 * Checks that sharing a file launches the desktop opener with exactly one argument, the file's
 * absolute path, and that unusable paths launch nothing. The launcher is switched to recording in
 * SetUp, so each test reads the would-be command back as a list of strings.
 */
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/process/process_launcher.h"
#include "engine/share/share_sheet.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace Engine;
using Farmyard::Testing::TempFolder;
using Farmyard::Testing::WriteFile;

namespace {

class ShareSheetTest : public ::testing::Test {
protected:
    void SetUp() override { ProcessLauncher::RecordLaunchesForTesting(); }

    Runtime runtime;
    LogCapture log;
    TempFolder folder{"farmyard_share"};
};

TEST_F(ShareSheetTest, HandsTheOpenerTheFilesAbsolutePathAsItsOnlyArgument) {
    // Names a shell or the opener would read as something else reach it as one plain argument.
    for (const std::string name : {"recording_5_3_2024-9_7_30.mp4", "my video; rm -rf ~.mp4", "$(touch pwned).mp4",
                                   "-help.mp4", "it's \"quoted\".mp4", "https:"}) {
        SCOPED_TRACE(name);
        const std::string path = folder.PathOf(name);
        WriteFile(path, "video");
        // Launches pile up over the loop, so each name is checked against the count before it.
        const auto before = ProcessLauncher::RecordedLaunches().size();
        ASSERT_TRUE(ShareSheet::ShareFile(path));
        ASSERT_EQ(ProcessLauncher::RecordedLaunches().size(), before + 1);
        const std::vector<std::string> expected{"xdg-open", path};
        EXPECT_EQ(ProcessLauncher::RecordedLaunches().back(), expected);
    }
}

TEST_F(ShareSheetTest, ARelativePathIsMadeAbsolute) {
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    WriteFile("-movie.mp4", "video");
    const bool shared = ShareSheet::ShareFile("-movie.mp4");
    // The working directory belongs to the whole process. It is restored before the assertions
    // because a failed ASSERT returns at once and would leave later tests in the temporary folder.
    std::filesystem::current_path(previous);
    ASSERT_TRUE(shared);
    const std::vector<std::string> expected{"xdg-open", folder.PathOf("-movie.mp4")};
    EXPECT_EQ(ProcessLauncher::RecordedLaunches().back(), expected);
}

TEST_F(ShareSheetTest, NothingToShareStartsNothing) {
    std::string withNul = folder.PathOf("a.mp4");
    WriteFile(withNul, "video");
    // The length is given because a plain C string would stop at the NUL. Read as a C string, the
    // path still names the existing a.mp4, yet it must be refused.
    withNul += std::string("\0.txt", 5);
    for (const std::string& path : {folder.PathOf("missing.mp4"), folder.Path().string(), std::string(), withNul}) {
        EXPECT_FALSE(ShareSheet::ShareFile(path));
    }
    EXPECT_TRUE(ProcessLauncher::RecordedLaunches().empty());
    EXPECT_EQ(log.Count("[ShareSheet] there is no file"), 4);
}

} // namespace

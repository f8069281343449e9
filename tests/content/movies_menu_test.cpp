/*
 * Tests the movies menu on real files in a temporary folder, from the listing of recordings to
 * deleting and playing them. The fixture starts the program at the main menu, lets the test write
 * its recordings, and only then goes to the movies, where the menu is found and its cells are
 * examined. Deletion runs through the confirm popup, and the outcome is checked both in the cells
 * and on disk. The last test replays whole input sessions instead, with the data folder as the
 * only thing carried from one run to the next.
 */
#include "content/content.h"
#include "content/movies_area.h"
#include "engine/assets/asset.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/input/input_injector.h"
#include "engine/render/image_conversion.h"
#include "engine/render/texture_2d.h"
#include "media/video/video_player_ui.h"
#include "tests/support/content_run.h"
#include "tests/support/session_run.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unprivileged.h"
#include "ui/layers/layered_ui_controller.h"
#include "ui/menus/movies_menu_item.h"
#include "ui/menus/movies_menu_ui.h"
#include "ui/popups/delete_confirm_ui.h"
#include "ui/root/root_ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using namespace Engine;
using Farmyard::Testing::TempFolder;
using Veltra::MoviesMenuItem;
using Veltra::MoviesMenuUI;
namespace fs = std::filesystem;

// The whole program on a data folder of the test's, from the main menu to the movies; the
// folder's recordings are written while the menu is up.
class MoviesMenuTest : public ::testing::Test {
protected:
    // Recordings go into the folder after this and before GoToTheMovies, so that they are there
    // when the menu appears.
    void StartInTheMenu() {
        RuntimeSettings settings;
        settings.dataPath = data.Path().string();
        runtime = std::make_unique<Runtime>(settings);
        Farmyard::Content::RegisterAll();
        Scenes::Load(0);
        ASSERT_TRUE(Farmyard::Testing::ArriveIn(*runtime, "MainMenu"));
    }
    // A failed assertion here returns from this helper only, not from the test that called it.
    void GoToTheMovies() {
        Farmyard::Testing::TapAt(*runtime, Farmyard::Testing::kMenuMovies);
        ASSERT_TRUE(Farmyard::Testing::ArriveIn(*runtime, "Movies"));
        menu = FindObjectOfType<MoviesMenuUI>();
        ASSERT_NE(menu, nullptr);
    }
    // The menu pointer belongs to the old runtime, so it is cleared first. The old runtime is
    // destroyed before a new one is built on the same folder.
    void Restart() {
        menu = nullptr;
        runtime.reset();
        StartInTheMenu();
        GoToTheMovies();
    }

    // A video and, unless told otherwise, its 16 x 9 picture.
    std::string Recording(const std::string& name, bool picture = true) {
        const std::string path = data.PathOf(name + ".mp4");
        // The content is plain text, not a real video; listing and deleting do not need one.
        Farmyard::Testing::WriteFile(path, "video");
        if (picture) {
            auto* texture = Assets::Create<Texture2D>("picture", 16, 9);
            texture->Fill(Color32(200, 40, 40));
            const std::vector<std::uint8_t> jpg = ImageConversion::EncodeToJPG(*texture);
            Farmyard::Testing::WriteFile(data.PathOf(name + ".jpg"), std::string(jpg.begin(), jpg.end()));
        }
        return path;
    }

    // Delete pressed on the cell, then the question answered.
    void Delete(MoviesMenuItem* cell, bool yes) {
        cell->OnDelete();
        runtime->StepFrames(2);
        // The cast gives null when no question came up, so a refused deletion stops the helper
        // here.
        auto* question = dynamic_cast<Veltra::UI::DeleteConfirmUI*>(Layers()->ActiveLayer());
        ASSERT_NE(question, nullptr);
        if (yes)
            question->OnDefaultButtonClicked();
        else
            question->OnCloseClicked();
        runtime->StepFrames(3);
    }

    static Veltra::UI::LayeredUIController* Layers() { return Veltra::UI::RootUI::Instance()->LayeredController(); }
    int Blanks() const {
        const std::vector<MoviesMenuItem*> cells = menu->Cells();
        return static_cast<int>(std::count_if(cells.begin(), cells.end(), [](const MoviesMenuItem* c) { return c->IsBlank(); }));
    }
    // Videos first, blank cells after them.
    bool BlanksLast() const {
        // Holds for a list with no blanks or nothing but blanks as well.
        const std::vector<MoviesMenuItem*> cells = menu->Cells();
        return std::is_partitioned(cells.begin(), cells.end(), [](const MoviesMenuItem* c) { return !c->IsBlank(); });
    }

    // Declared before the runtime, so the folder outlives it when the fixture is destroyed.
    TempFolder data{"movies"};
    std::unique_ptr<Runtime> runtime;
    LogCapture log;
    MoviesMenuUI* menu = nullptr;
};

TEST_F(MoviesMenuTest, NoRecordingsGiveSixBlankCells) {
    StartInTheMenu();
    GoToTheMovies();
    EXPECT_EQ(menu->Cells().size(), 6u);
    EXPECT_EQ(Blanks(), 6);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

// Deleting destroys a cell while more than six are left, then blanks it and moves it last, so
// the grid never shrinks below six; the next run lists what is left.
TEST_F(MoviesMenuTest, CellsFollowTheLibraryAsVideosAreDeleted) {
    StartInTheMenu();
    for (int i = 0; i < 8; ++i) Recording("recording_" + std::to_string(i));
    GoToTheMovies();
    struct Step {
        int videos;
        int cells;
        int blanks;
    };
    // The grid has max(6, videos) cells, and the blanks fill the difference. Going from 6 videos
    // to 5 keeps 6 cells with 6 - 5 = 1 blank; the next deletion gives 2.
    const std::vector<Step> steps{{8, 8, 0}, {7, 7, 0}, {6, 6, 0}, {5, 6, 1}, {4, 6, 2}};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        SCOPED_TRACE(step.videos);
        // The first row describes the menu as it opened; each later row follows one deletion.
        if (i > 0) {
            MoviesMenuItem* first = menu->Cells().front();
            // A copy, because Delete destroys the cell or blanks it, and the path is still needed
            // afterwards.
            const std::string path = first->VideoPath();
            Delete(first, true);
            EXPECT_FALSE(fs::exists(path));
            EXPECT_FALSE(fs::exists(fs::path(path).replace_extension(".jpg")));
        }
        EXPECT_EQ(static_cast<int>(menu->Cells().size()), step.cells);
        EXPECT_EQ(Blanks(), step.blanks);
        EXPECT_TRUE(BlanksLast());
        // Every recording in this test has a picture, so a cell lacks one exactly when it is
        // blank.
        for (const MoviesMenuItem* cell : menu->Cells()) EXPECT_EQ(cell->IsBlank(), cell->Picture() == nullptr);
    }
    Restart();
    // Four videos are left on disk, so a fresh listing gives the same six cells with two blanks as
    // the last row did.
    EXPECT_EQ(menu->Cells().size(), 6u);
    EXPECT_EQ(Blanks(), 2);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(MoviesMenuTest, ListsEveryMp4InAnyLetterCaseAndNothingElse) {
    StartInTheMenu();
    TempFolder outside("outside");
    Farmyard::Testing::WriteFile(outside.PathOf("elsewhere.mp4"), "not ours");
    Recording("upper");
    fs::rename(data.PathOf("upper.mp4"), data.PathOf("upper.MP4"));
    Recording("plain", false);
    Recording("lonely");
    fs::remove(data.PathOf("lonely.mp4")); // a picture without its video
    Farmyard::Testing::WriteFile(data.PathOf("slot1.dat"), "slot");
    Farmyard::Testing::WriteFile(data.PathOf("notes.mp4.txt"), "text");
    // The name ends in .mp4, but it is a folder and must not be listed.
    fs::create_directory(data.PathOf("folder.mp4"));
    // A link to a file outside the data folder is left out too, although its target is an ordinary
    // file.
    fs::create_symlink(outside.PathOf("elsewhere.mp4"), data.PathOf("link.mp4"));
    GoToTheMovies();

    std::vector<std::string> listed;
    for (const MoviesMenuItem* cell : menu->Cells())
        if (!cell->IsBlank()) listed.push_back(fs::path(cell->VideoPath()).filename().string());
    // Sorting frees the comparison from the order in which the menu lists the files.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"plain.mp4", "upper.MP4"}));
    EXPECT_EQ(Blanks(), 4);
    for (const MoviesMenuItem* cell : menu->Cells()) {
        if (cell->IsBlank()) continue;
        const bool upper = fs::path(cell->VideoPath()).filename() == "upper.MP4";
        // Only the upper-case recording was given a picture, so a cell can hold a video and still
        // have none. This is an assertion that stops the test because the picture is dereferenced
        // next.
        ASSERT_EQ(cell->Picture() != nullptr, upper);
        if (upper) {
            EXPECT_EQ(cell->Picture()->Width(), 16);
        }
    }
}

TEST_F(MoviesMenuTest, ADeletionThatFailsKeepsTheVideoInItsCell) {
    enum class Failure { PictureIsAFolder, FolderIsReadOnly };
    // Each pass starts its own runtime on the shared folder, so what one pass leaves there matters
    // to the next.
    for (const Failure failure : {Failure::PictureIsAFolder, Failure::FolderIsReadOnly}) {
        SCOPED_TRACE(static_cast<int>(failure));
        StartInTheMenu();
        const std::string video = Recording("kept", failure != Failure::PictureIsAFolder);
        if (failure == Failure::PictureIsAFolder) {
            fs::create_directory(data.PathOf("kept.jpg"));
            // A folder with something in it cannot be removed as a plain file can, so the
            // picture's deletion fails while the video itself could still go.
            Farmyard::Testing::WriteFile(data.PathOf("kept.jpg/inside"), "x");
        }
        GoToTheMovies();
        MoviesMenuItem* cell = menu->Cells().front();
        ASSERT_EQ(cell->VideoPath(), video);
        if (failure == Failure::FolderIsReadOnly) {
            ::chmod(data.Path().c_str(), 0555);
            // Removing a file needs write permission on its folder, but root is not held back by
            // mode bits. The guard lasts for this block only and is gone before the permissions
            // are restored.
            Farmyard::Testing::Unprivileged nobody;
            Delete(cell, true);
        } else {
            Delete(cell, true);
        }
        ::chmod(data.Path().c_str(), 0755);
        EXPECT_TRUE(fs::exists(video));
        EXPECT_EQ(cell->VideoPath(), video);
        // The cell is neither destroyed nor blanked and moved to the end, as it would be after a
        // deletion that worked.
        EXPECT_EQ(menu->Cells().front(), cell);
        EXPECT_TRUE(log.Contains("[MoviesMenuUI] failed to delete the", LogLevel::Error));
        menu = nullptr;
        runtime.reset();
        // The next pass writes an ordinary kept.jpg, which the folder of that name would block.
        // Here remove_all takes a folder with its content or a single file.
        fs::remove_all(data.PathOf("kept.jpg"));
    }
}

TEST_F(MoviesMenuTest, OnlyYesDeletesAndOnlyWhatTheMenuListed) {
    StartInTheMenu();
    const std::string first = Recording("first");
    const std::string second = Recording("second");
    GoToTheMovies();
    std::vector<MoviesMenuItem*> cells = menu->Cells();

    // Answering no has to leave both the file and the cell as they were.
    Delete(cells[0], false);
    EXPECT_TRUE(fs::exists(cells[0]->VideoPath()));
    EXPECT_FALSE(cells[0]->IsBlank());

    // A cell pointed at something the menu did not list: refused, no question.
    const std::string slot = data.PathOf("slot0.dat");
    // The slot lies in the same data folder as the videos, so its location alone does not make it
    // deletable.
    Farmyard::Testing::WriteFile(slot, "slot");
    const std::string listedPath = cells[0]->VideoPath();
    cells[0]->videoPath = slot;
    cells[0]->OnDelete();
    runtime->StepFrames(2);
    EXPECT_EQ(dynamic_cast<Veltra::UI::DeleteConfirmUI*>(Layers()->ActiveLayer()), nullptr);
    EXPECT_TRUE(fs::exists(slot));
    EXPECT_TRUE(log.Contains("[MoviesMenuUI] refused to delete " + slot, LogLevel::Error));
    // Gives the cell its own video back before the next case.
    cells[0]->videoPath = listedPath;

    // A video gone behind the menu's back asks nothing.
    const std::string other = cells[1]->VideoPath();
    // Removed directly on disk, so the cell still names a video that is no longer there.
    fs::remove(other);
    cells[1]->OnDelete();
    runtime->StepFrames(2);
    EXPECT_TRUE(log.Contains("VIDEO DOES NOT EXIST!"));
    EXPECT_EQ(dynamic_cast<Veltra::UI::DeleteConfirmUI*>(Layers()->ActiveLayer()), nullptr);
    // Which recording sits in which cell is not assumed, so either may be the one removed above.
    // The other must have survived all three attempts.
    EXPECT_TRUE(fs::exists(first) || fs::exists(second));
}

TEST_F(MoviesMenuTest, PlayingTwiceReusesTheRegisteredPlayer) {
    StartInTheMenu();
    const std::string video = Recording("clip");
    GoToTheMovies();
    MoviesMenuItem* cell = menu->Cells().front();
    cell->OnPlay();
    // Read after the first play, then compared after the second to show that no new player was
    // made.
    Veltra::VideoPlayerUI* player = menu->_videoPlayerUI.Get();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->VideoPath(), video);
    runtime->StepSeconds(0.5); // the file is no video: the player closes itself
    cell->OnPlay();
    EXPECT_EQ(menu->_videoPlayerUI.Get(), player);
    Veltra::UI::LayeredUI* registered = nullptr;
    // The layer controller must hand out this same player under the menu's layer name, not another
    // instance.
    ASSERT_TRUE(Layers()->TryGetLayer(MoviesMenuUI::VIDEO_PLAYER_LAYER, registered));
    EXPECT_EQ(registered, player);
}

// Returns names without their extension, so the lists for .mp4 and .jpg can be compared directly:
// clip.mp4 and clip.jpg both give clip. The order of a directory walk is unspecified, hence the
// sort.
std::vector<std::string> Files(const TempFolder& data, const char* extension) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(data.Path()))
        if (entry.path().extension() == extension) names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// One run of the program on `data` as `farmyard --headless --input` runs it; `look` sees the
// last frame before the quit.
void Play(const TempFolder& data, const std::string& sessionText, int frames, const std::function<void()>& look) {
    Farmyard::Testing::SessionRun run(sessionText, data);
    run.runtime.StepFrames(frames);
    // Called while the scene is still alive. A failed assertion inside the callback leaves only
    // the callback, so the quit and save still happen.
    look();
    run.QuitAndSave();
}

// The sessions a child plays: two recordings on the farm, the movies menu with their pictures,
// one deleted after the question, and the next run lists the other.
TEST(MoviesSessionTest, TwoRecordingsAreListedOneIsDeletedAndTheNextRunListsTheOther) {
    TempFolder data("movies_session");
    Play(data, Farmyard::Testing::SeedSession("record_two.txt"), 1710, [] {});
    const std::vector<std::string> recorded = Files(data, ".mp4");
    ASSERT_EQ(recorded.size(), 2u);
    // Equal lists mean that each video has a picture of the same name.
    EXPECT_EQ(Files(data, ".jpg"), recorded);

    Play(data, Farmyard::Testing::SeedSession("movies_delete.txt"), 660, [] {
        auto* menu = FindObjectOfType<MoviesMenuUI>();
        ASSERT_NE(menu, nullptr);
        const std::vector<MoviesMenuItem*> cells = menu->Cells();
        // One of the two recordings was deleted during this session, so one video and five blanks
        // make up the six cells.
        ASSERT_EQ(cells.size(), 6u);
        EXPECT_FALSE(cells[0]->IsBlank());
        EXPECT_NE(cells[0]->Picture(), nullptr);
        for (std::size_t i = 1; i < cells.size(); ++i) EXPECT_TRUE(cells[i]->IsBlank());
    });
    const std::vector<std::string> left = Files(data, ".mp4");
    ASSERT_EQ(left.size(), 1u);
    // The picture went together with its video, and the remaining pair still matches.
    EXPECT_EQ(Files(data, ".jpg"), left);

    // A single tap, down at frame 370 and up at 372, leads from the main menu to the movies in
    // this last run.
    Play(data, "370 touch 0 began 500 180\n372 touch 0 ended 500 180\n", 600, [&data, &left] {
        auto* menu = FindObjectOfType<MoviesMenuUI>();
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->Cells().size(), 6u);
        // The survivor is taken from the disk listing, so the test does not depend on which of the
        // two was deleted.
        EXPECT_EQ(menu->Cells()[0]->VideoPath(), data.PathOf(left[0] + ".mp4"));
        EXPECT_TRUE(menu->Cells()[1]->IsBlank());
    });
}

} // namespace

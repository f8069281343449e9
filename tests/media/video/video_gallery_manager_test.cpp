/*
 * Builds video galleries from names kept in a save and files in a temporary folder, then checks
 * their pages, pips, cells and path list. A test first writes both the files and the names,
 * because the gallery reads them when it starts, inside Build. Later changes go through the
 * gallery or its cells. Tests that build more than one gallery destroy the old one and clear the
 * save chunk in between, so that nothing carries over.
 */
#include "media/video/video_gallery_manager.h"

#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/render/screen.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "flow/save/save_manager.h"
#include "flow/save/save_slot.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unprivileged.h"
#include "ui/menus/movies_menu_item.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using namespace Engine;
using Farmyard::Testing::TempFolder;
using Veltra::MoviesMenuItem;
using Veltra::VideoGalleryManager;

// A gallery over a movies folder of its own, with the save's "RecordedVideos" filled by the test.
class VideoGalleryManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetResolution(1280, 720);
        saves = GameObject::Create("SaveManager")->AddComponent<Veltra::SaveManager>();
        // A slot has to be active before Name can reach its storage.
        saves->SetActiveSlot(0);
        // Both looks of a cell are separate child objects, which is how Blanks can tell an empty
        // cell from a filled one by its active child.
        cell = ObjectTemplate::Create("Cell", [](GameObject& root) {
            auto* item = root.AddComponent<MoviesMenuItem>();
            item->normalItemObject = GameObject::Create("Normal", root.GetTransform());
            item->blankItemObject = GameObject::Create("Blank", root.GetTransform());
        });
        page = ObjectTemplate::Create("Page", [](GameObject& root) {
            RectTransform::Ensure(&root);
            root.AddComponent<GridLayoutGroup>();
        });
        pip = ObjectTemplate::Create("Pip", [](GameObject& root) { root.AddComponent<Image>(); });
    }

    // Adds an entry to the save without touching the disk. The name has no extension, whereas
    // Video creates the file with .MP4, so a listed video needs both calls with the same name.
    void Name(const std::string& key, const std::string& name) {
        saves->ActiveSlot()->Storage()->GetChunk(VideoGalleryManager::SaveChunkId)->SetString(key, name);
    }
    std::string Video(const std::string& name) {
        const std::string path = folder.PathOf(name + ".MP4");
        Farmyard::Testing::WriteFile(path, "video");
        return path;
    }
    // Sets the fields before stepping, as the gallery would otherwise start without its templates,
    // panels and folder. The returned pointer is good until the test destroys the gallery's
    // object.
    VideoGalleryManager* Build() {
        auto* gallery = GameObject::Create("Gallery")->AddComponent<VideoGalleryManager>();
        // The trailing slash lets a file name be appended straight to the base path.
        gallery->basePathAndroid = folder.Path().string() + "/";
        gallery->MovieMenuItemTemplate = cell;
        gallery->pagePanelTemplate = page;
        gallery->pagePipTemplate = pip;
        gallery->mainPanel = GameObject::Create("Pages");
        gallery->pageNavBarPerent = GameObject::Create("Pips");
        gallery->deletePopupPanel = GameObject::Create("Delete");
        gallery->deletePopupPanel->SetActive(false);
        runtime.Step(); // it builds when it starts
        return gallery;
    }
    // Looks at direct children alone and keeps their order, so an index into the result is the
    // cell's place on the page. Children without a MoviesMenuItem are passed over.
    static std::vector<MoviesMenuItem*> CellsOf(GameObject* page) {
        std::vector<MoviesMenuItem*> cells;
        for (int i = 0; i < page->GetTransform()->ChildCount(); ++i)
            if (auto* item = page->GetTransform()->GetChild(i)->GetGameObject()->GetComponent<MoviesMenuItem>()) cells.push_back(item);
        return cells;
    }
    static int Blanks(const std::vector<MoviesMenuItem*>& cells) {
        int blanks = 0;
        for (const MoviesMenuItem* item : cells) blanks += item->blankItemObject->ActiveSelf() ? 1 : 0;
        return blanks;
    }
    // One flag per page in page order, so a single comparison checks both which page is visible
    // and that the others are hidden.
    static std::vector<bool> Shown(const VideoGalleryManager& gallery) {
        std::vector<bool> shown;
        for (const auto& each : gallery.pages) shown.push_back(each->ActiveSelf());
        return shown;
    }

    Runtime runtime;
    LogCapture log;
    TempFolder folder{"gallery"};
    Veltra::SaveManager* saves = nullptr;
    ObjectTemplate* cell = nullptr;
    ObjectTemplate* page = nullptr;
    ObjectTemplate* pip = nullptr;
};

TEST_F(VideoGalleryManagerTest, SixCellsToAPageBlanksFillingTheLast) {
    struct Case {
        int videos;
        int pages;
        int blanksOnLastPage;
    };
    // No videos still give one page with 6 blanks, and 6 fill a page exactly without opening a
    // second. Seven need 2 pages, or 12 cells, which leaves 12 - 7 = 5 blanks.
    for (const Case c : {Case{0, 1, 6}, Case{6, 1, 0}, Case{7, 2, 5}}) {
        SCOPED_TRACE(c.videos);
        // The storage outlives the gallery within this loop, so names from the previous case would
        // otherwise be listed again.
        saves->ActiveSlot()->Storage()->RemoveChunk(VideoGalleryManager::SaveChunkId);
        for (int i = 0; i < c.videos; ++i) {
            Video("clip" + std::to_string(i));
            Name("v" + std::to_string(i), "clip" + std::to_string(i));
        }
        VideoGalleryManager* gallery = Build();
        ASSERT_EQ(static_cast<int>(gallery->pages.size()), c.pages);
        EXPECT_EQ(static_cast<int>(gallery->pagePipsList.size()), c.pages);
        EXPECT_EQ(static_cast<int>(gallery->allPaths.size()), c.videos);
        // Blanks are real cells, so even a page with one video holds six.
        for (const auto& each : gallery->pages) EXPECT_EQ(CellsOf(each.Get()).size(), 6u);
        EXPECT_EQ(Blanks(CellsOf(gallery->pages.back().Get())), c.blanksOnLastPage);
        EXPECT_EQ(gallery->pages[0]->GetComponent<GridLayoutGroup>()->CellSize(), gallery->wideGridSize); // 16:9 is wide
        std::vector<bool> onlyFirst(static_cast<std::size_t>(c.pages), false);
        onlyFirst[0] = true;
        EXPECT_EQ(Shown(*gallery), onlyFirst);
        EXPECT_EQ(gallery->pagePipsList[0]->GetComponent<Image>()->GetColor(), gallery->activePageColor);
        // Takes effect at once, so the old gallery is gone before the next case builds its own.
        Object::DestroyImmediate(gallery->GetGameObject());
    }
}

TEST_F(VideoGalleryManagerTest, NextAndPreviousWrapRound) {
    // Thirteen videos make three pages: two full ones and a third with a single video.
    for (int i = 0; i < 13; ++i) {
        Video("clip" + std::to_string(i));
        Name("v" + std::to_string(i), "clip" + std::to_string(i));
    }
    VideoGalleryManager* gallery = Build();
    ASSERT_EQ(gallery->pages.size(), 3u);
    // Starting from page 0, three steps forward visit 1, 2 and then 0 again; backwards it is 2, 1
    // and 0. Both loops end where they began, so the next step starts from the first page.
    const std::vector<int> afterNext{1, 2, 0};
    for (int expected : afterNext) {
        gallery->NextPage();
        EXPECT_EQ(gallery->currentPage, expected);
    }
    const std::vector<int> afterPrevious{2, 1, 0};
    for (int expected : afterPrevious) {
        gallery->PreviousPage();
        EXPECT_EQ(gallery->currentPage, expected);
    }
    gallery->PreviousPage();
    EXPECT_EQ(Shown(*gallery), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(gallery->pagePipsList[2]->GetComponent<Image>()->GetColor(), gallery->activePageColor);
    EXPECT_EQ(gallery->pagePipsList[0]->GetComponent<Image>()->GetColor(), gallery->inActivePageColor);

    Object::DestroyImmediate(gallery->GetGameObject());
    // With no names left, the gallery has one page, and turning it either way must wrap back to
    // page 0 and keep it visible.
    saves->ActiveSlot()->Storage()->RemoveChunk(VideoGalleryManager::SaveChunkId);
    VideoGalleryManager* single = Build();
    single->NextPage();
    EXPECT_EQ(single->currentPage, 0);
    single->PreviousPage();
    EXPECT_EQ(single->currentPage, 0);
    EXPECT_EQ(Shown(*single), std::vector<bool>{true});
}

// The walk stops at the first name it cannot use, and no path from the save leaves the folder.
TEST_F(VideoGalleryManagerTest, TheListStopsAtAMissingFileOrANameThatIsNotPlain) {
    TempFolder outside("outside");
    Farmyard::Testing::WriteFile(outside.PathOf("secret.MP4"), "not yours");
    // Climbs out of the gallery folder and down into the other one by name. As a real file waits
    // there, the walk has to stop because of the name's form and not because nothing is found.
    const std::string escape = "../" + outside.Path().filename().string() + "/secret";
    // Here the name is plain and the entry lies inside the folder, but the link leads outside, so
    // checking the text of the name is not enough to catch it.
    std::filesystem::create_symlink(outside.PathOf("secret.MP4"), folder.PathOf("linked.MP4"));
    struct Case {
        std::string stopper;
    };
    // The stoppers cover a missing file, a relative climb, an absolute path, the parent folder, a
    // backslash, an empty name and the link.
    for (const Case& c : {Case{"missing"}, Case{escape}, Case{outside.Path().string() + "/secret"}, Case{".."},
                         Case{"a\\b"}, Case{""}, Case{"linked"}}) {
        SCOPED_TRACE(c.stopper);
        saves->ActiveSlot()->Storage()->RemoveChunk(VideoGalleryManager::SaveChunkId);
        Video("first");
        // This file exists and is properly named, so its absence from the list proves that the
        // walk ended at the stopper and did not merely skip it.
        Video("after");
        Name("a", "first");
        Name("b", c.stopper);
        Name("c", "after");
        VideoGalleryManager* gallery = Build();
        EXPECT_EQ(gallery->allPaths, std::vector<std::string>{folder.PathOf("first.MP4")});
        Object::DestroyImmediate(gallery->GetGameObject());
    }
    EXPECT_TRUE(std::filesystem::exists(outside.PathOf("secret.MP4")));
}

TEST_F(VideoGalleryManagerTest, RemoveBlanksTheCellOnlyOnceTheFileIsGone) {
    const std::string kept = Video("kept");
    const std::string gone = Video("gone");
    Name("a", "kept");
    Name("b", "gone");
    VideoGalleryManager* gallery = Build();
    std::vector<MoviesMenuItem*> cells = CellsOf(gallery->pages[0].Get());
    ASSERT_EQ(cells[1]->VideoPath(), gone);

    // Deleting takes two steps: the cell opens the popup and becomes the one concerned, then
    // RemoveVideo, which takes no argument, acts on it.
    cells[1]->OnDelete();
    EXPECT_TRUE(gallery->deletePopupPanel->ActiveSelf());
    gallery->RemoveVideo();
    EXPECT_FALSE(std::filesystem::exists(gone));
    EXPECT_TRUE(cells[1]->IsBlank());
    EXPECT_TRUE(cells[1]->blankItemObject->ActiveSelf());
    EXPECT_EQ(cells[1]->GetTransform()->Parent(), gallery->pages[0]->GetTransform()); // stays in its page
    // The path list keeps its length after a deletion, so its size is not the number of videos
    // still on disk.
    EXPECT_EQ(gallery->allPaths.size(), 2u);

    // A folder that refuses the deletion keeps the video in its cell.
    ::chmod(folder.Path().c_str(), 0555);
    {
        // Removing a file needs write permission on its folder, which mode 0555 withholds. Root
        // ignores such bits, so the attempt runs inside this guard's scope, which ends before the
        // folder is made writable again.
        Farmyard::Testing::Unprivileged nobody;
        cells[0]->OnDelete();
        gallery->RemoveVideo();
    }
    ::chmod(folder.Path().c_str(), 0755);
    EXPECT_TRUE(std::filesystem::exists(kept));
    // After the failed deletion the cell still points at its video, and the log names the file
    // that stayed.
    EXPECT_EQ(cells[0]->VideoPath(), kept);
    EXPECT_TRUE(log.Contains("[VideoGalleryManager] failed to delete the video " + kept, LogLevel::Error));
}

} // namespace

/*
 * Turns the names in the active save slot's chunk into video cells, spreads them over pages and
 * handles paging, playing and deleting. Names are checked and joined to the movies folder, and
 * each accepted path goes both into its cell and into allPaths. Cells are made first, pages are
 * then counted from them, and the cells are moved into the pages last. Clicks come back through
 * callbacks on the cells, and a path is played or deleted only if it is still found in allPaths.
 */
#include "media/video/video_gallery_manager.h"

#include "engine/app/application.h"
#include "engine/app/user_folders.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/screen.h"
#include "engine/ui/graphic.h"
#include "engine/ui/grid_layout_group.h"
#include "flow/save/save_manager.h"
#include "flow/save/save_slot.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "media/video/video_player_manager.h"
#include "ui/menus/movies_menu_item.h"

#include <algorithm>
#include <filesystem>

namespace Veltra {

using Engine::Debug;
namespace fs = std::filesystem;

namespace {

// The game's own folder inside the shared movies folder.
constexpr const char* kMoviesSubfolder = "brimlow";

void SetShown(const Engine::Weak<Engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void Tint(const Engine::Weak<Engine::GameObject>& pip, const Engine::Color& color) {
    if (!pip) return;
    if (auto* graphic = pip->GetComponent<Engine::Graphic>()) graphic->SetColor(color);
}

} // namespace

// The folder is set on construction, so it is already there when OnStart builds the menu; a value
// assigned in between is the one used.
VideoGalleryManager::VideoGalleryManager() : basePathAndroid(DefaultMoviesFolder()) {}

// The separator at the end matters because ListVideos appends the name directly. An empty result
// means the user has no videos folder, and ListVideos then lists nothing.
std::string VideoGalleryManager::DefaultMoviesFolder() {
    if (Engine::Application::Platform() == Engine::RuntimePlatform::Android)
        return std::string("/storage/emulated/0/Movies/") + kMoviesSubfolder + "/";
    const std::string videos = Engine::UserFolders::Videos();
    return videos.empty() ? std::string() : (fs::path(videos) / kMoviesSubfolder).string() + "/";
}

// Two dots are refused anywhere in the name, so "a..b" fails as well as "..".
bool VideoGalleryManager::IsPlainVideoName(std::string_view name) {
    if (name.empty() || name.find("..") != std::string_view::npos) return false;
    // The cast keeps bytes above 0x7F, as in UTF-8 names, from turning negative where char is
    // signed and being taken for control characters.
    return std::none_of(name.begin(), name.end(), [](char c) {
        return c == '/' || c == '\\' || c == '\0' || static_cast<unsigned char>(c) < 0x20;
    });
}

void VideoGalleryManager::OnStart() { InitialiseVideoMenu(); }

std::shared_ptr<StorageChunk> VideoGalleryManager::RecordedVideos() {
    SaveManager* saves = SaveManager::Exists() ? SaveManager::Instance() : nullptr;
    SaveSlot* slot = saves ? saves->ActiveSlot() : nullptr;
    StorageContainer* storage = slot ? slot->Storage() : nullptr;
    return storage ? storage->GetChunk(SaveChunkId) : nullptr;
}

// The order counts: BuildPages works out the number of pages from the cells ListVideos made, and
// FillPages needs both the cells and the pages.
void VideoGalleryManager::InitialiseVideoMenu() {
    moviesItems.clear();
    allPaths.clear();
    ListVideos();
    BuildPages();
    videosPerPage = VideosPerPage;
    // Every page but the first is hidden, and the pips are tinted to match.
    for (int page = 0; page < static_cast<int>(pages.size()); ++page) ShowPage(page, page == 0);
    currentPage = 0;
    FillPages();
}

// Makes one cell per usable entry, in the order of the chunk's table. Any problem ends the walk
// rather than skipping the entry, so the cells made before it stay and the later names are not
// looked at.
void VideoGalleryManager::ListVideos() {
    const std::shared_ptr<StorageChunk> chunk = RecordedVideos();
    if (!chunk) {
        Debug::LogWarning("[VideoGalleryManager] there is no active save slot; the gallery lists no video");
        return;
    }
    if (basePathAndroid.empty()) {
        Debug::LogWarning("[VideoGalleryManager] there is no movies folder; the gallery lists no video");
        return;
    }
    for (const StorageChunk::ValueTable::Entry& entry : chunk->Values()) {
        const std::string name = StorageChunk::ValueText(entry.value);
        // A name from the save is checked before its path is even formed.
        if (!IsPlainVideoName(name)) {
            Debug::LogWarning("[VideoGalleryManager] \"" + name + "\" is not a video name; the gallery stops before it");
            break;
        }
        const std::string path = basePathAndroid + name + ".MP4";
        // With an error code passed in, a failed look-up gives a type other than regular instead
        // of throwing, so a missing file ends the walk here too.
        std::error_code error;
        // The gallery's own files only: a link could lead anywhere.
        if (fs::symlink_status(path, error).type() != fs::file_type::regular) break;
        if (!MovieMenuItemTemplate) {
            Debug::LogError("[VideoGalleryManager] there is no cell template for the videos");
            break;
        }
        // The cell hangs under the gallery itself for now; FillPages moves it to its page.
        Engine::GameObject* made = Engine::Instantiate(MovieMenuItemTemplate.Get(), GetTransform());
        auto* cell = made ? made->GetComponent<MoviesMenuItem>() : nullptr;
        if (!cell) {
            Debug::LogError("[VideoGalleryManager] the cell template has no MoviesMenuItem at its root");
            // An object without the cell component is of no use to the pages, so it is destroyed
            // before the walk ends.
            if (made) Engine::Object::DestroyImmediate(made);
            break;
        }
        allPaths.push_back(path);
        cell->videoPath = path;
        // The callbacks hold the gallery weakly, so a click that comes after the gallery is gone
        // does nothing.
        Engine::Weak<VideoGalleryManager> self = this;
        cell->onPlayClicked.Add([self](MoviesMenuItem* movie) {
            if (self) self->OpenVideoPlayer(movie);
        });
        cell->onDeleteClicked.Add([self](MoviesMenuItem* movie) {
            if (self) self->OpenDeletePopUp(movie);
        });
        moviesItems.emplace_back(made);
    }
}

// Makes the pages and their pips. The two lists can differ in length: without a pip template there
// are no pips, and without a page template the pips are still made.
void VideoGalleryManager::BuildPages() {
    const int listed = static_cast<int>(moviesItems.size());
    int pageCount = listed / VideosPerPage;
    // A part-filled page counts as one: 7 videos give 1 + 1 = 2 pages and 12 give exactly 2. The
    // second test matters for an empty gallery, which still gets one page.
    if (listed % VideosPerPage != 0 || listed <= VideosPerPage - 1) ++pageCount;
    // 1920 by 1080 is about 1.78 and takes the wide cells; 1024 by 768 is about 1.33 and takes the
    // normal ones. A height of zero counts as not wide, which avoids the division.
    const bool wide = Engine::Screen::Height() > 0 &&
                      static_cast<float>(Engine::Screen::Width()) / static_cast<float>(Engine::Screen::Height()) > WideAspect;
    for (int i = 0; i < pageCount; ++i) {
        if (pagePipTemplate) {
            Engine::Transform* bar = pageNavBarPerent ? pageNavBarPerent->GetTransform() : nullptr;
            pagePipsList.emplace_back(Engine::Instantiate(pagePipTemplate.Get(), bar));
        }
        if (!pagePanelTemplate) {
            Debug::LogError("[VideoGalleryManager] there is no page template for the videos");
            continue;
        }
        Engine::GameObject* page =
            Engine::Instantiate(pagePanelTemplate.Get(), mainPanel ? mainPanel->GetTransform() : nullptr);
        if (!page) continue;
        if (auto* grid = page->GetComponent<Engine::GridLayoutGroup>()) grid->SetCellSize(wide ? wideGridSize : normalGridSize);
        pages.emplace_back(page);
    }
}

// Deals the cells out in list order, six slots to a page, and fills the slots left over with fresh
// blank cells. With 7 videos the second page gets one video and five blanks.
void VideoGalleryManager::FillPages() {
    std::size_t next = 0;
    for (const Engine::Weak<Engine::GameObject>& page : pages) {
        if (!page) continue;
        for (int slot = 0; slot < VideosPerPage; ++slot) {
            if (next < moviesItems.size()) {
                // The index moves on even when the cell has been destroyed, so its slot stays
                // empty and the next slot takes the next video.
                Engine::GameObject* cell = moviesItems[next++].Get();
                if (!cell) continue;
                cell->GetTransform()->SetParent(page->GetTransform(), false);
                if (auto* movie = cell->GetComponent<MoviesMenuItem>()) movie->ShowVideo(movie->videoPath);
                continue;
            }
            // Blank cells are not added to moviesItems, which holds just the cells made for
            // videos.
            Engine::GameObject* made = MovieMenuItemTemplate ? Engine::Instantiate(MovieMenuItemTemplate.Get(), page->GetTransform())
                                                             : nullptr;
            if (auto* movie = made ? made->GetComponent<MoviesMenuItem>() : nullptr) movie->ShowBlank();
        }
    }
}

// Pages and pips are checked against their own lengths, since either list may be the shorter.
void VideoGalleryManager::ShowPage(int page, bool shown) {
    if (page < 0) return;
    if (page < static_cast<int>(pages.size())) SetShown(pages[page], shown);
    if (page < static_cast<int>(pagePipsList.size())) Tint(pagePipsList[page], shown ? activePageColor : inActivePageColor);
}

void VideoGalleryManager::NextPage() {
    if (pages.empty()) return;
    // Hiding must come before showing: with a single page both calls hit the same one, and the
    // other order would leave it hidden.
    ShowPage(currentPage, false);
    currentPage = currentPage + 1 < static_cast<int>(pages.size()) ? currentPage + 1 : 0;
    ShowPage(currentPage, true);
}

void VideoGalleryManager::PreviousPage() {
    if (pages.empty()) return;
    ShowPage(currentPage, false);
    // Stepping back from page 0 goes to the last page, index 2 of 3.
    currentPage = currentPage >= 1 ? currentPage - 1 : static_cast<int>(pages.size()) - 1;
    ShowPage(currentPage, true);
}

// The gate for playing and deleting: a null or blank cell is refused, and so is a path that
// ListVideos did not accept.
bool VideoGalleryManager::IsListed(const MoviesMenuItem* movie) const {
    return movie && !movie->IsBlank() && std::find(allPaths.begin(), allPaths.end(), movie->VideoPath()) != allPaths.end();
}

// The player's object is switched on first, because closing its window switches the whole object
// off.
void VideoGalleryManager::OpenVideoPlayer(MoviesMenuItem* movie) {
    if (!IsListed(movie) || !videoPlayer) return;
    videoPlayer->GetGameObject()->SetActive(true);
    videoPlayer->OpenVideoScreen(movie->VideoPath());
}

// Only remembers the cell; the file is not touched until RemoveVideo runs.
void VideoGalleryManager::OpenDeletePopUp(MoviesMenuItem* movie) {
    if (!IsListed(movie)) return;
    SetShown(deletePopupPanel, true);
    movieToDelete = movie;
}

void VideoGalleryManager::RemoveVideo() {
    MoviesMenuItem* movie = movieToDelete.Get();
    // Cleared before anything else, so a second confirm finds no cell and deletes nothing, even
    // after a failed attempt.
    movieToDelete = nullptr;
    if (!IsListed(movie)) return;
    const std::string path = movie->VideoPath();
    std::error_code error;
    fs::remove(path, error);
    // A file that was already gone counts as deleted, since remove reports no error for it. The
    // look-up does not follow links, so it tells whether the entry itself is still there.
    if (error || fs::symlink_status(path, error).type() != fs::file_type::not_found) {
        Debug::LogError("[VideoGalleryManager] failed to delete the video " + path +
                        (error ? ": " + error.message() : std::string(": it is still there")));
        return;
    }
    // The cell stays in its page; the list and the save keep the name.
    movie->ShowBlank();
}

} // namespace Veltra

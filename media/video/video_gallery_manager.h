#pragma once

// A paged gallery of the videos named in the save chunk "RecordedVideos" (each value's text is
// a video's base name; the file is basePathAndroid + name + ".MP4" in the shared movies folder),
// six cells to a page with a pip per page. It builds itself when it starts:
//
//     arrows         -> NextPage() / PreviousPage()   (both wrap round)
//     a cell's play  -> OpenVideoPlayer(cell)          (the simple video screen)
//     a cell's delete-> OpenDeletePopUp(cell), then the panel's confirm -> RemoveVideo()
//
// The walk stops at the first name that is not a plain file name (no separators, no "..") or
// whose file is not there, so nothing outside the movies folder is ever played or deleted.

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class ObjectTemplate;
}

namespace Veltra {

class MoviesMenuItem;
class StorageChunk;
class VideoPlayerManager;

class VideoGalleryManager : public Engine::Component {
public:
    static constexpr const char* SaveChunkId = "RecordedVideos";
    static constexpr int VideosPerPage = 6;
    // Above this width / height the pages take the wide cell size.
    static constexpr float WideAspect = 1.44f;

    VideoGalleryManager();

    // With a trailing separator. On a desktop the user's videos folder with the game's own
    // subfolder.
    std::string basePathAndroid;
    std::vector<std::string> allPaths;
    // Set in the editor.
    Engine::Weak<Engine::ObjectTemplate> MovieMenuItemTemplate;
    Engine::Weak<Engine::ObjectTemplate> pagePanelTemplate;
    Engine::Vector2 normalGridSize{300, 200};
    Engine::Vector2 wideGridSize{340, 200};
    int videosPerPage = 0;
    std::vector<Engine::Weak<Engine::GameObject>> moviesItems;
    std::vector<Engine::Weak<Engine::GameObject>> pages;
    Engine::Weak<Engine::GameObject> mainPanel;
    Engine::Weak<Engine::GameObject> deletePopupPanel;
    Engine::Weak<MoviesMenuItem> movieToDelete;
    Engine::Weak<VideoPlayerManager> videoPlayer;
    int currentPage = 0;
    Engine::Color activePageColor = Engine::Color::White();
    Engine::Color inActivePageColor{1, 1, 1, 0.35f};
    Engine::Weak<Engine::ObjectTemplate> pagePipTemplate;
    Engine::Weak<Engine::GameObject> pageNavBarPerent;
    std::vector<Engine::Weak<Engine::GameObject>> pagePipsList;

    // The shared movies folder of this platform, with its trailing separator.
    static std::string DefaultMoviesFolder();
    // A name from the save that may be used: one plain file name, never a path.
    static bool IsPlainVideoName(std::string_view name);

    void InitialiseVideoMenu();
    void NextPage();
    void PreviousPage();
    void OpenVideoPlayer(MoviesMenuItem* movie);
    void OpenDeletePopUp(MoviesMenuItem* movie);
    void RemoveVideo();

protected:
    void OnStart() override;

private:
    // The chunk of the active slot; none without a save manager or an active slot.
    static std::shared_ptr<StorageChunk> RecordedVideos();
    void ListVideos();
    void BuildPages();
    void FillPages();
    void ShowPage(int page, bool shown);
    bool IsListed(const MoviesMenuItem* movie) const;
};

} // namespace Veltra

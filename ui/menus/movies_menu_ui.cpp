/*
 * Turns the video files of a folder into a grid of cells and carries out what the cells' buttons
 * ask for. Activate rebuilds the grid from disk, notes the path of each recording in _listedPaths
 * and wires the cell's events back to the menu. The play, share and delete handlers act on a cell
 * only while its path is in that list. Deletion runs as a routine that waits for the user's
 * answer, so it checks the list again before it removes a file. Deactivate empties grid and list,
 * after which a question still open deletes nothing.
 */
#include "ui/menus/movies_menu_ui.h"

#include "actors/drag/hoistel_config.h"
#include "engine/app/application.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/share/share_sheet.h"
#include "engine/ui/canvas.h"
#include "engine/ui/grid_layout_group.h"
#include "media/video/video_player_ui.h"
#include "ui/layers/layered_ui_controller.h"
#include "ui/menus/movies_menu_item.h"
#include "ui/popups/delete_confirm_ui.h"
#include "ui/popups/popup_template_ui.h"
#include "ui/root/root_ui.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace Veltra {

using Engine::Debug;
namespace fs = std::filesystem;

namespace {

bool IsVideoName(const fs::path& path) {
    std::string extension = path.extension().string();
    // Lower-casing lets "CLIP.MP4" count as a video too. The lambda takes an unsigned char because
    // std::tolower is undefined for negative values, which a plain char can hold in a non-ASCII
    // name.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".mp4";
}

// Swaps only the extension, so "/data/clip.mp4" gives "/data/clip.jpg". Listing and deleting both
// go through here and so agree on which picture belongs to a video.
std::string PictureOf(const std::string& videoPath) { return fs::path(videoPath).replace_extension(".jpg").string(); }

// Something is at the path, a dangling link included.
bool IsThere(const std::string& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

// Removes what is at `path` (a link itself, never what it points to); false, logged, when it stays.
bool Remove(const std::string& path, const char* what) {
    std::error_code error;
    fs::remove(path, error);
    // fs::remove reports no error for a path that was already gone, so that counts as success. The
    // second look catches an entry that is still there although no error was given.
    if (error || IsThere(path)) {
        Debug::LogError("[MoviesMenuUI] failed to delete the " + std::string(what) + " " + path + ": " +
                        (error ? error.message() : std::string("it is still there")));
        return false;
    }
    return true;
}

// Prefers the root's layers, so the player is registered there and not under this menu's own
// parent. The parent serves only when there is no root or the root has no controller; the result
// can still be null.
UI::LayeredUIController* PlayerController(UI::LayeredUIController* parent) {
    if (UI::RootUI::Exists())
        if (UI::LayeredUIController* layers = UI::RootUI::Instance()->LayeredController()) return layers;
    return parent;
}

} // namespace

void MoviesMenuUI::OnStart() {
    UI::LayeredUI::OnStart();
    if (dragConfig) Studio::Brackwell::Hoistel::Data::HoistelConfig::Init(dragConfig.Get());
}

void MoviesMenuUI::Activate(UI::LayeredUIController* parent) {
    UI::LayeredUI::Activate(parent);
    // The folder is the state: nothing of an earlier listing is kept.
    for (MoviesMenuItem* cell : Cells()) Engine::Object::DestroyImmediate(cell->GetGameObject());
    _listedPaths.clear();
    const std::string folder = Engine::Application::PersistentDataPath();
    std::error_code error;
    // The error-code forms do not throw. A folder that cannot be opened gives the end iterator at
    // once, and a failed increment ends the loop through the !error test, so the cells made so far
    // stay.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        // Files of the library only: a link or a folder named like a video is not a recording.
        std::error_code kind;
        if (it->symlink_status(kind).type() != fs::file_type::regular || !IsVideoName(it->path())) continue;
        MoviesMenuItem* cell = AddCell();
        // A missing grid or template would fail for the other files as well, so the listing stops
        // at the first one.
        if (!cell) break;
        const std::string path = it->path().string();
        cell->ShowVideo(path);
        // This entry is what IsListed looks for; without it the cell's buttons would do nothing.
        _listedPaths.push_back(path);
        // The handlers hold the menu weakly, so a click that arrives after the menu is destroyed
        // is ignored.
        Engine::Weak<MoviesMenuUI> self = this;
        cell->onPlayClicked.Add([self](MoviesMenuItem* item) {
            if (self) self->OnPlayVideo(item);
        });
        cell->onDeleteClicked.Add([self](MoviesMenuItem* item) {
            if (self) self->OnDeleteVideo(item);
        });
        cell->onShareClicked.Add([self](MoviesMenuItem* item) {
            if (self) self->OnShareVideo(item);
        });
        const std::string picture = PictureOf(path);
        if (IsThere(picture)) cell->LoadImage(picture);
    }
    if (error) Debug::LogError("[MoviesMenuUI] failed to list the recordings in " + folder + ": " + error.message());
    // Counts the cells really under the grid: 4 recordings get 2 blanks, 6 or more get none. It
    // also runs after a listing error, so an unreadable folder still shows a full blank grid.
    for (int count = static_cast<int>(Cells().size()); count < MinimumCellCount; ++count) {
        MoviesMenuItem* cell = AddCell();
        if (!cell) break;
        cell->ShowBlank();
    }
}

void MoviesMenuUI::Deactivate() {
    // At once, so that an activation in the same frame starts from an empty grid.
    for (MoviesMenuItem* cell : Cells()) Engine::Object::DestroyImmediate(cell->GetGameObject());
    // With the list empty, IsListed refuses a cell that a waiting routine might still hold.
    _listedPaths.clear();
    UI::LayeredUI::Deactivate();
}

// Reads the grid's children afresh and returns a separate vector, so callers may destroy the cells
// while looping over it. Children without a MoviesMenuItem are skipped, and a missing grid gives
// an empty result.
std::vector<MoviesMenuItem*> MoviesMenuUI::Cells() const {
    std::vector<MoviesMenuItem*> cells;
    const Engine::GridLayoutGroup* grid = itemGrid.Get();
    if (!grid) return cells;
    const Engine::Transform* parent = grid->GetTransform();
    for (int i = 0; i < parent->ChildCount(); ++i)
        if (auto* cell = parent->GetChild(i)->GetGameObject()->GetComponent<MoviesMenuItem>()) cells.push_back(cell);
    return cells;
}

// Returns a new cell under the grid, without look or listeners, or null after logging why. The
// caller must give it one of the two looks.
MoviesMenuItem* MoviesMenuUI::AddCell() {
    Engine::GridLayoutGroup* grid = itemGrid.Get();
    if (!grid || !menuItemTemplate) {
        Debug::LogError("[MoviesMenuUI] there is no grid or cell template to list the recordings in");
        return nullptr;
    }
    Engine::GameObject* made = Engine::Instantiate(menuItemTemplate.Get(), grid->GetTransform());
    MoviesMenuItem* cell = made ? made->GetComponent<MoviesMenuItem>() : nullptr;
    if (!cell) {
        Debug::LogError("[MoviesMenuUI] the cell template has no MoviesMenuItem at its root");
        // The stray object would otherwise stay in the grid and take up a place.
        if (made) Engine::Object::DestroyImmediate(made);
    }
    return cell;
}

// Compares paths, not cell pointers, so it answers whether the file is one this menu may touch.
// Null and blank cells fail before the search.
bool MoviesMenuUI::IsListed(const MoviesMenuItem* item) const {
    return item && !item->IsBlank() &&
           std::find(_listedPaths.begin(), _listedPaths.end(), item->VideoPath()) != _listedPaths.end();
}

void MoviesMenuUI::Forget(const std::string& videoPath) { std::erase(_listedPaths, videoPath); }

void MoviesMenuUI::OnPlayVideo(MoviesMenuItem* item) {
    // Cleared first, so that no early return leaves the player of a previous play behind.
    _videoPlayerUI = nullptr;
    if (!IsListed(item)) return;
    UI::LayeredUIController* layers = PlayerController(Parent());
    if (!layers) {
        Debug::LogError("[MoviesMenuUI] failed to find RootUI for the video player");
        return;
    }
    UI::LayeredUI* layer = nullptr;
    if (layers->TryGetLayer(VIDEO_PLAYER_LAYER, layer)) {
        // A layer registered under this id that is not a VideoPlayerUI gives null here, and the
        // play ends below without making a second layer.
        _videoPlayerUI = dynamic_cast<VideoPlayerUI*>(layer);
    } else if (videoPlayerTemplate) {
        Engine::Canvas* canvas = layers->RootCanvas();
        Engine::GameObject* made = Engine::Instantiate(videoPlayerTemplate.Get(), canvas ? canvas->GetTransform() : nullptr);
        auto* player = made ? made->GetComponent<VideoPlayerUI>() : nullptr;
        if (player) {
            // Registered so that the next play finds it through TryGetLayer and does not
            // instantiate another.
            layers->RegisterLayer(player);
            _videoPlayerUI = player;
        } else if (made) {
            Debug::LogError("[MoviesMenuUI] the video player template has no VideoPlayerUI at its root");
            Engine::Object::DestroyImmediate(made);
        }
    }
    VideoPlayerUI* player = _videoPlayerUI.Get();
    if (!player) return;
    layers->ActivateLayer(player, -1);
    player->onShareVideo.Add([self = Engine::Weak<MoviesMenuUI>(this)](const std::string& path) {
        if (self) self->OnShareVideoPath(path);
    });
    player->PlayVideo(item->VideoPath());
}

void MoviesMenuUI::OnShareVideo(MoviesMenuItem* item) {
    if (IsListed(item)) ShareVideo(item->VideoPath());
}

void MoviesMenuUI::ShareVideo(const std::string& filePath) { Engine::ShareSheet::ShareFile(filePath); }

void MoviesMenuUI::OnDeleteVideo(MoviesMenuItem* item) {
    if (!item) return;
    Debug::Log("OnDeleteVideo " + item->VideoPath());
    if (!IsListed(item)) {
        Debug::LogError("[MoviesMenuUI] refused to delete " + item->VideoPath() + ": this menu did not list it");
        return;
    }
    std::error_code error;
    // A file that has vanished since the listing, or has become a link or folder, ends here before
    // the user is asked. The cell stays until the next activation.
    if (fs::symlink_status(item->VideoPath(), error).type() != fs::file_type::regular) {
        Debug::Log("VIDEO DOES NOT EXIST!");
        return;
    }
    Engine::StartRoutine(this, DeleteRoutine(this, item));
}

// Static with weak parameters, because menu and cell can both be destroyed while the routine is
// suspended; each must be tested again after the wait.
Engine::Routine MoviesMenuUI::DeleteRoutine(Engine::Weak<MoviesMenuUI> self, Engine::Weak<MoviesMenuItem> item) {
    using UI::PopupTemplateUI;
    Engine::Weak<UI::LayeredUI> popup =
        PopupTemplateUI::Exists() ? PopupTemplateUI::Instance()->ShowPopup(PopupTemplateUI::TemplateType::DeleteConfirm) : nullptr;
    if (!popup) {
        Debug::LogError("[MoviesMenuUI] there is no delete question to ask; nothing is deleted");
        co_return;
    }
    auto answered = UI::PopupUI::WhileShown(popup);
    co_await answered;
    // Only a question that still exists and was answered yes goes on. A popup destroyed meanwhile
    // gives null in the cast and counts as a no.
    const auto* question = dynamic_cast<const UI::DeleteConfirmUI*>(popup.Get());
    if (!question || !question->Result()) co_return;
    // The menu may have been closed, or listed the folder anew, while the question was up.
    if (!self || !item || !self->IsListed(item.Get())) co_return;
    // Copied because ShowBlank clears the cell's own path.
    const std::string path = item->VideoPath();
    // On failure the path stays listed and the cell keeps its look, so the user can try again.
    if (!DeleteRecording(path)) co_return;
    self->Forget(path);
    // The count still includes this cell. With 6 cells it turns blank and moves behind the others,
    // so the grid stays at 6; with 8 it is destroyed and 7 remain.
    if (self->Cells().size() <= static_cast<std::size_t>(MinimumCellCount)) {
        item->ShowBlank();
        item->GetTransform()->SetAsLastSibling();
    } else {
        Engine::Object::DestroyImmediate(item->GetGameObject());
    }
}

// If the picture goes but the video stays, a second try finds no picture, skips that step and goes
// straight to the video.
bool MoviesMenuUI::DeleteRecording(const std::string& videoPath) {
    const std::string picture = PictureOf(videoPath);
    if (IsThere(picture)) {
        if (!Remove(picture, "picture")) return false;
        Debug::Log("Texture.Delete: " + picture);
    }
    Debug::Log("File.Delete: " + videoPath);
    return Remove(videoPath, "video");
}

} // namespace Veltra

/*
 * Checks how MenuDownloadsManager turns folder names into a page of headings and rows of buttons.
 * Four sprites are registered as resources, small templates supply the headings, rows and buttons,
 * and a frame step lets the manager build the children of its page object. The tests then read
 * those children back in order, so the folder names must be set before the step. One test follows
 * a button on to the popup view it opens, the other feeds in names that must build nothing.
 */
#include "ui/menus/menu_downloads_manager.h"

#include "engine/assets/object_template.h"
#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/menus/download_image.h"
#include "ui/menus/print_and_save_page_button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Engine;
using Veltra::MenuDownloadsManager;

class MenuDownloadsManagerTest : public ::testing::Test {
protected:
    MenuDownloadsManagerTest() {
        // Only chick and cow lie in a folder that a test names. Secret sits directly in the pages'
        // folder and page outside it, so either one turning up in a row would mean that a name had
        // climbed out.
        for (const char* path : {"DownloadbleImages/Animals/chick", "DownloadbleImages/Animals/cow",
                                 "DownloadbleImages/Secret", "Elsewhere/page"})
            Resources::Register(path, Sprite::Create(nullptr, {0, 0, 10, 10}, {0.5f, 0.5f}, 100));
        GameObject* root = GameObject::Create("Downloads");
        page = GameObject::Create("Pages", root->GetTransform());
        view = GameObject::Create("View");
        view->AddComponent<Veltra::DownloadImage>();
        // Starts hidden, so finding it active later shows that a page button opened it.
        view->SetActive(false);
        manager = root->AddComponent<MenuDownloadsManager>();
        manager->PagePerent = page;
        manager->popUpScreen = view;
        manager->titleTemplate = ObjectTemplate::Create("Title", [](GameObject& title) { title.AddComponent<Text>(); });
        manager->orgTemplate = ObjectTemplate::Create("Row", [](GameObject&) {});
        manager->buttonTemplate = ObjectTemplate::Create("Button", [](GameObject& button) {
            auto* page = button.AddComponent<Veltra::PrintAndSavePageButton>();
            page->image = button.AddComponent<Image>();
        });
    }

    // What the page holds in order: a heading's text, or "row of N".
    std::vector<std::string> Page() const {
        std::vector<std::string> shown;
        const Transform* parent = page->GetTransform();
        for (int i = 0; i < parent->ChildCount(); ++i) {
            const Transform* child = parent->GetChild(i);
            if (const auto* text = child->GetComponent<Text>())
                shown.push_back(text->GetText());
            else
                shown.push_back("row of " + std::to_string(child->ChildCount()));
        }
        return shown;
    }

    Runtime runtime;
    LogCapture log;
    GameObject* page = nullptr;
    GameObject* view = nullptr;
    MenuDownloadsManager* manager = nullptr;
};

TEST_F(MenuDownloadsManagerTest, EachFolderHasItsHeadingAndPagesAndAnEmptyFolderAnEmptyRow) {
    manager->folders = {"Animals", "Fruit"};
    runtime.Step();
    EXPECT_EQ(Page(), (std::vector<std::string>{"Animals", "row of 2", "Fruit", "row of 0"}));
    // Building does not clear the page: two folders give four children, and the second build adds
    // four more.
    manager->InitializeMenu();
    EXPECT_EQ(Page().size(), 8u) << "built again after what is there";

    // Child 0 is the Animals heading, child 1 its row, and the row's first button belongs to
    // chick.
    auto* chick = page->GetTransform()->GetChild(1)->GetChild(0)->GetComponent<Veltra::PrintAndSavePageButton>();
    chick->OpenScreen();
    EXPECT_TRUE(view->ActiveSelf());
    EXPECT_EQ(view->GetComponent<Veltra::DownloadImage>()->sprite.Get(),
              Resources::Load<Sprite>("DownloadbleImages/Animals/chick"));
}

// A folder name comes from data: one that would reach outside the pages' folder builds nothing.
TEST_F(MenuDownloadsManagerTest, AFolderNameThatLeavesThePagesFolderIsRefused) {
    manager->folders = {"..", "../Elsewhere", "Animals/../..", "", "/Elsewhere", "Animals\\..", "Animals"};
    runtime.Step();
    EXPECT_EQ(Page(), (std::vector<std::string>{"Animals", "row of 2"}));
    // One error for each refused name; Animals, the last of the seven, still builds after them.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 6);
    EXPECT_TRUE(log.Contains("[MenuDownloadsManager] refused the folder \"../Elsewhere\""));
}

} // namespace

/*
 * Registers the printable pages and activities as assets, then builds the parent area's screens
 * that offer them. RegisterDownloads stores pages under resource paths and activities under their
 * keys; the downloads manager is given the folder names, and the grid's buttons refer to
 * activities by the same keys. A tap on an activity goes from its button through its menu item to
 * the download popup and the parent menu. A tap on a page button calls its OpenScreen, and the
 * page view copies the chosen sprite whenever it is enabled. Overlays are built hidden and shown
 * or hidden by switching their objects on and off.
 */
#include "content/downloads.h"

#include "content/ui_building.h"

#include "engine/assets/addressables.h"
#include "engine/assets/object_template.h"
#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/render/svg_pictures.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "media/parental/activity_menu_item.h"
#include "media/parental/download_popup_ui.h"
#include "media/parental/parent_menu_ui.h"
#include "ui/menus/download_image.h"
#include "ui/menus/menu_downloads_manager.h"
#include "ui/menus/print_and_play_data.h"
#include "ui/menus/print_and_save_page_button.h"
#include "ui/popups/popup_template_ui.h"

#include <string>
#include <vector>

namespace Farmyard::Content {

using namespace Engine;
using Veltra::UI::PopupTemplateUI;

namespace {

const Color kWhite(1, 1, 1, 1);

// The folders of printable pages, in the order the page shows them, and their pictures.
struct Page {
    // Folder and name form the resource path, while `picture` is the drawing loaded for it:
    // {"Animals", "chick", "farm/chick"} is registered under a path ending in "Animals/chick".
    const char* folder;
    const char* name;
    const char* picture;
};
constexpr Page kPages[] = {
    {"Animals", "chick", "farm/chick"},
    {"Animals", "cow", "cow/head"},
    {"Fruit", "apple", "farm/apple"},
    {"Fruit", "pear", "farm/pear"},
};
// These must be spelled as in kPages: the manager is told of folders only through this list, so a
// page in a folder not named here is registered but its folder is never handed over.
const std::vector<std::string> kFolders{"Animals", "Fruit"};

struct Activity {
    // One key with several uses: the data asset's name, its address in the catalogue, the
    // reference on the menu item and the name of the grid button.
    const char* key;
    const char* title;
    const char* preview;
};
constexpr Activity kActivities[] = {
    {"activities/fruit_basket", "Fill the fruit basket", "farm/picnic_basket"},
    {"activities/farm_friends", "Farm friends to colour", "farm/chick"},
};

ObjectTemplate* Heading() {
    return ObjectTemplate::Create("DownloadsHeading", [](GameObject& root) {
        RectTransform::Ensure(&root)->SetSizeDelta({900, 50});
        UILabel(&root, "", 34, kInk);
    });
}

// The row neither sizes nor stretches its children, so page buttons keep their 130 by 130. With
// gaps of 20, six of them take 6 * 130 + 5 * 20 = 880 of the 900 width; a seventh would need 1030.
ObjectTemplate* PageRow() {
    return ObjectTemplate::Create("DownloadsPages", [](GameObject& root) {
        RectTransform::Ensure(&root)->SetSizeDelta({900, 140});
        auto* row = root.AddComponent<HorizontalLayoutGroup>();
        row->SetSpacing(20);
        row->SetChildControlWidth(false);
        row->SetChildControlHeight(false);
        row->SetChildForceExpandWidth(false);
        row->SetChildForceExpandHeight(false);
    });
}

ObjectTemplate* PageButton() {
    return ObjectTemplate::Create("DownloadsPageButton", [](GameObject& root) {
        RectTransform::Ensure(&root)->SetSizeDelta({130, 130});
        auto* face = root.AddComponent<Image>();
        face->SetColor(kWhite);
        auto* button = root.AddComponent<Button>();
        button->SetTargetGraphic(face);
        // Stretched over the button less 20 each way, so the picture gets 110 by 110 and a white
        // rim of 10 is left around it.
        GameObject* picture = UIRect("Page", root.GetTransform(), {0, 0}, {1, 1}, {-20, -20});
        auto* image = picture->AddComponent<Image>();
        // Lets taps through to the face below, which is the button's target.
        image->SetRaycastTarget(false);
        image->SetPreserveAspect(true);
        auto* page = root.AddComponent<Veltra::PrintAndSavePageButton>();
        page->image = image;
        button->onClick.Add([page = Weak<Veltra::PrintAndSavePageButton>(page)] {
            if (page) page->OpenScreen();
        });
    });
}

// Shows the page the last page button handed to the view, as the view opens.
class ShowDownloadImage : public Component {
public:
    Weak<Image> picture;

protected:
    // Runs at each opening, so the sprite has to be on the DownloadImage before the view is
    // activated; one set while the view is open shows only at the next opening. If the picture or
    // the DownloadImage is missing, nothing changes.
    void OnEnable() override {
        const auto* shown = GetComponent<Veltra::DownloadImage>();
        if (Image* image = picture.Get(); image && shown) image->SetSprite(shown->sprite.Get());
    }
};

// The pop-up view of one page, closed by its X.
GameObject* PageView(Transform* parent) {
    GameObject* view = UIRect("PageView", parent, {0, 0}, {1, 1});
    view->AddComponent<Image>()->SetColor(Color(0, 0, 0, 0.5f));
    auto* shown = view->AddComponent<Veltra::DownloadImage>();
    GameObject* sheet = UIRect("Sheet", view->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {420, 520});
    sheet->AddComponent<Image>()->SetColor(kWhite);
    GameObject* picture = UIRect("Picture", sheet->GetTransform(), {0, 0}, {1, 1}, {-60, -60});
    auto* image = picture->AddComponent<Image>();
    image->SetPreserveAspect(true);
    shown->screenVisuals = sheet;
    view->AddComponent<ShowDownloadImage>()->picture = image;
    // Half of the sheet's 420 by 520, less 40 each way: the centre lies at (170, 220) from the
    // sheet's middle, and the 64-unit square ends 8 inside its edges.
    Button* close = UIButton("Close", sheet->GetTransform(), "X", {64, 64}, {210 - 40, 260 - 40}, kPaper);
    close->onClick.Add([view = Weak<GameObject>(view)] {
        if (view) view->SetActive(false);
    });
    // Starts closed; switching it on is also what makes ShowDownloadImage fetch the sprite.
    view->SetActive(false);
    return view;
}

// The downloads page over the parent area: headings and page buttons by folder.
GameObject* DownloadsPage(Transform* parent) {
    GameObject* page = UIRect("Downloads", parent, {0, 0}, {1, 1});
    page->AddComponent<Image>()->SetColor(Color(0.85f, 0.8f, 0.95f, 1));
    UILabel(UIRect("Title", page->GetTransform(), {0, 1}, {1, 1}, {0, 90}, {0, -55}), "Pages to print", 56, kInk);
    GameObject* pages = UIRect("Pages", page->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 460}, {0, -30});
    // One column: each folder's heading above its row of pages.
    auto* column = pages->AddComponent<GridLayoutGroup>();
    column->SetCellSize({900, 130});
    column->SetSpacing({0, 0});
    column->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    column->SetConstraintCount(1);

    auto* manager = page->AddComponent<Veltra::MenuDownloadsManager>();
    manager->buttonTemplate = PageButton();
    manager->titleTemplate = Heading();
    manager->orgTemplate = PageRow();
    manager->folders = kFolders;
    manager->PagePerent = pages;
    // A child of the page, so closing the page hides an open view with it, and made after "Pages",
    // so it is drawn over the rows.
    GameObject* view = PageView(page->GetTransform());
    manager->popUpScreen = view;

    Button* close = UIButton("Close", page->GetTransform(), "X", {64, 64}, {0, 0}, kPaper);
    RectTransform* corner = RectTransform::Ensure(close->GetGameObject());
    // Both anchors sit in the top right corner, which puts the button's centre 60 in from each
    // edge whatever the screen's size.
    corner->SetAnchorMin({1, 1});
    corner->SetAnchorMax({1, 1});
    corner->SetAnchoredPosition({-60, -60});
    close->onClick.Add([page = Weak<GameObject>(page)] {
        if (page) page->SetActive(false);
    });
    page->SetActive(false);
    return page;
}

// Does nothing when there is no popup host, when no popup comes back or when it is of another
// type. The popup receives a pointer to the caller's reference, not a copy made here.
void ShowActivity(const AssetReference& activity) {
    PopupTemplateUI* popups = PopupTemplateUI::Exists() ? PopupTemplateUI::Instance() : nullptr;
    Weak<Veltra::UI::PopupUI> shown = popups ? popups->ShowPopup(PopupTemplateUI::TemplateType::DownloadPrintAndPlay) : nullptr;
    if (auto* popup = dynamic_cast<Veltra::DownloadPopupUI*>(shown.Get())) popup->ShowActivity(&activity);
}

// The grid of activities, one button each with its preview and title.
GameObject* ActivitiesGrid(Transform* parent, Veltra::ParentMenuUI& menu) {
    GameObject* part = UIRect("PrintAndPlay", parent, {0, 0}, {1, 1});
    UILabel(UIRect("Heading", part->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 60}, {0, 150}),
            "Print and play", 40, kInk);
    GameObject* cells = UIRect("Grid", part->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {760, 260}, {0, -40});
    auto* grid = cells->AddComponent<GridLayoutGroup>();
    // Two cells and their gap fill the width exactly: 360 + 40 + 360 = 760. A third activity would
    // start a second row and need 240 + 20 + 240 = 500, more than the 260 the grid has.
    grid->SetCellSize({360, 240});
    grid->SetSpacing({40, 20});
    for (const Activity& activity : kActivities) {
        Button* button = UIButton(activity.key, cells->GetTransform(), "", {360, 240}, {0, 0}, kPaper);
        GameObject* cell = button->GetGameObject();
        // The upper 70 per cent of the cell, less the margins: 320 wide and 0.7 * 240 - 20 = 148
        // high. The title has the 72 below it.
        GameObject* preview = UIRect("Preview", cell->GetTransform(), {0, 0.3f}, {1, 1}, {-40, -20});
        auto* picture = preview->AddComponent<Image>();
        picture->SetSprite(SvgPictures::Load(activity.preview));
        picture->SetPreserveAspect(true);
        picture->SetRaycastTarget(false);
        UILabel(UIRect("Title", cell->GetTransform(), {0, 0}, {1, 0.3f}), activity.title, 28, kInk);
        auto* item = cell->AddComponent<Veltra::ActivityMenuItem>();
        // Must be the key under which RegisterDownloads put the data in the catalogue, or the
        // reference would lead to nothing.
        item->activityAsset = AssetReference{activity.key, activity.key};
        item->onClicked.Add([](const AssetReference& chosen) { ShowActivity(chosen); });
        item->onClicked.Add([menu = Weak<Veltra::ParentMenuUI>(&menu)](const AssetReference&) {
            if (menu) menu->OnShowActivity(nullptr);
        });
        // The button only passes the tap on; the item then calls both listeners above with its own
        // reference.
        button->onClick.Add([item = Weak<Veltra::ActivityMenuItem>(item)] {
            if (item) item->OnClicked();
        });
    }
    menu.downloadsGrid = grid;
    menu.PrintAndPlayUIElements.emplace_back(part);
    return part;
}

// A button at the bottom of the screen: `anchorX` along it, its centre `x` from there.
Button* BottomButton(const char* name, Transform* parent, const char* text, float anchorX, float x) {
    // With `anchorX` 1 and `x` -150 the 240-wide button spans from 270 to 30 left of the right
    // edge. Its centre is 60 up and its height 80, so 20 stay free below it.
    Button* button = UIButton(name, parent, text, {240, 80}, {0, 0}, kPaper);
    RectTransform* rect = RectTransform::Ensure(button->GetGameObject());
    rect->SetAnchorMin({anchorX, 0});
    rect->SetAnchorMax({anchorX, 0});
    rect->SetAnchoredPosition({x, 60});
    return button;
}

} // namespace

void RegisterDownloads() {
    // The path begins with the manager's own default, so the pages lie where the manager's
    // constant points.
    for (const Page& page : kPages)
        Resources::Register(std::string(Veltra::MenuDownloadsManager::kDefaultPath) + page.folder + "/" + page.name,
                            SvgPictures::Load(page.picture));
    for (const Activity& activity : kActivities) {
        auto* data = Assets::Create<Veltra::PrintAndPlayData>(activity.key);
        data->title = activity.title;
        data->preview = SvgPictures::Load(activity.preview);
        Addressables::RegisterAsset(activity.key, data);
    }
}

// Needs the ParentMenuUI on `root` already, with its limits filled in; without the menu nothing is
// built.
void BuildDownloads(GameObject& root) {
    auto* menu = root.GetComponent<Veltra::ParentMenuUI>();
    if (!menu) return;
    GameObject* activities = ActivitiesGrid(root.GetTransform(), *menu);
    // Between the limits and the activities: each shows one part and hides the other.
    Button* toActivities = BottomButton("Activities", root.GetTransform(), "Activities", 0, 150);
    // Takes the same place as "Activities", which works because only one of the two is active at a
    // time.
    Button* toLimits = BottomButton("Limits", root.GetTransform(), "Limits", 0, 150);
    toLimits->GetGameObject()->SetActive(false);
    // A copy taken now: parts added to the menu's list later are not switched by these buttons.
    std::vector<Weak<GameObject>> limits = menu->ParentalControlUIElements;
    // Both buttons keep their own copy of this function, so it holds weak references by value and
    // skips whatever is gone. Passing true hides the limits and "Activities" and shows the grid
    // and "Limits"; false does the reverse.
    const auto show = [limits, activities = Weak<GameObject>(activities), toActivities = Weak<Button>(toActivities),
                       toLimits = Weak<Button>(toLimits)](bool showActivities) {
        for (const Weak<GameObject>& part : limits)
            if (part) part->SetActive(!showActivities);
        if (activities) activities->SetActive(showActivities);
        if (toActivities) toActivities->GetGameObject()->SetActive(!showActivities);
        if (toLimits) toLimits->GetGameObject()->SetActive(showActivities);
    };
    toActivities->onClick.Add([show] { show(true); });
    toLimits->onClick.Add([show] { show(false); });

    GameObject* pages = DownloadsPage(root.GetTransform());
    BottomButton("PagesToPrint", root.GetTransform(), "Pages", 1, -150)->onClick.Add([pages = Weak<GameObject>(pages)] {
        if (!pages) return;
        // Over everything else of the parent area, its title and buttons too.
        pages->GetTransform()->SetAsLastSibling();
        pages->SetActive(true);
    });
}

} // namespace Farmyard::Content

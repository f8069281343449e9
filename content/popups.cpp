/*
 * Builds the templates of the modal popups and hands them to the popup service. The popup builders
 * share one shape: Frame makes the backdrop, panel, message and close button, the builder adds its
 * own widgets to the panel and stores them in the popup component's fields, and the root is
 * deactivated last. PopupTemplates runs the builders a single time and returns a function that
 * copies the resulting handles into a PopupTemplateUI. Clicks go from a button through a weak
 * handle to a method of the popup, so a press after the popup is gone does nothing. Shared assets
 * are looked up by name while a builder runs.
 */
#include "content/popups.h"

#include "content/achievements.h"
#include "content/exit_game_popup.h"
#include "content/inventory_popup.h"
#include "content/parental.h"
#include "content/recording_ui.h"
#include "content/ui_building.h"
#include "content/wheel_lanes.h"

#include "actors/accessories/accessory_collection.h"
#include "actors/characters/character_data_library.h"
#include "engine/assets/asset.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/svg_pictures.h"
#include "engine/skeleton/skeleton_data_asset.h"
#include "engine/skeleton/skeleton_graphic.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "items/achievements/achievement_collection.h"
#include "media/parental/download_popup_ui.h"
#include "media/parental/parental_gate_popup_ui.h"
#include "ui/layers/driver_popup_ui.h"
#include "ui/popups/achievement_complete_popup_ui.h"
#include "ui/popups/achievement_increment_popup_ui.h"
#include "ui/popups/achievement_progress_popup_ui.h"
#include "ui/popups/achievement_reward_popup_ui.h"
#include "ui/popups/actor_click_blocker.h"
#include "ui/popups/delete_confirm_ui.h"
#include "ui/popups/exit_while_recording_ui.h"
#include "ui/popups/popup_template_ui.h"
#include "ui/popups/reset_data_popup_ui.h"
#include "ui/popups/result_popup_ui.h"
#include "ui/popups/swap_confirm_popup_ui.h"
#include "ui/popups/switch_touch_to_play_popup_ui.h"
#include "ui/popups/waiting_popup_ui.h"
#include "ui/wheels/driver_menu_character_item.h"

namespace Farmyard::Content {

using namespace Engine;
using namespace Veltra::UI;

namespace {

// Green marks the buttons that go ahead and also colours the spinners; the reddish one marks No
// and the close button.
const Color kYes(0.55f, 0.85f, 0.45f, 1);
const Color kNo(0.95f, 0.6f, 0.5f, 1);

// The popup on `root`: a dimmed backdrop over the whole screen (it takes every press, so no
// actor behind is picked up), a panel in the middle, the message, a close button at the
// panel's corner; the root stays inactive until the stack activates it.
template <typename P> P* Frame(GameObject& root, const char* message, GameObject*& panel) {
    // The popup component sits on the root, beside the dimmed backdrop; the panel and what it
    // carries are children of the root.
    auto* popup = ModalLayer<P>(root, Color(0, 0, 0, 0.35f));

    // The panel goes back through the reference parameter because the callers hang their own
    // widgets on it. Its size matters to them: their positions count from its centre, so x runs
    // from -320 to 320 and y from -180 to 180.
    panel = UIRect("Panel", root.GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {640, 360});
    panel->AddComponent<Image>()->SetColor(kPaper);
    // The message is anchored by fractions of the panel, not by a fixed size. On a panel 360 high
    // it covers 198 to 342 from the bottom, which is 18 to 162 above the centre, so the lower half
    // stays free for buttons.
    GameObject* message_ = UIRect("Message", panel->GetTransform(), {0, 0.55f}, {1, 0.95f});
    popup->_mainLabel = UILabel(message_, message, 44, kInk);
    // Half the panel less 40 gives {280, 140}; a button of 64 then keeps 8 units from the panel's
    // edges. No click handler is added here: the popup receives the button through _closeButton. A
    // builder that resizes the panel has to move this button too, since its offset is fixed.
    popup->_closeButton = UIButton("Close", panel->GetTransform(), "X", {64, 64}, {320 - 40, 180 - 40}, kNo);
    return popup;
}

// Yes and No under the message: yes confirms through `confirm`, no closes; yes is selected
// first and the two are linked left and right.
template <typename P> void YesNo(P* popup, GameObject* panel, void (P::*confirm)()) {
    // Two buttons 200 wide, centred 130 to either side, cover -230 to -30 and 30 to 230, which
    // leaves a gap of 60 between them.
    Button* yes = UIButton("Yes", panel->GetTransform(), "Yes", {200, 96}, {-130, -90}, kYes);
    Button* no = UIButton("No", panel->GetTransform(), "No", {200, 96}, {130, -90}, kNo);
    // The handler keeps a weak handle and the method pointer, both by value, because it outlives
    // this call. A raw popup pointer would dangle if the button's event fired after the popup was
    // destroyed.
    yes->onClick.Add([popup = Weak<P>(popup), confirm] {
        if (popup) (popup.Get()->*confirm)();
    });
    no->onClick.Add([popup = Weak<P>(popup)] {
        if (popup) popup->OnCloseClicked();
    });
    // Explicit navigation follows just the links set here: right from Yes, left from No. Both
    // buttons must exist before either link can be made, so this comes after the two are created.
    Navigation toNo;
    toNo.mode = Navigation::Mode::Explicit;
    toNo.selectOnRight = no;
    yes->SetNavigation(toNo);
    Navigation toYes;
    toYes.mode = Navigation::Mode::Explicit;
    toYes.selectOnLeft = yes;
    no->SetNavigation(toYes);
    popup->_defaultSelectedObject = yes->GetGameObject();
}

// Makes a plain yes-or-no popup for any popup type P that has OnDefaultButtonClicked and
// OnCloseClicked. The builder captures the message as a pointer, not a copy, so the text must live
// as long as the template; string literals do.
template <typename P> ObjectTemplate* Question(const char* name, const char* message) {
    return ObjectTemplate::Create(name, [message](GameObject& root) {
        GameObject* panel = nullptr;
        P* popup = Frame<P>(root, message, panel);
        // P is spelled out on purpose. If the method is inherited, its address has the base
        // class's pointer type, which would clash with P during deduction; with P fixed, it
        // converts.
        YesNo<P>(popup, panel, &P::OnDefaultButtonClicked);
        // Frame leaves the root active, so each builder that uses it has to do this itself, after
        // the fields are filled.
        root.SetActive(false);
    });
}

// A yes-or-no question with a row of pictures above the buttons: the ingredient, its count and the
// item. The images get no sprite here, and "x1" is a starting text; the popup reaches all three
// through its fields.
ObjectTemplate* SwapQuestion() {
    return ObjectTemplate::Create("SwapConfirmPopup", [](GameObject& root) {
        GameObject* panel = nullptr;
        auto* popup = Frame<SwapConfirmPopupUI>(root, "Swap?", panel);
        // The row is 96 high and centred at 10, so it ends 38 below the centre, while the buttons'
        // tops are at 42 below. Making the row taller or lowering it by more than 4 units would
        // run it into them.
        GameObject* ingredient = UIRect("Ingredient", panel->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {96, 96}, {-150, 10});
        popup->_ingredientImage = ingredient->AddComponent<Image>();
        GameObject* count = UIRect("Count", panel->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {96, 96}, {-40, 10});
        popup->_ingredientCountText = UILabel(count, "x1", 40, kInk);
        GameObject* item = UIRect("Item", panel->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {96, 96}, {120, 10});
        popup->_itemImage = item->AddComponent<Image>();
        // Yes goes to OnConfirm here, unlike the plain questions, which use
        // OnDefaultButtonClicked.
        YesNo<SwapConfirmPopupUI>(popup, panel, &SwapConfirmPopupUI::OnConfirm);
        root.SetActive(false);
    });
}

// Makes both outcomes in the same rectangle, the middle 40% of the width and 60% of the height, or
// 256 by 216 units. They overlap completely, so they are readable only when one of them is hidden;
// the popup gets both objects for that choice.
ObjectTemplate* ResultPicture() {
    return ObjectTemplate::Create("ResultPopup", [](GameObject& root) {
        GameObject* panel = nullptr;
        auto* popup = Frame<ResultPopupUI>(root, "", panel);
        GameObject* success = UIRect("Success", panel->GetTransform(), {0.3f, 0.2f}, {0.7f, 0.8f});
        UILabel(success, "Done!", 64, kInk);
        GameObject* failure = UIRect("Failure", panel->GetTransform(), {0.3f, 0.2f}, {0.7f, 0.8f});
        UILabel(failure, "Oh no!", 64, kInk);
        popup->SuccessImage = success;
        popup->FailureImage = failure;
        root.SetActive(false);
    });
}

// The popup gets the spinner's rect transform, not its image, since turning it is a matter of the
// transform. Apart from the close button there is nothing to press.
ObjectTemplate* Spinner() {
    return ObjectTemplate::Create("WaitingPopup", [](GameObject& root) {
        GameObject* panel = nullptr;
        auto* popup = Frame<WaitingPopupUI>(root, "Just a moment", panel);
        GameObject* spinner = UIRect("Spinner", panel->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {80, 80}, {0, -70});
        spinner->AddComponent<Image>()->SetColor(kYes);
        popup->spinnerTransform = RectTransform::Ensure(spinner);
        root.SetActive(false);
    });
}

// The message and close button from Frame are all this popup needs, so the returned component is
// not kept and no default selection is set.
ObjectTemplate* Notice() {
    return ObjectTemplate::Create("SwitchTouchToPlayPopup", [](GameObject& root) {
        GameObject* panel = nullptr;
        Frame<UI::Popups::SwitchTouchToPlayPopupUI>(root, "Touch the screen to play", panel);
        root.SetActive(false);
    });
}

// The sum to answer beside the answer field, OK below them; the field takes digits only.
ObjectTemplate* ParentalGate() {
    return ObjectTemplate::Create("ParentalGatePopup", [](GameObject& root) {
        GameObject* panel = nullptr;
        auto* gate = Frame<Veltra::ParentalGatePopupUI>(root, "Ask a grown-up", panel);
        // The sum covers x from -240 to 0 and the field from 30 to 190, so the two read as one
        // line with a gap of 30. The sum's text starts empty and is reached through _equationText.
        GameObject* equation = UIRect("Equation", panel->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {240, 80}, {-120, 0});
        gate->_equationText = UILabel(equation, "", 48, kInk);
        gate->labelRectTrans = RectTransform::Ensure(equation);

        GameObject* answer = UIRect("Answer", panel->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {160, 80}, {110, 0});
        // The white image is the field's face and sits on the same object as the field, so a press
        // on the box reaches the field.
        auto* face = answer->AddComponent<Image>();
        face->SetColor(Color(1, 1, 1, 1));
        auto* field = answer->AddComponent<InputField>();
        field->SetTargetGraphic(face);
        field->SetTextComponent(UILabel(answer, "", 44, kInk));
        // Three characters allow answers up to 999.
        field->SetCharacterLimit(3);
        // Runs for a character being added: '7' comes back as '7', while '-', '.' or a letter
        // comes back as '\0', which stands for no character. A negative or decimal answer
        // therefore cannot be typed.
        field->onValidateInput = [](const std::string&, int, char added) {
            return added >= '0' && added <= '9' ? added : '\0';
        };
        gate->answerField = field;

        Button* ok = UIButton("OK", panel->GetTransform(), "OK", {200, 80}, {0, -110}, kYes);
        ok->onClick.Add([gate = Weak<Veltra::ParentalGatePopupUI>(gate)] {
            if (gate) gate->OnAnswerClicked();
        });
        // Down leads from the field to OK and up leads back, so the gate can be worked without
        // touch. The field is the default selection, ready for typing.
        Navigation down;
        down.mode = Navigation::Mode::Explicit;
        down.selectOnDown = ok;
        field->SetNavigation(down);
        Navigation up;
        up.mode = Navigation::Mode::Explicit;
        up.selectOnUp = field;
        ok->SetNavigation(up);
        gate->_defaultSelectedObject = answer;
        root.SetActive(false);
    });
}

// An activity's title over its preview, a spinner while it loads, and the download button.
ObjectTemplate* DownloadActivity() {
    return ObjectTemplate::Create("DownloadPopup", [](GameObject& root) {
        GameObject* panel = nullptr;
        auto* popup = Frame<Veltra::DownloadPopupUI>(root, "", panel);
        // The preview and the spinner share the centre {0, -10}, so the spinner, made second, lies
        // over the picture. The preview's bottom edge is at -90, exactly where the download
        // button's top begins.
        GameObject* preview = UIRect("Preview", panel->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {160, 160}, {0, -10});
        popup->_previewImage = preview->AddComponent<Image>();
        GameObject* spinner = UIRect("Spinner", panel->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {80, 80}, {0, -10});
        spinner->AddComponent<Image>()->SetColor(kYes);
        popup->_progressObject = spinner->GetTransform();
        Button* download = UIButton("Download", panel->GetTransform(), "Download", {240, 80}, {0, -130}, kYes);
        download->onClick.Add([popup = Weak<Veltra::DownloadPopupUI>(popup)] {
            if (popup) popup->OnDefaultButtonClicked();
        });
        // The same object fills two fields: one gives the popup a hold on the button itself, the
        // other names what is selected first.
        popup->_downloadButtonObject = download->GetGameObject();
        popup->_defaultSelectedObject = download->GetGameObject();
        root.SetActive(false);
    });
}

// One character of the driver wheel: the villager skeleton, a hat over its head and a veil
// in front that takes the taps.
ObjectTemplate* DriverItem() {
    return ObjectTemplate::Create("DriverMenuCharacterItem", [](GameObject& root) {
        // The item is 150 by 240 and, unlike the popups, has no frame and is left active.
        RectTransform::Ensure(&root)->SetSizeDelta({150, 240});
        auto* item = root.AddComponent<DriverMenuCharacterItem>();
        // The skeleton's origin goes 110 below the centre, which is 10 above the bottom edge of an
        // item 240 high.
        GameObject* body = UIRect("Skeleton", root.GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, -110});
        body->GetTransform()->SetLocalScale({1.3f, 1.3f, 1});
        auto* skeleton = body->AddComponent<SkeletonGraphic>();
        skeleton->SetSkeletonDataAsset(Assets::Find<SkeletonDataAsset>("VillagerSkeleton"));
        // The skeleton and the hat ignore presses, so they cannot take a tap meant for the veil.
        skeleton->SetRaycastTarget(false);
        item->Skeleton = skeleton;
        // The follower is an empty point and the hat its child, so moving the follower carries the
        // hat along without touching the hat's own offset.
        GameObject* follower = UIRect("HatFollower", root.GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 95});
        item->_hatFollower = follower->GetTransform();
        GameObject* hat = UIRect("Hat", follower->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 60});
        auto* hatImage = hat->AddComponent<Image>();
        hatImage->SetRaycastTarget(false);
        item->_hatVisual = hatImage;
        GameObject* fade = UIRect("Fade", root.GetTransform(), {0, 0}, {1, 1});
        auto* veil = fade->AddComponent<Image>();
        // Alpha starts at 0, so the character shows clearly. The colour is the panel's own, so
        // raising the alpha makes the character fade into the panel instead of darkening.
        veil->SetColor(Color(kPaper.r, kPaper.g, kPaper.b, 0));
        item->Fade = veil;
        item->_characterLibrary = Assets::Find<Veltra::CharacterDataLibrary>("CharacterLibrary");
        item->_accessories = Assets::Find<Veltra::AccessoryCollection>("Accessories");
    });
}

// Five piles across a wide panel over a slider lane, the centre one large and clear; Go! takes
// the centre character.
ObjectTemplate* DriverChoice() {
    // The item's template is made outside the popup's builder and captured, so running the builder
    // does not make another one.
    Weak<ObjectTemplate> item = DriverItem();
    return ObjectTemplate::Create("DriverPopup", [item](GameObject& root) {
        GameObject* panel = nullptr;
        auto* popup = Frame<DriverPopupUI>(root, "Who drives?", panel);
        // The panel grows after Frame has laid it out. The message stretches with it, but the
        // close button has a fixed offset and must be moved: 500 - 40 and 250 - 40 give {460,
        // 210}, the same 40 inset as on the normal panel.
        RectTransform::Ensure(panel)->SetSizeDelta({1000, 500});
        RectTransform::Ensure(popup->_closeButton->GetGameObject())->SetAnchoredPosition({460, 210});
        RectTransform::Ensure(popup->_mainLabel->GetGameObject())->SetAnchoredPosition({0, 20});
        popup->driverButtonTemplate = item;
        popup->characterLibrary = Assets::Find<Veltra::CharacterDataLibrary>("CharacterLibrary");
        popup->_isCharacterCustomizedKey = std::string("is_customized");

        GameObject* laneObject = UIRect("DriverLane", panel->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {1000, 280}, {0, 0});
        // The image is fully transparent but still takes presses, which gives the lane a surface
        // to be dragged on. It is 280 high, so it ends at -140, just above the Go! button's top at
        // -148.
        laneObject->AddComponent<Image>()->SetColor(Color(1, 1, 1, 0));
        BindLane(laneObject->AddComponent<WheeledUISliderLane>(), popup);
        for (int offset = -2; offset <= 2; ++offset) {
            // The distance from the centre sets both size and clearness. Offset 0 gives scale 1
            // and alpha 1, offsets -1 and 1 give 0.8 and 0.7, and offsets -2 and 2 give 0.6 and
            // 0.4. The slots lie 180 apart, from -360 to 360. More than two piles to a side would
            // soon bring the alpha to 0 or below: offset 4 gives -0.2.
            const float away = static_cast<float>(offset < 0 ? -offset : offset);
            GameObject* slot = UIRect("DriverPile", panel->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                      {180.0f * static_cast<float>(offset), 0});
            WheeledUIPile pile;
            pile.OffsetFromZero = offset;
            pile.Scale = 1 - 0.2f * away;
            pile.Alpha = 1 - 0.3f * away;
            // A pile has a single slot, and the piles are added from left to right.
            pile.Slots.push_back({0, slot->GetTransform()});
            popup->Piles.push_back(pile);
        }
        Button* choose = UIButton("Choose", panel->GetTransform(), "Go!", {220, 84}, {0, -190}, kYes);
        // Go! calls ChooseSelected directly, not the default-button method that most of the other
        // popups' buttons use.
        choose->onClick.Add([popup = Weak<DriverPopupUI>(popup)] {
            if (popup) popup->ChooseSelected();
        });
        popup->_defaultSelectedObject = choose->GetGameObject();
        root.SetActive(false);
    });
}

// The achievements' popups show the task's three steps, one picture of the item each.
constexpr int kAchievementSteps = 3;

// Greys what is still to do: the UI tints by the material's colour.
Material* GreyMaterial() {
    auto* grey = Assets::Create<Material>("UIGrayMaterial");
    grey->SetColor("_Color", Color(0.45f, 0.45f, 0.45f, 1));
    return grey;
}

// A row of the item's pictures, a check under each, and a star at the right that lights up
// when the task is done.
ObjectTemplate* AchievementIncrement(Weak<Material> grey) {
    return ObjectTemplate::Create("AchievementIncrementPopup", [grey](GameObject& root) {
        GameObject* panel = nullptr;
        auto* popup = Frame<AchievementIncrementPopupUI>(root, "One more!", panel);
        for (int i = 0; i < kAchievementSteps; ++i) {
            // The middle step is the reference: i = 0, 1, 2 gives x = -190, -50, 90. The shift of
            // 50 to the left makes room for the star at 230, whose left edge at 185 clears the
            // last picture's right edge at 140.
            const float x = static_cast<float>(i - 1) * 140 - 50;
            GameObject* item = UIRect("Item", panel->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {x, -20});
            auto* picture = item->AddComponent<Image>();
            picture->SetPreserveAspect(true);
            picture->SetRaycastTarget(false);
            // Pictures and checks are added in the same pass, so index i in itemImages and in
            // checkImages means the same step. Keep the two lists the same length and order.
            popup->itemImages.emplace_back(picture);
            GameObject* check = UIRect("Check", panel->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {48, 48}, {x, -110});
            auto* mark = check->AddComponent<Image>();
            mark->SetSprite(SvgPictures::Load("ui/check"));
            mark->SetRaycastTarget(false);
            popup->checkImages.emplace_back(mark);
        }
        GameObject* star = UIRect("Star", panel->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {90, 90}, {230, -20});
        popup->star = star->AddComponent<Image>();
        popup->star->SetSprite(SvgPictures::Load("ui/star"));
        popup->star->SetColor(Color(1, 0.85f, 0.2f, 1));
        // The star has its yellow colour from the start but wears the grey material over it, so
        // taking the material off is enough to light it. The popup holds the same material in
        // UIGrayMaterial.
        popup->star->SetMaterial(grey.Get());
        popup->UIGrayMaterial = grey;
        popup->activeAchievements = ActiveAchievements();
        root.SetActive(false);
    });
}

// The task's item in a row, with "Done!" once it is complete.
ObjectTemplate* AchievementProgress() {
    return ObjectTemplate::Create("AchievementProgressPopup", [](GameObject& root) {
        GameObject* panel = nullptr;
        auto* popup = Frame<AchievementProgressPopupUI>(root, "Your task", panel);
        GameObject* item = UIRect("Item", panel->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 120}, {0, -30});
        auto* picture = item->AddComponent<Image>();
        picture->SetPreserveAspect(true);
        item->AddComponent<LayoutElement>();
        // The field is a list, as in the increment popup, but here it gets one picture, made 200
        // wide to hold the row.
        popup->itemImages.emplace_back(picture);
        GameObject* done = UIRect("Completed", panel->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 60}, {200, -120});
        UILabel(done, "Done!", 40, kInk);
        popup->completedObject = done;
        popup->activeAchievements = ActiveAchievements();
        root.SetActive(false);
    });
}

// "Well done!" with one button that leads on to the reward.
ObjectTemplate* AchievementComplete() {
    return ObjectTemplate::Create("AchievementCompletePopup", [](GameObject& root) {
        GameObject* panel = nullptr;
        auto* popup = Frame<AchievementCompletePopupUI>(root, "Well done!", panel);
        Button* next = UIButton("Reward", panel->GetTransform(), "OK", {200, 96}, {0, -90}, kYes);
        // The single button uses the popup's default action, and with no second button there are
        // no navigation links to set.
        next->onClick.Add([popup = Weak<AchievementCompletePopupUI>(popup)] {
            if (popup) popup->OnDefaultButtonClicked();
        });
        popup->_defaultSelectedObject = next->GetGameObject();
        root.SetActive(false);
    });
}

// The reward's icon, large; a tap on it closes the popup.
ObjectTemplate* AchievementReward() {
    return ObjectTemplate::Create("AchievementRewardPopup", [](GameObject& root) {
        GameObject* panel = nullptr;
        auto* popup = Frame<AchievementRewardPopupUI>(root, "For you!", panel);
        GameObject* icon = UIRect("RewardIcon", panel->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {160, 160}, {0, -50});
        popup->_rewardIconImage = icon->AddComponent<Image>();
        popup->_rewardIconImage->SetPreserveAspect(true);
        // The icon's object carries both the image and the button, so the picture itself is the
        // thing to press. No click handler is added here; the popup gets the button through
        // iconButton.
        popup->iconButton = icon->AddComponent<Button>();
        popup->iconButton->SetTargetGraphic(popup->_rewardIconImage.Get());
        popup->_activeAchievements = ActiveAchievements();
        popup->_defaultSelectedObject = icon;
        root.SetActive(false);
    });
}

} // namespace

// The templates are made here, not in the returned function, so calling that function again hands
// out the same ones. The handles are weak: neither the locals nor the function keeps a template
// alive.
std::function<void(PopupTemplateUI&)> PopupTemplates() {
    Weak<ObjectTemplate> exitGame = Question<ExitGamePopupUI>("ExitGamePopup", "Back to the menu?");
    Weak<ObjectTemplate> exitWhileRecording =
        Question<ExitWhileRecordingUI>("ExitWhileRecordingPopup", "Stop recording and keep the video?");
    Weak<ObjectTemplate> deleteConfirm = Question<DeleteConfirmUI>("DeleteConfirmPopup", "Delete this?");
    Weak<ObjectTemplate> resetConfirm = Question<ResetDataPopupUI>("ResetDataPopup", "Start all over again?");
    Weak<ObjectTemplate> swapConfirm = SwapQuestion();
    Weak<ObjectTemplate> result = ResultPicture();
    Weak<ObjectTemplate> waiting = Spinner();
    Weak<ObjectTemplate> switchTouchToPlay = Notice();
    Weak<ObjectTemplate> recordingSaved = RecordingSaveSuccessPopup();
    Weak<ObjectTemplate> recordingsFull = RecordingsFullPopup();
    Weak<ObjectTemplate> parentalGate = ParentalGate();
    Weak<ObjectTemplate> timeLimit = TimeLimitPopup();
    Weak<ObjectTemplate> download = DownloadActivity();
    Weak<ObjectTemplate> driver = DriverChoice();
    Weak<ObjectTemplate> inventory = InventoryPopup();
    // The grey material is made once, here, and passed on; the builder captures a weak handle to
    // it.
    Weak<ObjectTemplate> achievementIncrement = AchievementIncrement(GreyMaterial());
    Weak<ObjectTemplate> achievementProgress = AchievementProgress();
    Weak<ObjectTemplate> achievementComplete = AchievementComplete();
    Weak<ObjectTemplate> achievementReward = AchievementReward();
    // Captures by value, because the locals are gone by the time the function is called. A new
    // popup needs a template above and an assignment here; without the assignment its field is
    // left as it was.
    return [=](PopupTemplateUI& popups) {
        popups._exitGamePopup = exitGame;
        popups._exitWhileRecordingPopup = exitWhileRecording;
        popups._deleteConfirmPopup = deleteConfirm;
        popups._resetConfirmPopup = resetConfirm;
        popups._swapConfirmPopup = swapConfirm;
        popups._resultPopup = result;
        popups._waitingPopup = waiting;
        popups._switchTouchToPlayPopup = switchTouchToPlay;
        popups._recordingSaveSuccessPopup = recordingSaved;
        popups._recordingsFullPopup = recordingsFull;
        popups._parentalGatePopup = parentalGate;
        popups._timeLimitPopup = timeLimit;
        popups._downloadPopup = download;
        popups._driverPopup = driver;
        popups._inventoryPopup = inventory;
        popups._achievementIncrementPopup = achievementIncrement;
        popups._achievementProgressPopup = achievementProgress;
        popups._achievementCompletePopup = achievementComplete;
        popups._achievementRewardPopup = achievementReward;
    };
}

} // namespace Farmyard::Content

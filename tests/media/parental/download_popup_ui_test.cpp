/*
 * Steps a popup through its loading time on a canvas built by hand. The fixture wires the popup's
 * parts, registers it as a layer and puts one activity in Addressables under a key. Each test
 * calls ShowActivity, steps the clock short of or past half a second, then reads the popup's state
 * and which of its named objects can be found.
 */
#include "media/parental/download_popup_ui.h"

#include "engine/assets/addressables.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/layers/layered_ui_controller.h"
#include "ui/menus/print_and_play_data.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using Veltra::DownloadPopupUI;

class DownloadPopupUITest : public ::testing::Test {
protected:
    // Members are initialised before this body runs, so the runtime already exists when the first
    // GameObject is created. The parts are wired before RegisterLayer, so the popup is complete by
    // the time it becomes a layer.
    DownloadPopupUITest() {
        auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
        layers = canvas->GetGameObject()->AddComponent<Veltra::UI::LayeredUIController>();
        layers->_rootCanvas = canvas;
        GameObject* object = GameObject::Create("DownloadPopup", canvas->GetTransform());
        popup = object->AddComponent<DownloadPopupUI>();
        popup->_mainLabel = GameObject::Create("Label", object->GetTransform())->AddComponent<Text>();
        popup->_closeButton = GameObject::Create("Close", object->GetTransform())->AddComponent<Button>();
        popup->_previewImage = GameObject::Create("Preview", object->GetTransform())->AddComponent<Image>();
        popup->_progressObject = GameObject::Create("Spinner", object->GetTransform())->GetTransform();
        popup->_downloadButtonObject = GameObject::Create("Download", object->GetTransform());
        layers->RegisterLayer(popup);
        layers->ActivateLayer(popup, -1);

        auto* activity = Assets::Create<Veltra::PrintAndPlayData>("FruitBasket");
        activity->title = "Fill the fruit basket";
        activity->preview = Sprite::Create(nullptr, {0, 0, 100, 100}, {0.5f, 0.5f}, 50);
        Addressables::RegisterAsset(kActivity.runtimeKey, activity);
    }

    // The parts exist from the constructor on, so null means Find passed over one that is switched
    // off. A misspelt name would also satisfy EXPECT_FALSE.
    bool Shown(const char* name) const { return GameObject::Find(name) != nullptr; }

    const AssetReference kActivity{"activities/fruit_basket", "activities/fruit_basket"};
    Runtime runtime;
    LogCapture log;
    Veltra::UI::LayeredUIController* layers = nullptr;
    DownloadPopupUI* popup = nullptr;
};

TEST_F(DownloadPopupUITest, AnActivityThatLoadsAtOnceStillShowsTheSpinnerForHalfASecond) {
    popup->ShowActivity(&kActivity);
    runtime.StepSeconds(0.4);
    EXPECT_EQ(popup->CurrentState(), DownloadPopupUI::MenuState::Loading);
    EXPECT_TRUE(Shown("Spinner"));
    EXPECT_FALSE(Shown("Preview"));
    EXPECT_FALSE(Shown("Download"));
    EXPECT_FALSE(Shown("Close"));

    // 0.4 s plus 0.15 s makes 0.55 s, so the change to Ready must fall between the two groups of
    // checks.
    runtime.StepSeconds(0.15);
    EXPECT_EQ(popup->CurrentState(), DownloadPopupUI::MenuState::Ready);
    EXPECT_FALSE(Shown("Spinner"));
    EXPECT_TRUE(Shown("Preview"));
    EXPECT_TRUE(Shown("Download"));
    EXPECT_TRUE(Shown("Close"));
    ASSERT_NE(popup->LoadedData(), nullptr);
    EXPECT_EQ(popup->MainLabel()->GetText(), "Fill the fruit basket");
    EXPECT_EQ(popup->_previewImage->GetSprite(), popup->LoadedData()->preview.Get());
}

TEST_F(DownloadPopupUITest, TheDownloadButtonRecordsTheChoiceAndClosesAndASecondActivityStartsAfresh) {
    popup->ShowActivity(&kActivity);
    runtime.StepSeconds(0.6);
    popup->OnDefaultButtonClicked();
    EXPECT_TRUE(popup->DownloadActivity());
    EXPECT_FALSE(Veltra::UI::PopupUI::IsShown(popup));

    // The click closed the popup, so it is activated again first. No time is stepped after
    // ShowActivity: the old choice and data must be gone at once, not when the new load ends.
    layers->ActivateLayer(popup, -1);
    popup->ShowActivity(&kActivity);
    EXPECT_FALSE(popup->DownloadActivity());
    EXPECT_EQ(popup->LoadedData(), nullptr);
}

TEST_F(DownloadPopupUITest, AFailedLoadIsLoggedAndEndsWithTheSpinnerGoneAndTheCloseButtonBack) {
    // Nothing is registered under this key, so the load fails. Ready therefore does not promise
    // data: LoadedData stays null and the download button stays hidden.
    const AssetReference missing{"activities/missing", "activities/missing"};
    popup->ShowActivity(&missing);
    runtime.StepSeconds(0.6);
    EXPECT_EQ(popup->CurrentState(), DownloadPopupUI::MenuState::Ready);
    EXPECT_FALSE(Shown("Spinner"));
    EXPECT_TRUE(Shown("Close"));
    EXPECT_FALSE(Shown("Download"));
    EXPECT_EQ(popup->LoadedData(), nullptr);
    EXPECT_TRUE(log.Contains("[DownloadPopupUI] failed to load the activity activities/missing"));

    popup->ShowActivity(nullptr);
    EXPECT_TRUE(log.Contains("[DownloadPopupUI] dataAsset is null; no activity can be previewed."));
}

} // namespace

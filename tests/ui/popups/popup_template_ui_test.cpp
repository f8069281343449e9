/*
 * Shows popups through the shared PopupTemplateUI instance and checks what the asking code gets
 * back. Asker starts a routine that requests the delete question, waits while the popup is shown
 * and then stores its result, so a test asks, clicks a button on the popup and steps the runtime
 * before it reads the answer. The fixture wires a canvas, a layer controller and a root UI first,
 * since the popups appear as layers there. The last test covers requests that end with no popup.
 */
#include "ui/popups/popup_template_ui.h"

#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "ui/layers/layered_ui_controller.h"
#include "ui/popups/delete_confirm_ui.h"
#include "ui/popups/popup_ui.h"
#include "ui/root/root_ui.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using namespace Engine;
using namespace Veltra::UI;

// A caller that asks the delete question and reads the answer once the popup is gone.
class Asker : public Component {
public:
    // Empty until the wait is over, which keeps "not answered yet" apart from a plain no.
    std::optional<bool> answer;

    void Ask() { StartRoutine(this, AskRoutine(this)); }

private:
    static Routine AskRoutine(Weak<Asker> self) {
        Weak<PopupUI> popup = PopupTemplateUI::Instance()->ShowPopup(PopupTemplateUI::TemplateType::DeleteConfirm);
        auto answered = PopupUI::WhileShown(popup);
        co_await answered;
        // A popup that is gone or of another type gives null here, and the next line turns that
        // into a no.
        const auto* question = dynamic_cast<const DeleteConfirmUI*>(popup.Get());
        self->answer = question && question->Result();
    }
};

class PopupTemplateUITest : public ::testing::Test {
protected:
    PopupTemplateUITest() {
        GameObject* ui = GameObject::Create("RootUI");
        auto* canvas = ui->AddComponent<Canvas>();
        layers = ui->AddComponent<LayeredUIController>();
        layers->_rootCanvas = canvas;
        ui->AddComponent<RootUI>()->_layeredController = layers;
        popups = GameObject::Create("Popups")->AddComponent<PopupTemplateUI>();
        popups->_deleteConfirmPopup = ObjectTemplate::Create("DeleteConfirm", [this](GameObject& root) {
            // The flag is read through the captured fixture when the builder runs, so a test that
            // wants another value sets it before its first Ask.
            root.AddComponent<DeleteConfirmUI>()->_hideOnDeactivate = hides;
            root.SetActive(false);
        });
        asker = GameObject::Create("Asker")->AddComponent<Asker>();
    }

    DeleteConfirmUI* Shown() const { return dynamic_cast<DeleteConfirmUI*>(layers->ActiveLayer()); }

    Runtime runtime;
    LogCapture log;
    LayeredUIController* layers = nullptr;
    PopupTemplateUI* popups = nullptr;
    Asker* asker = nullptr;
    bool hides = true;
};

TEST_F(PopupTemplateUITest, TheCallerReadsYesOnlyFromTheConfirmButton) {
    asker->Ask();
    DeleteConfirmUI* popup = Shown();
    ASSERT_NE(popup, nullptr);
    // Three frames without a click must leave the answer empty, as the wait does not end by
    // itself.
    runtime.StepFrames(3);
    EXPECT_FALSE(asker->answer);
    popup->OnDefaultButtonClicked();
    // The click only closes the popup; the waiting routine resumes and stores the answer during
    // this step.
    runtime.Step();
    EXPECT_EQ(asker->answer, true);

    // The instance is reused, and its answer starts over at each activation.
    asker->Ask();
    EXPECT_EQ(Shown(), popup);
    EXPECT_FALSE(popup->Result());
    popup->OnCloseClicked();
    runtime.Step();
    EXPECT_EQ(asker->answer, false);
    EXPECT_EQ(layers->LayerCount(), 0);
}

TEST_F(PopupTemplateUITest, APopupThatStaysVisibleWhenClosedEndsTheWait) {
    hides = false;
    asker->Ask();
    DeleteConfirmUI* popup = Shown();
    ASSERT_NE(popup, nullptr);
    popup->OnCloseClicked();
    runtime.StepFrames(2);
    // The object is still active here, so the wait cannot have ended by watching whether it is
    // visible.
    EXPECT_TRUE(popup->IsActive());
    EXPECT_EQ(asker->answer, false);
}

TEST_F(PopupTemplateUITest, RequestsThatCannotShowAPopupReturnNone) {
    EXPECT_EQ(popups->ShowPopup(PopupTemplateUI::TemplateType::Inventory), nullptr); // no template
    EXPECT_EQ(popups->ShowPopup(static_cast<PopupTemplateUI::TemplateType>(2)), nullptr);
    EXPECT_TRUE(log.Contains("[PopupTemplateUI] unknown popup template type 2", LogLevel::Error));

    auto* squatter = GameObject::Create("squatter", layers->RootCanvas()->GetTransform())->AddComponent<DeleteConfirmUI>();
    // It carries the delete popup's ID but derives from LayeredUI alone, so the lookup by ID finds
    // a layer and the check for a PopupUI then rejects it.
    struct NotAPopup : LayeredUI {
        std::string LayerID() const override { return DeleteConfirmUI::ID; }
    };
    layers->RegisterLayer(squatter->GetGameObject()->AddComponent<NotAPopup>());
    EXPECT_EQ(popups->ShowPopup(PopupTemplateUI::TemplateType::DeleteConfirm), nullptr);
    EXPECT_TRUE(log.Contains("[PopupTemplateUI] popup delete_confirm_popup in root is not a PopupUI", LogLevel::Error));
    EXPECT_EQ(layers->LayerCount(), 0);
}

} // namespace

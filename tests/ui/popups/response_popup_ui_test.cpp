/*
 * Fills a response popup with answers and checks how they are linked, selected and clicked. The
 * fixture registers the popup as a layer and activates it, after which AddResponse makes one
 * button for each answer from the template. A click goes through the answer to the popup's event,
 * whose listener appends the id to a list that the tests compare, and may also close the layer.
 */
#include "ui/popups/response_popup_ui.h"

#include "engine/assets/game_event.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "ui/layers/layered_ui_controller.h"
#include "ui/popups/response_popup_button.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Engine;
using namespace Veltra::UI;

class ResponsePopupUITest : public ::testing::Test {
protected:
    ResponsePopupUITest() {
        events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
        layers = canvas->GetGameObject()->AddComponent<LayeredUIController>();
        layers->_rootCanvas = canvas;
        GameObject* object = GameObject::Create("ResponsePopup", canvas->GetTransform());
        // The popup stays inactive while its fields are filled, so it becomes active with its
        // button parent, template and event in place.
        object->SetActive(false);
        popup = object->AddComponent<ResponsePopupUI>();
        popup->_buttonParent = RectTransform::Ensure(GameObject::Create("Buttons", object->GetTransform()));
        popup->_buttonTemplate = ObjectTemplate::Create("Answer", [](GameObject& root) {
            auto* answer = root.AddComponent<ResponsePopupButton>();
            answer->_button = root.AddComponent<Button>();
            root.SetActive(false);
        });
        popup->onResponseClicked = Assets::Create<IntGameEvent>("Responded");
        popup->onResponseClicked->AddListener([this](const int& id, Object*) { chosen.push_back(id); });
        layers->RegisterLayer(popup);
        layers->ActivateLayer(popup, -1);
    }

    // There is no range check, so the index must be below the number of responses added since the
    // last activation.
    ResponsePopupButton* Answer(int i) const { return popup->Responses()[static_cast<std::size_t>(i)].Get(); }

    Runtime runtime;
    EventSystem* events = nullptr;
    LayeredUIController* layers = nullptr;
    ResponsePopupUI* popup = nullptr;
    std::vector<int> chosen;
};

TEST_F(ResponsePopupUITest, AnswersAreLinkedInOrderAndTheFirstIsSelected) {
    popup->AddResponse("A", 1, true);
    popup->AddResponse("B", 2, true);
    popup->AddResponse("C", 3, true);
    EXPECT_EQ(events->CurrentSelectedGameObject(), Answer(0)->GetGameObject());
    // The links are copied only after the three answers exist, because a later answer changes an
    // earlier one: A has nothing on its right until B is added.
    const Navigation a = Answer(0)->Button()->GetNavigation();
    const Navigation b = Answer(1)->Button()->GetNavigation();
    const Navigation c = Answer(2)->Button()->GetNavigation();
    // The row does not wrap round: A has no left neighbour and C has no right one.
    EXPECT_FALSE(a.selectOnLeft);
    EXPECT_EQ(a.selectOnRight.Get(), Answer(1)->Button());
    EXPECT_EQ(b.selectOnLeft.Get(), Answer(0)->Button());
    EXPECT_EQ(b.selectOnRight.Get(), Answer(2)->Button());
    EXPECT_EQ(c.selectOnLeft.Get(), Answer(1)->Button());
    EXPECT_FALSE(c.selectOnRight);
}

TEST_F(ResponsePopupUITest, AnAnswerRaisesItsIdAndClosesOnlyWhenAsked) {
    // Both answers carry the id 7, so the closing flag is what makes their clicks differ.
    popup->AddResponse("Stay", 7, false);
    popup->AddResponse("Go", 7, true);
    Answer(0)->OnButtonClick();
    EXPECT_EQ(layers->ActiveLayer(), popup);
    Answer(1)->OnButtonClick();
    EXPECT_EQ(layers->LayerCount(), 0);
    // Two entries show that the closing answer raises its id as well.
    EXPECT_EQ(chosen, (std::vector<int>{7, 7}));

    // Asked again, the popup starts without the earlier answers.
    layers->ActivateLayer(popup, -1);
    EXPECT_TRUE(popup->Responses().empty());
    popup->AddResponse("Go", 8, true);
    // One response, not three, shows that the two from the first round are gone and not just
    // hidden.
    EXPECT_EQ(popup->Responses().size(), 1u);
}

} // namespace

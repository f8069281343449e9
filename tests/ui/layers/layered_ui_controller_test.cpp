#include "ui/layers/layered_ui_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "ui/layers/layered_ui.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Engine;
using namespace Veltra::UI;

class NamedLayer : public LayeredUI {
public:
    std::string id;
    std::string LayerID() const override { return id; }
};

class LayeredUIControllerTest : public ::testing::Test {
protected:
    NamedLayer* Layer(const std::string& id, bool deactivateLower = true) {
        auto* layer = GameObject::Create(id, canvas->GetTransform())->AddComponent<NamedLayer>();
        layer->id = id;
        layer->_deactivateLowerLayers = deactivateLower;
        layer->GetGameObject()->SetActive(false);
        controller->RegisterLayer(layer);
        return layer;
    }

    Runtime runtime;
    LogCapture log;
    Canvas* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    LayeredUIController* controller = [this] {
        auto* made = canvas->GetGameObject()->AddComponent<LayeredUIController>();
        made->_rootCanvas = canvas;
        return made;
    }();
};

TEST_F(LayeredUIControllerTest, PushingOnTopHidesTheLayerBelowOnlyWhenAsked) {
    NamedLayer* menu = Layer("main_menu");
    NamedLayer* overlay = Layer("overlay", false);
    NamedLayer* popup = Layer("popup");

    controller->ActivateLayer(menu, -1);
    controller->ActivateLayer(menu, -1); // the active top: nothing changes
    EXPECT_EQ(controller->LayerCount(), 1);
    controller->ActivateLayer(overlay, -1);
    EXPECT_TRUE(menu->IsActive());
    controller->ActivateLayer(popup, -1);
    EXPECT_FALSE(overlay->IsActive());
    EXPECT_TRUE(menu->IsActive());
    EXPECT_EQ(controller->ActiveLayer(), popup);
    EXPECT_EQ(popup->Parent(), controller);
    EXPECT_EQ(popup->GetTransform()->GetSiblingIndex(), 2);

    controller->ActivateLayer("missing", -1);
    EXPECT_TRUE(log.Contains("[RootUI.ActivateLayer] Failed to find layer object with id missing", LogLevel::Error));
    EXPECT_EQ(controller->LayerCount(), 3);
}

} // namespace

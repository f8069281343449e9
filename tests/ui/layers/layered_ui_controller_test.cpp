/*
 * Exercises a controller that keeps UI layers on a stack, activating and deactivating them as
 * entries are pushed, cut away or stepped back through. The fixture registers one-letter layers
 * under a canvas and records the controller's two events as text, so a case can compare both the
 * final stack and the exact order of changes. Layers are registered before they are activated by
 * id. Whether a layer hides the one below and whether it is modal are flags on the layer, read by
 * the controller as the stack changes or input is passed down.
 */
#include "ui/layers/layered_ui_controller.h"

#include "engine/assets/game_event.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "ui/layers/layered_ui.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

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
    // Runs after the members below are built, so the controller, the canvas and both events exist
    // by the time layers are registered and listeners attached.
    LayeredUIControllerTest() {
        // "n" leaves the layer below active; "m" is modal.
        for (const char* id : {"a", "b", "c", "m", "n"}) Layer(id);
        layers["n"]->_deactivateLowerLayers = false;
        layers["m"]->_isModal = true;
        controller->_onLayerActivated = activated;
        controller->_onLayerDeactivated = deactivated;
        // Each entry starts with a space, which is why the expected strings do too.
        activated->AddListener([this](const std::string& id, Object*) { events += " +" + id; });
        deactivated->AddListener([this](const std::string& id, Object*) { events += " -" + id; });
    }

    NamedLayer* Layer(const std::string& id) {
        auto* layer = GameObject::Create(id, canvas->GetTransform())->AddComponent<NamedLayer>();
        layer->id = id;
        // Switched off before it is registered, so a layer is seen as active only through what the
        // controller does.
        layer->GetGameObject()->SetActive(false);
        controller->RegisterLayer(layer);
        layers[id] = layer;
        return layer;
    }

    // The stack bottom first, one letter an entry, upper case while its layer is active.
    std::string Stack() const {
        std::string stack;
        // A layer stacked twice has two entries but one active state, so both are written in the
        // same case, as in "AbA".
        for (const auto& entry : controller->LayerStack()) {
            const char id = entry->LayerID()[0];
            stack += entry->IsActive() ? static_cast<char>(std::toupper(id)) : id;
        }
        return stack;
    }
    void Push(const std::string& ids) {
        // Depth -1 puts the layer on top without cutting the stack.
        for (char id : ids) controller->ActivateLayer(std::string(1, id), -1);
    }

    Runtime runtime;
    LogCapture log;
    Canvas* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    // Uses canvas, so it must stay declared after it: members are initialized in order of
    // declaration.
    LayeredUIController* controller = [this] {
        auto* made = canvas->GetGameObject()->AddComponent<LayeredUIController>();
        made->_rootCanvas = canvas;
        return made;
    }();
    StringGameEvent* activated = Assets::Create<StringGameEvent>("LayerActivated");
    StringGameEvent* deactivated = Assets::Create<StringGameEvent>("LayerDeactivated");
    std::map<std::string, NamedLayer*> layers;
    std::string events;
};

TEST_F(LayeredUIControllerTest, PushingOnTopHidesTheLayerBelowOnlyWhenAsked) {
    controller->ActivateLayer(layers["a"], -1);
    controller->ActivateLayer(layers["n"], -1);
    EXPECT_TRUE(layers["a"]->IsActive());
    controller->ActivateLayer(layers["b"], -1);
    EXPECT_FALSE(layers["n"]->IsActive());
    // Hiding goes one entry down: b hides n, while a, left active by n, stays active two levels
    // below.
    EXPECT_TRUE(layers["a"]->IsActive());
    EXPECT_EQ(controller->ActiveLayer(), layers["b"]);
    EXPECT_EQ(controller->ActiveLayerID(), "b");
    EXPECT_EQ(layers["b"]->Parent(), controller);
    // Drawn in stack order.
    EXPECT_GT(layers["b"]->GetTransform()->GetSiblingIndex(), layers["n"]->GetTransform()->GetSiblingIndex());
    EXPECT_GT(layers["n"]->GetTransform()->GetSiblingIndex(), layers["a"]->GetTransform()->GetSiblingIndex());
    // True although n was hidden above: this asks whether the id is on the stack, not whether its
    // layer is showing.
    EXPECT_TRUE(controller->HasActiveLayer("n"));
    EXPECT_FALSE(controller->HasActiveLayer("c"));
    EXPECT_EQ(events, " +a +n -n +b");
}

struct StackCase {
    const char* story;
    const char* pushed;
    std::function<void(LayeredUIController&)> act;
    const char* stack;
    const char* events;
};

TEST_F(LayeredUIControllerTest, StackOperations) {
    // A depth of 1 or more is the height at which the layer ends up: "abc" with b at 2 becomes
    // "aB", and "ab" with c at 1 becomes "C". Entries that were already hidden leave without an
    // event, so that second case reports -b but not -a. Back keeps removing the top until it has
    // removed a modal layer or one entry is left.
    const StackCase cases[] = {
        {"depth -1 on the active top changes nothing", "ab", [](auto& c) { c.ActivateLayer("b", -1); }, "aB", ""},
        {"depth 0 empties the stack, then pushes also the id it held at the bottom", "an",
         [](auto& c) { c.ActivateLayer("a", 0); }, "A", " -n -a +a"},
        {"depth d on a lower entry of the id cuts above it and re-activates it", "abc",
         [](auto& c) { c.ActivateLayer("b", 2); }, "aB", " -c +b"},
        {"depth 1 over two other ids leaves only the new layer", "ab", [](auto& c) { c.ActivateLayer("c", 1); }, "C",
         " -b +c"},
        {"an unregistered id still cuts the stack", "ab", [](auto& c) { c.ActivateLayer("x", 1); }, "", " -b"},
        {"activating a lower layer stacks it twice", "ab", [](auto& c) { c.ActivateLayer("a", -1); }, "AbA",
         " -b +a"},
        {"a layer stacked twice is deactivated once", "aba", [](auto& c) { c.DeactivateLayer("a"); }, "B",
         " -a +b"},
        {"deactivating a lower entry activates nothing", "abc", [](auto& c) { c.DeactivateLayer("b"); }, "aC", ""},
        {"back through non-modal layers leaves the bottom", "abc", [](auto& c) { c.Back(); }, "A",
         " -c +b -b +a"},
        {"back stops after a modal layer", "abmc", [](auto& c) { c.Back(); }, "aB", " -c +m -m +b"},
        {"back with one entry keeps it", "a", [](auto& c) { c.Back(); }, "A", ""},
    };
    for (const StackCase& test : cases) {
        SCOPED_TRACE(test.story);
        // Depth 0 clears whatever the last case left, and deactivating a then empties the stack.
        // The events of this and of the pushes are dropped before the operation under test.
        controller->ActivateLayer("a", 0);
        controller->DeactivateLayer("a");
        Push(test.pushed);
        events.clear();
        test.act(*controller);
        EXPECT_EQ(Stack(), test.stack);
        EXPECT_EQ(events, test.events);
    }
    EXPECT_TRUE(log.Contains("[RootUI.ActivateLayer] Failed to find layer object with id x", LogLevel::Error));
}

TEST_F(LayeredUIControllerTest, NavigationReachesLayersDownToTheFirstModalOne) {
    struct Counting : NamedLayer {
        // Counts Submit and Cancel together, so the checks compare running totals.
        int submits = 0;
        void Submit() override { ++submits; }
        void Cancel() override { ++submits; }
    };
    auto make = [this](const std::string& id, bool modal) {
        auto* layer = GameObject::Create(id, canvas->GetTransform())->AddComponent<Counting>();
        layer->id = id;
        layer->_isModal = modal;
        // Keeps the lower layers active, so the bottom one missing a Submit is due to the modal
        // layer and not to being hidden.
        layer->_deactivateLowerLayers = false;
        controller->RegisterLayer(layer);
        return layer;
    };
    Counting* bottom = make("bottom", false);
    Counting* modal = make("modal", true);
    Counting* top = make("top", false);
    Push("");
    for (const char* id : {"bottom", "modal", "top"}) controller->ActivateLayer(id, -1);
    controller->Submit();
    EXPECT_EQ(top->submits, 1);
    EXPECT_EQ(modal->submits, 1);
    EXPECT_EQ(bottom->submits, 0);
    // Cancel goes to the top layer alone: its total rises to 2, while the modal layer, which did
    // receive the Submit, stays at 1.
    controller->Cancel();
    EXPECT_EQ(top->submits, 2);
    EXPECT_EQ(modal->submits, 1);
    EXPECT_TRUE(controller->HasModalLayerAbove(bottom));
    // A modal layer does not count as above itself, and the one on top of it is not modal.
    EXPECT_FALSE(controller->HasModalLayerAbove(modal));
}

} // namespace

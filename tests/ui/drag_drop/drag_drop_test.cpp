/*
 * Plays touches and scripted moves against a running drag-and-drop screen, then checks pile
 * contents, element positions and stored preferences. DragDropWorld builds the canvas and manager;
 * a test adds panels and elements and steps one frame, after which the manager knows them and has
 * placed them in piles. Later drags go through the input injector, and the results are read
 * through the manager's static queries by name. Each test has its own data folder, and two worlds
 * created one after the other on the same folder stand for two runs of the program.
 */
#include "ui/drag_drop/drag_drop_manager.h"

#include "engine/app/preferences.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/input/input_injector.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/temp_folder.h"
#include "ui/drag_drop/ai_manager.h"
#include "ui/drag_drop/droppable_ui.h"
#include "ui/drag_drop/object_events.h"
#include "ui/drag_drop/object_settings.h"
#include "ui/drag_drop/panel_settings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra::UI;

// A screen of panels and draggable elements on an overlay canvas (positions are screen
// pixels), with the manager; saving on or off. Built, then started by one frame.
class DragDropWorld {
public:
    // The runtime is built in the initializer list because the objects created in the body need
    // it. Saving is on unless a test turns it off.
    explicit DragDropWorld(const std::string& dataPath, bool saving = true) : runtime(Settings(dataPath)) {
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        GameObject* ui = GameObject::Create("Canvas");
        canvas = ui->AddComponent<Canvas>();
        ui->AddComponent<GraphicRaycaster>();
        RectTransform* screen = RectTransform::Ensure(ui);
        screen->SetSizeDelta({1280, 720});
        screen->SetPivot({0, 0});
        GameObject* kit = GameObject::Create("DragDropManager");
        manager = kit->AddComponent<DragDropManager>();
        manager->FirstCanvas = canvas;
        // Both canvas slots get the same canvas, so dragged elements stay in one coordinate space.
        manager->SecondCanvas = canvas;
        manager->SaveStates = saving;
    }

    PanelSettings* Panel(const char* id, Vector2 at, PanelSettings::ObjectReplace mode = PanelSettings::ObjectReplace::Allowed) {
        GameObject* object = Rect(id, at, {200, 200});
        auto* panel = object->AddComponent<PanelSettings>();
        // The id also names the object, so tests use one string for both. The default mode is
        // Allowed; tests that want several elements in one panel pass MultiObjectMode.
        panel->Id = id;
        panel->ObjectReplacement = mode;
        return panel;
    }
    // Only the object is named and no separate id is set, so the queries and stored piles in these
    // tests refer to elements by object name.
    ObjectSettings* Element(const char* id, Vector2 at) {
        GameObject* object = Rect(id, at, {60, 60});
        object->AddComponent<Image>();
        auto* element = object->AddComponent<ObjectSettings>();
        object->AddComponent<ObjectEvents>();
        object->AddComponent<DroppableUI>();
        return element;
    }
    // A finger takes the element at `from` and lets go at `to`.
    void Drag(Vector2 from, Vector2 to) {
        InputInjector::TouchDown(0, from);
        // The press gets a frame of its own at the start point, so the element is picked up there
        // before the finger jumps away.
        runtime.Step();
        InputInjector::TouchMove(0, to);
        runtime.StepFrames(3);
        InputInjector::TouchUp(0, to);
        // Frames run after the release too, so that the drop, or the return after a failed one,
        // has finished when the caller checks.
        runtime.StepFrames(2);
    }
    static Vector2 At(const ObjectSettings* element) {
        const Vector3 at = element->WorldPosition();
        return {at.x, at.y};
    }

    Runtime runtime;
    Canvas* canvas = nullptr;
    DragDropManager* manager = nullptr;

private:
    // Static because it runs while the runtime is still being constructed, before the other
    // members are initialized.
    static RuntimeSettings Settings(const std::string& dataPath) {
        RuntimeSettings settings;
        settings.dataPath = dataPath;
        return settings;
    }
    GameObject* Rect(const char* name, Vector2 at, Vector2 size) {
        GameObject* object = GameObject::Create(name, canvas->GetTransform());
        RectTransform* rect = RectTransform::Ensure(object);
        // With both anchors at the parent's lower left corner, the anchored position is an offset
        // from that corner, which is what makes the coordinates screen pixels.
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({0, 0});
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(at);
        return object;
    }
};

// Panels are 200 high and placed at y = 300, so kOutside at y = 600 lies on none of them.
constexpr Vector2 kLeft{300, 300}, kRight{800, 300}, kOutside{600, 600};

TEST(DragDropTest, AnElementDraggedToAnotherPanelIsThereAndInItsPileInTheNextProcess) {
    Farmyard::Testing::TempFolder data("farmyard_drag_drop");
    {
        DragDropWorld world(data.Path().string());
        world.Panel("Left", kLeft, PanelSettings::ObjectReplace::MultiObjectMode);
        world.Panel("Right", kRight, PanelSettings::ObjectReplace::MultiObjectMode);
        world.Element("Hay", kLeft);
        world.Element("Egg", {kLeft.x + 40, kLeft.y});
        world.runtime.Step();
        // Both elements start on Left, so the first frame puts them in its pile in creation order.
        // Egg comes last and is therefore the one GetPanelObject reports; after it leaves, Hay
        // moves up.
        EXPECT_EQ(DragDropManager::GetPanelObjects("Left"), (std::vector<std::string>{"Hay", "Egg"}));
        EXPECT_EQ(DragDropManager::GetPanelObject("Left"), "Egg");

        // The drop lands 10 pixels to the side of the panel's position on purpose, so that the
        // exact comparison with kRight in the second run proves snapping and not just a remembered
        // drop point.
        world.Drag({kLeft.x + 40, kLeft.y}, {kRight.x + 10, kRight.y});
        EXPECT_EQ(DragDropManager::GetPanelObjects("Left"), (std::vector<std::string>{"Hay"}));
        EXPECT_EQ(DragDropManager::GetPanelObject("Left"), "Hay");
        EXPECT_EQ(DragDropManager::GetPanelObjects("Right"), (std::vector<std::string>{"Egg"}));
        EXPECT_EQ(DragDropManager::GetObjectPanel("Egg"), "Right");
        // Writes the preferences to the data folder before this runtime is destroyed; the second
        // world reads them from there.
        ASSERT_TRUE(world.runtime.Preferences().Save());
    }
    // The next run starts with both elements where the scene has them; the store puts them back.
    DragDropWorld world(data.Path().string());
    world.Panel("Left", kLeft, PanelSettings::ObjectReplace::MultiObjectMode);
    world.Panel("Right", kRight, PanelSettings::ObjectReplace::MultiObjectMode);
    world.Element("Hay", kLeft);
    // Egg is built on Left again, so only the stored pile can explain finding it on Right after
    // the first frame.
    ObjectSettings* egg = world.Element("Egg", {kLeft.x + 40, kLeft.y});
    world.runtime.Step();
    EXPECT_EQ(DragDropWorld::At(egg), kRight) << "snapped to the panel it was dropped on";
    EXPECT_EQ(DragDropManager::GetPanelObjects("Right"), (std::vector<std::string>{"Egg"}));
    EXPECT_EQ(DragDropManager::GetPanelObject("Right"), "Egg");
    EXPECT_EQ(DragDropManager::GetObjectPanel("Hay"), "Left");
}

TEST(DragDropTest, ASavedPileWithAHoleLoadsWhatIsThereInOrderWithTheLastOnTop) {
    Farmyard::Testing::TempFolder data("farmyard_drag_drop");
    {
        // A bare runtime without a manager writes the store by hand, which allows a pile that the
        // manager did not produce itself.
        Runtime runtime([&] {
            RuntimeSettings settings;
            settings.dataPath = data.Path().string();
            return settings;
        }());
        // A pile is stored one element per key, made of the panel id, "&&" and the index. Index 1
        // is missing, and loading must carry on past it. With three elements the indexes 0 to 2
        // are read, so Milk at index 3 is left out.
        Preferences::SetString("Pile&&0", "Hay");
        Preferences::SetString("Pile&&2", "Egg");
        // Only indexes below the number of elements are read.
        Preferences::SetString("Pile&&3", "Milk");
        ASSERT_TRUE(runtime.Preferences().Save());
    }
    DragDropWorld world(data.Path().string());
    world.Panel("Pile", kLeft, PanelSettings::ObjectReplace::MultiObjectMode);
    // All three elements start away from the panel, so their positions cannot put them in the
    // pile; only the stored keys can.
    ObjectSettings* hay = world.Element("Hay", kOutside);
    ObjectSettings* egg = world.Element("Egg", {kOutside.x + 100, kOutside.y});
    world.Element("Milk", {kOutside.x + 200, kOutside.y});
    world.runtime.Step();
    EXPECT_EQ(DragDropManager::GetPanelObjects("Pile"), (std::vector<std::string>{"Hay", "Egg"}));
    EXPECT_EQ(DragDropManager::GetPanelObject("Pile"), "Egg");
    // A later sibling is drawn over an earlier one, so the top of the pile must also have the
    // higher sibling index.
    EXPECT_GT(egg->GetTransform()->GetSiblingIndex(), hay->GetTransform()->GetSiblingIndex()) << "drawn on top";
}

TEST(DragDropTest, OverlappingPanelsTheFirstRegisteredTakesTheDropAlone) {
    Farmyard::Testing::TempFolder data("farmyard_drag_drop");
    DragDropWorld world(data.Path().string());
    world.Panel("Under", kRight, PanelSettings::ObjectReplace::MultiObjectMode);
    // The panels are 200 wide and only 50 apart, so they share a strip 150 wide, and the drop at
    // 40 past kRight falls inside it.
    world.Panel("Over", {kRight.x + 50, kRight.y}, PanelSettings::ObjectReplace::MultiObjectMode);
    world.Element("Hay", kLeft);
    world.runtime.Step();
    world.Drag(kLeft, {kRight.x + 40, kRight.y});
    EXPECT_EQ(DragDropManager::GetPanelObjects("Under"), (std::vector<std::string>{"Hay"}));
    EXPECT_TRUE(DragDropManager::GetPanelObjects("Over").empty());
    EXPECT_EQ(DragDropManager::GetObjectPanel("Hay"), "Under");
    // The panel that loses must also leave no trace in the store, or the next run would load Hay
    // into both piles.
    EXPECT_FALSE(Preferences::HasKey("Over&&0"));
}

TEST(DragDropTest, AFailedDropThatDestroysTheElementTakesItOutOfTheManagerAndItsPanel) {
    Farmyard::Testing::TempFolder data("farmyard_drag_drop");
    DragDropWorld world(data.Path().string(), false);
    world.Panel("Pile", kLeft, PanelSettings::ObjectReplace::MultiObjectMode);
    ObjectSettings* hay = world.Element("Hay", kLeft);
    hay->DestroyOnFail = true;
    world.runtime.Step();
    // Confirms that Hay was in the pile to begin with; otherwise the empty results after the drag
    // would prove nothing.
    ASSERT_EQ(DragDropManager::GetPanelObject("Pile"), "Hay");
    world.Drag(kLeft, kOutside);
    // The element has to vanish from every place that refers to it: the manager's two lists, the
    // panel's pile and the scene. A panel with nothing on it reports an empty name.
    EXPECT_TRUE(world.manager->AllObjects.empty());
    EXPECT_TRUE(world.manager->ObjectsOrder.empty());
    EXPECT_EQ(DragDropManager::GetPanelObject("Pile"), "");
    EXPECT_TRUE(DragDropManager::GetPanelObjects("Pile").empty());
    EXPECT_EQ(GameObject::Find("Hay"), nullptr);
}

TEST(DragDropTest, AFailedDropReturnsTheElementAndAnOccupiedRefusingPanelIsAFailedDrop) {
    Farmyard::Testing::TempFolder data("farmyard_drag_drop");
    DragDropWorld world(data.Path().string(), false);
    world.Panel("Only", kRight, PanelSettings::ObjectReplace::NotAllowed);
    // Hay starts on the panel and fills it, so NotAllowed has something to refuse when Egg
    // arrives.
    world.Element("Hay", kRight);
    ObjectSettings* egg = world.Element("Egg", kLeft);
    world.runtime.Step();
    world.Drag(kLeft, kOutside);
    EXPECT_EQ(DragDropWorld::At(egg), kLeft);
    // This drag starts from kLeft again, which works only because the first failed drop brought
    // Egg back there. The refused drop must end the same way, with Dropped still false.
    world.Drag(kLeft, kRight);
    EXPECT_EQ(DragDropWorld::At(egg), kLeft);
    EXPECT_FALSE(egg->Dropped);
    EXPECT_EQ(DragDropManager::GetPanelObject("Only"), "Hay");
}

// A scripted drag glides the element to the named panel in about 1 / speed seconds and drops it there.
TEST(DragDropTest, AScriptedDragGlidesToThePanelAndDropsThere) {
    Farmyard::Testing::TempFolder data("farmyard_drag_drop");
    DragDropWorld world(data.Path().string(), false);
    world.manager->GetGameObject()->AddComponent<AIManager>()->MovementSpeed = 2;
    world.Panel("Target", kRight);
    ObjectSettings* hay = world.Element("Hay", kLeft);
    world.runtime.Step();
    AIManager::AIDragDrop("Hay", "Target");
    // At speed 2 the glide takes about 0.5 seconds. After 0.25 the element is between the panels
    // with OnReturning set; 0.4 more makes 0.65, past the end, so it has been dropped and the flag
    // is clear.
    world.runtime.StepSeconds(0.25);
    EXPECT_TRUE(hay->OnReturning);
    EXPECT_GT(DragDropWorld::At(hay).x, kLeft.x);
    EXPECT_LT(DragDropWorld::At(hay).x, kRight.x);
    world.runtime.StepSeconds(0.4);
    EXPECT_FALSE(hay->OnReturning);
    EXPECT_EQ(DragDropWorld::At(hay), kRight);
    EXPECT_EQ(DragDropManager::GetPanelObject("Target"), "Hay");
}

} // namespace

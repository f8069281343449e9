/*
 * Checks how pointer input turns into events on UI objects: which graphic is hit, which object
 * hears of it, and in what order. A typical test places images, runs a frame, injects touches or
 * mouse input and runs another frame before it looks at the outcome. Small handler components
 * write down what they receive, and the tests compare those records or count button clicks. Images
 * are placed by centre and size, measured from the lower-left corner of their parent, so {200,
 * 150} with {100, 100} spans 150 to 250 across and 100 to 200 up.
 */
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/execute_events.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_mask_2d.h"
#include "ui_test_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace Engine;
using Engine::UITestWorld::UITest;

namespace {

using EventLog = std::vector<std::string>;

// Writes "object:Event" for every pointer event its object receives.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IInitializePotentialDragHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IDropHandler {
public:
    // The log is borrowed and has to outlive the events sent to this component. Recorders on
    // several objects can share one log, which then also keeps the order of events between those
    // objects.
    explicit Recorder(EventLog* log) : _log(log) {}
    void OnPointerDown(PointerEventData&) override { Note("Down"); }
    void OnPointerUp(PointerEventData&) override { Note("Up"); }
    void OnPointerClick(PointerEventData&) override { Note("Click"); }
    void OnPointerEnter(PointerEventData&) override { Note("Enter"); }
    void OnPointerExit(PointerEventData&) override { Note("Exit"); }
    void OnInitializePotentialDrag(PointerEventData&) override { Note("InitializePotentialDrag"); }
    void OnBeginDrag(PointerEventData&) override { Note("BeginDrag"); }
    void OnDrag(PointerEventData&) override { Note("Drag"); }
    void OnEndDrag(PointerEventData&) override { Note("EndDrag"); }
    // Needs pointerDrag to be set still while the drop is delivered, so the event system may
    // forget the dragged object only afterwards.
    void OnDrop(PointerEventData& data) override { Note("Drop from " + data.pointerDrag->GetName()); }

private:
    void Note(const std::string& what) { _log->push_back(GetGameObject()->GetName() + ":" + what); }
    EventLog* _log;
};

// Destroys its own object at once from inside its press handler.
class SelfDestroyer : public Component, public IPointerDownHandler {
public:
    // The component dies with its object inside this call, so nothing may touch its members
    // afterwards, and the sender is left with a press target that no longer exists.
    void OnPointerDown(PointerEventData&) override { Object::DestroyImmediate(GetGameObject()); }
};

// Notes, each time the pointer leaves, whether its press on this object still stands in a
// frame in which it is let go.
class ExitWatcher : public Component, public IPointerDownHandler, public IPointerExitHandler {
public:
    // The empty body is enough: having a press handler lets this object take the press, which
    // OnPointerExit then looks for in PointerPress().
    void OnPointerDown(PointerEventData&) override {}
    void OnPointerExit(PointerEventData& data) override {
        // True only if the press may still become a click, belongs to this object, and mouse
        // button 0 goes up in this very frame. The tests use touch 0, so that touch has to show
        // through as mouse button 0.
        exits.push_back(data.eligibleForClick && data.PointerPress() == GetGameObject() && Input::GetMouseButtonUp(0));
    }
    // Holds one entry per exit, so comparing the whole vector also checks how many exits there
    // were.
    std::vector<bool> exits;
};

class EventSystemTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        events = MakeEventSystem();
    }
    EventSystem* events = nullptr;
};

TEST_F(EventSystemTest, HitsTheTopmostGraphicThroughNestedCanvasesAndAMask) {
    // back covers the left half; a nested canvas sorted above draws "popup" though it comes
    // first in the hierarchy; a mask shows only the middle of "clipped".
    auto* nested = MakeCanvas("Nested", 5, Root());
    UITest::Place(nested->GetGameObject(), {100, 150}, {100, 100});
    // Makes the nested canvas sort by its own order, the 5 given above, so popup can win over
    // back, which comes later in the hierarchy.
    nested->SetOverrideSorting(true);
    MakeImage("popup", nested->GetTransform(), {50, 50}, {60, 60});
    MakeImage("back", Root(), {100, 150}, {200, 300});
    // The window spans 100 to 200 upwards, while its child of 180 spans 60 to 240. The point {300,
    // 210} below is therefore inside the child but outside the mask.
    auto* window = MakeImage("window", Root(), {300, 150}, {100, 100});
    window->GetGameObject()->AddComponent<Mask>();
    MakeImage("clipped", window->GetTransform(), {50, 50}, {180, 180});
    auto* strip = GameObject::Create("strip", Root());
    UITest::Place(strip, {300, 40}, {40, 40});
    strip->AddComponent<RectMask2D>();
    // Spans 200 to 400 across, but its parent shows only 280 to 320, so {250, 40} hits nothing.
    MakeImage("strip image", strip->GetTransform(), {20, 20}, {200, 40});
    Frame();

    struct Case {
        Vector2 point;
        const char* top;
    } cases[] = {
        {{100, 150}, "popup"},                               // nested canvas above its parent despite coming first
        {{20, 20}, "back"},         {{300, 150}, "clipped"}, // inside the mask
        {{300, 210}, ""},                                    // the clipped image reaches here, the mask does not
        {{300, 40}, "strip image"}, {{250, 40}, ""},         // outside the rect mask
    };
    for (const Case& c : cases) EXPECT_EQ(TopAt(c.point), c.top) << c.point.ToString();
}

TEST_F(EventSystemTest, CanvasGroupThatDoesNotBlockLetsPointersThrough) {
    MakeImage("floor", Root(), {200, 150}, {400, 300});
    auto* panel = MakeImage("panel", Root(), {200, 150}, {200, 200});
    auto* group = panel->GetGameObject()->AddComponent<CanvasGroup>();
    // Centred in the panel, so it covers 175 to 225 across and 125 to 175 up. {200, 150} hits it,
    // while {150, 100} lies on the panel alone.
    auto* inner = MakeImage("inner", panel->GetTransform(), {100, 100}, {50, 50});
    Frame();
    EXPECT_EQ(TopAt({200, 150}), "inner");

    // No frame runs between this change and the checks, so the hit test has to read the group's
    // present state. The setting covers the panel and its child alike, and both points fall
    // through to the floor.
    group->SetBlocksRaycasts(false);
    EXPECT_EQ(TopAt({200, 150}), "floor");
    EXPECT_EQ(TopAt({150, 100}), "floor");

    // A group that ignores its parents answers for itself.
    auto* own = inner->GetGameObject()->AddComponent<CanvasGroup>();
    own->SetIgnoreParentGroups(true);
    EXPECT_EQ(TopAt({200, 150}), "inner");
    EXPECT_EQ(TopAt({150, 100}), "floor");
}

// Follows one finger from press to drop, clearing the log between steps so that each comparison
// covers a single frame and fails on extra events as well as on missing ones.
TEST_F(EventSystemTest, DragSendsItsEventsInOrderAndDropsOnTheTargetUnderThePointer) {
    EventLog heard;
    MakeImage("source", Root(), {100, 150}, {60, 60})->GetGameObject()->AddComponent<Recorder>(&heard);
    MakeImage("target", Root(), {300, 150}, {60, 60})->GetGameObject()->AddComponent<Recorder>(&heard);
    Frame();

    // The id 3 shows that a touch is followed by its own id and need not be the first finger.
    InputInjector::TouchDown(3, {100, 150});
    Frame();
    EXPECT_EQ(heard, (EventLog{"source:Enter", "source:Down", "source:InitializePotentialDrag"}));

    heard.clear();
    InputInjector::TouchMove(3, {106, 150}); // under the 10 pixel threshold
    Frame();
    EXPECT_TRUE(heard.empty());

    // Now 20 pixels from the press, past the threshold. The drag begins and takes its first step
    // in the same frame, and 120 is still inside the source, which ends at 130, so no exit is
    // heard.
    InputInjector::TouchMove(3, {120, 150});
    Frame();
    EXPECT_EQ(heard, (EventLog{"source:BeginDrag", "source:Drag"}));

    heard.clear();
    InputInjector::TouchMove(3, {300, 150});
    Frame();
    // Enter and exit follow the pointer before the drag step.
    EXPECT_EQ(heard, (EventLog{"source:Exit", "target:Enter", "source:Drag"}));

    heard.clear();
    InputInjector::TouchUp(3, {300, 150});
    Frame();
    // The release goes to the source, which took the press, although the pointer is over the
    // target. The drop precedes EndDrag, and the target's exit comes last, because a lifted finger
    // is over nothing. No click is sent after a drag.
    EXPECT_EQ(heard, (EventLog{"source:Up", "target:Drop from source", "source:EndDrag", "target:Exit"}));
    EXPECT_FALSE(events->IsPointerOverGameObject(3));
}

TEST_F(EventSystemTest, ButtonClicksWhenATouchIsPressedAndLiftedOnIt) {
    auto* button = MakeImage("button", Root(), {200, 150}, {120, 60})->GetGameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    Frame();

    InputInjector::TouchDown(0, {210, 140});
    Frame();
    EXPECT_TRUE(events->IsPointerOverGameObject(0));
    // The press alone selects the button; the release is not needed for that.
    EXPECT_EQ(events->CurrentSelectedGameObject(), button->GetGameObject());
    // A further frame with the finger held still must not produce a click.
    Frame();
    EXPECT_EQ(clicks, 0);
    InputInjector::TouchUp(0, {210, 140});
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, NoClickAfterADragOrAReleaseElsewhere) {
    EventLog heard;
    MakeImage("card", Root(), {100, 150}, {80, 80})->GetGameObject()->AddComponent<Recorder>(&heard);
    Frame();
    // Dragged and dropped back on itself.
    InputInjector::TouchDown(1, {100, 150});
    Frame();
    // 25 pixels is enough to start a drag, yet 125 is still on the card, which ends at 140. So it
    // is the drag, not the place of release, that rules out the click.
    InputInjector::TouchMove(1, {125, 150});
    Frame();
    InputInjector::TouchUp(1, {125, 150});
    Frame();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "card:Click"), 0);

    // Pressed, slid off and lifted over nothing.
    auto* button = MakeImage("button", Root(), {300, 150}, {60, 60})->GetGameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    Frame();
    InputInjector::TouchDown(2, {300, 150});
    Frame();
    // No move is injected first, so the release's own position has to decide what is under the
    // pointer.
    InputInjector::TouchUp(2, {300, 40});
    Frame();
    EXPECT_EQ(clicks, 0);
}

// Fixes the order within the frame of release: the exit is sent before the press is cleared, so a
// handler can tell a slide-and-lift from a plain slide.
TEST_F(EventSystemTest, SlidingOffAndLiftingInOneFrameLeavesWhileThePressStands) {
    auto* watcher = MakeImage("button", Root(), {200, 150}, {100, 100})->GetGameObject()->AddComponent<ExitWatcher>();
    Frame();
    InputInjector::TouchDown(0, {200, 150});
    Frame();
    InputInjector::TouchMove(0, {20, 20});
    // Queued together with the move, so one frame sees both. The single true also shows that the
    // end of the touch adds no second exit.
    InputInjector::TouchUp(0, {20, 20});
    Frame();
    EXPECT_EQ(watcher->exits, std::vector<bool>{true});

    watcher->exits.clear();
    InputInjector::TouchDown(0, {200, 150});
    Frame();
    // Here the exit falls in a frame in which the finger is still down, giving false. The later
    // lift over nothing adds no entry.
    InputInjector::TouchMove(0, {20, 20});
    Frame();
    InputInjector::TouchUp(0, {20, 20});
    Frame();
    EXPECT_EQ(watcher->exits, std::vector<bool>{false});
}

TEST_F(EventSystemTest, EventsBubbleToTheFirstParentWithAHandler) {
    auto* button = MakeImage("button", Root(), {200, 150}, {100, 100})->GetGameObject()->AddComponent<Button>();
    MakeImage("label", button->GetTransform(), {50, 50}, {40, 20});
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    Frame();
    // An assertion, because the rest proves nothing about bubbling unless the label, which has no
    // handler of its own, is what the pointer hits.
    ASSERT_EQ(TopAt({200, 150}), "label");
    InputInjector::TouchDown(0, {200, 150});
    // Press and release are both queued before a frame runs. One click after two frames means such
    // a short tap is neither lost nor counted twice.
    InputInjector::TouchUp(0, {200, 150});
    Frame();
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, PressAfterPressSelectsTheNewControlAndDeselectsTheOld) {
    auto* first = MakeImage("first", Root(), {100, 150}, {60, 60})->GetGameObject()->AddComponent<Button>();
    MakeImage("nothing", Root(), {300, 40}, {60, 60});
    Frame();
    // Selects without any pointer, so the press below has a selection to clear.
    first->Select();
    EXPECT_EQ(events->CurrentSelectedGameObject(), first->GetGameObject());
    // A press on something that cannot be selected clears the selection.
    InputInjector::TouchDown(0, {300, 40});
    Frame();
    EXPECT_EQ(events->CurrentSelectedGameObject(), nullptr);
}

TEST_F(EventSystemTest, HandlersThatDestroyTheirOwnObjectsAreSafe) {
    MakeImage("fragile", Root(), {200, 150}, {100, 100})->GetGameObject()->AddComponent<SelfDestroyer>();
    EventLog heard;
    MakeImage("dragged", Root(), {60, 60}, {60, 60})->GetGameObject()->AddComponent<Recorder>(&heard);
    Frame();
    InputInjector::TouchDown(0, {200, 150});
    Frame();
    // The finger is still down here, so this frame runs with a held press whose object is gone,
    // and the release after it has no one to go to.
    Frame();
    EXPECT_EQ(GameObject::Find("fragile"), nullptr);
    InputInjector::TouchUp(0, {200, 150});
    Frame();

    // The object under a drag destroyed at once by someone else mid-drag.
    InputInjector::TouchDown(1, {60, 60});
    Frame();
    InputInjector::TouchMove(1, {90, 60});
    Frame();
    // Destroyed between frames, after the drag has begun, so the move and the release that follow
    // must not reach the recorder.
    Object::DestroyImmediate(GameObject::Find("dragged"));
    InputInjector::TouchMove(1, {120, 60});
    Frame();
    InputInjector::TouchUp(1, {120, 60});
    Frame();
    Frame();
    // The last entry stems from the move to 90. A later Up or EndDrag would have taken its place.
    EXPECT_EQ(heard.back(), "dragged:Drag");
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(EventSystemTest, SecondEventSystemWarnsAndWaitsItsTurn) {
    auto* second = MakeEventSystem();
    EXPECT_TRUE(log.Contains("[EventSystem]", LogLevel::Warning));
    EXPECT_EQ(EventSystem::Current(), events);
    // Switching off the current system hands its role to the waiting one at once, with no frame in
    // between.
    events->GetGameObject()->SetActive(false);
    EXPECT_EQ(EventSystem::Current(), second);
}

TEST_F(EventSystemTest, DragThresholdIsSettable) {
    EventLog heard;
    MakeImage("source", Root(), {100, 150}, {100, 100})->GetGameObject()->AddComponent<Recorder>(&heard);
    events->SetPixelDragThreshold(40);
    Frame();
    InputInjector::TouchDown(0, {100, 150});
    Frame();
    InputInjector::TouchMove(0, {130, 150});
    Frame();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "source:BeginDrag"), 0);
    // This is 41 pixels from the press but only 11 from the previous move, so the distance has to
    // be measured from where the press began.
    InputInjector::TouchMove(0, {141, 150});
    Frame();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "source:BeginDrag"), 1);
}

TEST_F(EventSystemTest, EventTriggerRaisesItsEntriesAndTheMouseWorksWithoutStandingInForATouch) {
    // Keeps the mouse from arriving as a touch, so its events carry the mouse's own pointer id,
    // -1, which both checks below rely on.
    Input::SetMouseAsTouch(false);
    auto* trigger = MakeImage("trigger", Root(), {200, 150}, {100, 100})->GetGameObject()->AddComponent<EventTrigger>();
    std::vector<int> pointers;
    int entered = 0;
    trigger->triggers.push_back({EventTriggerType::PointerDown, {}});
    // The entry is fetched again through back() after each push_back, since growing the vector can
    // move its elements and leave an older reference dangling.
    trigger->triggers.back().callback.Add([&](PointerEventData& data) { pointers.push_back(data.pointerId); });
    trigger->triggers.push_back({EventTriggerType::PointerEnter, {}});
    trigger->triggers.back().callback.Add([&](PointerEventData&) { ++entered; });
    Frame();
    InputInjector::MouseMove({200, 150});
    Frame();
    // Moving over the object is enough for the enter entry; no button has been pressed yet.
    EXPECT_EQ(entered, 1);
    EXPECT_TRUE(events->IsPointerOverGameObject(-1));
    InputInjector::MouseDown(0);
    Frame();
    EXPECT_EQ(pointers, std::vector<int>{-1});
}

} // namespace

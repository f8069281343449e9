/*
 * Builds a working wheel in a small scene and moves it on in fixed frames. Drag injects touches,
 * the lane turns them into events, and the callbacks from Bind note each event and pass it on to
 * the manager. ItemIn, ActiveItemsIn and CurrentIndex then read the outcome from the piles and the
 * wheel. The constructor needs the piles, entries and item template ready before it calls Open.
 * Open can be called again at any later point, because the callbacks look up the manager through
 * the handler member each time.
 */
#pragma once

// A row of five piles (offsets -2..2, 80 px apart on a 400 x 300 overlay screen) holding slot 0
// of the sandwich-maker screen's manager over entries A..E, with a slider lane over the row
// bound as the screens bind theirs. Items are 80 px wide, so that one lies under every point
// of the row however far a slide has moved them.

#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/input/input_injector.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "items/sandwich/sandwich_maker_data.h"
#include "ui/wheels/sandwich_maker_ingredient.h"
#include "ui/wheels/sandwich_maker_ui_handler.h"
#include "ui/wheels/wheeled_ui_pile.h"
#include "ui/wheels/wheeled_ui_slider_lane.h"

#include <memory>
#include <string>
#include <vector>

namespace WheelTesting {

using namespace Engine;
using namespace Veltra;
using namespace Veltra::UI;

// Half the screen height of 300.
constexpr float kRowY = 150;
// Offsets -2 and 2 lie at 40 and 360, so the row fits the 400 px screen with its centre pile at
// 200.
inline float PileX(int offset) { return 200 + 80.0f * static_cast<float>(offset); }

// Members are destroyed in reverse order, so the manager goes before the piles it points into, and
// the runtime goes last. Keep that order when adding members.
struct WheelWorld {
    Runtime runtime;
    LogCapture log;
    std::vector<SandwichMakerData*> entries;
    // Offset o stands at position o + 2. The vector must not grow once Open has run, since the
    // manager refers to its elements.
    std::vector<WheeledUIPile> piles;
    ObjectTemplate* itemTemplate = nullptr;
    std::unique_ptr<SandwichMakerUIHandler> handler;
    WheeledUISliderLane* lane = nullptr;
    // What the lane raised, with "Up" where the lifted finger is gone.
    std::vector<std::string> events;

    // pileXs is either empty, for the usual 80 px spacing, or holds five values, one for each
    // offset from -2 to 2. With an entryCount of 0 the wheel has piles but nothing to show.
    explicit WheelWorld(int entryCount = 5, std::vector<float> pileXs = {}) {
        Screen::SetResolution(400, 300);
        auto* canvasObject = GameObject::Create("Canvas");
        canvasObject->AddComponent<Canvas>();
        auto* raycaster = canvasObject->AddComponent<GraphicRaycaster>();
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        Transform* root = canvasObject->GetTransform();

        GameObject* laneObject = Place(GameObject::Create("Lane", root), {200, kRowY}, {400, 100});
        // Fully transparent, so the lane cannot be seen but still has a graphic lying over the
        // row.
        laneObject->AddComponent<Image>()->SetColor(Color(1, 1, 1, 0));
        lane = laneObject->AddComponent<WheeledUISliderLane>();
        lane->InputRaycaster = raycaster;

        for (int offset = -2; offset <= 2; ++offset) {
            WheeledUIPile pile;
            pile.OffsetFromZero = offset;
            // Offsets 0, 1 and 2 to either side give scales of 1, 0.8 and 0.6 and alphas of 1, 0.7
            // and 0.4. Neighbouring piles differ in alpha, which lets a test tell by it which pile
            // an item has reached.
            pile.Scale = 1 - 0.2f * static_cast<float>(std::abs(offset));
            pile.Alpha = 1 - 0.3f * static_cast<float>(std::abs(offset));
            const float x = pileXs.empty() ? PileX(offset) : pileXs[static_cast<std::size_t>(offset + 2)];
            GameObject* slot = Place(GameObject::Create("Pile" + std::to_string(offset), root), {x, kRowY}, {60, 60});
            // The 0 is the slot number that the tests pass as first argument to the manager's
            // calls.
            pile.Slots.push_back({0, slot->GetTransform()});
            piles.push_back(pile);
        }
        for (int i = 0; i < entryCount; ++i) {
            // One-letter names from A upwards, by position.
            auto* data = Assets::Create<SandwichMakerData>(std::string(1, static_cast<char>('A' + i)));
            data->displayName = data->GetName();
            entries.push_back(data);
        }
        itemTemplate = ObjectTemplate::Create("WheelItem", [](GameObject& object) {
            RectTransform::Ensure(&object)->SetSizeDelta({80, 60});
            // The image is added before the ingredient, which needs it as its Renderer.
            auto* image = object.AddComponent<Image>();
            object.AddComponent<SandwichMakerIngredient>()->Renderer = image;
        });
        Open();
        // Bound once, here and not in Open: the lane outlives the managers, and a second binding
        // would note and carry out each event twice.
        Bind();
    }

    // A fresh manager over the piles and their items, as a screen makes each time it opens.
    void Open() {
        std::vector<Weak<SandwichMakerData>> data(entries.begin(), entries.end());
        std::vector<std::pair<int, ItemWheel<SandwichMakerData>>> wheels;
        wheels.emplace_back(0, ItemWheel<SandwichMakerData>(std::move(data), false));
        // The old manager goes first. Otherwise it would still exist, perhaps in the middle of a
        // turn, while the new one is built over the same piles.
        handler.reset();
        handler = std::make_unique<SandwichMakerUIHandler>(itemTemplate, piles, std::move(wheels));
        // Empties the piles before filling them, so that items spawned for an earlier manager are
        // not counted beside the new ones.
        handler->ClearAllPiles();
        handler->SpawnAllSlots();
    }

    static GameObject* Place(GameObject* object, Vector2 center, Vector2 size) {
        auto* rect = RectTransform::Ensure(object);
        // Both anchors sit in the parent's lower left corner, so the position is in pixels from
        // there, the same measure the touches use.
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({0, 0});
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(center);
        return object;
    }

    // The names of the lane's events run against the finger: "to the right" is raised when the
    // finger goes left, and it turns the wheel clockwise to the next entry.
    void Bind() {
        lane->PartialSlideToTheRightEvent.Add([this](int slot, float amount) {
            Note("PartialRight");
            handler->AnimationHandler->PartialSlide(slot, ClockwiseMotion::Clockwise, amount);
        });
        lane->PartialSlideToTheLeftEvent.Add([this](int slot, float amount) {
            Note("PartialLeft");
            handler->AnimationHandler->PartialSlide(slot, ClockwiseMotion::CounterClockwise, amount);
        });
        lane->SlideToTheRightEvent.Add([this](int slot) {
            Note("Right");
            handler->DraggingChangeSlot(slot, ClockwiseMotion::Clockwise, 0.8f);
        });
        lane->SlideToTheLeftEvent.Add([this](int slot) {
            Note("Left");
            handler->DraggingChangeSlot(slot, ClockwiseMotion::CounterClockwise, 0.8f);
        });
        lane->ResetPositionEvent.Add([this](int slot) {
            Note("Reset");
            IWheeledUIAnimationHandler& animation = *handler->AnimationHandler;
            // The time shrinks with the way already covered: at a progress of 0.75 it is 0.3 -
            // 0.225 = 0.075 s, and at 1 nothing is left to animate.
            animation.AnimateBackToZero(slot, 0.3f - 0.3f * animation.ProgressTowardsZero(slot));
        });
        lane->DirectlyTappedOnItemEvent.Add([this](int slot, IWheeledUIItem& item) {
            Note("Tap");
            handler->SlideToSelectSpecificItem(slot, item);
        });
        // Only noted; a double tap does nothing to the wheel here.
        lane->onDoubleClicked.Add([this] { Note("Double"); });
    }

    // Consecutive partial slides count as one.
    void Note(const std::string& event) {
        // Compares with the last event only. A drag that changes direction, or a new drag after an
        // "Up", is therefore noted again.
        if (event.rfind("Partial", 0) == 0 && !events.empty() && events.back() == event) return;
        events.push_back(event);
    }

    // A fixed step of 1/60 s lets tests count time in frames, 60 to the second.
    void Frame() { runtime.Step(1.0 / 60.0); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }

    // A finger down at `from`, one frame per move (pixels along x from the start), then lifted.
    void Drag(Vector2 from, const std::vector<float>& moves) {
        InputInjector::TouchDown(0, from);
        // The press gets a frame of its own, so the lane sees the finger down before it moves.
        Frame();
        Vector2 at = from;
        for (float dx : moves) {
            // Reckoned from the start and not from the last point: from x 200, moves of {-20, -40}
            // go to 180 and then 160.
            at = {from.x + dx, from.y};
            InputInjector::TouchMove(0, at);
            Frame();
        }
        // The frame of an ended touch still reports the finger; it is gone from the next.
        InputInjector::TouchUp(0, at);
        Frame();
        // Noted after the last frame of the touch. A tap or a slide decided by the release is
        // raised in a later frame, so it follows "Up", and the caller has to step on to see it.
        events.push_back("Up");
    }

    // Finds the item by the pile it is a child of, not by where it stands on the screen, so it
    // works in the middle of a slide too. Inactive children are passed over; null means the pile
    // shows nothing. The offset must be from -2 to 2.
    SandwichMakerIngredient* ItemIn(int offset) const {
        Transform* slot = piles[static_cast<std::size_t>(offset + 2)].Slots[0].Transform.Get();
        for (int i = 0; i < slot->ChildCount(); ++i)
            if (slot->GetChild(i)->GetGameObject()->ActiveSelf())
                return slot->GetChild(i)->GetGameObject()->GetComponent<SandwichMakerIngredient>();
        return nullptr;
    }
    int ActiveItemsIn(int offset) const {
        Transform* slot = piles[static_cast<std::size_t>(offset + 2)].Slots[0].Transform.Get();
        int count = 0;
        // ActiveSelf counts as 1 or 0 in the sum.
        for (int i = 0; i < slot->ChildCount(); ++i) count += slot->GetChild(i)->GetGameObject()->ActiveSelf();
        return count;
    }
    int CurrentIndex() const { return handler->Wheel(0)->currentIndex; }
};

} // namespace WheelTesting

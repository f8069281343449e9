#pragma once

// A small UI world for the UI tests: a 400 x 300 screen, an overlay canvas with a raycaster,
// helpers that place rectangles by their centre, and whole frames driven by injected touches.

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

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Engine::UITestWorld {

class UITest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetResolution(400, 300);
        Input::SetMouseAsTouch(true);
        canvas = MakeCanvas("Canvas");
    }

    static Canvas* MakeCanvas(const char* name, int sortingOrder = 0, Transform* parent = nullptr) {
        auto* object = GameObject::Create(name, parent);
        auto* made = object->AddComponent<Canvas>();
        made->SetSortingOrder(sortingOrder);
        object->AddComponent<GraphicRaycaster>();
        return made;
    }

    // A rectangle anchored at its parent's lower-left corner, centred on `center`: on a root
    // overlay canvas that is the screen pixel.
    static RectTransform* Place(GameObject* object, Vector2 center, Vector2 size) {
        auto* rect = RectTransform::Ensure(object);
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({0, 0});
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(center);
        return rect;
    }

    static Image* MakeImage(const char* name, Transform* parent, Vector2 center, Vector2 size,
                            Color color = Color::White()) {
        auto* object = GameObject::Create(name, parent);
        Place(object, center, size);
        auto* image = object->AddComponent<Image>();
        image->SetColor(color);
        return image;
    }

    EventSystem* MakeEventSystem() {
        auto* events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        return events;
    }

    // The name of the topmost UI object at the screen point, "" for none.
    static std::string TopAt(Vector2 point) {
        EventSystem* events = EventSystem::Current();
        if (!events) return "no event system";
        PointerEventData data(events);
        data.position = point;
        std::vector<RaycastResult> hits;
        events->RaycastAll(data, hits);
        return hits.empty() ? std::string() : hits.front().gameObject->GetName();
    }

    void Frame() { runtime.Step(1.0 / 60.0); }

    Transform* Root() const { return canvas->GetTransform(); }

    Runtime runtime;
    LogCapture log;
    Canvas* canvas = nullptr;
};

} // namespace Engine::UITestWorld

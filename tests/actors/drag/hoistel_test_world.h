#pragma once

// A side view for drag tests: an orthographic camera tagged "MainCamera" at (0, 0, -10) that
// shows 10 world units over the 720-pixel-high headless screen (72 pixels a unit, world origin
// at the screen's centre), a shared configuration, and draggables wired to the default handlers.

#include "actors/drag/hoistel.h"
#include "engine/assets/game_event.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Farmyard::Testing {

using Studio::Brackwell::Hoistel::Components::Hoistel;
using Studio::Brackwell::Hoistel::Data::HoistelConfig;

class HoistelTestWorld : public ::testing::Test {
protected:
    HoistelTestWorld() {
        Engine::GameObject* cameraObject = Engine::GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->GetTransform()->SetPosition({0, 0, -10});
        auto* camera = cameraObject->AddComponent<Engine::Camera>();
        camera->SetOrthographicSize(5);
        config = HoistelConfig::Create(static_cast<const HoistelConfig*>(nullptr));
        // Driven by the test as the touch controller drives them, unless a test lets them
        // drive themselves.
        config->_selectionUpdatesEnabled = false;
    }

    static Engine::Vector3 Screen(float x, float y) { return {640 + 72 * x, 360 + 72 * y, 0}; }

    // A 1 x 1 kinematic box with a drag component, built as content builds it. A recorded one
    // logs its events before the default handlers react to them.
    Hoistel* Draggable(const std::string& name, Engine::Vector3 at, Hoistel* parent = nullptr, bool recorded = false) {
        Hoistel* hoistel = nullptr;
        {
            Engine::BuildScope build;
            Engine::GameObject* object = Engine::GameObject::Create(name, parent ? parent->GetTransform() : nullptr);
            object->GetTransform()->SetPosition(at);
            object->AddComponent<Engine::Rigidbody2D>()->SetBodyType(Engine::RigidbodyType2D::Kinematic);
            object->AddComponent<Engine::BoxCollider2D>()->SetSize({1, 1});
            hoistel = object->AddComponent<Hoistel>();
            hoistel->_config = config;
            if (recorded) Record(hoistel);
            WireDefaults(hoistel);
        }
        return hoistel;
    }

    static void WireDefaults(Hoistel* h) {
        using namespace Studio::Brackwell::Hoistel::Data::Abstractions;
        h->_onGrabbed.Add([h](const IGrabbedEventData& d) { h->GrabMe(d); });
        h->_onDragged.Add([h](const IDraggedEventData& d) { h->MoveMe(d); });
        h->_onReleased.Add([h](const IReleasedEventData& d) { h->ReleaseMe(d); });
        h->_onPlaced.Add([h](const IPlacedEventData& d) { h->PlaceMe(d); });
        h->_onReset.Add([h](const IResetEventData& d) { h->ResetToStart(d); });
    }

    // Every event of `h`, per-object and global, as "<name> <event>" in the order raised.
    void Record(Hoistel* h) {
        using namespace Studio::Brackwell::Hoistel::Data::Abstractions;
        const std::string name = h->GetGameObject()->GetName() + " ";
        auto add = [this, name](const char* what) {
            return [this, name, what](auto&&...) { events.push_back(name + what); };
        };
        h->onTouchedEvent.Add(add("touch"));
        h->onEndTouchedEvent.Add(add("end touch"));
        h->_onSelected.Add(add("select"));
        h->_onDeselected.Add(add("deselect"));
        h->_onGrabbed.Add(add("grab"));
        h->_onDragged.Add(add("drag"));
        h->_onReleased.Add(add("release"));
        h->_onPlaced.Add(add("place"));
        h->_onReset.Add(add("reset"));
        h->_onSelectionChanged.Add(add("selection change"));
        for (auto [slot, what] :
             {std::pair{&h->_selectedEvent, "global select"}, std::pair{&h->_deselectedEvent, "global deselect"},
              std::pair{&h->_grabbedEvent, "global grab"}, std::pair{&h->_releasedEvent, "global release"}}) {
            auto* global = Engine::Assets::Create<Engine::VoidGameEvent>(what);
            global->AddListener([this, name, label = what](Engine::Object*) { events.push_back(name + label); });
            *slot = global;
        }
        auto* placed = Engine::Assets::Create<Engine::ObjectGameEvent>("placed");
        placed->AddListener([this, name](Engine::Object* const& holder, Engine::Object*) {
            events.push_back(name + "global place on " + (holder ? holder->GetName() : "none"));
        });
        h->_placedEvent = placed;
    }

    std::vector<std::string> TakeEvents() { return std::exchange(events, {}); }

    Engine::Runtime runtime;
    Engine::LogCapture log;
    HoistelConfig* config = nullptr;
    std::vector<std::string> events;
};

} // namespace Farmyard::Testing

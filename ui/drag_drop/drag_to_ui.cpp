/*
 * Runs one drag at a time through a proxy kept in _uiDragObject. OnDragBegin makes and registers
 * the proxy, wires its end events, starts its drag and schedules the hiding of the actor. The drag
 * ends by a success event, a failure event or the proxy's own destruction, and each way goes
 * through TakeReleasePosition, which yields the last pointer position and frees the field for the
 * next drag. Both outcomes stop a hiding still pending before they release the actor.
 */
#include "ui/drag_drop/drag_to_ui.h"

#include "actors/base_2d_actor.h"
#include "actors/drag/event_data.h"
#include "actors/drag/hoistel.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/math/plane.h"
#include "engine/math/ray.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "ui/drag_drop/drag_drop_manager.h"
#include "ui/drag_drop/object_settings.h"
#include "ui/drag_drop/panel_settings.h"

namespace Veltra::UI {

using Studio::Brackwell::Hoistel::Components::Hoistel;
using Veltra::Base2DActor;

void DragToUI::OnCreate() { _hoistel = GetComponent<Hoistel>(); }

// Made with the first drag: most things on the farm are never dragged to the UI.
void DragToUI::MakeDropEvents() {
    // The listeners hold a weak reference, so an event raised after the component is gone does
    // nothing. Both events are made once and reused by later proxies.
    const Engine::Weak<DragToUI> self(this);
    if (!_dropSucceeded) {
        auto* succeeded = Engine::Assets::Create<Engine::ObjectGameEvent>();
        succeeded->AddListener([self](Engine::Object* const& value, Engine::Object*) {
            if (self) self->OnDropSucceeded(dynamic_cast<PanelSettings*>(value));
        });
        _dropSucceeded = succeeded;
    }
    if (!_dropFailed) {
        auto* failed = Engine::Assets::Create<Engine::GameEvent<void>>();
        failed->AddListener([self](Engine::Object*) {
            if (self) self->OnDropFailed();
        });
        _dropFailed = failed;
    }
}

void DragToUI::OnDestroy() {
    // A component destroyed in mid-drag takes its proxy with it, as nothing would be left here to
    // end that drag.
    if (ObjectSettings* proxy = _uiDragObject.Get()) Engine::Object::Destroy(proxy->GetGameObject());
    if (_dropSucceeded) Engine::Object::Destroy(_dropSucceeded.Get());
    if (_dropFailed) Engine::Object::Destroy(_dropFailed.Get());
}

void DragToUI::OnDragBegin(const Studio::Brackwell::Hoistel::Data::Abstractions::IGrabbedEventData& data) {
    if (_uiDragObject) {
        Engine::Debug::LogError("[DragToUI] component already managing an active ui drag object.");
        return;
    }
    if (!DragDropManager::Exists()) {
        Engine::Debug::LogError("[DragToUI] UI DragDropManager does not exist.");
        return;
    }
    const Engine::Vector3 at = data.MousePosition();
    Engine::GameObject* made = Engine::Instantiate(uiDragObjectTemplate.Get(), at, Engine::Quaternion::Identity(),
                                                   uiDragParent ? uiDragParent->GetTransform() : nullptr);
    ObjectSettings* proxy = made ? made->GetComponent<ObjectSettings>() : nullptr;
    if (!proxy) {
        Engine::Debug::LogError("[DragToUI] the drag object template makes no ObjectSettings.");
        if (made) Engine::Object::Destroy(made);
        return;
    }
    // Stored before the drag starts, because the end handlers find the proxy through this field.
    _uiDragObject = proxy;
    DragDropManager::Instance()->AddObject(proxy);
    MakeDropEvents();
    proxy->OnDropSucceeded = _dropSucceeded;
    proxy->OnDropFailed = _dropFailed;
    // A proxy destroyed by its failed drop tells nobody else: the actor is shown and let go here.
    proxy->onDestroyedOnFail.Add([self = Engine::Weak<DragToUI>(this)](ObjectSettings* gone) {
        // The proxy is already being destroyed, so false keeps TakeReleasePosition from destroying
        // it again. The comparison ignores a proxy this component has already let go.
        if (self && self->_uiDragObject.Get() == gone) self->ShowAndDragTo(self->TakeReleasePosition(false));
    });
    proxy->PointerDown(ObjectSettings::kUserDrag, "", -1);
    if (disableOnGrab) _disable = Engine::StartRoutine(this, DelayedDisable(this));
}

// Hiding waits a frame, so the actor is still active while the rest of the grab is handled. The
// weak reference covers an actor destroyed during that wait.
Engine::Routine DragToUI::DelayedDisable(Engine::Weak<DragToUI> self) {
    auto frame = Engine::NextFrame();
    co_await frame;
    if (self) self->GetGameObject()->SetActive(false);
}

Engine::Vector3 DragToUI::TakeReleasePosition(bool destroyProxy) {
    Engine::Vector3 at = Engine::Input::MousePosition();
    ObjectSettings* proxy = _uiDragObject.Get();
    if (!proxy) return at;
    at = proxy->MousePosition();
    // Forgotten before it is destroyed: a destruction callback arriving later no longer matches
    // the field, so the actor is not released a second time.
    _uiDragObject = nullptr;
    if (DragDropManager::Exists()) DragDropManager::Instance()->RemoveObject(proxy);
    if (destroyProxy) Engine::Object::Destroy(proxy->GetGameObject());
    return at;
}

void DragToUI::OnDropSucceeded(PanelSettings* panel) {
    const Engine::Vector3 at = TakeReleasePosition(true);
    // A grab whose hiding has not come yet keeps the actor shown.
    if (_disable.IsRunning()) Engine::StopRoutine(_disable);
    if (disableOnGrab) GetGameObject()->SetActive(true);
    if (Hoistel* draggable = _hoistel.Get()) draggable->TryRelease(at);
    // Raised before the actor may be destroyed, so listeners still receive a live source.
    if (Engine::ObjectGameEvent* placed = onPlaced.Get()) placed->Raise(panel, this);
    if (destroyOnPlace) Engine::Object::Destroy(GetGameObject());
}

void DragToUI::OnDropFailed() { ShowAndDragTo(TakeReleasePosition(true)); }

void DragToUI::ShowAndDragTo(Engine::Vector3 at) {
    if (_disable.IsRunning()) Engine::StopRoutine(_disable);
    // Done whatever disableOnGrab says; for an actor that was never hidden it changes nothing.
    GetGameObject()->SetActive(true);
    Hoistel* draggable = _hoistel.Get();
    if (!draggable) return;
    // Hidden, the thing stayed where it was taken: it is put under the finger first, its centre
    // there as while it is dragged, so that it lands below where the finger left the screen.
    const Engine::GameObject* cameraObject = Engine::GameObject::FindWithTag("MainCamera");
    const Engine::Camera* camera = cameraObject ? cameraObject->GetComponent<Engine::Camera>() : nullptr;
    float enter = 0;
    const Engine::Ray ray = camera ? camera->ScreenPointToRay(at) : Engine::Ray{};
    // Without a camera, a grab still held or a hit on the drag plane, the actor is not moved first
    // and just gets the drag and release below.
    if (camera && draggable->Grabbed() && draggable->DragPlane().Raycast(ray, enter)) {
        const Engine::Vector3 onPlane = ray.GetPoint(enter);
        // The position to set is the plane point less the offset from position to centre. With the
        // actor at (3, 1), its centre at (3, 2) and a hit at (7, 5), the offset is (0, 1) and the
        // new position (7, 4), which puts the centre on the hit.
        Engine::Vector2 centreOffset{0, 0};
        if (const Base2DActor* actor = draggable->Actor()) {
            const Engine::Vector3 now = draggable->WorldPosition();
            const Engine::Vector2 centre = actor->Center();
            centreOffset = {centre.x - now.x, centre.y - now.y};
        }
        draggable->ImmediatelyUpdatePosition({onPlane.x - centreOffset.x, onPlane.y - centreOffset.y});
    }
    draggable->TryDrag(at);
    draggable->TryRelease(at);
}

} // namespace Veltra::UI

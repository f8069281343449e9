#include "actors/base_2d_actor.h"

#include "abilities/controllers/controller.h"

#if __has_include("actors/hoistel/hoistel.h")
#include "actors/hoistel/hoistel.h"
#define FARMYARD_HAS_DRAG_COMPONENT 1
#endif

namespace Veltra {

Base2DActor::Hoistel* Base2DActor::Draggable() {
#ifdef FARMYARD_HAS_DRAG_COMPONENT
    if (!_draggable) _draggable = GetComponent<Hoistel>();
    return _draggable.Get();
#else
    return nullptr;
#endif
}

bool Base2DActor::IsDraggableStationary() {
#ifdef FARMYARD_HAS_DRAG_COMPONENT
    const Hoistel* draggable = Draggable();
    return draggable && draggable->isStationery;
#else
    // Without a drag component nothing is stationary.
    return false;
#endif
}

void Base2DActor::NotifyControllerChanged(Veltra::Controller* controller) { _controller = controller; }

} // namespace Veltra

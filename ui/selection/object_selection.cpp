#include "ui/selection/object_selection.h"

#include "actors/base_2d_actor.h"
#include "actors/drag/hoistel.h"
#include "engine/core/log.h"
#include "flow/areas/area.h"

#include <algorithm>

namespace Veltra {

const std::vector<Engine::Weak<Base2DActor>>& ObjectSelection::Items() {
    std::erase_if(_items, [](const Engine::Weak<Base2DActor>& item) { return !item; });
    return _items;
}

void ObjectSelection::AddActorIntoTray(Base2DActor* actor) {
    Base2DActor::Hoistel* draggable = actor ? actor->Draggable() : nullptr;
    if (!draggable) {
        Engine::Debug::LogWarning("[ObjectSelection] only an actor with a drag component can go into a tray");
        return;
    }
    const auto& items = Items();
    if (std::none_of(items.begin(), items.end(), [actor](const auto& item) { return item.Get() == actor; }))
        _items.emplace_back(actor);
    Engine::Transform* content = _content ? _content.Get() : GetTransform();
    draggable->SetParent(content);
    draggable->SetIsInSelection(true);
    if (Area* area = actor->CurrentArea()) area->RemoveActor(actor);
    SettleItems();
}

void ObjectSelection::SettleItems() {
    Engine::Transform* content = _content ? _content.Get() : GetTransform();
    float x = 0;
    for (const auto& item : Items()) {
        Base2DActor::Hoistel* draggable = item->Draggable();
        if (!draggable) continue;
        const float width = item->GetVisualWidth();
        const Engine::Vector3 at = content->TransformPoint({x + width / 2 + item->GetCurrentCenterOffset(), 0, 0});
        draggable->ImmediatelyUpdatePosition({at.x, at.y});
        x += width + _spacing;
    }
}

void ObjectSelection::DragSelection(float dx) {
    Engine::Transform* content = _content ? _content.Get() : GetTransform();
    Engine::Vector3 local = content->LocalPosition();
    const float x = local.x + dx;
    if (x < _minContentPosition || x > _maxContentPosition) return;
    local.x = x;
    content->SetLocalPosition(local);
    _onSelectionDragged.Invoke(dx);
}

Engine::Routine ObjectSelection::Initialize(SaveSlot* /*slot*/, Area* /*area*/) { co_return; }

Engine::Routine ObjectSelection::SaveRoutine(SaveSlot* /*slot*/, Area* /*area*/) { co_return; }

} // namespace Veltra

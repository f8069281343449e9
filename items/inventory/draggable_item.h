#pragma once

// A stored-actor item that also lies in the world as a draggable thing: its renderers move to
// the grabbed sorting layer while its drag component is grabbed, and it saves its own pose and
// states. Its save carries no stored actor.

#include "actors/drag/hoistel.h"
#include "engine/assets/value_reference.h"
#include "items/inventory/stored_actor_item.h"

#include <cstdint>
#include <vector>

namespace Engine {
class Renderer;
}

namespace Veltra::Inventories {

class DraggableItem : public StoredActorItem {
public:
    // Set in the editor.
    bool _syncDepthOnAwake = true;
    Engine::StringReference _inventoryId;
    bool _findRenderersOnAwake = true;
    std::vector<Engine::Weak<Engine::Renderer>> _renderers;
    std::int32_t _defaultLayer = 0;
    std::int32_t _grabbedLayer = 0;

    std::string InventoryID() const { return _inventoryId.Value(); }
    const std::vector<Engine::Weak<Engine::Renderer>>& Renderers() const { return _renderers; }
    std::int32_t DefaultLayer() const { return _defaultLayer; }
    std::int32_t GrabbedLayer() const { return _grabbedLayer; }
    Studio::Brackwell::Hoistel::Components::Hoistel* Draggable() const { return _draggable.Get(); }

    // The state machines' state-change event: only this item's own machine counts.
    using StoredActorItem::NotifyStateChanged;
    void NotifyStateChanged(Engine::Object* source);

protected:
    void OnCreate() override;
    void OnUpdate() override;
    // For kinds that react to their state; nothing here.
    virtual void OnStateChanged() {}
    bool SavesStoredActor() const override { return false; }
    void PlaceAt(Engine::Vector3 position) override;

private:
    Engine::Weak<Studio::Brackwell::Hoistel::Components::Hoistel> _draggable;
    bool _wasGrabbed = false;
};

} // namespace Veltra::Inventories

#pragma once

#include "actors/base_2d_actor.h"
#include "actors/i_inventory_object.h"
#include "engine/async/routine.h"
#include "flow/save/i_storage_object.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Sprite;
}

namespace Veltra {

class StorageChunk;

// The actor of every draggable thing that is not a creature or a machine: tools, crops, food,
// containers, accessories.
//
// It saves itself into its actor chunk; what belongs to one area goes into the child chunk
// named by that area's root-scene GUID:
//
//     "previous_scene_id"          String  actor chunk
//     "position" {x, y, z}         chunk   area chunk: where it rests
//     "rotation" {w, x, y, z}      chunk   area chunk
//     "last_area"                  String  actor chunk
//     "rotation_animated_enabled"  Bool    actor chunk
//     "scale_animated_enabled"     Bool    actor chunk
//     "override_target_rotation_enabled" Bool  area chunk
//     "override_target_rotation" {x, y, z}  chunk  area chunk, while the override is on
//     "current_state", "state:" + id        actor chunk
//     "parent_draggable"           String  actor chunk: the holder's id, or empty
//     "parent_local_position", "parent_local_rotation"  chunks  actor chunk, when held
//
// A slot written before objects kept their place per area has "position" and "rotation" in the
// actor chunk itself; they are read when the area chunk has none.
class Draggable2DObject : public Base2DActor, public IInventoryObject, public IStorageObject {
public:
    // Sorting-layer ids authored with the project, only exposed: the layer an actor uses comes
    // from the game settings.
    std::int32_t _defaultLayer = 0;
    std::int32_t _grabbedLayer = static_cast<std::int32_t>(0x82B84F15u);
    std::int32_t _selectionLayer = 1285275;
    // Skeleton slots of a character hidden while it holds this object.
    std::vector<std::string> _hiddenCharacterSlots;
    // Set in the editor by few templates, so kept apart: most objects carry none of them. Read
    // through GetGraphEvents() (all empty while none was set), set through EditGraphEvents().
    struct GraphEvents {
        // Visual-script event raised on the object with the grab flag when it changes; empty: none.
        std::string _graphGrabChangedEventName;
        // Visual-script events raised on the object with its actor chunk's id after it saved or
        // loaded; empty: none.
        std::string _graphSaveEventName;
        std::string _graphLoadEventName;
    };
    const GraphEvents& GetGraphEvents() const;
    GraphEvents& EditGraphEvents();
    // Set once the object is being destroyed.
    bool hasBeenDestroyed = false;

    std::int32_t DefaultLayer() const { return _defaultLayer; }
    std::int32_t GrabbedLayer() const { return _grabbedLayer; }
    std::int32_t SelectionLayer() const { return _selectionLayer; }
    const std::vector<std::string>& HiddenCharacterSlots() const { return _hiddenCharacterSlots; }
    const std::string& GraphGrabChangedEventName() const { return GetGraphEvents()._graphGrabChangedEventName; }
    const std::string& GraphSaveEventName() const { return GetGraphEvents()._graphSaveEventName; }
    const std::string& GraphLoadEventName() const { return GetGraphEvents()._graphLoadEventName; }

    // The template's inventory id; none without a template or id.
    std::optional<std::string> InventoryID() override;
    bool IsInventoryIDValid() override;
    // The template's preview; none without a template.
    virtual Engine::Sprite* InventoryItemSprite();
    // Its drag component sits on another one.
    bool IsPlaced();

    void OnGrabbedChanged() override;

    // Start SaveRoutine or LoadRoutine on `caller` (none: the object); the routine settles the
    // promise. A load is rejected, after the logged error, when the saved place cannot be read.
    Engine::Promise<void> Save(std::shared_ptr<StorageChunk> parentChunk, Engine::Component* caller,
                               Quillfen::OvistatContext parentContext) override;
    Engine::Promise<void> Load(std::shared_ptr<StorageChunk> parentChunk, Engine::Component* caller,
                               Quillfen::OvistatContext parentContext) override;
    virtual Engine::Routine SaveRoutine(std::shared_ptr<StorageChunk> chunk, Engine::Promise<void> promise,
                                        Engine::Weak<Engine::Component> caller, Quillfen::OvistatContext parentContext);
    virtual Engine::Routine LoadRoutine(std::shared_ptr<StorageChunk> chunk, Engine::Promise<void> promise,
                                        Engine::Weak<Engine::Component> caller, Quillfen::OvistatContext parentContext);


protected:
    void OnDestroy() override;

private:
    std::unique_ptr<GraphEvents> _graphEvents;
};

} // namespace Veltra

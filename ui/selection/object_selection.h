#pragma once

// The world-space trays of a play area: a row of actors in front of the scene that the child
// scrolls sideways (with a fling after letting go), pulls actors out of into the world and drops
// actors back onto. An actor is either out in the world (not IsInSelection, in the area's
// registry, saved by the area) or on a tray (IsInSelection, under the tray's content, out of the
// registry, saved or made again by its tray):
//
//     tray->AddActorIntoTray(apple);     // under the content, in its slot, out of the registry
//     tray->RemoveActorFromTray(0);      // back to the world and the registry
//
// The play area runs each tray's Initialize after restoring itself and its SaveRoutine after
// saving its actors, both on the area. Positions are world units; content x is the content's
// local x, kept within [_minPos, _maxPos].

#include "core/input/touch_position_utility.h"
#include "engine/assets/animation_curve.h"
#include "engine/assets/game_event.h"
#include "engine/assets/value_reference.h"
#include "engine/async/promise.h"
#include "engine/async/routine.h"
#include "engine/core/component.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/physics/physics_2d_types.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine {
class Collider2D;
}

namespace Studio::Brackwell::Hoistel::Components {
class Hoistel;
}

namespace Veltra {
class Area;
class AreaCollection;
class ActorTemplate;
class AddressableActorFactory;
class Base2DActor;
class CharacterData;
class CharacterDataLibrary;
class Draggable2DCharacter;
class MainCameraCollection;
class SaveSlot;
class StorageChunk;
class StorageContainer;
class VehicleData;
class VehicleDataLibrary;
namespace Tags {
class TagQuery;
}
} // namespace Veltra

namespace Veltra::UI {

class UIBaseTransition;

class ObjectSelection : public Engine::Component {
public:
    using Hoistel = Studio::Brackwell::Hoistel::Components::Hoistel;

    // Set in the editor.
    // The object the items hang under; scrolling moves its local x.
    Engine::Weak<Engine::Transform> _contentParent;
    bool _canDragSelection = true;
    // The tray's area: a point inside it is over the tray.
    Engine::Weak<Engine::Collider2D> _dragCollider;
    // Scroll from anywhere over the drag collider, also where other colliders lie in front.
    bool _alwaysDragOverCollider = false;
    Engine::Weak<AreaCollection> _areas;
    // While set the pointer does not scroll the tray (the touch controller sets it each frame a
    // held actor is over a tray).
    bool IsItemDragging = false;
    Engine::Weak<MainCameraCollection> _cameras;
    // Fling time progress 0..1 to movement progress; an ease-out where none is authored.
    Engine::AnimationCurve KineticMovementMotionArc;
    float shortTermScrollMemoryInSeconds = 0.2f;
    // World units a remembered scroll must exceed to fling.
    float dragDistanceMinimum = 1;
    // Seconds of fling per world unit flung.
    float kineticMotionSecondsPerMeterCoefficient = 0.03f;
    float kineticInputToOutputCoefficient = 2;
    // Items laid out by their visual widths rather than in fixed slots.
    bool _dynamicSpacing = false;
    // Slot pitch (fixed layout) or the gap between items (dynamic layout).
    float _spacing = 1;
    // Visible width, for the lower scroll limit of the fixed layout.
    float _width = 10;
    // Settled items become drop-only and stationary.
    bool _setElementsToNonInteractive = false;
    float _maxPos = -8;
    // The global event every drag component raises with itself when a grab ends.
    Engine::Weak<Engine::VoidGameEvent> _releasedEvent;

    // Run time.
    float _minPos = 0;
    // The content x where the running fling ends, or where the last scroll stopped.
    float KineticEndPositionPrediction = 0;
    TouchPositionUtility ShortTermScrollMemory;

    bool CanDragSelection() const { return _canDragSelection; }
    Engine::Collider2D* DragCollider() const { return _dragCollider.Get(); }
    // A pointer scroll is in progress.
    bool IsDragging() const { return _isDragging; }
    bool IsKineticDragotionPlaying() const { return _kineticMotion.IsRunning(); }
    // Left to right; gone ones are dropped first.
    const std::vector<Engine::Weak<Base2DActor>>& TrayItems();
    // The first active and enabled area of `_areas`.
    Area* CurrentArea() const;

    // Fill from the slot and save into it; routines the play area runs on itself (`caller`).
    virtual Engine::Routine Initialize(SaveSlot* saveSlot, Engine::Component* caller);
    virtual Engine::Routine SaveRoutine(SaveSlot* saveSlot, Engine::Component* caller);

    // Called after every scroll step; `dx` is the distance from the scroll's start.
    virtual void OnDraggedSelection(float dx);
    virtual float GetMinContentPosition() const { return _minPos; }
    virtual float GetMaxContentPosition() const { return _maxPos; }
    // Listener of the global released event; `released` counts only when it is a Hoistel.
    virtual void OnReleased(Engine::Object* released);
    // Append or insert, and take the actor in. An actor without a drag component is refused.
    virtual void AddActorIntoTray(Base2DActor* actor);
    virtual void InsertActorIntoTray(int index, Base2DActor* actor);
    virtual void HandleNewActorInTray(Base2DActor* actor);
    // Gives the item back to the world: out of the list and the tray, into the area's registry.
    virtual void RemoveActorFromTray(int index);
    virtual void RemoveActorChildFromTray(Hoistel* child);
    // After a drop over the tray of one of its own items: every item back to its slot.
    virtual void TrayShuffled();
    // The tray's item with that id (any case), else the area's actor by id or "so:" + id.
    virtual Base2DActor* GetActorById(const std::string& id);
    virtual void SettleActorsInToPosition(bool force);

    // Scrolls the content by dx when it stays within [_minPos, _maxPos]; no move otherwise.
    void DragSelection(float dx);
    void PrepareForDisplay();
    // PrepareForDisplay after 0.05 s, once new items have their renderers in place.
    Engine::Routine DelayedPrepareToDisplay();
    float GetLocalXForElement(int index);
    float GetRightmostBoundaryOfElement(int index);
    void AdjustMinAndMaxPositions();
    void RecordKineticTouchPosition(float x);
    void ClearKineticTouchPositionData();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    Engine::Transform* Content() const;
    // Hears `_releasedEvent` until disabled.
    void ListenForReleases();
    void ClearCaches();
    int IndexOf(const Base2DActor* actor);

    std::vector<Engine::Weak<Base2DActor>> _trayItems;

private:
    static Engine::Routine KineticDragMovement(Engine::Weak<ObjectSelection> self, float distance, float time);
    static Engine::Routine DelayedPrepare(Engine::Weak<ObjectSelection> self);
    void UpdatePointerScroll();
    bool HitTest(Engine::Vector2& point);
    void EndScroll();
    void ReleasedOverItem(Hoistel* released, const Engine::Vector3& at, bool& handled);

    bool _isDragging = false;
    Engine::Vector3 _contentStart{0, 0, 0};
    Engine::Vector2 _pointerStart{0, 0};
    std::vector<Engine::RaycastHit2D> _touchHits;
    std::unordered_map<int, float> _cachedLocalSpaceX;
    std::unordered_map<int, float> _cachedRightBoundaryX;
    Engine::RoutineHandle _kineticMotion;
    Engine::VoidGameEvent::Token _releasedToken = 0;
    Engine::Weak<Engine::VoidGameEvent> _listening;
};

// The tray of the child's characters: the library's presets the child has met and the custom
// characters made in the creator, in their saved order. Each is saved into its own
// "actor:" + id chunk with "in_selection" and its tray position "selection_index".
class CharacterSelection : public ObjectSelection {
public:
    Engine::Weak<UIBaseTransition> Transition;
    Engine::Weak<CharacterDataLibrary> _characterLibrary;
    Engine::Weak<AddressableActorFactory> _addressableActorFactory;
    // The asset key of the body every tray character is made from.
    std::string _characterAssetsLocation;
    // The bool in a character's chunk that tells a custom character has been made.
    Engine::StringReference _isCharacterCustomizedKey;
    bool _showPresetCharacters = true;
    bool _showUninitializedCustomCharacters = false;
    // A character found in the scene enters the tray even when it is not marked as in one.
    bool _forceInSelection = false;
    // The next release is swallowed (a tray character was just seated in a vehicle).
    bool skipOnReleased = false;

    Engine::Routine Initialize(SaveSlot* saveSlot, Engine::Component* caller) override;
    Engine::Routine SaveRoutine(SaveSlot* saveSlot, Engine::Component* caller) override;
    void OnReleased(Engine::Object* released) override;
    void HandleNewActorInTray(Base2DActor* actor) override;
    // Listener of the driver-seated event: a tray character seated in `source` leaves the tray.
    void CheckForPlacedCharacter(Engine::Object* source, Engine::Object* character);
    Draggable2DCharacter* GetHeldCharacter(int index);
    std::vector<Draggable2DCharacter*> GetHeldItemsAsCharacters();

protected:
    // The character tray does not lay itself out when it wakes.
    void OnEnable() override;

private:
    struct NeedingBody {
        Engine::Weak<CharacterData> data;
        std::shared_ptr<StorageChunk> chunk;
    };
    static Engine::Routine InhabitBodies(Engine::Weak<CharacterSelection> self, std::vector<NeedingBody> needing,
                                         std::shared_ptr<std::vector<Engine::Weak<Draggable2DCharacter>>> found,
                                         Engine::Weak<Engine::Component> caller);
    void PlaceFound(std::vector<Engine::Weak<Draggable2DCharacter>>& found);
};

// The tray of the vehicles and their attachments. Its fill offers every unlocked vehicle of the
// library and every attachment kind that is not out in the area, made by the factory under the
// ids of the library and the kinds; those are never saved by the tray, as the fill makes them
// again. A scene vehicle is saved by the tray into its "actor:" + id chunk, whose "in_selection"
// brings it back into the tray at the next fill. Every vehicle put in faces right.
class VehicleSelection : public ObjectSelection {
public:
    // What the fill looks for in the area, and makes when it is not there.
    struct ThingToLoad {
        std::string ID;
        std::string AddressableLocation;

        static ThingToLoad From(const VehicleData& vehicle);
        static ThingToLoad From(const ActorTemplate& attachment);
    };

    Engine::Weak<UIBaseTransition> Transition;
    Engine::Weak<VehicleDataLibrary> _vehicleLibrary;
    std::vector<Engine::Weak<ActorTemplate>> _attachmentTemplates;
    Engine::Weak<AddressableActorFactory> _addressableActorFactory;
    // Tells an attachment by its actor's tags.
    Engine::Weak<Tags::TagQuery> AttachmentQuery;

    Engine::Routine Initialize(SaveSlot* saveSlot, Engine::Component* caller) override;
    Engine::Routine SaveRoutine(SaveSlot* saveSlot, Engine::Component* caller) override;
    // Only vehicles and attachments are taken in.
    void OnReleased(Engine::Object* released) override;
    // A vehicle appended is marked as in the tray and turned to face right; a hay-bale
    // attachment still on a vehicle is taken off it.
    void AddActorIntoTray(Base2DActor* actor) override;
    void HandleNewActorInTray(Base2DActor* actor) override;
    void RemoveActorFromTray(int index) override;

private:
    // The fill makes it again: a library vehicle's or an attachment kind's id.
    bool IsMadeByFill(const std::string& id) const;
    std::vector<ThingToLoad> ThingsToLoad() const;
    static Engine::Routine MoveSceneVehiclesIn(Engine::Weak<VehicleSelection> self, std::shared_ptr<StorageContainer> storage,
                                               Engine::Weak<Engine::Component> caller);
};

// A tray on which the child leaves any actor for later; the whole tray is one chunk of the slot,
// the same for every play area:
//
//     "InventorySaveChunk"                     the tray
//         "inventory_item_count"   Int         the items saved
//         "inventory_item:{n}"     chunk       item n, left to right, in the actor-storage format
class InventorySelection : public ObjectSelection {
public:
    static constexpr const char* ChunkName = "InventorySaveChunk";
    static constexpr const char* CountKey = "inventory_item_count";
    static constexpr const char* ItemChunkFormat = "inventory_item:{0}";

    Engine::Routine Initialize(SaveSlot* saveSlot, Engine::Component* caller) override;
    Engine::Routine SaveRoutine(SaveSlot* saveSlot, Engine::Component* caller) override;
};

} // namespace Veltra::UI

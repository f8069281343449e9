/*
 * Carries the facts of one drag step from the component that raises it to the listeners. Each step
 * has a read-only interface, which the handlers take by const reference, and a final class that
 * stores the values and adds setters for the code that builds it. The drag component usually
 * creates such an object in the very call that raises the event, while drag data is also kept in
 * its history. The component pointers are plain and own nothing.
 */
#pragma once

// What the drag component's steps hand to their listeners. Pointer positions are screen pixels
// (origin bottom-left, z 0); the components are the drag components involved, live while the
// event is raised.

#include "engine/math/vector3.h"

namespace Studio::Brackwell::Hoistel::Components {
// A forward declaration is enough, as only pointers are stored here. The using declarations in the
// data namespaces make the plain name mean this class and not the enclosing namespace, which is
// spelled the same.
class Hoistel;
}

namespace Studio::Brackwell::Hoistel::Data::Abstractions {

using Components::Hoistel;

// TrySelect marks the component as selected before raising this, so a listener that asks it
// already sees the new state. With no setters here, one listener cannot alter what the next one
// reads.
class ISelectedEventData {
public:
    // The virtual destructor lets event data be deleted through a pointer to the interface.
    virtual ~ISelectedEventData() = default;
    virtual Hoistel* SelectedComponent() const = 0;
    virtual Engine::Vector3 MousePosition() const = 0;
};

// Raised after the selected flag is cleared and the tracked finger is forgotten, so neither can be
// read back from the component.
class IDeselectedEventData {
public:
    virtual ~IDeselectedEventData() = default;
    virtual Hoistel* DeselectedComponent() const = 0;
    virtual Engine::Vector3 MousePosition() const = 0;
};

// TryGrab raises this without setting the grabbed flag itself. GrabMe sets it as a listener, so
// listeners that run earlier still see the component as not grabbed.
class IGrabbedEventData {
public:
    virtual ~IGrabbedEventData() = default;
    // Handlers compare this with themselves and ignore the event when it names another component.
    virtual Hoistel* GrabbedComponent() const = 0;
    virtual Engine::Vector3 MousePosition() const = 0;
};

// Carries two pointer positions so that a listener can take the difference as this step's
// movement. On the first drag with an empty history both are the same, so the movement is zero.
class IDraggedEventData {
public:
    virtual ~IDraggedEventData() = default;
    virtual Hoistel* DraggedComponent() const = 0;
    virtual Engine::Vector3 PreviousMousePosition() const = 0;
    virtual Engine::Vector3 CurrentMousePosition() const = 0;
};

// TryRelease raises this while the component still counts as grabbed and still has its finger.
// ReleaseMe is the handler that clears the flag and looks for a place to drop.
class IReleasedEventData {
public:
    virtual ~IReleasedEventData() = default;
    virtual Hoistel* ReleasedComponent() const = 0;
    virtual Engine::Vector3 MousePosition() const = 0;
};

// Raised on the object that was placed, not on its holder. PlaceMe then makes the holder its
// parent.
class IPlacedEventData {
public:
    virtual ~IPlacedEventData() = default;
    virtual Hoistel* PlacedComponent() const = 0;
    // PlaceMe checks this for null and leaves the parent alone in that case.
    virtual Hoistel* HoldingComponent() const = 0;
    virtual Engine::Vector3 MousePosition() const = 0;
    // TryPlace passes false here, so placements that come through it are not immediate.
    virtual bool ImmediatePlacement() const = 0;
    virtual bool MuteSound() const = 0;
};

// Asks for a return rather than reporting one: TryResetTransform only raises it, and listeners
// such as ResetToStart do the moving.
class IResetEventData {
public:
    virtual ~IResetEventData() = default;
    virtual Hoistel* ResetComponent() const = 0;
    virtual Engine::Vector3 MousePosition() const = 0;
};

class IBlockedEventData {
public:
    virtual ~IBlockedEventData() = default;
    virtual Hoistel* BlockedComponent() const = 0;
    virtual Hoistel* PlacementComponent() const = 0;
    virtual Engine::Vector3 MousePosition() const = 0;
};

} // namespace Studio::Brackwell::Hoistel::Data::Abstractions

namespace Studio::Brackwell::Hoistel::Data::Events {

using Components::Hoistel;

// TrySelect passes a temporary that ends with the raising statement, so a listener must copy what
// it wants to keep.
class SelectedEventData final : public Abstractions::ISelectedEventData {
public:
    SelectedEventData(Engine::Vector3 pointer, Hoistel* component)
        : _selectedComponent(component), _mousePosition(pointer) {}
    Hoistel* SelectedComponent() const override { return _selectedComponent; }
    void SetSelectedComponent(Hoistel* value) { _selectedComponent = value; }
    Engine::Vector3 MousePosition() const override { return _mousePosition; }
    void SetMousePosition(Engine::Vector3 value) { _mousePosition = value; }

private:
    Hoistel* _selectedComponent;
    Engine::Vector3 _mousePosition;
};

class DeselectedEventData final : public Abstractions::IDeselectedEventData {
public:
    DeselectedEventData(Engine::Vector3 pointer, Hoistel* component)
        : _deselectedComponent(component), _mousePosition(pointer) {}
    Hoistel* DeselectedComponent() const override { return _deselectedComponent; }
    void SetDeselectedComponent(Hoistel* value) { _deselectedComponent = value; }
    Engine::Vector3 MousePosition() const override { return _mousePosition; }
    void SetMousePosition(Engine::Vector3 value) { _mousePosition = value; }

private:
    Hoistel* _deselectedComponent;
    Engine::Vector3 _mousePosition;
};

class GrabbedEventData final : public Abstractions::IGrabbedEventData {
public:
    GrabbedEventData(Engine::Vector3 pointer, Hoistel* component)
        : _grabbedComponent(component), _mousePosition(pointer) {}
    Hoistel* GrabbedComponent() const override { return _grabbedComponent; }
    void SetGrabbedComponent(Hoistel* value) { _grabbedComponent = value; }
    Engine::Vector3 MousePosition() const override { return _mousePosition; }
    void SetMousePosition(Engine::Vector3 value) { _mousePosition = value; }

private:
    Hoistel* _grabbedComponent;
    Engine::Vector3 _mousePosition;
};

// Copies of this are kept in the drag history, whose trimming moves entries by assignment. The
// members therefore have to stay assignable; making them const would stop that from compiling.
class DraggedEventData final : public Abstractions::IDraggedEventData {
public:
    // Both positions have the same type, so swapping previous and current would compile and
    // silently reverse the movement.
    DraggedEventData(Engine::Vector3 previousPointer, Engine::Vector3 currentPointer, Hoistel* component)
        : _draggedComponent(component), _previousMousePosition(previousPointer), _currentMousePosition(currentPointer) {
    }
    Hoistel* DraggedComponent() const override { return _draggedComponent; }
    void SetDraggedComponent(Hoistel* value) { _draggedComponent = value; }
    Engine::Vector3 PreviousMousePosition() const override { return _previousMousePosition; }
    void SetPreviousMousePosition(Engine::Vector3 value) { _previousMousePosition = value; }
    Engine::Vector3 CurrentMousePosition() const override { return _currentMousePosition; }
    void SetCurrentMousePosition(Engine::Vector3 value) { _currentMousePosition = value; }

private:
    Hoistel* _draggedComponent;
    Engine::Vector3 _previousMousePosition;
    Engine::Vector3 _currentMousePosition;
};

class ReleasedEventData final : public Abstractions::IReleasedEventData {
public:
    ReleasedEventData(Engine::Vector3 pointer, Hoistel* component)
        : _releasedComponent(component), _mousePosition(pointer) {}
    Hoistel* ReleasedComponent() const override { return _releasedComponent; }
    void SetReleasedComponent(Hoistel* value) { _releasedComponent = value; }
    Engine::Vector3 MousePosition() const override { return _mousePosition; }
    void SetMousePosition(Engine::Vector3 value) { _mousePosition = value; }

private:
    Hoistel* _releasedComponent;
    Engine::Vector3 _mousePosition;
};

class PlacedEventData final : public Abstractions::IPlacedEventData {
public:
    // The placed object comes before its holder. Both have the same pointer type, so the compiler
    // does not catch a swap, and PlaceMe would then ignore the event on the object it was raised
    // for.
    PlacedEventData(Engine::Vector3 pointer, Hoistel* placed, Hoistel* holding, bool immediatePlacement, bool muteSound)
        : _placedComponent(placed), _holdingComponent(holding), _mousePosition(pointer),
          _immediatePlacement(immediatePlacement), _muteSound(muteSound) {}
    Hoistel* PlacedComponent() const override { return _placedComponent; }
    void SetPlacedComponent(Hoistel* value) { _placedComponent = value; }
    Hoistel* HoldingComponent() const override { return _holdingComponent; }
    void SetHoldingComponent(Hoistel* value) { _holdingComponent = value; }
    Engine::Vector3 MousePosition() const override { return _mousePosition; }
    void SetMousePosition(Engine::Vector3 value) { _mousePosition = value; }
    bool ImmediatePlacement() const override { return _immediatePlacement; }
    void SetImmediatePlacement(bool value) { _immediatePlacement = value; }
    bool MuteSound() const override { return _muteSound; }
    void SetMuteSound(bool value) { _muteSound = value; }

private:
    Hoistel* _placedComponent;
    Hoistel* _holdingComponent;
    Engine::Vector3 _mousePosition;
    bool _immediatePlacement;
    bool _muteSound;
};

class ResetEventData final : public Abstractions::IResetEventData {
public:
    ResetEventData(Engine::Vector3 pointer, Hoistel* component) : _resetComponent(component), _mousePosition(pointer) {}
    Hoistel* ResetComponent() const override { return _resetComponent; }
    void SetResetComponent(Hoistel* value) { _resetComponent = value; }
    Engine::Vector3 MousePosition() const override { return _mousePosition; }
    void SetMousePosition(Engine::Vector3 value) { _mousePosition = value; }

private:
    Hoistel* _resetComponent;
    Engine::Vector3 _mousePosition;
};

class BlockedEventData final : public Abstractions::IBlockedEventData {
public:
    // The blocked component comes first and the placement second; as both are the same type, only
    // the order tells them apart.
    BlockedEventData(Engine::Vector3 pointer, Hoistel* blocked, Hoistel* placement)
        : _blockedComponent(blocked), _placementComponent(placement), _mousePosition(pointer) {}
    Hoistel* BlockedComponent() const override { return _blockedComponent; }
    void SetBlockedComponent(Hoistel* value) { _blockedComponent = value; }
    Hoistel* PlacementComponent() const override { return _placementComponent; }
    void SetPlacementComponent(Hoistel* value) { _placementComponent = value; }
    Engine::Vector3 MousePosition() const override { return _mousePosition; }
    void SetMousePosition(Engine::Vector3 value) { _mousePosition = value; }

private:
    Hoistel* _blockedComponent;
    Hoistel* _placementComponent;
    Engine::Vector3 _mousePosition;
};
} // namespace Studio::Brackwell::Hoistel::Data::Events

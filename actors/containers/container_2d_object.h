#pragma once

// A draggable object that holds others laid out: a basket lining its contents up along its
// bottom or centring them, a hand of cards fanned out, a crate whose pieces take fixed places,
// a lidded box that takes things only while open and hides them while closed. Open and closed
// are states of its actor machine; the layout is made again each time a child is taken.

#include "actors/draggable_2d_object.h"
#include "actors/presentation/crate_state_selector.h"
#include "core/caches/qfn_component_cache.h"
#include "engine/assets/value_reference.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Veltra {

enum class ContainedObjectAlignmentType : std::int32_t {
    None = 0,   // the 2D actor's own placement
    Bottom = 1, // spread along the drop-snap collider
    Center = 2, // centred on the container's origin
};

class Container2DObject : public Draggable2DObject {
public:
    // The tag that makes the container a crate.
    static constexpr std::string_view CrateTagString = "crate";

    bool _onlyAllowPlacementsWhenOpen = false;
    Engine::StringReference _openStateID;
    // Shown while open (an open lid).
    std::vector<Engine::Weak<Engine::GameObject>> _openStateObjects;
    Engine::StringReference _closedStateID;
    // Shown while closed (a shut lid).
    std::vector<Engine::Weak<Engine::GameObject>> _closedStateObjects;
    bool _fanOutHeldItemsEqually = false;
    // Degrees: the first child turns by minus this, the last by plus this.
    float _fanOutDegreesTotal = 0;
    ContainedObjectAlignmentType _alignmentType = ContainedObjectAlignmentType::None;

    // Where a child of `numberOfChildren` sits from 0 (left end) to 1 (right end).
    static float GetChildPositionRatioByIndex(int actualIndexOfChild, int numberOfChildren);

    // Whether the drag component may be put into the container.
    virtual bool FilterDrop(Hoistel* draggable);
    void NotifyStateChanged() override;
    void BeginHold(Base2DActor* toHold, bool adjustRotation, bool moveImmediately, bool muteSound) override;
    // Also for an object not yet inside: the place it would take, last.
    Engine::Vector2 GetLocalPositionForChild(Hoistel* childDraggable) override;
    Engine::Vector3 GetLocalRotationForChild(Hoistel* childDraggable) override;

protected:
    void OnCreate() override;

private:
    // The child's place among the children, clamped to [0, 1].
    float RatioOf(Hoistel* childDraggable);
    // True when the crate piece took one of its authored places.
    bool TakeCratePlace(Base2DActor* toHold, bool moveImmediately);

    // The crate pieces of the objects put in.
    QFNComponentCache<CrateStateSelector> CrateStateSelection;
    // Scratch list of the drag components below the container.
    std::vector<Hoistel*> _childDraggables;
};

} // namespace Veltra

#pragma once

// How dragged pawns face: toward the way they are dragged, shown by the sign of a transform's
// horizontal scale, saved under "direction" (+1 right, -1 left).
//
//     if (const std::optional<bool> right = Facing::OfDrag(Velocity().x)) Orientate(*right);

#include "core/timing/ovistat.h"
#include "engine/async/promise.h"
#include "engine/async/routine.h"
#include "engine/core/object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace Engine {
class Component;
class Transform;
} // namespace Engine

namespace Veltra {

class Draggable2DPawn;
class StorageChunk;

struct Facing {
    static constexpr std::int32_t Right = 1;
    static constexpr std::int32_t Left = -1;

    // The facing a drag at `velocityX` (world units per second) turns to: right for a drag to the
    // right. None for a drag with no sideways speed, which keeps the facing.
    static std::optional<bool> OfDrag(float velocityX);
    // The direction of `isRightwardFacing`, shown on `flip` (when given): only the sign of its
    // local scale x changes.
    static std::int32_t Orientate(Engine::Transform* flip, bool isRightwardFacing);

    static void Save(StorageChunk& chunk, std::int32_t direction);
    // Whether the saved facing is rightward: any value of 0 or more is. A chunk without the key
    // faces right and gains the key.
    static bool LoadIsRightward(StorageChunk& chunk);

    // The save and load of a pawn that faces: "direction" first, then the pawn's own save; the
    // pawn's own load, then `orientate` with the saved facing (unless the pawn went meanwhile).
    static Engine::Routine SavePawn(Engine::Weak<Draggable2DPawn> pawn, std::int32_t direction,
                                    std::shared_ptr<StorageChunk> chunk, Engine::Promise<void> promise,
                                    Engine::Weak<Engine::Component> caller, Quillfen::OvistatContext parentContext);
    static Engine::Routine LoadPawn(Engine::Weak<Draggable2DPawn> pawn, std::function<void(bool)> orientate,
                                    std::shared_ptr<StorageChunk> chunk, Engine::Promise<void> promise,
                                    Engine::Weak<Engine::Component> caller, Quillfen::OvistatContext parentContext);
};

} // namespace Veltra

/*
 * Turns a sideways drag speed into a facing, shows it as a scale sign and carries it through a
 * pawn's save and load. OfDrag gives the choice, and Orientate applies it and returns the
 * direction for the caller to keep and later hand to SavePawn. Nothing is stored here between
 * calls.
 */
#include "actors/presentation/facing.h"

#include "actors/draggable_2d_pawn.h"
#include "engine/core/transform.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_value.h"

#include <cmath>

namespace Veltra {

namespace {

constexpr const char* kDirectionKey = "direction";
// World units per second. Rounding leaves a trace of sideways speed in a straight vertical
// drag: that much is no sideways drag at all.
constexpr float kStillSpeed = 1e-3f;

} // namespace

std::optional<bool> Facing::OfDrag(float velocityX) {
    // Both bounds are strict: -0.5 turns left and 0.5 turns right, while 0.0005 gives no answer.
    if (velocityX < -kStillSpeed) return false;
    if (velocityX > kStillSpeed) return true;
    return std::nullopt;
}

std::int32_t Facing::Orientate(Engine::Transform* flip, bool isRightwardFacing) {
    const std::int32_t direction = isRightwardFacing ? Right : Left;
    if (flip) {
        Engine::Vector3 scale = flip->LocalScale();
        // Taking the absolute value first makes repeated calls harmless: a scale of -2 turned
        // right becomes 2, and stays 2 if turned right again.
        scale.x = std::abs(scale.x) * static_cast<float>(direction);
        flip->SetLocalScale(scale);
    }
    return direction;
}

void Facing::Save(StorageChunk& chunk, std::int32_t direction) { chunk.SetInt(kDirectionKey, direction); }

bool Facing::LoadIsRightward(StorageChunk& chunk) {
    return ReadOrDefault<std::int32_t>(chunk, kDirectionKey, Right) >= 0;
}

Engine::Routine Facing::SavePawn(Engine::Weak<Draggable2DPawn> pawn, std::int32_t direction,
                                 std::shared_ptr<StorageChunk> chunk, Engine::Promise<void> promise,
                                 Engine::Weak<Engine::Component> caller, Quillfen::OvistatContext parentContext) {
    if (!pawn) co_return;
    Save(*chunk, direction);
    // The qualified name bypasses virtual dispatch: an override that calls SavePawn, as
    // OrientatingActor's does, would otherwise start itself again without end.
    Engine::RoutineHandle own = Engine::StartRoutine(
        caller.Get(), pawn->Draggable2DPawn::SaveRoutine(chunk, promise, caller, parentContext));
    co_await own;
}

Engine::Routine Facing::LoadPawn(Engine::Weak<Draggable2DPawn> pawn, std::function<void(bool)> orientate,
                                 std::shared_ptr<StorageChunk> chunk, Engine::Promise<void> promise,
                                 Engine::Weak<Engine::Component> caller, Quillfen::OvistatContext parentContext) {
    if (!pawn) co_return;
    Engine::RoutineHandle own = Engine::StartRoutine(
        caller.Get(), pawn->Draggable2DPawn::LoadActorDataRoutine(chunk, promise, caller, parentContext));
    co_await own;
    if (!pawn) co_return;
    // Read only now, once the pawn's own load has finished.
    orientate(LoadIsRightward(*chunk));
}

} // namespace Veltra

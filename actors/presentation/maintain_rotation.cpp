/*
 * Compares the parent's rotation with the one recorded at start and overwrites the child's local
 * rotation to match, doing nothing without a parent.
 */
#include "actors/presentation/maintain_rotation.h"

#include "engine/core/transform.h"

namespace Veltra {

void MaintainRotation::OnStart() {
    const Engine::Transform* parent = GetTransform()->Parent();
    if (!parent) return;
    initialParentRotation = parent->Rotation();
    wasFlippedInitially = parent->LocalScale().x < 0;
}

void MaintainRotation::OnLateUpdate() {
    Engine::Transform* transform = GetTransform();
    const Engine::Transform* parent = transform->Parent();
    if (!parent) return;
    // A parent that went from 30 to 50 degrees has turned by 20, so the child gets -20, or 20 once
    // the mirroring has changed.
    const Engine::Quaternion turn = parent->Rotation() * Engine::Quaternion::Inverse(initialParentRotation);
    const bool flipped = parent->LocalScale().x < 0;
    transform->SetLocalRotation(flipped == wasFlippedInitially ? Engine::Quaternion::Inverse(turn) : turn);
}

} // namespace Veltra

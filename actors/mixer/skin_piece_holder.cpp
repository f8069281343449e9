/*
 * Shows a single piece over a base skin on the holder's own skeleton. UpdateCombinedSkin changes
 * just the shown piece, while InitilazieHolder also sets `oldSkin`, the name a cancel returns to.
 */
#include "actors/mixer/skin_piece_holder.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_renderer.h"

namespace Veltra {

void SkinPieceHolder::OnCreate() { EnsureSkeleton(); }

Engine::SkeletonRenderer* SkinPieceHolder::EnsureSkeleton() {
    // Looked up on demand, so a holder can be dressed before its OnCreate.
    if (!_skeleton) _skeleton = GetComponent<Engine::SkeletonRenderer>();
    if (Engine::SkeletonRenderer* skeleton = _skeleton.Get()) {
        skeleton->Initialize();
        return skeleton;
    }
    return nullptr;
}

void SkinPieceHolder::UpdateCombinedSkin(const std::string& activeSkinName) {
    // Recorded ahead of the skeleton test, so a confirm takes over the name even if nothing could
    // be shown.
    activeSkin = activeSkinName;
    Engine::SkeletonRenderer* renderer = EnsureSkeleton();
    Engine::Skeleton* skeleton = renderer ? renderer->GetSkeleton() : nullptr;
    if (!skeleton) {
        Engine::Debug::LogWarning("[SkinPieceHolder] no skeleton to show a piece on " + GetGameObject()->GetName());
        return;
    }
    // Built anew each time, so the previous piece does not remain; an unknown name leaves the base
    // skin alone.
    Engine::Skin combined("character-combined");
    combined.AddSkin(_baseSkin);
    if (const Engine::Skin* piece = skeleton->Data().FindSkin(activeSkin))
        combined.AddSkin(*piece);
    else
        Engine::Debug::LogWarning("[SkinPieceHolder] no skin named '" + activeSkin + "' to show: left out");
    skeleton->SetSkin(combined);
    skeleton->SetToSetupPose();
}

void SkinPieceHolder::InitilazieHolder(const std::string& skinUrl) {
    oldSkin = skinUrl;
    UpdateCombinedSkin(skinUrl);
}

} // namespace Veltra

#pragma once

#include "engine/render/material.h" // graphic.h needs it complete
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton.h"
#include "engine/ui/graphic.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Mesh;
class SkeletonDataAsset;

// A skeleton shown on a canvas: a UI graphic holding a skeleton and its animation state,
// which advances every frame by the game's frame time times `timeScale` and poses the skeleton
// at the late update. Drawn as its slots' attachments, one skeleton unit to the canvas's
// reference pixels per unit.
class SkeletonGraphic : public Graphic {
public:
    SkeletonGraphic();
    ~SkeletonGraphic() override;

    // Skin set when the skeleton is built; empty keeps the data's default skin.
    std::string initialSkinName;
    // Set on track 0 when the skeleton is built, looping when `startingLoop`; empty for none.
    std::string startingAnimation;
    bool startingLoop = false;
    // 0 pauses the animations; negative values count as 0.
    float timeScale = 1;

    SkeletonDataAsset* GetSkeletonDataAsset() const;
    // After creation, builds the skeleton again from the new asset.
    void SetSkeletonDataAsset(SkeletonDataAsset* asset);
    // Builds the skeleton and its state from the asset (parsing it when needed); again when `overwrite`.
    void Initialize(bool overwrite = false);
    bool IsValid() const { return _skeleton != nullptr; }
    // None until built.
    Skeleton* GetSkeleton() const { return _skeleton.get(); }
    AnimationState* GetAnimationState() const { return _state.get(); }
    const Mesh* GetDrawnMesh() const override;

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnLateUpdate() override;

private:
    void UpdateMesh();

    Weak<SkeletonDataAsset> _asset;
    std::unique_ptr<Skeleton> _skeleton;
    std::unique_ptr<AnimationState> _state;
    std::unique_ptr<Mesh> _mesh;
    std::vector<Weak<Material>> _materials;
    std::uint64_t _builtVersion = 0;
    float _builtScale = 0;
    bool _meshDirty = true;
    bool _hasCreated = false;
};

} // namespace Engine

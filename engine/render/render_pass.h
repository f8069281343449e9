#pragma once

// Work added to the drawing of every camera, as in-world screens need it:
//
//     RenderPipeline::AddPass(std::make_unique<CopyToTexturePass>(screenTexture));
//
// Each pass runs once for every camera drawn (cameras drawing into textures first, then the
// screen's by depth), after the camera has drawn all its objects, transparent ones included, and
// before the UI overlay. Passes run in the order they were added.

#include "engine/core/object.h"

#include <memory>

namespace Engine {

class Camera;
class RenderTexture;

// What the camera being drawn has in its target so far: the screen's picture, or its texture's.
class CameraColorTarget {
public:
    virtual ~CameraColorTarget() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Copies the whole target into `destination`, stretched to the destination's size.
    virtual void Blit(RenderTexture& destination) = 0;
};

class RenderPass {
public:
    virtual ~RenderPass() = default;
    virtual void Execute(const Camera& camera, CameraColorTarget& target) = 0;
};

// Copies the camera's picture into a texture that materials in the world show. Every camera
// drawn overwrites it, so the last camera of the frame wins. A destroyed texture is skipped.
class CopyToTexturePass final : public RenderPass {
public:
    explicit CopyToTexturePass(RenderTexture* destination);
    RenderTexture* Destination() const;
    void Execute(const Camera& camera, CameraColorTarget& target) override;

private:
    Weak<RenderTexture> _destination;
};

struct RenderPipeline {
    // The pass belongs to the current runtime until removed or the runtime ends; none without a runtime.
    static RenderPass* AddPass(std::unique_ptr<RenderPass> pass);
    // Not from inside a pass: passes are not removed while they run.
    static void RemovePass(RenderPass* pass);
};

} // namespace Engine

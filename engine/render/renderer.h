#pragma once

#include "engine/core/component.h"
#include "engine/math/bounds.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Material;
class MaterialPropertyBlock;
class Camera;

namespace internal {
class RenderSystem;
}

// Base of everything drawn: where it sorts (sorting layer, then order within the layer), what
// material it is drawn with, and whether a camera saw it in the last frame drawn.
class Renderer : public Component {
public:
    Renderer();
    ~Renderer() override;

    // World-space box around what is drawn.
    virtual Bounds GetBounds() const;
    // The same in the object's own space.
    virtual Bounds GetLocalBounds() const { return Bounds(); }
    // A box in the object's own space that GetBounds uses in place of GetLocalBounds, for a
    // material that draws past the renderer's own shape; ResetBounds goes back to that shape.
    void SetLocalBoundsOverride(const Bounds& bounds);
    void ResetBounds();
    bool HasLocalBoundsOverride() const { return _hasLocalBoundsOverride; }
    // Whether some enabled camera saw it at the last draw stage; in a headless run that draws
    // nothing, whether one sees it now.
    bool IsVisible() const;
    // Whether it puts anything on screen itself (masks and particle renderers do not).
    virtual bool Draws() const { return true; }
    // Whether `camera` draws it after `other`, so that it shows in front where they overlap.
    bool DrawnInFrontOf(const Renderer& other, const Camera& camera) const;

    int SortingLayerID() const { return _sortingLayerId; }
    // An unknown id or name is refused with a warning and the layer stays.
    void SetSortingLayerID(int id);
    std::string SortingLayerName() const;
    void SetSortingLayerName(std::string_view name);
    int SortingOrder() const { return _sortingOrder; }
    // Clamped to -32768..32767.
    void SetSortingOrder(int order);

    Material* SharedMaterial() const;
    void SetSharedMaterial(Material* material);
    // Every material it is drawn with, in order: outline materials first, each drawing its
    // silhouette behind the picture, then each other material drawing the picture tinted by it.
    // Empty: the shared material alone.
    virtual const std::vector<Weak<Material>>& SharedMaterials() const { return _sharedMaterials; }
    // The first also becomes the shared material.
    void SetSharedMaterials(std::vector<Weak<Material>> materials);
    // This renderer's own copy of its shared material, made on first use; changing it changes
    // no other renderer.
    Material* GetMaterial();

    bool HasPropertyBlock() const;
    // Copies the block (empty when none is set) into `block`.
    void GetPropertyBlock(MaterialPropertyBlock& block) const;
    void SetPropertyBlock(const MaterialPropertyBlock& block);
    // None when no block is set.
    const MaterialPropertyBlock* PropertyBlock() const { return _propertyBlock.get(); }

protected:
    // Renderers that override these call them.
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class internal::RenderSystem;

    int _sortingLayerId = 0;
    int _sortingOrder = 0;
    Weak<Material> _sharedMaterial;
    std::vector<Weak<Material>> _sharedMaterials;
    std::unique_ptr<Material> _ownMaterial;
    std::unique_ptr<MaterialPropertyBlock> _propertyBlock;
    bool _isVisible = false;
    bool _hasLocalBoundsOverride = false;
    Bounds _localBoundsOverride;
    std::int32_t _registryIndex = -1;
};

} // namespace Engine

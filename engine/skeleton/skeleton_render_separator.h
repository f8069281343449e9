#pragma once

#include "engine/core/component.h"

#include <string>
#include <vector>

namespace Engine {

class Material;
class Skeleton;
class SkeletonPartsRenderer;

// Splits the drawing of the skeleton renderer on its object into parts, so that other things
// can be drawn between them: a part ends after each separator slot, in draw order. While the
// separator is active and enabled, part i is drawn by parts renderer i (parts beyond the last
// renderer go to the last one) and the skeleton renderer draws nothing itself. Separator
// names the skeleton lacks are logged once and ignored.
class SkeletonRenderSeparator : public Component {
public:
    std::vector<std::string> separatorSlotNames;
    std::vector<Weak<SkeletonPartsRenderer>> partsRenderers;

    // Whether it splits the drawing now: active, enabled and with a live parts renderer.
    bool IsSeparating() const;
    // Engine-internal: fills the parts renderers' meshes, or empties them.
    void BuildParts(const Skeleton& skeleton, Material* fallback);
    void ClearParts();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Refresh();

    std::vector<int> _ends; // reused: the slot index after which each part ends
    bool _reportedMissing = false;
};

} // namespace Engine

#pragma once

#include "engine/core/component.h"
#include "engine/math/vector2.h"

namespace Engine {

class Camera;

// Clips everything below it, drawing and pointer hits alike, to the rectangle of the graphic
// on its object (the graphic's shape is not used). Without a graphic it clips nothing.
class Mask : public Component {
public:
    // Whether the mask's own graphic is drawn.
    bool ShowMaskGraphic() const { return _showMaskGraphic; }
    void SetShowMaskGraphic(bool show) { _showMaskGraphic = show; }

    bool MaskEnabled() const;
    // Whether a pointer at the screen point lies inside the mask.
    bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const;

protected:
    void OnCreate() override;

private:
    bool _showMaskGraphic = true;
};

} // namespace Engine

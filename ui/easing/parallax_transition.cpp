/*
 * Writes the point between the closed and open offsets into the layer, unclamped; with no layer
 * found only the value is stored.
 */
#include "ui/easing/parallax_transition.h"

#include "flow/camera/parallax_layer.h"

namespace Veltra::UI {

void ParallaxTransition::SetValue(float value) {
    storedValue = value;
    if (!_parallaxLayer) _parallaxLayer = GetComponent<ParallaxLayer>();
    if (ParallaxLayer* layer = _parallaxLayer.Get())
        layer->_offset = {closedPosition.x + (openPosition.x - closedPosition.x) * value,
                          closedPosition.y + (openPosition.y - closedPosition.y) * value};
}

} // namespace Veltra::UI

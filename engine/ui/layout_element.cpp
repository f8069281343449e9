/*
 * Gives its object a RectTransform on creation and stores NaN or infinite sizes as -1.
 */
#include "engine/ui/layout_element.h"

#include "engine/ui/rect_transform.h"

#include <cmath>

namespace Engine {

void LayoutElement::OnCreate() { RectTransform::Ensure(GetGameObject()); }

float LayoutElement::Checked(float size) { return std::isfinite(size) ? size : -1.0f; }

} // namespace Engine

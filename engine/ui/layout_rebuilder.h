#pragma once

namespace Engine {

class RectTransform;

// Layouts settle by themselves every frame before drawing; this runs one at once, for code
// that reads positions in the same frame.
struct LayoutRebuilder {
    // Sizes are gathered children first, then set parents first: horizontally, then vertically.
    static void ForceRebuildLayoutImmediate(RectTransform* layoutRoot);
};

} // namespace Engine

#pragma once

#include "ui/wheels/wheeled_ui_rect_transform_item.h"

namespace Engine {
class Image;
} // namespace Engine

namespace Veltra::UI {

// A wheel item shown as one UI image.
class WheeledUIImageItem : public WheeledUIRectTransformItem {
public:
    // Set in the editor.
    Engine::Weak<Engine::Image> Renderer;

    // The image's alpha; red, green and blue stay.
    void SetAlpha(float alpha) override;
    float CurrentAlpha() const override;
};

} // namespace Veltra::UI

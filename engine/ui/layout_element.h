#pragma once

#include "engine/core/component.h"
#include "engine/ui/layout_interfaces.h"

namespace Engine {

// Sizes an object asks of the layout group above it, overriding what its graphics would ask
// (-1 leaves a size to them); or leaves the object out of the layout altogether.
class LayoutElement : public Component, public ILayoutElement, public ILayoutIgnorer {
public:
    bool IgnoreLayout() const override { return _ignoreLayout; }
    void SetIgnoreLayout(bool ignore) { _ignoreLayout = ignore; }
    float MinWidth() const override { return _minWidth; }
    void SetMinWidth(float width) { _minWidth = Checked(width); }
    float MinHeight() const override { return _minHeight; }
    void SetMinHeight(float height) { _minHeight = Checked(height); }
    float PreferredWidth() const override { return _preferredWidth; }
    void SetPreferredWidth(float width) { _preferredWidth = Checked(width); }
    float PreferredHeight() const override { return _preferredHeight; }
    void SetPreferredHeight(float height) { _preferredHeight = Checked(height); }
    // Shares of the space left over; 0 takes none.
    float FlexibleWidth() const override { return _flexibleWidth; }
    void SetFlexibleWidth(float width) { _flexibleWidth = Checked(width); }
    float FlexibleHeight() const override { return _flexibleHeight; }
    void SetFlexibleHeight(float height) { _flexibleHeight = Checked(height); }
    int LayoutPriority() const override { return _layoutPriority; }
    void SetLayoutPriority(int priority) { _layoutPriority = priority; }

protected:
    void OnCreate() override;

private:
    // A size that is not a number means none.
    static float Checked(float size);

    bool _ignoreLayout = false;
    float _minWidth = -1, _minHeight = -1;
    float _preferredWidth = -1, _preferredHeight = -1;
    float _flexibleWidth = -1, _flexibleHeight = -1;
    int _layoutPriority = 1;
};

} // namespace Engine

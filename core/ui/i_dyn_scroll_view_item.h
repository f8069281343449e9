#pragma once

namespace Veltra {

// A component of a scroll-list widget that shows the widget's data item.
template <typename T>
class IDynScrollViewItem {
public:
    virtual ~IDynScrollViewItem() = default;
    virtual void SetData(const T& item) = 0;
    // The widget's item is none; a widget that shows nothing then need not override this.
    virtual void ClearData() {}
};

} // namespace Veltra

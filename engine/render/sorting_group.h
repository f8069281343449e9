#pragma once

#include "engine/core/component.h"

#include <string>
#include <string_view>

namespace Engine {

// Sorts every renderer on its object and below as one unit, at the group's layer and order;
// inside the unit the renderers keep their own order.
class SortingGroup : public Component {
public:
    int SortingLayerID() const { return _sortingLayerId; }
    // An unknown id or name is refused with a warning.
    void SetSortingLayerID(int id);
    std::string SortingLayerName() const;
    void SetSortingLayerName(std::string_view name);
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int _sortingLayerId = 0;
    int _sortingOrder = 0;
};

} // namespace Engine

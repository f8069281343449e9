#include "actors/static_2d_object.h"

namespace Veltra {

void Static2DObject::OnCreate() {
    Base2DActor::OnCreate();
    SetRotationAnimationEnabled(false);
}

void Static2DObject::UpdateSortingLayers(std::optional<std::int32_t> /*setSortingLayer*/, bool /*recurse*/) {}

} // namespace Veltra

#pragma once

#include "actors/base_2d_actor.h"

namespace Veltra {

// The actor of fixed things: fields, machines, shelves, stands. Never grabbed, never turned,
// its layers stay as authored; it may still hold what is put on it.
class Static2DObject : public Base2DActor {
public:
    bool CanGrab() override { return false; }
    void UpdateSortingLayers(std::optional<std::int32_t> setSortingLayer, bool recurse) override;

protected:
    void OnCreate() override;
};

} // namespace Veltra

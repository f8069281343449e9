/*
 * Stores a world position with a weak reference to the parent, which it does not own.
 */
#include "actors/drag/transform_data.h"

#include "engine/core/transform.h"

namespace Studio::Brackwell::Hoistel::Data {

TransformData::TransformData(Engine::Vector3 worldPosition, Engine::Transform* parent)
    : _parent(parent), _worldPosition(worldPosition) {}

} // namespace Studio::Brackwell::Hoistel::Data

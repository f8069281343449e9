#pragma once

#include "engine/core/object.h"
#include "engine/math/vector3.h"

namespace Engine {
class Transform;
}

namespace Studio::Brackwell::Hoistel::Data {

namespace Abstractions {

class ITransformData {
public:
    virtual ~ITransformData() = default;
    virtual Engine::Transform* Parent() const = 0;
    virtual Engine::Vector3 WorldPosition() const = 0;
};

} // namespace Abstractions

// One place a dragged object was: under which parent (none for a scene root) and where.
class TransformData final : public Abstractions::ITransformData {
public:
    TransformData(Engine::Vector3 worldPosition, Engine::Transform* parent);

    Engine::Transform* Parent() const override { return _parent.Get(); }
    Engine::Vector3 WorldPosition() const override { return _worldPosition; }

private:
    Engine::Weak<Engine::Transform> _parent;
    Engine::Vector3 _worldPosition;
};

} // namespace Studio::Brackwell::Hoistel::Data

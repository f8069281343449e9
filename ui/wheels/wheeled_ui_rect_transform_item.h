#pragma once

#include "engine/core/component.h"
#include "engine/math/vector3.h"

namespace Engine {
class RectTransform;
class Transform;
} // namespace Engine

namespace Veltra::UI {

// Everything that can sit in a slot transform of a wheel.
class IWheeledUIItem {
public:
    virtual ~IWheeledUIItem() = default;

    virtual void SetScale(float scale) = 0;
    virtual void SetAlpha(float alpha) = 0;
    virtual float CurrentAlpha() const = 0;
    virtual void SetParent(Engine::Transform* toTransform, bool worldPositionStays) = 0;
    // Part of the way (clamped to 0..1) between the origins of two slot transforms.
    virtual void SetPositionBetweenTransforms(Engine::Transform* startTransform, Engine::Transform* endTransform,
                                              float percentage) = 0;
    // Part of the way (clamped to 0..1) between two points of the parent's space.
    virtual void SetPositionBetweenLocalPoints(const Engine::Vector3& localStart, const Engine::Vector3& localTarget,
                                               float percentage) = 0;
    virtual Engine::Vector3 LocalPosition() const = 0;
    virtual void SetLocalPosition(const Engine::Vector3& position) = 0;
    // Index of the item's entry in its wheel's data.
    virtual int Index() const = 0;
    virtual void SetIndex(int index) = 0;
};

// The base of the wheel items: a UI object placed by its anchored position, resting at the
// origin of its slot transform plus the offset its template gave it.
class WheeledUIRectTransformItem : public Engine::Component, public IWheeledUIItem {
public:
    Engine::RectTransform* ThisRectTransform() const { return _thisRectTransform.Get(); }
    // Its anchored position when it was made.
    const Engine::Vector3& InitialOffset() const { return _initialOffset; }

    void SetScale(float scale) override;
    void SetParent(Engine::Transform* toTransform, bool worldPositionStays) override;
    void SetPositionBetweenTransforms(Engine::Transform* startTransform, Engine::Transform* endTransform,
                                      float percentage) override;
    void SetPositionBetweenLocalPoints(const Engine::Vector3& localStart, const Engine::Vector3& localTarget,
                                       float percentage) override;
    // (anchored x, anchored y, 0).
    Engine::Vector3 LocalPosition() const override;
    // The anchored position becomes `position` plus the initial offset; z is dropped.
    void SetLocalPosition(const Engine::Vector3& position) override;
    int Index() const override { return _index; }
    void SetIndex(int index) override { _index = index; }

protected:
    void OnCreate() override;

private:
    Engine::Weak<Engine::RectTransform> _thisRectTransform;
    Engine::Vector3 _initialOffset;
    int _index = 0;
};

} // namespace Veltra::UI

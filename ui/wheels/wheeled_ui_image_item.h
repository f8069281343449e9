#pragma once

#include "engine/core/component.h"
#include "engine/math/vector3.h"

namespace Engine {
class Image;
class RectTransform;
class Transform;
} // namespace Engine

namespace Veltra::UI {

// An item of a wheel screen shown as one UI image, resting at the origin of its slot transform.
class WheeledUIImageItem : public Engine::Component {
public:
    // Set in the editor.
    Engine::Weak<Engine::Image> Renderer;
    // Index of the item's entry in its wheel.
    int Index = 0;

    Engine::RectTransform* ThisRectTransform() const { return _thisRectTransform.Get(); }
    // Its anchored position when it was made.
    const Engine::Vector3& InitialOffset() const { return _initialOffset; }

    void SetScale(float scale);
    // The image's alpha; red, green and blue stay.
    virtual void SetAlpha(float alpha);
    float CurrentAlpha() const;
    // Under `toTransform`, keeping its world position; when not `worldPositionStays` it then goes
    // to the transform's origin (plus its initial offset).
    void SetParent(Engine::Transform* toTransform, bool worldPositionStays);
    void SetLocalPosition(const Engine::Vector3& position);

protected:
    void OnCreate() override;

private:
    Engine::Weak<Engine::RectTransform> _thisRectTransform;
    Engine::Vector3 _initialOffset;
};

} // namespace Veltra::UI

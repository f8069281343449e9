#pragma once

#include "engine/core/component.h"

namespace Engine {
class Light2D;
}

namespace Veltra {

class LightObjectCollection;

// Enters the 2D light on its object into the scene's shared light collection while it exists.
class LightObject : public Engine::Component {
public:
    Engine::Weak<LightObjectCollection> _lights;

    Engine::Light2D* Light() const { return _light.Get(); }
    Engine::Transform* CachedTransform() const { return GetTransform(); }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Engine::Weak<Engine::Light2D> _light;
};

} // namespace Veltra

/*
 * Looks up the object's Light2D before joining the shared collection, so the lookup is done once
 * listed, and leaves on destruction.
 */
#include "flow/areas/light_object.h"

#include "flow/areas/light_object_collection.h"
#include "engine/render/light_2d.h"

namespace Veltra {

void LightObject::OnCreate() {
    _light = GetComponent<Engine::Light2D>();
    if (LightObjectCollection* lights = _lights.Get()) lights->Add(this);
}

void LightObject::OnDestroy() {
    if (LightObjectCollection* lights = _lights.Get()) lights->Remove(this);
}

} // namespace Veltra

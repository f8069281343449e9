#pragma once

namespace Veltra {

// A checked cast with a success flag: result is the object as a T, or none.
//   Engine::Component* component = ...;
//   Engine::Camera* camera;
//   if (ObjectCast::TryCast(component, camera)) camera->SetDepth(1);
struct ObjectCast {
    template <typename T, typename U> static bool TryCast(U* object, T*& result) {
        result = dynamic_cast<T*>(object);
        return result != nullptr;
    }
};

} // namespace Veltra

#pragma once

namespace Engine {
class GameObject;
}
namespace Veltra {
class PlayArea;
}

namespace Farmyard::Content {

// The carrot kind (inventory id "carrot") the field's plant grows.
void RegisterFarmFieldAssets();

// Dresses `object` as a carrot, as the field grows them.
void Carrot(Engine::GameObject& object);

// A field at the farm's right, planted with carrots that sprout and ripen after a few seconds
// into two carrots on the plant; the last one taken empties the field.
void BuildFarmField(Veltra::PlayArea* area);

} // namespace Farmyard::Content

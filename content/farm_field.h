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

// A field's two states, the same for every field of the farm.
inline constexpr const char* kFieldEmpty = "field.empty";
inline constexpr const char* kFieldPlanted = "field.planted";

// Dresses `object` as a carrot, as the field grows them.
void Carrot(Engine::GameObject& object);

// A bag of seeds that plants `planted` (an object template's name) in an empty field it is
// carried over; `picture`, when set, shows the kind on the bag as its second picture.
struct SeedKind {
    const char* name;
    const char* id;
    // Each kind plants through an ability of its own.
    const char* abilityId;
    const char* planted;
    const char* picture;
};
void DressSeedBag(Engine::GameObject& object, const SeedKind& kind);

// A field at the farm's right, planted with carrots that sprout and ripen after a few seconds
// into two carrots on the plant; the last one taken empties the field.
void BuildFarmField(Veltra::PlayArea* area);

} // namespace Farmyard::Content

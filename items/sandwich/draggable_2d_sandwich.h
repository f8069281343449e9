#pragma once

#include "actors/draggable_2d_object.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

#include <optional>
#include <vector>

namespace Engine {
class BoxCollider2D;
class ObjectTemplate;
class SpriteRenderer;
} // namespace Engine

namespace Veltra {

class SandwichMakerData;

// A sandwich a child can carry to a character: the stack it was made of, bottom first, shown as
// one layer per filling between the two breads. Besides the object's keys its actor chunk holds
// the stack, so that a sandwich comes back as it was made:
//
//     "sandwich_ingredient_count"   Int     entries of the stack
//     "sandwich_ingredient_" + i    String  the ingredient asset's name, bottom first
//
// A chunk without the count (written before sandwiches kept their stack) loads as the plain
// template.
class Draggable2DSandwich : public Draggable2DObject {
public:
    // Set in the editor.
    Engine::Weak<Engine::Transform> _upperBreadTransform;
    // One layer: its root carries the layer's sprite renderer.
    Engine::Weak<Engine::ObjectTemplate> _ingredientTemplate;
    // From one layer to the next, in the layer parent's space.
    Engine::Vector3 _ingredientOffset{0, 0.1f, 0};
    Engine::Weak<Engine::BoxCollider2D> _collider;
    Engine::Weak<Engine::SpriteRenderer> _topBreadSprite;
    Engine::Weak<Engine::SpriteRenderer> _bottomBreadSprite;
    Engine::Weak<Engine::Transform> _ingredientParent;

    std::vector<SandwichMakerData*> SandwichIngredientData() const;
    int LayerCount() const { return static_cast<int>(_ingredients.size()); }
    // Bread dresses both slices; a filling becomes a new layer on top of the others, the top
    // bread moving up over it and the body growing with it.
    void AddIngredient(SandwichMakerData* data, bool updateRenderers);
    // Rebuilds the layers from `list` (entries that are not set left out) and keeps a copy of it.
    void SetIngredients(const std::vector<SandwichMakerData*>& list);

    Engine::Routine SaveRoutine(std::shared_ptr<StorageChunk> chunk, Engine::Promise<void> promise,
                                Engine::Weak<Engine::Component> caller, Quillfen::OvistatContext parentContext) override;
    Engine::Routine LoadRoutine(std::shared_ptr<StorageChunk> chunk, Engine::Promise<void> promise,
                                Engine::Weak<Engine::Component> caller, Quillfen::OvistatContext parentContext) override;

private:
    void ClearLayers();
    void LoadIngredients(StorageChunk& chunk);

    std::vector<Engine::Weak<Engine::SpriteRenderer>> _ingredients;
    std::vector<Engine::Weak<SandwichMakerData>> _sandwichIngredientData;
    // The body as authored, which the layers grow from.
    std::optional<std::pair<Engine::Vector2, Engine::Vector2>> _authoredBody;
};

} // namespace Veltra

/*
 * Builds a sandwich's look from its stack of ingredient data and stores that stack with the
 * object. SetIngredients is the central path: it clears the old layers, adds each entry through
 * AddIngredient and records the entry for saving. Loading resolves the saved names to assets and
 * ends in the same method. The layers and the recorded stack are separate lists, since bread is
 * recorded but makes no layer.
 */
#include "items/sandwich/draggable_2d_sandwich.h"

#include "items/sandwich/sandwich_maker_data.h"

#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_value.h"

#include <string>

namespace Veltra {

namespace {

// These keys are part of the saved data; under another count key, existing chunks would load as if
// they held no stack.
const char* const kIngredientCount = "sandwich_ingredient_count";

std::string IngredientKey(std::size_t index) { return "sandwich_ingredient_" + std::to_string(index); }

} // namespace

std::vector<SandwichMakerData*> Draggable2DSandwich::SandwichIngredientData() const {
    // Entries whose asset is no longer there are dropped, and the rest keep their order.
    std::vector<SandwichMakerData*> list;
    for (const auto& entry : _sandwichIngredientData)
        if (SandwichMakerData* data = entry.Get()) list.push_back(data);
    return list;
}

// Layers

void Draggable2DSandwich::AddIngredient(SandwichMakerData* data, bool updateRenderers) {
    // Changes only the look. The stack that gets saved is filled by SetIngredients, so a filling
    // added directly here is not saved.
    if (!data) return;
    if (data->isBread) {
        if (Engine::SpriteRenderer* top = _topBreadSprite.Get()) top->SetSprite(data->itemSprite.Get());
        if (Engine::SpriteRenderer* bottom = _bottomBreadSprite.Get()) bottom->SetSprite(data->itemSprite.Get());
        return;
    }
    // A sandwich made without layers still knows its stack.
    if (!_ingredientTemplate) return;
    // The number of layers before this one. With an offset of 0.1 and two layers present, the new
    // layer sits at 0.3 and the top bread at 0.4.
    const float n = static_cast<float>(_ingredients.size());
    Engine::GameObject* layer = Engine::Instantiate(_ingredientTemplate.Get(), _ingredientParent.Get());
    auto* renderer = layer ? layer->GetComponent<Engine::SpriteRenderer>() : nullptr;
    if (!renderer) {
        // A layer without a renderer could not be tracked in the layer list, so it is removed at
        // once.
        if (layer) Engine::Object::DestroyImmediate(layer);
        Engine::Debug::LogError("[Draggable2DSandwich] the ingredient template makes no sprite renderer; " +
                                data->GetName() + " is left out");
        return;
    }
    layer->GetTransform()->SetLocalPosition(_ingredientOffset * (n + 1));
    renderer->SetSprite(data->itemSprite.Get());
    layer->SetActive(true);
    if (Engine::Transform* top = _upperBreadTransform.Get()) top->SetLocalPosition(_ingredientOffset * (n + 2));
    if (Engine::BoxCollider2D* body = _collider.Get()) {
        // Captured once, before the first growth, so later layers are measured from the authored
        // body and growth does not compound.
        if (!_authoredBody) _authoredBody = std::make_pair(body->Size(), body->Offset());
        // Grows upwards from the authored body's bottom.
        const float added = _ingredientOffset.y * (n + 1);
        const auto& [size, offset] = *_authoredBody;
        body->SetSize({body->Size().x, size.y + added});
        // Half the added height goes into the offset to keep the bottom edge in place. A height of
        // 1 at offset 0 has its bottom at -0.5; with 0.3 added, height 1.3 at offset 0.15 still
        // does.
        body->SetOffset({offset.x, offset.y + 0.5f * added});
    }
    _ingredients.emplace_back(renderer);
    if (updateRenderers) SetRenderers();
}

void Draggable2DSandwich::SetIngredients(const std::vector<SandwichMakerData*>& list) {
    ClearLayers();
    _sandwichIngredientData.clear();
    for (SandwichMakerData* entry : list) {
        if (!entry) continue;
        // Renderers are updated once after the loop instead of for each entry.
        AddIngredient(entry, false);
        // Recorded even when no layer was made, so the stack is still complete when saved.
        _sandwichIngredientData.emplace_back(entry);
    }
    SetRenderers();
}

void Draggable2DSandwich::ClearLayers() {
    // Destroyed immediately, so old layers do not stand beside the new ones during a rebuild.
    for (const auto& layer : _ingredients)
        if (Engine::SpriteRenderer* renderer = layer.Get()) Engine::Object::DestroyImmediate(renderer->GetGameObject());
    _ingredients.clear();
}

// Save and load

Engine::Routine Draggable2DSandwich::SaveRoutine(std::shared_ptr<StorageChunk> chunk, Engine::Promise<void> promise,
                                                 Engine::Weak<Engine::Component> caller,
                                                 Quillfen::OvistatContext parentContext) {
    // Written before the object's own save, which is handed the promise, so the stack is in the
    // chunk before that save can report completion.
    if (chunk) {
        const std::vector<SandwichMakerData*> stack = SandwichIngredientData();
        // The count comes from the filtered list, so the numbered keys run without gaps.
        chunk->SetInt(kIngredientCount, static_cast<std::int32_t>(stack.size()));
        for (std::size_t i = 0; i < stack.size(); ++i) chunk->SetString(IngredientKey(i), stack[i]->GetName());
    }
    Engine::RoutineHandle object = Engine::StartRoutine(
        caller.Get() ? caller.Get() : this, Draggable2DObject::SaveRoutine(chunk, promise, caller, parentContext));
    co_await object;
}

Engine::Routine Draggable2DSandwich::LoadRoutine(std::shared_ptr<StorageChunk> chunk, Engine::Promise<void> promise,
                                                 Engine::Weak<Engine::Component> caller,
                                                 Quillfen::OvistatContext parentContext) {
    // The sandwich may be destroyed while its object loads; the caller's promise is settled either
    // way.
    const Engine::Weak<Draggable2DSandwich> self = this;
    // The object's own load settles its promise; the stack is read after it, before the caller hears.
    Engine::Promise<void> object;
    Engine::RoutineHandle loading = Engine::StartRoutine(
        caller.Get() ? caller.Get() : this, Draggable2DObject::LoadRoutine(chunk, object, caller, parentContext));
    if (object.IsPending()) object.BindToRoutine(loading);
    co_await object;
    // The stack is read even if the object's load was rejected; the error is passed on afterwards.
    if (self && chunk) self->LoadIngredients(*chunk);
    if (object.IsRejected())
        promise.Reject(object.Error());
    else
        promise.Resolve();
}

void Draggable2DSandwich::LoadIngredients(StorageChunk& chunk) {
    // Leaves the template's look untouched, unlike a stored count of 0, which clears the layers.
    if (!chunk.HasKey(kIngredientCount)) return;
    std::vector<SandwichMakerData*> stack;
    const int count = ReadCount(chunk, kIngredientCount);
    for (int i = 0; i < count; ++i) {
        const std::string key = IngredientKey(static_cast<std::size_t>(i));
        const std::string name = chunk.HasKey(key) ? ReadOrDefault(chunk, key, std::string()) : std::string();
        SandwichMakerData* data = name.empty() ? nullptr : Engine::Assets::Find<SandwichMakerData>(name);
        if (!data) {
            Engine::Debug::LogWarning("[Draggable2DSandwich] " + chunk.ID() + " names no ingredient \"" + name +
                                      "\" at " + key + "; it is left out");
            // The stack closes up over a skipped entry: three names with an unknown middle one
            // give a stack of two.
            continue;
        }
        stack.push_back(data);
    }
    SetIngredients(stack);
}

} // namespace Veltra

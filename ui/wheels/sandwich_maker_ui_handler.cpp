#include "ui/wheels/sandwich_maker_ui_handler.h"

#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "ui/wheels/sandwich_maker_ingredient.h"
#include "ui/wheels/wheeled_ui_pile.h"

namespace Veltra::UI {

SandwichMakerUIHandler::SandwichMakerUIHandler(Engine::ObjectTemplate* ingredientTemplate,
                                               std::vector<WheeledUIPile>& piles)
    : IngredientTemplate(ingredientTemplate), _piles(piles) {}

SandwichMakerIngredient* SandwichMakerUIHandler::GenerateAsset(SandwichMakerData* data) {
    SandwichMakerIngredient* item = nullptr;
    while (!item && !_pool.empty()) {
        item = _pool.front().Get();
        _pool.pop_front();
    }
    if (!item) {
        Engine::GameObject* made = Engine::Instantiate(IngredientTemplate.Get());
        item = made ? made->GetComponent<SandwichMakerIngredient>() : nullptr;
        if (!item) {
            if (made) Engine::Object::Destroy(made);
            Engine::Debug::LogError("[SandwichMakerUIHandler] the ingredient template makes no SandwichMakerIngredient");
            return nullptr;
        }
    }
    item->SetFromIngredient(data, 1, 1);
    return item;
}

void SandwichMakerUIHandler::PoolFinishedAsset(SandwichMakerIngredient* item) {
    if (!item) return;
    item->GetGameObject()->SetActive(false);
    _pool.emplace_back(item);
}

WheeledUIPile* SandwichMakerUIHandler::GetPile(int offset) {
    for (WheeledUIPile& pile : _piles)
        if (pile.OffsetFromZero == offset) return &pile;
    return nullptr;
}

} // namespace Veltra::UI

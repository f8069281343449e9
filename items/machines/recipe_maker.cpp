/*
 * Steps a machine through its recipe collection and turns actors from its intake shelf into the
 * shown recipe's product. OnButtonPressed receives the button notifications and either moves the
 * recipe index and redraws the displays, or hands over to the derived class through OnGoPressed.
 * TakeIngredients only chooses actors, so it has to come before IntakeIngredients, which slides
 * the chosen ones away and destroys them. RequestProduct and SlideOut then deal with the result.
 * The recipe index and the busy mark are the state these steps share.
 */
#include "items/machines/recipe_maker.h"

#include "abilities/interactions/interaction_kinds.h"
#include "actors/actor_template.h"
#include "actors/drag/hoistel.h"
#include "actors/factories/addressable_actor_factory.h"
#include "core/notifications/notification_center.h"
#include "core/tags/tag_query.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/particle_system.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "flow/areas/area.h"
#include "items/machines/machine_effects.h"
#include "items/recipes/recipe_ingredient_display.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace Veltra {

namespace {

Engine::Vector2 Flat(const Engine::Vector3& at) { return {at.x, at.y}; }

} // namespace

// Lifecycle

void RecipeMaker::OnStart() {
    Static2DObject::OnStart();
    // Stored in a member because OnDestroy has to hand the same handler back to RemoveObserver.
    _handler = NotificationHandler::Bind<&RecipeMaker::OnButtonPressed>(this);
    NotificationCenter::Instance().AddObserver(_handler, NotificationInteraction::InteractEventName);
    // A missing or empty collection only warns, and the machine stays registered for its buttons.
    // Otherwise the displays are filled here, so they match the starting index before any arrow is
    // pressed.
    const CounterRecipeCollection* recipes = _recipes.Get();
    if (!recipes)
        Engine::Debug::LogWarning(Message(Engine::format("The recipe collection for the {} is missing.", ClassName())));
    else if (recipes->Count() == 0)
        Engine::Debug::LogWarning(Message(Engine::format("There are no recipes for the {}.", ClassName())));
    else
        UpdateSpawner();
}

void RecipeMaker::OnDestroy() {
    // The handler is bound in OnStart, so one that is still none has nothing to unregister.
    if (!_handler.IsNone()) NotificationCenter::Instance().RemoveObserver(_handler, NotificationInteraction::InteractEventName);
    Static2DObject::OnDestroy();
}

// Recipes and buttons

CounterRecipe* RecipeMaker::CurrentRecipe() const {
    // The index is checked against the collection's present count on each call. With 3 recipes, 0
    // to 2 give a recipe and 3 gives null, so callers must test the result.
    const CounterRecipeCollection* recipes = _recipes.Get();
    if (!recipes || _currentRecipeIndex < 0 || _currentRecipeIndex >= recipes->Count()) return nullptr;
    return recipes->At(_currentRecipeIndex);
}

void RecipeMaker::OnButtonPressed(Engine::Object* /*sender*/, const NotificationArgument& argument) {
    // Has to come first: it guarantees that the collection exists and that the count used as a
    // divisor below is not zero.
    if (!HasRecipes()) {
        Engine::Debug::LogError(Message(Engine::format(
            "There are no recipes for the {}, so we cannot scroll through the recipes available.", ClassName())));
        return;
    }
    Engine::Object* pressed = argument.GetObject();
    if (!pressed) {
        Engine::Debug::LogWarning(Message("OnButtonPressed was called with a null object in the actorObj parameter"));
        return;
    }
    auto* button = dynamic_cast<Actor*>(pressed);
    if (!button) {
        Engine::Debug::LogWarning(Message("OnButtonPressed was called with a non-Actor object in the actorObj parameter"));
        return;
    }
    // The busy mark blocks the arrows as well as the go button, so a press cannot change the shown
    // recipe during production.
    if (_isSpawning) return;
    const int count = _recipes->Count();
    if (button == _goButtonActor.Get()) {
        PlayOnce(ButtonSkeleton(), _centerButtonPress);
        PlaySounds(centerSFX);
        OnGoPressed();
    } else if (button == _leftButtonActor.Get()) {
        PlayOnce(ButtonSkeleton(), _leftButtonPress);
        PlaySounds(leftSFX);
        // Adding the count first keeps the left side of % from going negative, which in C++ would
        // give a negative index. With 4 recipes, index 0 becomes (0 + 4 - 1) % 4 = 3, and index 2
        // becomes 5 % 4 = 1.
        _currentRecipeIndex = (_currentRecipeIndex + count - 1) % count;
        UpdateSpawner();
    } else if (button == _rightButtonActor.Get()) {
        PlayOnce(ButtonSkeleton(), _rightButtonPress);
        PlaySounds(rightSFX);
        // Wraps at the end: with 4 recipes, index 3 becomes 4 % 4 = 0.
        _currentRecipeIndex = (_currentRecipeIndex + 1) % count;
        UpdateSpawner();
    }
}

void RecipeMaker::UpdateSpawner() {
    const CounterRecipe* recipe = CurrentRecipe();
    if (!recipe) {
        Engine::Debug::LogError(Message("Current recipe is null"));
        return;
    }
    const ActorTemplate* product = recipe->ResultTemplate();
    // A recipe without a product leaves the previous picture in place.
    if (Engine::Image* picture = _recipeResultRenderer.Get(); picture && product) picture->SetSprite(product->PreviewSprite());
    const std::vector<CounterRecipe::Ingredient>& ingredients = recipe->Ingredients();
    const int shown = static_cast<int>(ingredients.size());
    if (_displays.size() < ingredients.size())
        Engine::Debug::LogWarning(Message(Engine::format(
            "{} only has {} displays, can't hold all {} ingredients in the current recipe, only displaying first available ones",
            MakerName(), _displays.size(), ingredients.size())));
    // Runs over the displays, not the ingredients, so leftovers of a longer recipe get cleared.
    // With 3 displays and 2 ingredients, displays 0 and 1 are filled and 2 is cleared. A display
    // that is gone still uses up its index, so the ingredient at that index is not shown.
    for (std::size_t i = 0; i < _displays.size(); ++i) {
        RecipeIngredientDisplay* display = _displays[i].Get();
        if (!display) continue;
        if (i < ingredients.size()) {
            display->SetIngredient(ingredients[i]);
            // The second argument is the index of the last ingredient, not the count: two
            // ingredients pass (0, 1) and (1, 1). It follows the recipe even when there are fewer
            // displays.
            display->SetPositionBasedOnIndex(static_cast<int>(i), shown - 1);
        } else {
            display->ClearIngredient();
        }
    }
    if (Engine::GameObject* plus = _ingredientPlus.Get()) plus->SetActive(ingredients.size() == 2);
}

// Ingredients

std::vector<Actor*> RecipeMaker::GetActorsOnIntakeShelf() {
    std::vector<Actor*> actors;
    const Engine::Transform* shelf = _intakeShelf.Get();
    if (!shelf) return actors;
    // Looks at direct children only and skips those without an Actor. Child order matters, because
    // SelectUsedIngredients lets earlier actors fill the demand first.
    for (int i = 0; i < shelf->ChildCount(); ++i)
        if (auto* actor = shelf->GetChild(i)->GetComponent<Actor>()) actors.push_back(actor);
    return actors;
}

// Each refusal path tells OnRefused exactly once. The returned pointers are only a choice: the
// actors are still on the shelf until IntakeIngredients gets them.
std::optional<std::vector<Actor*>> RecipeMaker::TakeIngredients(const std::vector<Actor*>& onShelf) {
    if (onShelf.empty()) {
        OnRefused(Refusal::EmptyShelf);
        Engine::Debug::Log(Message("There were no ingredients on the intake shelf."));
        return std::nullopt;
    }
    std::optional<std::vector<Actor*>> used = SelectUsedIngredients(onShelf);
    if (!used) {
        OnRefused(Refusal::Short);
        Engine::Debug::Log(Message("Unable to use selected ingredients on intake to produce recipe"));
        return std::nullopt;
    }
    // Nothing is taken for a product that could never be made.
    const CounterRecipe* recipe = CurrentRecipe();
    // SelectUsedIngredients already returns none for a null recipe, which is refused as Short
    // above. It is virtual, though, so the recipe is tested again before it is dereferenced.
    if (!recipe || !recipe->ResultTemplate()) {
        Engine::Debug::LogError(Message("The current recipe names no product; nothing is taken from the shelf"));
        OnRefused(Refusal::NoProduct);
        return std::nullopt;
    }
    return used;
}

// Builds a list of demands, then lets each actor fill at most one unit, trying inventory ids
// before tag queries. For 2 "apple" plus 1 of a query that apples and pears match, a shelf of
// apple, pear, apple gives both apples to the id and the pear to the query. Actors that fill
// nothing are left out of the result.
std::optional<std::vector<Actor*>> RecipeMaker::SelectUsedIngredients(const std::vector<Actor*>& fromList) {
    const CounterRecipe* recipe = CurrentRecipe();
    if (!recipe) {
        Engine::Debug::LogError(Message("Current recipe is null"));
        return std::nullopt;
    }
    // Demand in the order it was first entered: by inventory id, then by query asset.
    std::vector<std::pair<std::string, std::int64_t>> byId;
    // Order counts here: an actor that matches several queries goes to the one entered first.
    std::vector<std::pair<const Tags::TagQuery*, std::int64_t>> byQuery;
    for (const CounterRecipe::Ingredient& ingredient : recipe->Ingredients()) {
        // An ingredient that has both a template and a query is demanded by its id; the query is
        // then not looked at.
        if (const ActorTemplate* kind = ingredient.ingredient.Get()) {
            const std::string id = kind->InventoryID().Value();
            if (id.empty()) {
                Engine::Debug::LogError(Message("An ingredient for the current recipe does not have an item id defined."));
                continue;
            }
            auto known = std::find_if(byId.begin(), byId.end(), [&id](const auto& entry) { return entry.first == id; });
            if (known != byId.end()) {
                Engine::Debug::LogWarning(Message("An ingredient appears multiple times in the same current recipe."));
                // Repeated ids are merged into one demand: entries of 2 and 3 become 5.
                known->second += ingredient.count;
            } else {
                byId.emplace_back(id, ingredient.count);
            }
        } else if (const Tags::TagQuery* query = ingredient.ingredientQuery.Get()) {
            // Queries are merged by asset pointer, so two different assets stay separate demands
            // even if they match the same tags.
            auto known = std::find_if(byQuery.begin(), byQuery.end(), [query](const auto& entry) { return entry.first == query; });
            if (known != byQuery.end())
                known->second += ingredient.count;
            else
                byQuery.emplace_back(query, ingredient.count);
        } else {
            Engine::Debug::LogError(
                Message("An ingredient for the current recipe has neither an inventory ID defined nor a query defined."));
        }
    }

    std::vector<Actor*> used;
    for (Actor* actor : fromList) {
        if (!actor) continue;
        const ActorTemplate* kind = actor->Template();
        if (!kind) {
            Engine::Debug::LogWarning(
                Message("A provided ingredient does not have an ActorTemplate, and cannot be used to match a recipe"));
            continue;
        }
        const std::string id = kind->InventoryID().Value();
        if (id.empty()) {
            Engine::Debug::LogWarning(Message(
                "A provided ingredient's ActorTemplate does not have an inventoryID defined, and cannot be used to match a recipe"));
            continue;
        }
        // An entry stays until an actor takes it, even one authored with a count of 0 or less.
        auto wanted = std::find_if(byId.begin(), byId.end(), [&id](const auto& entry) { return entry.first == id; });
        if (wanted != byId.end()) {
            used.push_back(actor);
            // A demand of 2 drops to 1 and stays, then reaches 0 and is erased, so later actors
            // with this id can go to a query. Erasing invalidates the iterator, which is why the
            // loop moves on without touching it again.
            if (--wanted->second <= 0) byId.erase(wanted);
            continue;
        }
        // Reached only when no id demand wants this actor, so a query cannot take an actor that an
        // id still needs.
        Tags::TagContainer* tags = actor->GetTagContainer();
        auto matching =
            std::find_if(byQuery.begin(), byQuery.end(), [tags](const auto& entry) { return entry.first->Match(tags); });
        if (matching != byQuery.end()) {
            used.push_back(actor);
            if (--matching->second <= 0) byQuery.erase(matching);
        }
    }
    // Filled demands are erased, so two empty lists mean that the whole recipe is covered.
    if (byId.empty() && byQuery.empty()) return used;

    // The counts logged are what is still lacking: 3 wanted with 1 on the shelf reads "[id: 2]".
    std::string missing;
    for (const auto& [id, count] : byId) missing += Engine::format("[{}: {}]", id, count);
    for (const auto& [query, count] : byQuery) missing += Engine::format("[{}: {}]", query->GetName(), count);
    Engine::Debug::Log(Message("Not all ingredients were present, could not make recipe: " + missing));
    return std::nullopt;
}

// Production steps

void RecipeMaker::IntakeIngredients(const std::vector<Actor*>& ingredients) {
    const Engine::Transform* target = _intakeAnimationTarget.Get();
    // Without a target the ingredients slide to the machine's own position.
    const Engine::Vector2 to = target ? Flat(target->Position()) : Flat(GetTransform()->Position());
    // Entries are dereferenced unchecked, so the list must hold no nulls; SelectUsedIngredients
    // leaves them out.
    for (Actor* ingredient : ingredients) {
        // The tween callbacks run after this method has returned, when the actor may already be
        // gone, so they hold weak references.
        Engine::Weak<Actor> moving = ingredient;
        Engine::Weak<Hoistel> draggable = ingredient->GetComponent<Hoistel>();
        Engine::Tween::Vector2(Flat(ingredient->GetTransform()->Position()), to, _animationTimeForIntakingIngredients,
                               [moving, draggable](Engine::Vector2 at) {
                                   // An actor that is disabled or has no Hoistel stops following
                                   // the tween, but is still destroyed when it completes.
                                   if (moving && moving->IsActiveAndEnabled() && draggable)
                                       draggable->ImmediatelyUpdatePosition(at);
                               })
            .OnComplete([moving] {
                if (moving) Engine::Object::Destroy(moving->GetGameObject());
            });
    }
}

Engine::Promise<Base2DActor*> RecipeMaker::RequestProduct(const CounterRecipe& recipe) {
    const ActorTemplate* product = recipe.ResultTemplate();
    AddressableActorFactory* factory = _actorFactory.Get();
    if (!product || !factory) {
        // Failure comes back as a rejected promise, so the caller handles it the same way as a
        // failed creation. A missing product is the reason given even if the factory is missing
        // too.
        Engine::Promise<Base2DActor*> none;
        none.Reject(product ? "no actor factory" : "the recipe names no product");
        return none;
    }
    const Engine::Transform* spawn = _outputSpawnPoint.Get();
    const Engine::Vector3 at = spawn ? spawn->Position() : GetTransform()->Position();
    Engine::Promise<Base2DActor*> made = factory->CreateActor(product->addressableLocation, _outputShelf.Get(), at);
    // The machine may be destroyed before the actor is made, so it is held weakly; in that case
    // the actor is not added to an area here.
    made.Then([self = Engine::Weak<RecipeMaker>(this)](Base2DActor* actor) {
        // An ordinary actor of the area from now on: it is saved with it.
        Area* area = self && actor ? self->CurrentArea() : nullptr;
        // The lookup by id keeps an actor that the area already knows from being added a second
        // time.
        if (area && area->FindActor(actor->ID(), true) != actor) area->AddActor(actor);
    });
    return made;
}

// Covers both ways to end up without a product: a rejected promise, and one that settled with
// null. Call it only once the promise has settled, since a pending one would be logged as the
// second case.
void RecipeMaker::ReportNoProduct(const Engine::Promise<Base2DActor*>& made) {
    const std::string why = made.IsRejected() ? made.Error() : std::string("the factory made no actor");
    Engine::Debug::LogError(Message("The product of the current recipe could not be made: " + why));
}

// The product must not be null. Without a spawn point the slide starts where the product is, and
// without a target it ends where it starts, so the product is held in place.
void RecipeMaker::SlideOut(Base2DActor* product) {
    const Engine::Transform* spawn = _outputSpawnPoint.Get();
    const Engine::Transform* target = _outputAnimationTarget.Get();
    const Engine::Vector2 from = spawn ? Flat(spawn->Position()) : Flat(product->GetTransform()->Position());
    const Engine::Vector2 to = target ? Flat(target->Position()) : from;
    Engine::Weak<Hoistel> draggable = product->Draggable();
    Engine::Tween::Vector2(from, to, _animationTimeForOutputtingResult, [draggable](Engine::Vector2 at) {
        if (draggable) draggable->ImmediatelyUpdatePosition(at);
    }).SetTarget(product);
}

// Helpers

void RecipeMaker::PlayOnce(Engine::SkeletonAnimation* skeleton, const std::string& animation) {
    internal::PlayOnce(skeleton, animation);
}

void RecipeMaker::PlayLooping(Engine::SkeletonAnimation* skeleton, const std::string& animation) {
    internal::PlayLooping(skeleton, animation);
}

void RecipeMaker::ClearTrack(Engine::SkeletonAnimation* skeleton, float mixSeconds) {
    // Fades track 0 to an empty animation over mixSeconds instead of cutting it off; a skeleton
    // without an animation state is left alone.
    if (skeleton && skeleton->GetAnimationState()) skeleton->GetAnimationState()->SetEmptyAnimation(0, mixSeconds);
}

SoundHandle RecipeMaker::PlaySounds(const Engine::Weak<SoundSet>& sounds) { return internal::PlaySounds(sounds); }

void RecipeMaker::StartParticles(const Engine::Weak<Engine::ParticleSystem>& particles) {
    if (Engine::ParticleSystem* system = particles.Get()) system->Play();
}

void RecipeMaker::StopParticles(const Engine::Weak<Engine::ParticleSystem>& particles) {
    if (Engine::ParticleSystem* system = particles.Get()) system->Stop();
}

std::string RecipeMaker::Message(std::string_view text) const { return Engine::format("[{}] {}", ClassName(), text); }

bool RecipeMaker::HasRecipes() const {
    const CounterRecipeCollection* recipes = _recipes.Get();
    return recipes && recipes->Count() > 0;
}

} // namespace Veltra

#pragma once

// What the food machine and the wood shed share: a static machine that shows one recipe of its
// collection at a time, steps through them with its arrow buttons and, on its go button, takes
// the ingredients from its intake shelf and turns them into the recipe's product. Its buttons
// are actors with a NotificationInteraction; every machine hears every button's
// "NotificationInteraction.Interact" and reacts only to its own.
//
// Selection happens before any ingredient is touched, so a shelf that cannot make the recipe
// loses nothing. The shown recipe and the busy mark live for the scene only; products are
// ordinary actors of the area and are saved with it.

#include "actors/static_2d_object.h"
#include "core/notifications/notification_handler.h"
#include "engine/async/promise.h"
#include "engine/async/routine.h"
#include "flow/sound/sound_manager.h"
#include "items/recipes/counter_recipe_collection.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Image;
class ParticleSystem;
class SkeletonAnimation;
} // namespace Engine

namespace Veltra {

class AddressableActorFactory;
class RecipeIngredientDisplay;
class SoundSet;

class RecipeMaker : public Static2DObject {
public:
    // Set in the editor.
    Engine::Weak<AddressableActorFactory> _actorFactory;
    // The recipes in stepping order.
    Engine::Weak<CounterRecipeCollection> _recipes;
    // Left to right.
    std::vector<Engine::Weak<RecipeIngredientDisplay>> _displays;
    // Shown only between exactly two ingredients.
    Engine::Weak<Engine::GameObject> _ingredientPlus;
    Engine::Weak<Engine::Image> _recipeResultRenderer;
    // Key of the keyed effects played on the machine when production starts.
    std::string _spawnStartEffectName = "start";
    // Seconds of scaled game time.
    float _animationTimeForIntakingIngredients = 0.5f;
    float _animationTimeForOutputtingResult = 0.5f;
    float _animationTimeForCreatingResult = 1;
    // Placed ingredients sit under the intake shelf and slide to its target when taken.
    Engine::Weak<Engine::Transform> _intakeShelf;
    Engine::Weak<Engine::Transform> _intakeAnimationTarget;
    // The product is made at the spawn point under the output shelf and slides to the target.
    Engine::Weak<Engine::Transform> _outputShelf;
    Engine::Weak<Engine::Transform> _outputSpawnPoint;
    Engine::Weak<Engine::Transform> _outputAnimationTarget;
    Engine::Weak<Actor> _goButtonActor;
    Engine::Weak<Actor> _leftButtonActor;
    Engine::Weak<Actor> _rightButtonActor;
    // Skeleton animation names; empty plays nothing.
    std::string _leftButtonPress;
    std::string _rightButtonPress;
    std::string _centerButtonPress;
    std::string _machineBouncing;
    Engine::Weak<Engine::ParticleSystem> _itemCompleteFX;
    Engine::Weak<Engine::ParticleSystem> _smokeL;
    Engine::Weak<Engine::ParticleSystem> _smokeR;
    Engine::Weak<SoundSet> leftSFX;
    Engine::Weak<SoundSet> rightSFX;
    Engine::Weak<SoundSet> centerSFX;
    Engine::Weak<SoundSet> conveyorSFX;
    Engine::Weak<SoundSet> creationSFX;
    Engine::Weak<SoundSet> cancelSFX;

    int CurrentRecipeIndex() const { return _currentRecipeIndex; }
    bool IsSpawning() const { return _isSpawning; }
    // The recipe at the current index, or none (no collection, no recipes, an index outside them).
    CounterRecipe* CurrentRecipe() const;

    // The handler of "NotificationInteraction.Interact": `argument` is the tapped actor.
    void OnButtonPressed(Engine::Object* sender, const NotificationArgument& argument);
    // Shows the current recipe: the product's picture and one ingredient per display.
    void UpdateSpawner();
    virtual std::vector<Actor*> GetActorsOnIntakeShelf();
    // The shelf actors the current recipe uses, in the order they were taken; none, with every
    // remaining demand logged, when the shelf cannot make it.
    virtual std::optional<std::vector<Actor*>> SelectUsedIngredients(const std::vector<Actor*>& fromList);

protected:
    void OnStart() override;
    void OnDestroy() override;

    // "FoodRecipeMaker", and "Food Maker" as the display warning names it.
    virtual std::string_view ClassName() const = 0;
    virtual std::string_view MakerName() const = 0;
    // The skeleton the button animations play on.
    virtual Engine::SkeletonAnimation* ButtonSkeleton() const = 0;
    virtual void OnGoPressed() = 0;
    // Why production did not start.
    enum class Refusal { EmptyShelf, Short, NoProduct };
    // What the machine does, besides the message, when production does not start.
    virtual void OnRefused(Refusal refusal) = 0;
    // The shelf's ingredients for the current recipe, or none with the message logged and
    // `OnRefused` told: an empty shelf, a shelf that cannot make the recipe, or a recipe that
    // names no product (refused before anything leaves the shelf).
    std::optional<std::vector<Actor*>> TakeIngredients(const std::vector<Actor*>& onShelf);
    void SetSpawning(bool spawning) { _isSpawning = spawning; }
    std::string Message(std::string_view text) const;

    // Each ingredient slides to the intake target and is destroyed with all it carries there.
    void IntakeIngredients(const std::vector<Actor*>& ingredients);
    // The product of `recipe`, made by the factory under the output shelf at the spawn point and
    // registered with the current area; rejected when it cannot be made.
    Engine::Promise<Base2DActor*> RequestProduct(const CounterRecipe& recipe);
    // Logs why the product was not made.
    void ReportNoProduct(const Engine::Promise<Base2DActor*>& made);
    void SlideOut(Base2DActor* product);

    static void PlayOnce(Engine::SkeletonAnimation* skeleton, const std::string& animation);
    static void PlayLooping(Engine::SkeletonAnimation* skeleton, const std::string& animation);
    static void ClearTrack(Engine::SkeletonAnimation* skeleton, float mixSeconds);
    static SoundHandle PlaySounds(const Engine::Weak<SoundSet>& sounds);
    static void StartParticles(const Engine::Weak<Engine::ParticleSystem>& particles);
    static void StopParticles(const Engine::Weak<Engine::ParticleSystem>& particles);

private:
    bool HasRecipes() const;

    int _currentRecipeIndex = 0;
    bool _isSpawning = false;
    // Kept from the first frame: a handler bound while the machine is being destroyed is none.
    NotificationHandler _handler;
};

} // namespace Veltra

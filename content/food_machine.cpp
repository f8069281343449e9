/*
 * Builds a machine that turns fruit from an intake shelf into juice or salad, both as kinds for
 * the actor factory and as one set placed in a play area. Small dressing functions put components,
 * pictures and assets on a bare object, and registration and scene building share them, so a
 * spawned thing and a placed one come out alike. Product kinds are made on demand and found again
 * by name, which lets the recipes refer to a product nobody has made yet. BuildFoodMachine then
 * joins shelf, machine, output spot and buttons through the machine's fields.
 */
#include "content/food_machine.h"

#include "content/actor_building.h"
#include "content/player_controller.h"
#include "content/sounds.h"
#include "content/ui_building.h"

#include "abilities/interactions/interaction_kinds.h"
#include "actors/actor_template.h"
#include "actors/draggable_2d_object.h"
#include "actors/factories/actor_factory_collection.h"
#include "actors/factories/addressable_actor_factory.h"
#include "actors/static_2d_object.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/particle_system_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/svg_pictures.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "flow/areas/play_area.h"
#include "flow/sound/sound_set.h"
#include "items/machines/food_recipe_maker.h"
#include "items/recipes/counter_recipe_collection.h"
#include "items/recipes/recipe_ingredient_display.h"

#include <string>

namespace Farmyard::Content {

using namespace Engine;
using namespace Veltra;

namespace {

const Vector3 kShelfAt{-12.35f, -2.2f, 0};
const Vector3 kMachineAt{-11.15f, -3, 0};
// From the machine's origin: the buttons on its panel, the funnel the ingredients go into, the
// chute the product comes out of, the sign above it.
constexpr float kButtonY = 0.97f;
const float kButtonXs[] = {-0.4f, 0, 0.4f};
const Vector3 kFunnel{-0.45f, 1.95f, 0};
// In the world the chute is at x -11.15 + 0.55 = -10.6, which leaves a product half a unit to
// travel to kOutputAt at -10.1.
const Vector3 kChute{0.55f, 0, 0};
const Vector3 kOutputAt{-10.1f, -3, 0};
constexpr float kSignY = 2.5f;
constexpr const char* kRecipes = "FoodMachineRecipes";
// Higher orders draw in front: buttons over the machine, products over both, smoke over the rest.
constexpr int kShelfOrder = 2, kMachineOrder = 3, kButtonOrder = 4, kProductOrder = 6, kSmokeOrder = 9;

SpriteRenderer* Looks(GameObject* object, const char* picture, int order) {
    auto* renderer = object->AddComponent<SpriteRenderer>();
    renderer->SetSprite(SvgPictures::Load(picture));
    renderer->SetSortingOrder(order);
    return renderer;
}

// A product kind, made before any product exists: the recipes name it.
struct ProductKind {
    // Stem of the asset names: AppleJuice gives AppleJuiceTemplate and AppleJuiceTags.
    const char* name;
    // KindOf turns this into the kind's addressable location, so RegisterKind has to be given the
    // same id or the recipe's result leads nowhere.
    const char* id;
    const char* tag;
    // Ties the product to its row in kCounted in game_modes.cpp; the two strings have to agree.
    const char* inventoryId;
    const char* picture;
    Vector2 size;
};
constexpr ProductKind kAppleJuice{"AppleJuice", "farm.apple_juice", "Thing.Food.Juice", "apple_juice", "farm/apple_juice",
                                  {0.3f, 0.55f}};
constexpr ProductKind kFruitSalad{"FruitSalad", "farm.fruit_salad", "Thing.Food.Salad", "fruit_salad",
                                  "farm/fruit_salad", {0.6f, 0.4f}};

// The kind as Dress2D makes it, with the product's inventory id and picture.
ActorTemplate* KindOf(const ProductKind& product) {
    const std::string name = std::string(product.name) + "Template";
    // Recipes and dressed products ask for the same kind, so the first call makes it and later
    // ones share it. A second template under this name would part a recipe's result from the
    // product's own kind.
    if (auto* known = Assets::Find<ActorTemplate>(name)) return known;
    auto* kind = Assets::Create<ActorTemplate>(name);
    kind->displayName = product.name;
    kind->tags = TagsOf(std::string(product.name) + "Tags", {product.tag});
    kind->addressableLocation = FactoryKey(product.id);
    kind->inventoryID = std::string(product.inventoryId);
    kind->previewSprite = SvgPictures::Load(product.picture);
    return kind;
}

void Product(GameObject& object, const ProductKind& product) {
    // Called for its effect only: the kind has to exist with its inventory id and picture before
    // Dress2D works under the same name.
    KindOf(product);
    Dress2D<Draggable2DObject>(&object, product.name, product.id, product.size, product.tag);
    Looks(&object, product.picture, kProductOrder);
}

// Makes a new asset on each call without looking for an old one, so it relies on the guard at the
// top of Recipes. The name serves as asset name and display name alike.
CounterRecipe* Recipe(const char* name, std::vector<CounterRecipe::Ingredient> ingredients, const ProductKind& product) {
    auto* recipe = Assets::Create<CounterRecipe>(name);
    recipe->_displayName = name;
    recipe->_ingredients = std::move(ingredients);
    recipe->_resultTemplate = KindOf(product);
    return recipe;
}

// The fruit's kinds exist once the test area's fruit has been dressed.
CounterRecipeCollection* Recipes() {
    if (auto* known = Assets::Find<CounterRecipeCollection>(kRecipes)) return known;
    auto* recipes = Assets::Create<CounterRecipeCollection>(kRecipes);
    // Asked for too early, the recipes would keep whatever these lookups gave, because later calls
    // return the finished collection and do not look again.
    ActorTemplate* apple = Assets::Find<ActorTemplate>("AppleTemplate");
    ActorTemplate* pear = Assets::Find<ActorTemplate>("PearTemplate");
    // Juice takes two apples, salad one apple and one pear. The empty braces leave the
    // ingredient's middle field at its default.
    recipes->Add(Recipe("Apple juice", {{apple, {}, 2}}, kAppleJuice));
    recipes->Add(Recipe("Fruit salad", {{apple, {}, 1}, {pear, {}, 1}}, kFruitSalad));
    return recipes;
}

Tags::TagQuery* FoodQuery() {
    // Shared by name, so a shelf from the factory and the one in the scene accept the same things.
    if (auto* known = Assets::Find<Tags::TagQuery>("FoodMachineIngredients")) return known;
    return Accepting("FoodMachineIngredients", {"Thing.Fruit", "Thing.Vegetable"});
}

// Fruit lands on the shelf's top board.
void IntakeShelf(GameObject& object) {
    auto* shelf = Dress2D<Static2DObject>(&object, "FoodMachineShelf", "farm.food_machine.shelf", {1.1f, 0.2f},
                                          "Thing.Furniture.Shelf");
    shelf->Draggable()->isDropOnly = true;
    Looks(&object, "farm/intake_shelf", kShelfOrder);
    HoldOnTop(shelf, FoodQuery(), 3);
}

// The aspect is kept so that pictures of different shapes fit the 36-pixel square unstretched, and
// raycasts are off so that the sign takes no touches.
Image* SignPicture(Transform* parent, const char* name, Vector2 position) {
    GameObject* object = UIRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {36, 36}, position);
    auto* image = object->AddComponent<Image>();
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    return image;
}

// The sign over the machine: the shown recipe's ingredients (a plus between two), "=" and
// its product, on a world-space canvas a hundred pixels to the unit.
void RecipeSign(FoodRecipeMaker* machine) {
    GameObject* board = GameObject::Create("RecipeSign", machine->GetTransform());
    board->GetTransform()->SetLocalPosition({0, kSignY, 0});
    // At this scale the board of 150 by 64 pixels measures 1.5 by 0.64 units. Sizes and positions
    // below are in pixels.
    board->GetTransform()->SetLocalScale({1.0f / 100, 1.0f / 100, 1});
    RectTransform::Ensure(board)->SetSizeDelta({150, 64});
    board->AddComponent<Canvas>()->SetRenderMode(RenderMode::WorldSpace);
    const Color ink(0.17f, 0.11f, 0.08f, 1);

    // From the board's centre the row covers -55 to -5, the equals sign 15 to 35 and the product
    // 35 to 71, which stays inside the board's 75 on either side.
    GameObject* row = UIRect("Ingredients", board->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 40}, {-30, 0});
    // One slot for each ingredient: juice needs one, salad both. A recipe with three ingredients
    // would need a third slot to be shown in full.
    for (const char* name : {"Ingredient1", "Ingredient2"}) {
        Image* picture = SignPicture(row->GetTransform(), name, {0, 0});
        // Anchored to the picture's lower right corner, so the count stays with its picture
        // wherever that is moved.
        GameObject* count = UIRect("Count", picture->GetTransform(), {1, 0}, {1, 0}, {30, 20}, {4, -4});
        auto* display = picture->GetGameObject()->AddComponent<RecipeIngredientDisplay>();
        display->ingredientSpriteDisplay = picture;
        display->ingredientCountDisplay = UILabel(count, "", 16, ink);
        machine->_displays.emplace_back(display);
    }
    GameObject* plus = UIRect("Plus", row->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {20, 30});
    UILabel(plus, "+", 26, ink);
    machine->_ingredientPlus = plus;
    UILabel(UIRect("Equals", board->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {20, 30}, {25, 0}), "=", 26, ink);
    machine->_recipeResultRenderer = SignPicture(board->GetTransform(), "Product", {53, 0});
}

// Grey puffs rising from the machine's top while it works.
ParticleSystem* Smoke(Transform* machine, const char* name, float x) {
    GameObject* object = GameObject::Create(name, machine);
    object->GetTransform()->SetLocalPosition({x, 1.9f, 0});
    auto* smoke = object->AddComponent<ParticleSystem>();
    ParticleSystem::MainModule& main = smoke->Main();
    // Nothing rises on creation; once played, the loop keeps the puffs coming until it is stopped.
    main.playOnAwake = false;
    main.loop = true;
    main.duration = 1;
    main.startLifetime = {0.8f, 1.2f};
    main.startSpeed = {0.4f, 0.7f};
    main.startSize = {0.2f, 0.32f};
    main.startColor = {Color(0.85f, 0.85f, 0.85f, 1), Color(0.7f, 0.7f, 0.72f, 1)};
    // Negative gravity, so the puffs are drawn upwards on top of their start speed.
    main.gravityModifier = -0.05f;
    // More than is needed: 8 puffs a second, each living 1.2 seconds at most, make about 10 at
    // once. Raising the rate or the lifetime eats into this margin.
    main.maxParticles = 24;
    smoke->Emission().rateOverTime = 8;
    smoke->Shape().angle = 15;
    smoke->Shape().radius = 0.08f;
    // A puff fades to clear while it doubles in size, from 0.3 to 0.6 for example, so it thins out
    // instead of vanishing at once.
    smoke->ColorOverLifetime() = {true, Color::White(), Color(1, 1, 1, 0)};
    smoke->SizeOverLifetime() = {true, 1, 2};
    auto* renderer = object->AddComponent<ParticleSystemRenderer>();
    renderer->SetSprite(SvgPictures::Load("effects/dust"));
    renderer->SetSortingOrder(kSmokeOrder);
    return smoke;
}

// An empty child that marks a place in the parent's own coordinates, so the mark follows when the
// parent moves.
Transform* Point(Transform* parent, const char* name, Vector3 local) {
    GameObject* point = GameObject::Create(name, parent);
    point->GetTransform()->SetLocalPosition(local);
    return point->GetTransform();
}

// Sets up what the machine carries itself: recipes, marks, smoke, sounds and sign. The intake
// shelf, the output spot and the button actors are separate objects, which BuildFoodMachine
// connects afterwards.
FoodRecipeMaker* FoodMachine(GameObject& object) {
    auto* machine = Dress2D<FoodRecipeMaker>(&object, "FoodMachine", "farm.food_machine", {1.4f, 1.9f}, "Thing.Machine.Food");
    machine->Draggable()->isDropOnly = true;
    Looks(&object, "farm/food_machine", kMachineOrder);
    machine->_recipes = Recipes();
    machine->_actorFactory = ProcessFactory();
    machine->_intakeAnimationTarget = Point(machine->GetTransform(), "Funnel", kFunnel);
    machine->_outputSpawnPoint = Point(machine->GetTransform(), "Chute", kChute);
    // Half the machine's width is 0.7, so the two columns rise from just outside its left and
    // right edges.
    machine->_smokeL = Smoke(machine->GetTransform(), "SmokeL", -0.72f);
    machine->_smokeR = Smoke(machine->GetTransform(), "SmokeR", 0.72f);
    // Sound sets are found by name, so they have to be created before a machine is dressed.
    auto* touch = Assets::Find<SoundSet>(kTouchSounds);
    machine->leftSFX = touch;
    machine->rightSFX = touch;
    machine->centerSFX = touch;
    machine->cancelSFX = touch;
    machine->creationSFX = Assets::Find<SoundSet>(kPlacedSounds);
    RecipeSign(machine);
    return machine;
}

} // namespace

Actor* MachineButton(GameObject& object, const char* name, const char* id, const char* picture) {
    auto* button = Dress2D<Static2DObject>(&object, name, id, {0.36f, 0.36f}, "Thing.Machine.Button");
    button->Draggable()->isDropOnly = true;
    Looks(&object, picture, kButtonOrder);
    auto* press = object.AddComponent<NotificationInteraction>();
    // The first button makes the tag container and later ones share it, instead of each making
    // another under the same name.
    press->_tags = Assets::Find<Tags::TagContainer>("MachineButtonPressTags");
    if (!press->_tags) press->_tags = TagsOf("MachineButtonPressTags", {kPressedInteractionTag});
    return button;
}

void RegisterFoodMachineAssets() {
    // Each kind is registered with the function that dresses it, under the id which that function
    // also hands to Dress2D. Lambdas stand in where the dresser takes more arguments or returns
    // something.
    RegisterKind(kAppleJuice.name, kAppleJuice.id, [](GameObject& object) { Product(object, kAppleJuice); });
    RegisterKind(kFruitSalad.name, kFruitSalad.id, [](GameObject& object) { Product(object, kFruitSalad); });
    RegisterKind("FoodMachineShelf", "farm.food_machine.shelf", IntakeShelf);
    RegisterKind("FoodMachine", "farm.food_machine", [](GameObject& object) { FoodMachine(object); });
    // The names, ids and pictures of the buttons appear again in BuildFoodMachine, so a change
    // here has to be made there too.
    RegisterKind("FoodMachineLeft", "farm.food_machine.left",
                 [](GameObject& object) { MachineButton(object, "FoodMachineLeft", "farm.food_machine.left", "farm/machine_button_left"); });
    RegisterKind("FoodMachineGo", "farm.food_machine.go",
                 [](GameObject& object) { MachineButton(object, "FoodMachineGo", "farm.food_machine.go", "farm/machine_button_go"); });
    RegisterKind("FoodMachineRight", "farm.food_machine.right", [](GameObject& object) {
        MachineButton(object, "FoodMachineRight", "farm.food_machine.right", "farm/machine_button_right");
    });
}

void BuildFoodMachine(PlayArea* area) {
    GameObject* shelf = Spot(area, "FoodMachineShelf", kShelfAt);
    IntakeShelf(*shelf);
    FoodRecipeMaker* machine = FoodMachine(*Spot(area, "FoodMachine", kMachineAt));
    machine->_intakeShelf = shelf->GetTransform();
    // Beside the machine, not under it: a product resting there is nobody's.
    GameObject* output = Spot(area, "FoodMachineOutput", kOutputAt);
    // One transform is both the output shelf and the end of the output animation, so a product
    // finishes its slide on the shelf itself.
    machine->_outputShelf = output->GetTransform();
    machine->_outputAnimationTarget = output->GetTransform();
    // The buttons stand in front of the machine as actors of their own.
    const Vector3 at = kMachineAt;
    // Worked out in world coordinates: the left button stands at x -11.15 - 0.4 = -11.55 and y -3
    // + 0.97 = -2.03. Changing kMachineAt moves the buttons along, but moving the finished machine
    // does not, as it is not their parent.
    machine->_leftButtonActor = MachineButton(*Spot(area, "FoodMachineLeft", {at.x + kButtonXs[0], at.y + kButtonY, 0}),
                                              "FoodMachineLeft", "farm.food_machine.left", "farm/machine_button_left");
    machine->_goButtonActor = MachineButton(*Spot(area, "FoodMachineGo", {at.x + kButtonXs[1], at.y + kButtonY, 0}),
                                            "FoodMachineGo", "farm.food_machine.go", "farm/machine_button_go");
    machine->_rightButtonActor = MachineButton(*Spot(area, "FoodMachineRight", {at.x + kButtonXs[2], at.y + kButtonY, 0}),
                                               "FoodMachineRight", "farm.food_machine.right", "farm/machine_button_right");
}

} // namespace Farmyard::Content

/*
 * Sets up sandwich ordering in two steps that meet through asset names.
 * RegisterSandwichKitchenAssets creates the ingredient data, one combination built from it, and
 * the object templates for the request bubble, its ingredient pictures and the mood cloud.
 * BuildSandwichKitchen then finds the collection and templates by name and hands them to a request
 * manager and an emote manager under the area, so registration has to come first. The detail panel
 * hangs on the UI instead of the area, and its close button reaches back to the manager through a
 * weak reference.
 */
#include "content/sandwich_kitchen.h"

#include "content/actor_building.h"
#include "content/player_controller.h"
#include "content/ui_building.h"

#include "abilities/interactions/interaction_kinds.h"
#include "actors/actor.h"
#include "actors/base_2d_actor.h"
#include "actors/presentation/emote_reaction.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/svg_pictures.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "flow/areas/play_area.h"
#include "items/sandwich/sandwich_maker_data.h"
#include "items/sandwich/sandwich_possible_combination.h"
#include "items/sandwich/sandwich_request.h"
#include "items/sandwich/sandwich_request_ingredient.h"
#include "items/sandwich/sandwich_request_manager.h"

#include <string>

namespace Farmyard::Content {

using namespace Engine;
using namespace Veltra;

namespace {

// Asset names that tie the registration half to the building half. A renamed asset has to change
// here, not at a single call, or the lookup no longer meets what was created.
const char* const kSandwiches = "FarmSandwiches";
const char* const kIngredientsOffered = "SandwichIngredients";
const char* const kRequestTemplate = "SandwichRequest";
const char* const kRequestIngredientTemplate = "SandwichRequestIngredient";
const char* const kEmoteTemplate = "SandwichEmote";
// Over the actors (7) and their held things.
constexpr int kBubbleOrder = 20;
// The bubble's picture, from its base: 80 x 84 pixels at 72 a unit.
const Vector2 kBubbleSize{80.0f / 72, 84.0f / 72};

// One row of the ingredient table. The name becomes the asset name, the display name and the id
// alike, so renaming a row changes all three.
struct Ingredient {
    const char* name;
    const char* picture;
    bool isBread;
};
const Ingredient kIngredients[] = {
    {"WhiteBread", "sandwich/white_bread", true}, {"WheatBread", "sandwich/wheat_bread", true},
    {"Cheese", "sandwich/cheese", false},         {"Tomato", "sandwich/tomato", false},
    {"Lettuce", "sandwich/lettuce", false},
};

// One loaded picture serves the selection, the ingredient and the item sprite, so the ingredient
// looks the same wherever it is shown.
SandwichMakerData* MakeIngredient(const Ingredient& kind) {
    auto* data = Assets::Create<SandwichMakerData>(kind.name);
    data->displayName = kind.name;
    data->id = kind.name;
    Sprite* picture = SvgPictures::Load(kind.picture);
    data->uiSelectionSprite = picture;
    data->uiIngredientSprite = picture;
    data->itemSprite = picture;
    data->isBread = kind.isBread;
    return data;
}

// The ingredient template is registered before the bubble's, whose builder looks it up by name.
void RegisterRequestTemplates() {
    ObjectTemplate::Create(kRequestIngredientTemplate, [](GameObject& root) {
        root.SetTag(Base2DActor::ActorIgnoresRendererTagString);
        auto* picture = root.AddComponent<SpriteRenderer>();
        // Layers stack upward from the bubble: bubble 20, ingredients 21, mood cloud 22. Without
        // the step of one, an ingredient could vanish behind its own bubble.
        picture->SetSortingOrder(kBubbleOrder + 1);
        root.AddComponent<SandwichRequestIngredient>()->IngredientVisual = picture;
    });
    auto* kind = Assets::Create<ActorTemplate>("SandwichRequestKind");
    kind->displayName = "SandwichRequest";
    kind->tags = TagsOf("SandwichRequestTags", {"Thing.Bubble.Sandwich"});
    // The builder holds the actor kind weakly, so the template doesn't keep that asset alive by
    // itself.
    ObjectTemplate::Create(kRequestTemplate, [kind = Weak<ActorTemplate>(kind)](GameObject& root) {
        auto* request = root.AddComponent<SandwichRequest>();
        // A tap finds the bubble by its own body; it is never picked up nor a place to put things.
        root.AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        auto* hit = root.AddComponent<BoxCollider2D>();
        hit->SetSize(kBubbleSize);
        // A box is placed by its centre, so half the height is added to put its lower edge at the
        // character offset. The height is 84 / 72, about 1.17 units, which raises the centre by
        // about 0.58.
        hit->SetOffset({request->OffsetFromCharacter.x, request->OffsetFromCharacter.y + kBubbleSize.y / 2});
        auto* draggable = root.AddComponent<Studio::Brackwell::Hoistel::Components::Hoistel>();
        draggable->_config = DragConfig();
        draggable->isDropOnly = true;
        draggable->isStationery = true;
        auto* press = root.AddComponent<NotificationInteraction>();
        // Looks for the tags before making them, so that bubbles built later share the container
        // the first one created.
        press->_tags = Assets::Find<Tags::TagContainer>("SandwichRequestPressTags");
        if (!press->_tags) press->_tags = TagsOf("SandwichRequestPressTags", {kPressedInteractionTag});
        root.AddComponent<Actor>()->_template = kind;

        GameObject* base = GameObject::Create("Bubble", root.GetTransform());
        // Not the character's own picture: its layers and its hiding are the bubble's.
        base->SetTag(Base2DActor::ActorIgnoresRendererTagString);
        auto* bubble = base->AddComponent<SpriteRenderer>();
        bubble->SetSprite(SvgPictures::Load("sandwich/request_bubble"));
        bubble->SetSortingOrder(kBubbleOrder);
        GameObject* stack = GameObject::Create("Ingredients", base->GetTransform());
        stack->GetTransform()->SetLocalPosition({0, 0.4f, -0.01f});
        // The request gets both the bubble, as a whole, and the inner transform for its
        // ingredients, which moves with the bubble because it is a child of it.
        request->RequestBubbleBase = base;
        request->IngredientRoot = stack->GetTransform();
        request->IngredientTemplate = Assets::Find<ObjectTemplate>(kRequestIngredientTemplate);
    });
}

void RegisterEmoteTemplate() {
    ObjectTemplate::Create(kEmoteTemplate, [](GameObject& root) {
        // It rides on a character for a few seconds and is none of the character's pictures.
        root.SetTag(Base2DActor::ActorIgnoresRendererTagString);
        auto* cloud = root.AddComponent<SpriteRenderer>();
        cloud->SetSortingOrder(kBubbleOrder + 2);
        auto* emote = root.AddComponent<EmoteReaction>();
        emote->_spriteRenderer = cloud;
        Sprite* happy = SvgPictures::Load("sandwich/mood_very_happy");
        Sprite* unhappy = SvgPictures::Load("sandwich/mood_unhappy");
        // The three better moods share one picture; Unhappy alone looks different.
        emote->VeryHappy = happy;
        emote->Happy = happy;
        emote->Calm = happy;
        emote->Unhappy = unhappy;
        emote->HappyDance = "wave";
        emote->Idle = "idle";
    });
}

// The detail panel over the whole screen, hidden: the requested stack large, bottom first from
// the left, and a close button.
GameObject* BuildPanel(SandwichRequestManager* manager) {
    // Without a RootUI object the panel is still built, but with no parent.
    GameObject* ui = GameObject::Find("RootUI");
    GameObject* panel = GameObject::Create("SandwichRequestPanel", ui ? ui->GetTransform() : nullptr);
    FullScreenBackdrop(*panel, Color(0, 0, 0, 0.45f));
    GameObject* card = UIRect("Card", panel->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {760, 300});
    card->AddComponent<Image>()->SetColor(Color(1, 0.97f, 0.88f, 1));
    for (int i = 0; i < 4; ++i) {
        GameObject* slot = UIRect("Ingredient", card->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {160, 48},
                                  {-270.0f + 180 * static_cast<float>(i), 0});
        auto* picture = slot->AddComponent<Image>();
        // The pictures are for show and don't catch touches.
        picture->SetRaycastTarget(false);
        manager->IngredientSpread.emplace_back(picture);
    }
    Button* close = UIButton("Close", card->GetTransform(), "X", {80, 80}, {340, 110}, Color(0.95f, 0.45f, 0.4f, 1));
    // The button hangs on the UI and the manager under the area, so either may go first. The weak
    // reference turns a late tap into nothing.
    close->onClick.Add([manager = Weak<SandwichRequestManager>(manager)] {
        if (manager) manager->CloseSandwichPanel();
    });
    // Hidden once its contents are in place. The caller stores the returned panel in the manager,
    // which has to hold it because a hidden panel can't be tapped open.
    panel->SetActive(false);
    return panel;
}

} // namespace

// Creates everything BuildSandwichKitchen looks up, and has to run before it. The single
// combination starts empty and is filled by the loop.
void RegisterSandwichKitchenAssets() {
    auto* offered = Assets::Create<SandwichMakerDataCollection>(kIngredientsOffered);
    auto* sandwich = Assets::Create<SandwichPossibleCombination>("FarmSandwich");
    // Each ingredient goes into the offered collection and into one of the combination's two
    // lists, chosen by isBread: WhiteBread and WheatBread become breads, while Cheese, Tomato and
    // Lettuce become fillings. A new table row therefore needs no change here.
    for (const Ingredient& kind : kIngredients) {
        SandwichMakerData* data = MakeIngredient(kind);
        offered->Add(data);
        (kind.isBread ? sandwich->ValidBreads : sandwich->ValidIngredients).emplace_back(data);
    }
    Assets::Create<SandwichPossibleCombinationCollection>(kSandwiches)->Add(sandwich);
    RegisterRequestTemplates();
    RegisterEmoteTemplate();
}

// The area must not be null. The emote manager is made first because the request manager is given
// a pointer to it.
void BuildSandwichKitchen(PlayArea* area) {
    // Background only, between the fruit crate and the carrot field.
    GameObject* counter = GameObject::Create("KitchenCounter", area->GetTransform());
    counter->GetTransform()->SetPosition({9.5f, -3, 1});
    auto* picture = counter->AddComponent<SpriteRenderer>();
    picture->SetSprite(SvgPictures::Load("sandwich/counter"));
    picture->SetSortingOrder(1);

    GameObject* emotes = GameObject::Create("SandwichEmotes", area->GetTransform());
    auto* reactions = emotes->AddComponent<EmoteReactionManager>();
    reactions->EmoteReactionTemplate = Assets::Find<ObjectTemplate>(kEmoteTemplate);

    GameObject* holder = GameObject::Create("SandwichRequests", area->GetTransform());
    auto* manager = holder->AddComponent<SandwichRequestManager>();
    manager->possibleSandwiches = Assets::Find<SandwichPossibleCombinationCollection>(kSandwiches);
    manager->SandwichRequestTemplate = Assets::Find<ObjectTemplate>(kRequestTemplate);
    manager->EmoteReactionManagerInstance = reactions;
    // The manager must exist before its panel: BuildPanel appends the panel's pictures to the
    // manager's IngredientSpread and ties the close button to it.
    manager->SandwichRequestPanel = BuildPanel(manager);
}

} // namespace Farmyard::Content

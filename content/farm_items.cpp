#include "content/farm_items.h"

#include "content/actor_building.h"
#include "content/interactions.h"
#include "content/player_controller.h"

#include "abilities/interactions/graph_interaction.h"
#include "actors/draggable_2d_object.h"
#include "actors/factories/actor_factory_collection.h"
#include "actors/states/actor_state.h"
#include "actors/states/actor_state_machine.h"
#include "engine/assets/game_event.h"
#include "engine/async/routine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/svg_pictures.h"
#include "engine/scripting/custom_event.h"
#include "engine/scripting/script_machine.h"
#include "flow/areas/area.h"
#include "flow/areas/play_area.h"
#include "items/inventory/inventory_controller.h"
#include "items/inventory/item.h"
#include "items/inventory/item_interactions.h"
#include "items/inventory/item_stack.h"
#include "items/inventory/item_template.h"
#include "items/inventory/stored_actor_item.h"

#include <string>
#include <vector>

namespace Farmyard::Content {

using namespace Engine;
using namespace Veltra;
using namespace Veltra::Inventories;

namespace {

constexpr int kSortingOrder = 5;
const Vector3 kAppleStackAt{-19.4f, -3, 0};
const Vector3 kChickBasketAt{-18.3f, -3, 0};
// World units from the basket to where the chick it lets out stands.
constexpr float kLetOutDistance = 0.9f;
constexpr int kApplesInTheStack = 3;

const char* const kAppleItem = "AppleItem";
const char* const kItemStackKind = "ItemStackTemplate";
const char* const kAppleStackFilled = "AppleStackFilled";
const char* const kAppleStackTaken = "AppleStackTaken";
const char* const kChickBasketItem = "ChickBasketItem";
const char* const kChickIntoBasket = "ChickIntoBasket";
const char* const kChickOutOfBasket = "ChickOutOfBasket";
const char* const kBasketHolding = "chick_basket.holding";
const char* const kActorFactories = "ActorFactories";

// The basket's one state: it saves and loads the stored-actor item inside the basket, so that
// the chick it holds travels in the basket's own actor chunk.
class BasketContentsState : public AssetType<BasketContentsState, ActorState> {
public:
    Promise<void> Save(std::shared_ptr<StorageChunk> chunk, Component* caller, Quillfen::OvistatContext context) override {
        StoredActorItem* item = Contents();
        if (!item) return ActorState::Save(std::move(chunk), caller, context);
        return item->Save(std::move(chunk), caller, context);
    }
    Promise<void> Load(std::shared_ptr<StorageChunk> chunk, Component* caller, Quillfen::OvistatContext context) override {
        StoredActorItem* item = Contents();
        if (!item) return ActorState::Load(std::move(chunk), caller, context);
        // The item's place is the basket's, whatever place its save names.
        return item->Load(std::move(chunk), caller, context).Finally([item = Weak<StoredActorItem>(item)] {
            if (item) item->GetTransform()->SetLocalPosition({0, 0, 0});
        });
    }

private:
    StoredActorItem* Contents() const {
        Veltra::Actor* basket = Actor();
        return basket ? basket->GetGameObject()->GetComponentInChildren<StoredActorItem>(true) : nullptr;
    }
};

template <typename T> T* FindOrCreate(const char* name) {
    if (auto* known = Assets::Find<T>(name)) return known;
    return Assets::Create<T>(name);
}

Tags::TagContainer* PlacedTags() {
    if (auto* known = Assets::Find<Tags::TagContainer>("ItemPlacedInteractionTags")) return known;
    return TagsOf("ItemPlacedInteractionTags", {kPlacedInteractionTag});
}

SpriteRenderer* Looks(GameObject& object, const char* picture) {
    auto* renderer = object.AddComponent<SpriteRenderer>();
    renderer->SetSprite(SvgPictures::Load(picture));
    renderer->SetSortingOrder(kSortingOrder);
    return renderer;
}

// What is placed on the actor runs `graph` with it, through a graph interaction of the placed tag.
GraphInteraction* AddPlacedGraph(GameObject& object, const char* eventName, TapGraph graph) {
    auto* interaction = object.AddComponent<GraphInteraction>();
    interaction->_tags = PlacedTags();
    interaction->_graphInteractionEventName = eventName;
    auto* machine = object.AddComponent<ScriptMachine>();
    Weak<ScriptMachine> self = machine;
    machine->AddCustomEventListener(eventName, [self, graph = std::move(graph)](const CustomEventArgs& args) {
        auto* running = dynamic_cast<GraphInteraction*>(args.Get<ActorInteraction*>(1));
        if (self && running) graph(*self, args.Get<Veltra::Actor*>(0), *running);
    });
    return interaction;
}

// Three apple items in a stack. Let go on a character, the stack is its hand's to hold, and a
// frame later its apples go into the character's bag; the emptied stack then goes. A character
// without a bag just holds it.
void AppleStack(GameObject& object) {
    auto* carrier = Dress2D<Draggable2DObject>(&object, "AppleStack", "farm.apple_stack", {0.65f, 0.55f},
                                               "Thing.Fruit.AppleStack");
    Looks(object, "farm/apple_stack");
    // A bag's apples are not saved: once its apples went into a bag, the next run finds the
    // stack where the farm starts it rather than losing them for good.
    carrier->_dontDestroyFromLackOfSaveData = true;

    GameObject* apples = GameObject::Create("Apples", object.GetTransform());
    auto* filled = apples->AddComponent<GameEventListener<void>>();
    filled->gameEvent = Assets::Find<VoidGameEvent>(kAppleStackFilled);
    auto* stack = apples->AddComponent<ItemStack>();
    stack->_template = Assets::Find<ActorTemplate>(kItemStackKind);
    stack->_findDefaultItemsOnInitialize = true;
    auto* controller = apples->AddComponent<InventoryController>();
    controller->_defaultSlotCount = 1;
    controller->_onInventoryInitialized = filled->gameEvent;
    stack->_inventoryController = controller;
    filled->response.Add([stack = Weak<ItemStack>(stack), controller = Weak<InventoryController>(controller)] {
        // The event is every apple stack's: each fills only from its own controller.
        if (stack && controller) stack->OnInventoryInitialized(controller.Get());
    });
    for (int n = 1; n <= kApplesInTheStack; ++n) {
        GameObject* apple = GameObject::Create("AppleItem" + std::to_string(n), apples->GetTransform());
        auto* item = apple->AddComponent<Item>();
        item->_template = Assets::Find<ActorTemplate>(kAppleItem);
    }

    auto* grab = object.AddComponent<ItemStackGrabInteraction>();
    grab->_tags = PlacedTags();
    grab->OwnerOverride = stack;
    grab->_graphEndEventName = kAppleStackTaken;
    Weak<Draggable2DObject> self = carrier;
    object.AddComponent<ScriptMachine>()->AddCustomEventListener(kAppleStackTaken, [self](const CustomEventArgs&) {
        if (!self) return;
        // Not emptied (no bag), or apples that found no slot: the stack stays with them.
        std::vector<Item*> left;
        self->GetGameObject()->GetComponentsInChildren(left, true);
        if (left.empty()) Object::Destroy(self->GetGameObject());
    });
}

Routine StoreChick(Weak<Draggable2DObject> basket, Weak<StoredActorItem> item, Weak<Base2DActor> chick,
                   Weak<GraphInteraction> interaction) {
    // The placing that handed the chick over ends first.
    co_await NextFrame();
    // Still on it: not taken off again meanwhile.
    if (basket && item && chick && !item->HasStoredActor() && chick->GetTransform()->Parent() == basket->GetTransform()) {
        // Saved standing on its own, so that it comes back on the farm rather than on the basket.
        basket->EndHold(chick.Get());
        Promise<void> stored = item->StoreActor(chick.Get(), true);
        co_await stored;
    }
    if (interaction) interaction->FinishGraphInteraction();
}

Routine LetChickOut(Weak<Draggable2DObject> basket, Weak<StoredActorItem> item, Weak<GraphInteraction> interaction) {
    Area* area = basket ? basket->CurrentArea() : nullptr;
    if (area && item && item->HasStoredActor()) {
        Promise<Base2DActor*> made = item->CreateStoredActor(area->GetTransform());
        co_await made;
        Base2DActor* chick = made.IsResolved() ? made.Value() : nullptr;
        if (chick && item && basket) {
            item->ClearStoredActor();
            const Vector3 at = basket->GetTransform()->Position();
            if (auto* draggable = chick->Draggable()) draggable->ImmediatelyUpdatePosition({at.x + kLetOutDistance, at.y});
        }
    }
    if (interaction) interaction->FinishGraphInteraction();
}

// A basket that takes a chick set on it inside itself: the chick is saved into the basket's
// stored-actor item and leaves the farm. A tap makes it again, with its id and state, beside
// the basket.
void ChickBasket(GameObject& object) {
    auto* basket = Dress2D<Draggable2DObject>(&object, "ChickBasket", "farm.chick_basket", {1.1f, 0.6f}, "Thing.Box.Basket");
    Looks(object, "farm/chick_basket");
    ActorTemplate* kind = basket->_template.Get();
    if (!kind->stateMachine) {
        auto* holding = Assets::Create<BasketContentsState>(kBasketHolding);
        holding->SetID(kBasketHolding);
        auto* machine = Assets::Create<ActorStateMachine>("chick_basket.machine");
        machine->SetDefaultStates({holding});
        kind->stateMachine = machine;
        kind->defaultState = holding;
    }
    // A chick lands on the basket's rim, one at a time.
    HoldOnEdge(basket, {-0.55f, 0.6f}, {0.55f, 0.6f}, Accepting("ChickBasketTakes", {"Thing.Animal.Chick"}), 1);

    auto* item = GameObject::Create("Contents", object.GetTransform())->AddComponent<StoredActorItem>();
    item->_template = Assets::Find<ActorTemplate>(kChickBasketItem);
    item->_actorFactories = Assets::Find<ActorFactoryCollection>(kActorFactories);

    Weak<Draggable2DObject> self = basket;
    Weak<StoredActorItem> contents = item;
    AddPlacedGraph(object, kChickIntoBasket, [self, contents](ScriptMachine& graph, Veltra::Actor* actor, GraphInteraction& into) {
        // The graph also hears the basket itself being set on something: only what rests on it counts.
        auto* chick = dynamic_cast<Base2DActor*>(actor);
        const bool onIt = chick && self && chick->GetTransform()->Parent() == self->GetTransform();
        if (!onIt || !contents || contents->HasStoredActor()) {
            into.FinishGraphInteraction();
            return;
        }
        StartRoutine(&graph, StoreChick(self, contents, chick, &into));
    });
    AddTapGraph(object, kChickOutOfBasket, false, [self, contents](ScriptMachine& graph, Veltra::Actor*, GraphInteraction& out) {
        StartRoutine(&graph, LetChickOut(self, contents, &out));
    });
}

} // namespace

void RegisterFarmItemAssets() {
    auto* apple = FindOrCreate<ItemTemplate>(kAppleItem);
    apple->displayName = "Apple";
    apple->maxStackCount = 5;
    apple->tags = TagsOf("AppleItemTags", {"Item.Apple"});
    FindOrCreate<ActorTemplate>(kItemStackKind)->displayName = "Stack";
    auto* basket = FindOrCreate<ItemTemplate>(kChickBasketItem);
    basket->displayName = "Chick basket";
    FindOrCreate<VoidGameEvent>(kAppleStackFilled);
    RegisterKind("AppleStack", "farm.apple_stack", AppleStack);
    RegisterKind("ChickBasket", "farm.chick_basket", ChickBasket);
}

void BuildFarmItems(PlayArea* area) {
    AppleStack(*Spot(area, "AppleStack", kAppleStackAt));
    ChickBasket(*Spot(area, "ChickBasket", kChickBasketAt));
}

} // namespace Farmyard::Content

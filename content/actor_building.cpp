/*
 * Holds the shared steps of setting up actors: tag sets and queries, placement edges, new objects,
 * factory templates and the farm's load hook. An actor is usually dressed first, which gives it
 * the box body and drag component, and only then made a holder, since the holder functions use
 * both without checking. Assets are shared by name, so a name passed in here also decides what
 * later lookups find.
 */
#include "content/actor_building.h"

#include "actors/drag/hoistel_constants.h"
#include "actors/factories/actor_factory_collection.h"
#include "actors/factories/addressable_actor_factory.h"
#include "engine/assets/addressables.h"
#include "engine/assets/game_event.h"
#include "engine/assets/object_template.h"
#include "engine/assets/resources.h"

#include <utility>

namespace Farmyard::Content {

using namespace Engine;
using namespace Veltra;

Studio::Brackwell::Hoistel::Data::HoistelConfig* DragConfig() {
    return Resources::Load<Studio::Brackwell::Hoistel::Data::HoistelConfig>(
        Studio::Brackwell::Hoistel::Data::Constants::Hold2dConfigName);
}

Tags::TagContainer* TagsOf(const std::string& name, const std::vector<std::string>& paths) {
    std::vector<Tags::Tag*> tags;
    for (const std::string& path : paths) tags.push_back(Tags::Tag::CreateTag(path));
    return Assets::Create<Tags::TagContainer>(name, tags);
}

Tags::TagQuery* Accepting(const std::string& name, const std::vector<std::string>& paths) {
    auto* query = Assets::Create<Tags::TagQuery>(name);
    // The query's tags become an asset of their own: a query named "Basket" gets a container named
    // "BasketTags".
    query->queryTags = TagsOf(name + "Tags", paths);
    query->tagComparisonOperation = Tags::TagComparisonOperation::MatchOrHasParent;
    return query;
}

void HoldOnEdge(Base2DActor* actor, Vector2 from, Vector2 to, Tags::TagQuery* query, int maxStackSize, const char* name) {
    GameObject* surface = GameObject::Create(name, actor->GetTransform());
    surface->SetLayer(kPlacementLayer);
    auto* edge = surface->AddComponent<EdgeCollider2D>();
    edge->SetPoints({from, to});
    // A trigger reports contact without pushing things away, so the edge can catch a drop but
    // never blocks movement.
    edge->SetIsTrigger(true);
    actor->_dropSnapCollider = edge;
    actor->_tagQueryForObjectsToPlaceOnToThis = query;
    actor->_maxStackSize = maxStackSize;
    actor->Draggable()->sendPlaceToParent = false;
}

void HoldOnTop(Base2DActor* actor, Tags::TagQuery* query, int maxStackSize) {
    const auto* body = actor->GetComponent<BoxCollider2D>();
    // The edge follows the body's offset as well as its size. A box of 1 by 1.6 with offset (0,
    // 0.8), as Dress2D makes it, gives a half width of 0.5 and a top of 0.8 + 0.8 = 1.6, so the
    // edge runs from (-0.5, 1.6) to (0.5, 1.6).
    const float halfWidth = body->Size().x / 2, top = body->Offset().y + body->Size().y / 2;
    HoldOnEdge(actor, {body->Offset().x - halfWidth, top}, {body->Offset().x + halfWidth, top}, query, maxStackSize);
}

AddressableActorFactory* ProcessFactory() {
    const auto* factories = Assets::Find<ActorFactoryCollection>("ActorFactories");
    if (!factories) return nullptr;
    // The first active factory of the addressable type wins; other factory types and disabled ones
    // are passed over.
    for (BaseActorFactory* factory : factories->Items())
        if (auto* addressable = dynamic_cast<AddressableActorFactory*>(factory); addressable && addressable->IsActiveAndEnabled())
            return addressable;
    return nullptr;
}

void WhenFarmLoaded(PlayArea* farm, GameObject& on, std::function<void(Object*)> loaded) {
    // An event already set on the farm is kept, so that listeners added earlier go on hearing the
    // same one.
    if (!farm->_onLoadFinished) {
        ObjectGameEvent* event = Assets::Find<ObjectGameEvent>("FarmLoadFinished");
        farm->_onLoadFinished = event ? event : Assets::Create<ObjectGameEvent>("FarmLoadFinished");
    }
    // Every call adds a listener of its own, so several callers can wait on the same object.
    auto* listener = on.AddComponent<GameEventListener<Object*>>();
    listener->gameEvent = farm->_onLoadFinished;
    listener->response.Add([loaded = std::move(loaded)](Object* const& source) { loaded(source); });
}

GameObject* Spot(PlayArea* area, const std::string& name, Vector3 at, Transform* parent) {
    GameObject* object = GameObject::Create(name, parent ? parent : area->GetTransform());
    // Set after parenting and in world space, so a parent's own position doesn't shift the object.
    object->GetTransform()->SetPosition(at);
    return object;
}

void RegisterKind(const std::string& name, const std::string& id, std::function<void(GameObject&)> dress) {
    // The order inside matters: `dress` may give the object the fixed id of the scene's actor, and
    // the new random id has to replace it afterwards. Done the other way round, two actors could
    // share one id.
    AddressableActorFactory::RegisterTemplate(FactoryKey(id), ObjectTemplate::Create(name, [dress = std::move(dress)](GameObject& root) {
                                                  dress(root);
                                                  // Made at run time: never the scene's own object.
                                                  if (auto* uniqueId = root.GetComponent<ID::UniqueID>()) uniqueId->Randomize();
                                              }));
}

} // namespace Farmyard::Content

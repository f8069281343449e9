#include "actors/actor_tag_effect.h"

#include "actors/actor.h"
#include "engine/core/game_object.h"

namespace Veltra {

void ActorTagEffect::Initialize(Actor* actor) { _actor = actor; }

void ActorTagEffect::Remove() {
    if (Actor* actor = _actor.Get()) actor->RemoveTagEffect(this);
    if (lifecycleType == LifecycleType::SceneObject)
        Engine::Object::Destroy(GetGameObject());
    else
        Engine::Object::Destroy(this);
}

void ActorTagEffect::OnDestroy() {
    // An effect destroyed some other way than Remove still lets go of its tag.
    if (Actor* actor = _actor.Get()) actor->RemoveTagEffect(this);
}

} // namespace Veltra

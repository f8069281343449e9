#pragma once

// Action abilities that act on what touches their owner. Overlap2DBaseAbility finds, at each
// step, the actors whose bodies overlap the owner's body (or one named collider of it);
// Layer2DBaseAbility only asks whether anything on given layers overlaps; the consume base
// (character_consume_base_ability.h) takes one target it was dropped onto. The result lists are
// made once per instance: a step allocates nothing.

#include "abilities/character_abilities/base_action_ability.h"
#include "engine/assets/value_reference.h"
#include "engine/physics/contact_filter_2d.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Collider2D;
class Rigidbody2D;
} // namespace Engine

namespace Veltra {

class AreaCollection;

enum class Overlap2DType : std::int32_t { Rigidbody = 0, Collider = 1 };

namespace internal {
// The collider named `name` among `owner`'s children (itself included); the first one when
// `name` is empty and `anyWhenUnnamed`.
Engine::Collider2D* FindOwnCollider(Base2DActor* owner, const std::string& name, bool includeInactive,
                                    bool anyWhenUnnamed);
// The owner's overlaps by `type` into `results` (at most `capacity`); 0 after a logged error.
int OverlapOwner(Base2DActor* owner, Overlap2DType type, const std::string& colliderName, bool includeInactive,
                 bool anyWhenUnnamed, const Engine::ContactFilter2D& filter, Engine::Weak<Engine::Collider2D>& collider,
                 Engine::Weak<Engine::Rigidbody2D>& body, std::vector<Engine::Collider2D*>& results);
inline constexpr std::size_t kOverlapCapacity = 100;
} // namespace internal

class Overlap2DBaseAbility : public BaseActionAbility {
public:
    // Set in the editor. The layers are not applied by this base (its kinds read them).
    int overlapLayers = 0;
    bool overlapOnlyGrabbed = false;
    bool overlapTriggers = false;
    Engine::Weak<Tags::TagQuery> actorTagFilter;
    Overlap2DType overlapType = Overlap2DType::Rigidbody;
    std::string colliderName;
    std::string targetColliderName;
    Engine::StringReference _ownStateFilter;
    Engine::Weak<AreaCollection> _areas;

    // The actors overlapping the owner now, each once; the same list object at every call.
    virtual const std::vector<Engine::Weak<Base2DActor>>& GetOverlappedActors();
    virtual Engine::Rigidbody2D* GetOverlapRigidbody();
    virtual Engine::Collider2D* GetOverlapCollider();

protected:
    // False when `_ownStateFilter` names a state and `owner`'s machine is in another (or none).
    bool OwnStateAllows(const Base2DActor* owner) const;

    Engine::Weak<Engine::Collider2D> _overlapCollider;
    Engine::Weak<Engine::Rigidbody2D> _overlapRigidbody;
    QFNComponentCache<Base2DActor> _overlappedActorCache;
    std::vector<Engine::Collider2D*> _overlappedColliders;
    std::vector<Engine::Weak<Base2DActor>> _overlappedActors;
    std::optional<Engine::ContactFilter2D> _contactFilter;
};

class Layer2DBaseAbility : public BaseActionAbility {
public:
    int overlapLayers = 0;
    bool overlapTriggers = false;
    Overlap2DType overlapType = Overlap2DType::Rigidbody;
    std::string colliderName;

    // Something on the layers overlaps the owner.
    virtual bool GetOverlappedLayer();
    virtual Engine::Rigidbody2D* GetOverlapRigidbody();
    virtual Engine::Collider2D* GetOverlapCollider();

protected:
    Engine::Weak<Engine::Collider2D> _overlapCollider;
    Engine::Weak<Engine::Rigidbody2D> _overlapRigidbody;
    std::vector<Engine::Collider2D*> _overlappedColliders;
};

} // namespace Veltra

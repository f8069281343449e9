/*
 * Runs an animal's wants and its reactions to drag and touch. OnUpdate counts _needsTime down; at
 * zero SetHungry takes a place in a list shared by the animals of the run, a routine is started to
 * give it back, and ExpressNeedNotification spawns the bubble. The want ends through that routine
 * or through ClearHunger, and both use SetHungry, so the flag and the list agree. Animations are
 * changed on track 0 of the skeleton, and facing goes through Orientate for drags and loads alike.
 */
#include "actors/animals/draggable_2d_animal.h"

#include "actors/drag/hoistel.h"
#include "actors/presentation/facing.h"
#include "actors/presentation/needs_notification.h"
#include "core/collections/sprite_collection.h"
#include "core/time/time_utils.h"
#include "engine/assets/object_template.h"
#include "engine/assets/random.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/physics/collider_2d.h"
#include "engine/skeleton/skeleton_animation.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_value.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Veltra {

using Engine::Debug;

namespace {


// The animals of this run that want something now.
struct HungryAnimalList {
    std::vector<Engine::Weak<Draggable2DAnimal>> animals;
};

// Dead entries are dropped on each access, so a destroyed animal cannot keep a place. The
// reference is to the shared list itself, which SetHungry changes in place.
std::vector<Engine::Weak<Draggable2DAnimal>>& HungryList() {
    auto& list = Engine::Runtime::RunState<HungryAnimalList>().animals;
    std::erase_if(list, [](const Engine::Weak<Draggable2DAnimal>& animal) { return !animal; });
    return list;
}

} // namespace

std::int32_t Draggable2DAnimal::HungryAnimals() { return static_cast<std::int32_t>(HungryList().size()); }

NeedsNotification* Draggable2DAnimal::ActiveNeedsNotification() const { return _activeNeedsNotification.Get(); }

// Lifecycle

void Draggable2DAnimal::OnStart() {
    Draggable2DPawn::OnStart();
    // The first wait is drawn at random too, so animals started together do not all want something
    // at the same moment.
    _needsTime = Engine::Random::Range(_needsNotificationCooldownMin, _needsNotificationCooldownMax);
}

void Draggable2DAnimal::OnUpdate() {
    Base2DActor::OnUpdate();
    ManageRememberedMovement();
    const Hoistel* draggable = Draggable();
    // A want or a grab pauses the countdown without resetting it: an animal picked up with 4
    // seconds left still has 4 when let go.
    if (_isHungry || (draggable && draggable->Grabbed())) return;
    // With nothing to show, or enough animals wanting already, the countdown waits.
    const SpriteCollection* sprites = _needsNotificationSprites.Get();
    if (!sprites || sprites->Count() == 0 || HungryAnimals() >= MaximumHungryAnimals) return;
    _needsTime -= TimeUtils::GetDeltaTime(TimeScaleType::Player);
    if (_needsTime > 0) return;
    SetHungry(true);
    _hungerClearRoutine = Engine::StartRoutine(this, ClearHungerAfterWait(this));
    ExpressNeedNotification();
}

void Draggable2DAnimal::OnDisable() {
    // The wait that ends the want stops with the object; the want ends with it rather than
    // holding one of the places for ever.
    if (_isHungry) ClearHunger();
    Draggable2DPawn::OnDisable();
}

void Draggable2DAnimal::OnDestroy() {
    SetHungry(false);
    Draggable2DPawn::OnDestroy();
}

// Wants

void Draggable2DAnimal::SetHungry(bool hungry) {
    // Removing first makes repeated calls harmless: two calls with true leave one entry, and false
    // on an unlisted animal changes nothing in the list.
    auto& list = HungryList();
    std::erase_if(list, [this](const Engine::Weak<Draggable2DAnimal>& animal) { return animal.Get() == this; });
    if (hungry) list.emplace_back(this);
    _isHungry = hungry;
}

float Draggable2DAnimal::NextCooldown() const {
    return Engine::Random::Range(_needsNotificationCooldownMin, _needsNotificationCooldownMax);
}

// Static and given a weak reference, because the animal may be destroyed during the wait and must
// not be touched after it.
Engine::Routine Draggable2DAnimal::ClearHungerAfterWait(Engine::Weak<Draggable2DAnimal> animal) {
    co_await Engine::WaitSeconds(HungerDuration);
    // The bubble goes by itself; only the want ends here.
    if (!animal) co_return;
    animal->SetHungry(false);
    animal->_hungerClearRoutine = {};
}

void Draggable2DAnimal::ExpressNeedNotification() {
    // The reference is weak, so a bubble that has destroyed itself reads as none and the next one
    // can be shown.
    if (_activeNeedsNotification) return;
    SpriteCollection* sprites = _needsNotificationSprites.Get();
    if (!sprites) {
        Debug::LogWarning("[Draggable2DAnimal] _needsNotificationSprites is not set, could not express needs.");
        return;
    }
    if (sprites->Count() == 0) {
        Debug::LogWarning("[Draggable2DAnimal] _needsNotificationSprites is set, but the list is empty.");
        return;
    }
    Engine::Sprite* sprite = sprites->At(Engine::Random::Range(0, sprites->Count()));
    const Engine::Transform* spawn = _needsSpawnPoint.Get();
    const Engine::Vector3 at = spawn ? spawn->Position() : GetTransform()->Position();
    // The bubble becomes a sibling of the animal, not a child, so it does not inherit the
    // transform that Orientate works on. Destroying the animal's object therefore does not take
    // the bubble along; ClearHunger destroys it explicitly.
    Engine::GameObject* made = Engine::Instantiate(_needsNotificationTemplate.Get(), at, Engine::Quaternion::Identity(),
                                                   GetTransform()->Parent());
    NeedsNotification* bubble = made ? made->GetComponent<NeedsNotification>() : nullptr;
    if (!bubble) {
        if (made) Engine::Object::Destroy(made);
        Debug::LogWarning("[Draggable2DAnimal] _needsNotificationTemplate has no NeedsNotification, could not express needs.");
        return;
    }
    _activeNeedsNotification = bubble;
    // The third argument is true when the bubble stands level with the animal or to its right,
    // which includes the case without a spawn point.
    bubble->ShowNotification(this, sprite, at.x >= GetTransform()->Position().x, true, false);
    made->GetTransform()->SetLocalScale({notificationScale, notificationScale, notificationScale});
    // The countdown runs again only once the want has ended.
    _needsTime = NextCooldown() + bubble->DisplayTime();
}

void Draggable2DAnimal::ClearHunger() {
    // A routine left waiting would cut a later want short: cleared at 20 seconds, with a new want
    // begun at 40, it would still fire at 60 and end the new one after 20 seconds.
    if (_hungerClearRoutine.IsRunning()) Engine::StopRoutine(_hungerClearRoutine);
    _hungerClearRoutine = {};
    if (NeedsNotification* bubble = _activeNeedsNotification.Get()) Engine::Object::Destroy(bubble->GetGameObject());
    _activeNeedsNotification = nullptr;
    SetHungry(false);
}

bool Draggable2DAnimal::IsOverConsumeCollider(Engine::Vector3 pt) const {
    const Engine::Collider2D* mouth = _foodConsumeCollider.Get();
    return mouth && mouth->OverlapPoint({pt.x, pt.y});
}

// Facing

void Draggable2DAnimal::Orientate(bool isRightwardFacing) {
    // The returned direction is kept for SaveRoutine, so the transform and the saved facing change
    // together.
    _direction = Facing::Orientate(GetTransform(), isRightwardFacing);
}

void Draggable2DAnimal::OnDragged(const IDraggedEventData& data) {
    Draggable2DPawn::OnDragged(data);
    if (const std::optional<bool> rightward = Facing::OfDrag(Velocity().x)) Orientate(*rightward);
}

// Reactions

bool Draggable2DAnimal::CanPlace(Base2DActor* /*objectToConsiderHolding*/) { return false; }

bool Draggable2DAnimal::CanFallOnTo() { return false; }

void Draggable2DAnimal::OnTouched() {
    Draggable2DPawn::OnTouched();
    Engine::SkeletonAnimation* skeleton = _skeleton.Get();
    Engine::AnimationState* state = skeleton ? skeleton->GetAnimationState() : nullptr;
    if (!state || _touchAnimation.empty()) return;
    // After the last entry ends, or completes the loop it is in; a loop then goes on, so the
    // animal does not stand frozen on the last frame of its touch.
    Engine::TrackEntry* last = state->GetCurrent(0);
    while (last && last->Next()) last = last->Next();
    std::string resume;
    // A looping idle touched once becomes idle to its end, touch, then idle looping. A second
    // touch meanwhile finds that queued idle as the last entry and does the same to it, so the
    // queue ends in a loop again. An empty animation is not resumed.
    if (last && last->GetLoop() && !last->IsEmptyAnimation()) {
        resume = last->AnimationName();
        last->SetLoop(false);
    }
    state->AddAnimation(0, _touchAnimation, false, 0);
    if (!resume.empty()) state->AddAnimation(0, resume, true, 0);
}

void Draggable2DAnimal::OnGrabbedChanged() {
    Draggable2DPawn::OnGrabbedChanged();
    Engine::SkeletonAnimation* skeleton = _skeleton.Get();
    Engine::AnimationState* state = skeleton ? skeleton->GetAnimationState() : nullptr;
    if (!_playAnimationWhileDragging || !state) return;
    Hoistel* draggable = Draggable();
    if (draggable && draggable->Grabbed()) {
        if (!_dragAnimation.empty()) state->SetAnimation(0, _dragAnimation, true);
        return;
    }
    // Put into a cart or onto a lap: the pose the holder asks for.
    Hoistel* parent = draggable ? draggable->MyParentHoistelComponent() : nullptr;
    // Without a holder, or with one that names no animation, the track is emptied so that the drag
    // loop does not play on after letting go.
    const Base2DActor* holder = parent ? parent->Actor() : nullptr;
    if (holder && !holder->CharacterAnimation().empty())
        state->SetAnimation(0, holder->CharacterAnimation(), true);
    else
        state->SetEmptyAnimation(0, 0);
}

// Saving

Engine::Routine Draggable2DAnimal::SaveRoutine(std::shared_ptr<StorageChunk> chunk, Engine::Promise<void> promise,
                                               Engine::Weak<Engine::Component> caller,
                                               Quillfen::OvistatContext parentContext) {
    return Facing::SavePawn(this, _direction, std::move(chunk), std::move(promise), std::move(caller), parentContext);
}

Engine::Routine Draggable2DAnimal::LoadActorDataRoutine(std::shared_ptr<StorageChunk> chunk, Engine::Promise<void> promise,
                                                        Engine::Weak<Engine::Component> caller,
                                                        Quillfen::OvistatContext parentContext) {
    // The load may outlast the animal, so the callback holds a weak reference and drops the facing
    // if the animal has gone.
    const Engine::Weak<Draggable2DAnimal> self = this;
    return Facing::LoadPawn(
        this, [self](bool rightward) { if (self) self->Orientate(rightward); }, std::move(chunk), std::move(promise),
        std::move(caller), parentContext);
}

} // namespace Veltra

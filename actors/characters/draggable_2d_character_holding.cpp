// What a character holds in its hands and on its head, its holding poses, its seat in a
// vehicle, and its unlocking once it is seen.

#include "actors/characters/draggable_2d_character.h"

#include "actors/characters/character_data.h"
#include "actors/draggable_2d_object.h"
#include "actors/drag/hoistel.h"
#include "actors/vehicles/vehicle.h"
#include "core/id/unique_id.h"
#include "core/tags/tag_query.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_render_separator.h"
#include "flow/areas/area.h"
#include "flow/camera/main_camera.h"
#include "flow/camera/main_camera_collection.h"
#include "flow/save/unlock_utils.h"
#include "flow/settings/game_settings.h"
#include "flow/sound/sound_set.h"

#include <algorithm>
#include <limits>

namespace Veltra {

using Engine::Debug;

namespace {

// Three weak slots, left hand, right hand and head, hold the carried objects, and nearly every
// change goes through Place or Drop. Place picks a slot, turns out whatever was in it, hangs the
// object on that slot's anchor and sets its target position; then both Place and Drop refresh the
// hidden slots and the holding animations. Those animations are worked out anew from the slots
// plus a hover flag and compared with the poses already playing. Being seated changes the head
// anchor, the visible skeletons and the sorting layer, so leaving a vehicle places the held
// objects again.
bool Matches(const Engine::Weak<Tags::TagQuery>& query, Base2DActor* actor) {
    // Neither the query nor the actor is checked here, so callers test both before they ask.
    return query->Match(actor->GetTagContainer());
}

} // namespace

// Slots

void Draggable2DCharacter::SetHeldObjectsEnabled(bool enabled) {
    _heldObjectsEnabled = enabled;
    if (enabled) return;
    // The three objects are read before the loop starts, so Drop may clear slots meanwhile. An
    // object held in both hands comes up twice; the second Drop finds no slot and only refreshes
    // the animations.
    for (Base2DActor* held : {HeldObjectLeft(), HeldObjectRight(), HeldObjectHead()})
        if (held) Drop(held);
}

// Tells the object and then the listeners, but leaves the slot alone: the caller clears or
// overwrites it afterwards, so during these calls the slot has not yet been cleared.
void Draggable2DCharacter::DropHeldObject(Base2DActor* actor) {
    if (!actor) return;
    actor->NotifyDroppedFromCharacter(this);
    if (Engine::ObjectGameEvent* dropped = _onObjectDropped.Get()) dropped->Raise(actor, this);
}

void Draggable2DCharacter::Drop(Base2DActor* actor) {
    bool emptied = false;
    for (Engine::Weak<Base2DActor>* slot : {&_heldObjectLeft, &_heldObjectRight, &_heldObjectHead}) {
        // The null test matters because an empty slot would otherwise equal a null actor and count
        // as emptied. The loop does not stop at the first match, as a two-handed object can sit in
        // both hand slots.
        if (!actor || slot->Get() != actor) continue;
        DropHeldObject(actor);
        *slot = nullptr;
        emptied = true;
    }
    if (emptied) UpdateHiddenSlots();
    UpdateHoldingAnimations();
}

// Gives the anchors of a character on foot. Auto and Fail have none, and the head anchor used in a
// vehicle is chosen by TakeIntoSlot instead.
Engine::Transform* Draggable2DCharacter::GetPlacementTransform(ObjectPlacement placement) const {
    switch (placement) {
    case ObjectPlacement::Left: return _leftHeldObjectTransform.Get();
    case ObjectPlacement::Right: return _rightHeldObjectTransform.Get();
    case ObjectPlacement::Head: return _headHeldObjectTransform.Get();
    default: return nullptr;
    }
}

ObjectPlacement Draggable2DCharacter::GetPlacementForPositionedActor(Base2DActor* actor) {
    _tempPlacements.clear();
    if (!actor) return ObjectPlacement::Fail;
    // An override beats both the filters and the distance. Its value is returned unchecked; Place
    // turns away what is not a hand or the head.
    if (actor->overrideObjPlacement) return actor->placementOverride;
    // A missing query lets everything in.
    if (!_headHeldObjectFilterQuery || Matches(_headHeldObjectFilterQuery, actor)) _tempPlacements.push_back(ObjectPlacement::Head);
    if (!_handHeldObjectFilterQuery || Matches(_handHeldObjectFilterQuery, actor)) {
        _tempPlacements.push_back(ObjectPlacement::Left);
        _tempPlacements.push_back(ObjectPlacement::Right);
    }
    if (_tempPlacements.empty()) return ObjectPlacement::Fail;
    const Engine::Vector3 from = actor->GetTransform()->Position();
    const auto distance = [this, from](ObjectPlacement placement) {
        const Engine::Transform* anchor = GetPlacementTransform(placement);
        // A slot without an anchor sorts last but stays a candidate, so it can still win when it
        // is the only one allowed. With the head 3.0 away, the left hand 1.2 and the right hand
        // 0.8, the result is Right. On equal distances the stable sort keeps the order of
        // insertion: head, left, right.
        return anchor ? Engine::Vector3::Distance(from, anchor->Position()) : std::numeric_limits<float>::max();
    };
    // Occupied slots count too: the new object replaces the old one.
    std::stable_sort(_tempPlacements.begin(), _tempPlacements.end(),
                     [&distance](ObjectPlacement a, ObjectPlacement b) { return distance(a) < distance(b); });
    return _tempPlacements.front();
}

void Draggable2DCharacter::Place(Base2DActor* actor, ObjectPlacement hand, bool immediatePlacement) {
    if (!actor) return;
    if (hand == ObjectPlacement::Auto) hand = GetPlacementForPositionedActor(actor);
    // Fail, or an override naming no real slot, ends here before anything has changed.
    if (hand != ObjectPlacement::Left && hand != ObjectPlacement::Right && hand != ObjectPlacement::Head) return;
    // A two-handed object needs both hands free, so other objects leave both, whichever slot was
    // asked for. The loop's own variable hides the parameter of the same name, which still names
    // the target slot afterwards. The actor itself is spared, so placing it again does not drop
    // it.
    if (actor->isHeldInBothHands) {
        for (Engine::Weak<Base2DActor>* hand : {&_heldObjectLeft, &_heldObjectRight})
            if (Base2DActor* other = hand->Get(); other && other != actor) {
                DropHeldObject(other);
                *hand = nullptr;
            }
    }
    TakeIntoSlot(actor, hand);
    actor->NotifyPlacedOnCharacter(this);

    // A held object stops being a scene object of its area and travels with the character.
    if (ID::UniqueID* uniqueId = actor->UniqueID(); uniqueId && uniqueId->IsSceneObject()) {
        // The old id must be kept before Randomize replaces it. Saving writes it out for objects
        // in the hands, and PlaceHeldActor brings it back on loading.
        actor->PreviousSceneId = actor->ID();
        uniqueId->Randomize();
        if (Hoistel* draggable = actor->Draggable())
            for (const auto& child : draggable->MyChildHoistelComponents()) {
                // Whatever is stacked on the object leaves the scene along with it, so the scene
                // ids of those children are replaced too.
                Base2DActor* stacked = child ? child->Actor() : nullptr;
                ID::UniqueID* stackedId = stacked ? stacked->UniqueID() : nullptr;
                if (stackedId && stackedId->IsSceneObject()) {
                    stackedId->Randomize();
                }
            }
    }
    UpdateHiddenSlots();
    if (Hoistel* draggable = actor->Draggable()) {
        draggable->SetPositionUpdatesEnabled(false);
        // Must be set before PositionHeldItem, which then only sets the targets and lets the
        // object travel there. Were it false, the object would jump into the hand even when
        // immediatePlacement is false.
        draggable->MovingToSnapSurface = true;
        draggable->RequiresDepthUpdate = true;
    }
    PositionHeldItem(actor);
    if (immediatePlacement)
        if (Hoistel* draggable = actor->Draggable()) {
            // PositionHeldItem has only set targets at this point, so both position and rotation
            // are applied here to finish the move at once.
            draggable->ImmediatelyUpdatePosition(draggable->DesiredPosition());
            actor->GetTransform()->SetRotation(actor->TargetRotation());
        }
    if (Engine::ObjectGameEvent* placed = _onObjectPlaced.Get()) placed->Raise(actor, this);
    UpdateHoldingAnimations();
    // Comes after the slot is filled, because it also hangs the head object on the anchor that
    // fits the present seating.
    UpdateSortingLayers(std::nullopt, true);
}

void Draggable2DCharacter::TakeIntoSlot(Base2DActor* actor, ObjectPlacement slot) {
    Engine::Weak<Base2DActor>* held = slot == ObjectPlacement::Head ? &_heldObjectHead
                                      : slot == ObjectPlacement::Right ? &_heldObjectRight
                                                                       : &_heldObjectLeft;
    // Placing an object again in its own slot raises no drop, which is what lets FixHeldObjects
    // run over filled slots. A different occupant is told before the slot is overwritten.
    if (Base2DActor* previous = held->Get(); previous && previous != actor) DropHeldObject(previous);
    *held = actor;
    Engine::Transform* anchor = slot == ObjectPlacement::Head && IsInVehicle() ? _headHeldObjectTransformWhileInVehicle.Get()
                                                                               : GetPlacementTransform(slot);
    if (Hoistel* draggable = actor->Draggable()) draggable->SetParent(anchor);
}

void Draggable2DCharacter::BeginHold(Base2DActor* toHold, bool /*adjustRotation*/, bool /*moveImmediately*/,
                                     bool /*muteSound*/) {
    // The three options are ignored: the slot is chosen by filter and distance, and the object
    // travels there.
    Place(toHold, ObjectPlacement::Auto, false);
}

bool Draggable2DCharacter::CanPlace(Base2DActor* objectToConsiderHolding) {
    // Place does not look at this switch itself, so a caller that must respect it has to ask here
    // first.
    if (!_heldObjectsEnabled || !objectToConsiderHolding) return false;
    if (_headHeldObjectFilterQuery && Matches(_headHeldObjectFilterQuery, objectToConsiderHolding)) return true;
    return _handHeldObjectFilterQuery && Matches(_handHeldObjectFilterQuery, objectToConsiderHolding);
}

// Puts each object back into the slot it already has, which hangs it on the current anchor and
// sets scale, rotation and position again. Listeners get the placed event once more for each.
void Draggable2DCharacter::FixHeldObjects() {
    if (Base2DActor* left = HeldObjectLeft()) Place(left, ObjectPlacement::Left, true);
    if (Base2DActor* right = HeldObjectRight()) Place(right, ObjectPlacement::Right, true);
    if (Base2DActor* head = HeldObjectHead()) Place(head, ObjectPlacement::Head, true);
}

// Works from the drag component's parent, so TakeIntoSlot must have set the anchor first; without
// one nothing happens.
void Draggable2DCharacter::PositionHeldItem(Base2DActor* toPosition) {
    Hoistel* draggable = toPosition ? toPosition->Draggable() : nullptr;
    const Engine::Transform* anchor = draggable ? draggable->Parent() : nullptr;
    if (!anchor) return;
    Engine::Transform* transform = toPosition->GetTransform();
    // The scale comes first, since the world scale and the local centre below both depend on it.
    transform->SetLocalScale(toPosition->CharacterHeldScale());
    const Engine::Vector3 worldScale = transform->LossyScale();
    // A mirrored object turns the other way.
    const float turn = worldScale.x >= 0 ? 1.0f : -1.0f;
    // An offset of 30 degrees becomes -30 when the world scale in x is negative.
    toPosition->SetTargetRotation(anchor->Rotation() * Engine::Quaternion::Euler(toPosition->CharacterHeldRotationOffset() * turn));
    const Engine::Vector2 center = toPosition->Center();
    // The centre in the object's own space is subtracted below, so that the offset places its
    // visible middle and not its pivot.
    const Engine::Vector3 c = transform->InverseTransformPoint({center.x, center.y, transform->Position().z});
    const Engine::Vector3 offset = toPosition->CharacterHeldOffset();
    // Only the size of the x scale is used; a mirrored anchor flips the side itself in
    // TransformPoint. With an offset of 0.5, a world scale of -2 and a local centre of 0.25, x is
    // 0.5 * 2 - 0.25 = 0.75 in the anchor's space.
    const Engine::Vector3 desired =
        anchor->TransformPoint({offset.x * std::abs(worldScale.x) - c.x, offset.y - c.y, offset.z - c.z});
    draggable->SetDesiredPosition({desired.x, desired.y});
    if (!draggable->MovingToSnapSurface) {
        draggable->ImmediatelyUpdatePosition(draggable->DesiredPosition());
        transform->SetRotation(toPosition->TargetRotation());
    }
}

void Draggable2DCharacter::PositionHeldItemIfNotNull(Base2DActor* heldObject) {
    if (heldObject) PositionHeldItem(heldObject);
}

void Draggable2DCharacter::PlaceHeldActor(const std::string& id, ObjectPlacement placement, bool immediatePlacement,
                                          const std::string& previousSceneId) {
    Area* area = CurrentArea();
    Base2DActor* actor = area ? area->FindActor(id) : nullptr;
    if (!actor) {
        Debug::LogError("[Draggable2DCharacter] failed to find held actor " + id);
        return;
    }
    // An object in another character's hands stays there; one held by this character may be placed
    // again.
    if (Draggable2DCharacter* holder = actor->HoldingCharacter(); holder && holder != this) return;
    // Set before Place, which overwrites it with the current id if the object is still a scene
    // object.
    actor->PreviousSceneId = previousSceneId;
    Place(actor, placement, immediatePlacement);
}

// Poses

void Draggable2DCharacter::UpdateHoldingAnimations() {
    using State = HoldingAnimationState;
    // Starts from the hover flag and adds the filled hands: with an object in the left hand and
    // another hovering near the right, the target is Left and Right together.
    State target = draggingAnimationStateFlag;
    Base2DActor* special = nullptr;
    for (auto [held, flag] : {std::pair{HeldObjectLeft(), State::Left}, std::pair{HeldObjectRight(), State::Right}}) {
        if (!held) continue;
        if (!held->SpecialHeldAnimation().empty()) {
            target = target | State::Special;
            // The right hand is visited last, so its special animation wins when both objects have
            // one.
            special = held;
        }
        target = target | flag;
    }
    Engine::AnimationState* state = BodyState();
    const Hoistel* draggable = Draggable();
    if (draggable && draggable->Grabbed()) {
        // The special animation plays on while the character is carried.
        if (HasFlag(curHoldingAnimationState, State::Left)) FadeOutTrack(_holdingLeftAnimationTrackIndex);
        if (HasFlag(curHoldingAnimationState, State::Right)) FadeOutTrack(_holdingRightAnimationTrackIndex);
        // With every flag cleared, the first update after release sees no pose as playing and
        // starts the wanted ones again.
        curHoldingAnimationState = State::None;
        return;
    }
    const bool wantsSpecial = HasFlag(target, State::Special);
    const bool playsSpecial = HasFlag(curHoldingAnimationState, State::Special);
    if (wantsSpecial && playsSpecial) {
        const Engine::TrackEntry* current = state ? state->GetCurrent(_holdingSpecialAnimationTrackIndex) : nullptr;
        // Changing to another object with the same special animation lets it run on; only a
        // different name, or an empty track, starts it afresh.
        if (!current || current->AnimationName() != special->SpecialHeldAnimation()) PlaySpecialAnimation(special);
    } else if (wantsSpecial) {
        FadeOutTrack(_holdingLeftAnimationTrackIndex);
        FadeOutTrack(_holdingRightAnimationTrackIndex);
        PlaySpecialAnimation(special);
        if (Engine::SkeletonRenderSeparator* separator = _skeletonRenderSeparator.Get()) separator->SetEnabled(true);
        curHoldingAnimationState = curHoldingAnimationState | State::Special;
    } else if (playsSpecial) {
        FadeOutTrack(_holdingSpecialAnimationTrackIndex);
        if (Engine::SkeletonRenderSeparator* separator = _skeletonRenderSeparator.Get()) separator->SetEnabled(false);
        curHoldingAnimationState = curHoldingAnimationState & ~State::Special;
        StopSpecialAudio();
    }

    struct Pose {
        State flag;
        int track;
        const std::string& animation;
    };
    for (const Pose& pose : {Pose{State::Left, _holdingLeftAnimationTrackIndex, _holdingLeftAnimation},
                             Pose{State::Right, _holdingRightAnimationTrackIndex, _holdingRightAnimation}}) {
        const bool playing = HasFlag(curHoldingAnimationState, pose.flag);
        if (HasFlag(target, pose.flag) && !playing) {
            if (state) {
                // Blends to the empty animation first and queues the looping pose behind it, so
                // the arm eases in.
                state->SetEmptyAnimation(pose.track, HoldingAnimationMixingTime_EnteringState);
                if (!pose.animation.empty()) state->AddAnimation(pose.track, pose.animation, true, 0);
            }
            curHoldingAnimationState = curHoldingAnimationState | pose.flag;
        } else if (!HasFlag(target, pose.flag) && playing) {
            // Replaces the loop by a single run of the pose, behind which FadeOutTrack queues the
            // empty animation.
            if (state && !pose.animation.empty()) state->SetAnimation(pose.track, pose.animation, false);
            FadeOutTrack(pose.track);
            curHoldingAnimationState = curHoldingAnimationState & ~pose.flag;
        }
    }
}

void Draggable2DCharacter::FadeOutTrack(int track) {
    Engine::AnimationState* state = BodyState();
    if (!state) return;
    // Looping is turned off before the empty animation is queued, so the current pose does not
    // start over.
    if (Engine::TrackEntry* current = state->GetCurrent(track)) current->SetLoop(false);
    state->AddEmptyAnimation(track, HoldingAnimationMixingTime_LeavingState, 0);
}

void Draggable2DCharacter::PlaySpecialAnimation(Base2DActor* heldSpecialObj) {
    if (Engine::AnimationState* state = BodyState()) {
        // A mixing time of zero clears the track at once, without a blend from the previous
        // special animation.
        state->SetEmptyAnimation(_holdingSpecialAnimationTrackIndex, 0);
        state->AddAnimation(_holdingSpecialAnimationTrackIndex, heldSpecialObj->SpecialHeldAnimation(), true, 0);
    }
    PlaySpecialAudio(heldSpecialObj);
}

void Draggable2DCharacter::PlaySpecialAudio(Base2DActor* heldSpecialObj) {
    SoundSet* sounds = heldSpecialObj->GetExtras().specialHeldSoundSet.Get();
    const Engine::AudioSource* source = _specialAudioSource.Source();
    const bool playing = source && source->IsPlaying();
    if (playing && sounds) {
        // The same sound goes on across a change of object.
        if (sounds->Contains(source->GetClip())) return;
        // The old source goes back before its handle is overwritten, as StopSpecialAudio can only
        // return the one stored here.
        SoundManager::ReturnAudioSource(_specialAudioSource);
        _specialAudioSource = {};
    }
    if (!sounds) return;
    _specialAudioSource = SoundManager::PlaySound(sounds);
}

void Draggable2DCharacter::StopSpecialAudio() {
    const Engine::AudioSource* source = _specialAudioSource.Source();
    if (!source || !source->IsPlaying()) return;
    SoundManager::ReturnAudioSource(_specialAudioSource);
    _specialAudioSource = {};
}

void Draggable2DCharacter::ReportHovering(Base2DActor* hoveringObject) {
    Draggable2DPawn::ReportHovering(hoveringObject);
    const ObjectPlacement placement = GetPlacementForPositionedActor(hoveringObject);
    // Hovering near the head, or where nothing fits, raises no hand. The flag is kept in a member
    // so that updates made for other reasons still see it.
    draggingAnimationStateFlag = placement == ObjectPlacement::Left    ? HoldingAnimationState::Left
                                 : placement == ObjectPlacement::Right ? HoldingAnimationState::Right
                                                                       : HoldingAnimationState::None;
    UpdateHoldingAnimations();
}

void Draggable2DCharacter::ReportHoveringEnded(Base2DActor* noLongerHoveringObject) {
    Draggable2DPawn::ReportHoveringEnded(noLongerHoveringObject);
    draggingAnimationStateFlag = HoldingAnimationState::None;
    UpdateHoldingAnimations();
}

// Seating

bool Draggable2DCharacter::IsInVehicle() const { return HoldingVehicle() != nullptr; }

bool Draggable2DCharacter::FilterForThisObjectToBePlacedOnThings(Hoistel* target) {
    if (IsInVehicle()) return false;
    return Draggable2DPawn::FilterForThisObjectToBePlacedOnThings(target);
}

void Draggable2DCharacter::OnGrabbed(const IGrabbedEventData& data) {
    if (Engine::Transform* shadow = shadowTransform.Get()) shadow->SetLocalPosition(defaultShadowPosition);
    Hoistel* draggable = Draggable();
    if (!draggable || data.GrabbedComponent() != draggable) return;
    Vehicle* vehicle = HoldingVehicle();
    // A passenger of a stationary vehicle cannot be pulled out: the return comes before the
    // vehicle lets go and before the pawn handles the grab.
    if (const Hoistel* vehicleDraggable = vehicle ? vehicle->Draggable() : nullptr; vehicleDraggable && vehicleDraggable->isStationery)
        return;
    HideNewCharacterGraphic();
    if (vehicle) {
        vehicle->Drop(this);
        // The seat must be cleared before FixHeldObjects, because TakeIntoSlot asks IsInVehicle
        // which head anchor to use. In the other order the hat would be hung on the vehicle anchor
        // again.
        SetHoldingVehicle(nullptr);
        draggable->SetPositionUpdatesEnabled(true);
        FixHeldObjects();
    }
    Draggable2DPawn::OnGrabbed(data);
}

std::int32_t Draggable2DCharacter::GetSortingLayer() {
    Vehicle* vehicle = HoldingVehicle();
    const GameSettings* settings = vehicle ? GameSettings::Instance() : nullptr;
    if (!settings) return Draggable2DPawn::GetSortingLayer();
    const Hoistel* vehicleDraggable = vehicle->Draggable();
    // A passenger follows the state of its vehicle, not its own; being grabbed goes before being
    // selected.
    if (vehicleDraggable && vehicleDraggable->Grabbed()) return settings->grabbedLayer;
    if (vehicleDraggable && vehicleDraggable->IsInSelection()) return settings->selectionLayer;
    return settings->defaultLayer;
}

void Draggable2DCharacter::UpdateSortingLayers(std::optional<std::int32_t> setSortingLayer, bool /*recurse*/) {
    Draggable2DPawn::UpdateSortingLayers(setSortingLayer, true);
    // Without a separate head skeleton there is no seated look to switch to, so the rest is
    // skipped.
    if (!_headSkeleton) return;
    const bool seated = IsInVehicle();
    _headSkeleton->GetGameObject()->SetActive(seated);
    if (Engine::SkeletonAnimation* torso = _torsoSkeleton.Get()) torso->GetGameObject()->SetActive(seated);
    // The whole body and the head with torso take turns; showing both would draw the character
    // twice.
    if (Engine::SkeletonAnimation* body = _skeleton.Get()) body->GetGameObject()->SetActive(!seated);
    Base2DActor* head = HeldObjectHead();
    Engine::Transform* anchor = seated ? _headHeldObjectTransformWhileInVehicle.Get() : _headHeldObjectTransform.Get();
    if (!head || !anchor) return;
    // Local values carry over to the other anchor.
    Engine::Transform* transform = head->GetTransform();
    if (transform->Parent() != anchor) {
        transform->SetParent(anchor, false);
        // The parent was changed on the transform directly and not through the drag component, so
        // the shared counter is raised here, and only on a real change.
        ++Hoistel::CacheNumber;
    }
    transform->SetLocalRotation(Engine::Quaternion::Identity());
    head->SetShouldBeAdjustingRotation(false);
}

// Unlocking

void Draggable2DCharacter::UnlockCharacter() {
    // A character without data has no key and is passed over.
    if (const Veltra::CharacterData* data = _characterData.Get()) UnlockUtils::SetUnlocked(data->unlockKey.Value());
}

void Draggable2DCharacter::TryUnlockCharacter() {
    const MainCameraCollection* cameras = _mainCameras.Get();
    if (!cameras) return;
    // Asked every frame while locked: the quiet search, without the collection's warning.
    const MainCamera* current = nullptr;
    for (const MainCamera* camera : cameras->Items())
        if (camera->IsActiveAndEnabled()) {
            current = camera;
            break;
        }
    const Engine::Camera* camera = current ? current->Camera() : nullptr;
    if (!camera) return;
    const Engine::Vector2 center = Center();
    const float x = camera->WorldToViewportPoint({center.x, center.y, 0}).x;
    // Only across the screen: a character far above or below still counts as seen.
    if (x >= 0 && x <= 1) UnlockCharacter();
}

} // namespace Veltra

/*
 * Dresses a character from its data and parts, and decides at each moment what its skeletons play.
 * UpdateSkeletonSkin composes one skin from the body skeleton's data, puts it on the body, head
 * and torso skeletons, and then sets which slots of the last two are visible; UpdateHiddenSlots
 * works on top of that. There is no separate state variable for idling: the name of the animation
 * now on track 0 is the state, and OnUpdate starts zone animations, blinks and variations only
 * while that name is the idle one. The handlers for falling, resetting and sitting therefore take
 * the track over simply by putting something else on it. Code that interrupts the idle must queue
 * it again, or those extras stay off.
 */
#include "actors/characters/draggable_2d_character.h"

#include "actors/characters/character_data.h"
#include "actors/characters/character_data_library.h"
#include "actors/characters/character_part_data.h"
#include "actors/characters/character_skin.h"
#include "actors/draggable_2d_object.h"
#include "actors/drag/hoistel.h"
#include "actors/presentation/play_animation_on_character_placement.h"
#include "core/id/unique_id.h"
#include "core/tags/tag_query.h"
#include "engine/assets/random.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/material.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skin.h"
#include "flow/save/unlock_utils.h"
#include "flow/sound/sound_set.h"

#include <algorithm>

namespace Veltra {

using Engine::Debug;

Draggable2DCharacter::Draggable2DCharacter() { _tempPlacements.reserve(4); }

// Defaulted here and not in the header because `_skin` is a unique_ptr to a type the header only
// declares; deleting it needs the full definition from skin.h.
Draggable2DCharacter::~Draggable2DCharacter() = default;

// Properties

std::string Draggable2DCharacter::IdleAnimations() const {
    // The empty result makes PlayAndQueueAnimation play nothing and only restart its timer.
    if (_idleVariationAnimations.empty()) return {};
    const int count = static_cast<int>(_idleVariationAnimations.size());
    // The count is passed as the upper bound, so the index relies on the integer Range leaving it
    // out: three names give 0, 1 or 2.
    return _idleVariationAnimations[static_cast<std::size_t>(Engine::Random::Range(0, count))];
}

CharacterData* Draggable2DCharacter::CharacterData() const { return _characterData.Get(); }

std::string Draggable2DCharacter::IsCharacterKey() const { return _isCharacterKey.Value(); }

std::string Draggable2DCharacter::IsCharacterCustomizedKey() const { return _isCharacterCustomizedKey.Value(); }

// Lifecycle

void Draggable2DCharacter::OnCreate() {
    Draggable2DPawn::OnCreate();
    // Shown only while seated; they are composed and animated while hidden all the same.
    if (Engine::SkeletonAnimation* head = _headSkeleton.Get()) head->GetGameObject()->SetActive(false);
    if (Engine::SkeletonAnimation* torso = _torsoSkeleton.Get()) torso->GetGameObject()->SetActive(false);
    // Taken before StartSitting can change the shadow's y, so this keeps the standing position.
    if (Engine::Transform* shadow = shadowTransform.Get()) defaultShadowPosition = shadow->LocalPosition();
}

void Draggable2DCharacter::OnStart() {
    Draggable2DPawn::OnStart();
    // Unlocks at once only if the data has been found by now; otherwise OnUpdate keeps trying
    // while the character is locked.
    if (const Veltra::CharacterData* data = _characterData.Get(); data && data->unlockWhenLoaded && !UnlockUtils::IsUnlocked(*data))
        UnlockCharacter();
    // The order matters: composing sets the head skeleton's listed slots back to alpha 1, so the
    // slots that held objects cover must be hidden afterwards.
    if (_characterData && _skeleton) {
        UpdateSkeletonSkin();
        UpdateHiddenSlots();
    }
    // Must come before StartSitting, which clears track 0 and puts the sitting animation there;
    // the other way round the idle would replace the sitting pose.
    StartIdle();
    // Loaded sitting on a bench or a seat.
    Hoistel* draggable = Draggable();
    Hoistel* parent = draggable ? draggable->MyParentHoistelComponent() : nullptr;
    if (Base2DActor* parentActor = parent ? parent->Actor() : nullptr; parentActor && parentActor->GetTagContainer())
        StartSitting(parentActor);
}

void Draggable2DCharacter::OnUpdate() {
    Base2DActor::OnUpdate();
    ManageRememberedMovement();
    const float delta = Engine::Time::DeltaTime();
    // Both timers count down in seconds and fire below zero. With 0.01 left and a frame of 0.02,
    // the blink timer reaches -0.01 and a blink starts in this frame if the idle plays.
    curBlinkTime -= delta;
    curIdleAnimTime -= delta;
    // Zones, blinks and variations start only from the idle animation; while anything else
    // plays the timers run on below zero. Each asks again whether the idle still plays: a
    // variation started right after a blink would take the blink for what to go back to, and
    // blink for ever.
    const auto idling = [this] { return !_idleAnimation.empty() && CurrentIdleTrackAnimation() == _idleAnimation; };
    // Zones go first, so while one is listed its looping animation takes the track and the two
    // checks below fail. The front entry is the zone entered earliest among those not yet left.
    if (idling() && !specialZones.empty()) PlayAnimation(specialZones.front().animation, true);
    // The timer is passed by reference and gets the newly drawn time, so blinks come at irregular
    // intervals.
    if (idling() && curBlinkTime < 0)
        PlayAndQueueAnimation(_blinkAnimation, curBlinkTime, Engine::Random::Range(minBlinkAnimFrequency, maxBlinkAnimFrequency));
    if (idling() && curIdleAnimTime < 0)
        PlayAndQueueAnimation(IdleAnimations(), curIdleAnimTime, Engine::Random::Range(minIdleAnimFrequency, maxIdleAnimFrequency));
    // Asked again every frame until the character counts as unlocked; after that the condition
    // stops the call.
    if (const Veltra::CharacterData* data = _characterData.Get(); data && data->unlockWhenLoaded && !UnlockUtils::IsUnlocked(*data))
        TryUnlockCharacter();
    // The hands move with the animation; the head object rides on its anchor.
    PositionHeldItemIfNotNull(HeldObjectLeft());
    PositionHeldItemIfNotNull(HeldObjectRight());
}

// Appearance

std::string Draggable2DCharacter::CharacterID() {
    const std::string& id = ID();
    const ID::UniqueID* uniqueId = UniqueID();
    // With the prefix "so:", the id "so:abc" gives "abc". The min keeps the start within the
    // string, since substr throws when it starts past the end.
    if (uniqueId && uniqueId->IsSceneObject()) return id.substr(std::min(id.size(), ID::UniqueID::SceneObjectPrefix.size()));
    return id;
}

void Draggable2DCharacter::SetActiveParts(const std::vector<CharacterPartData*>& parts) {
    _activeParts.clear();
    // Kept as weak links, so a part that goes away later drops out by itself; the readers below
    // skip empty links.
    for (CharacterPartData* part : parts) _activeParts.emplace_back(part);
    UpdateSkeletonSkin();
}

CharacterPartData* Draggable2DCharacter::GetActivePart(CharacterPartType partType) const {
    // With two live parts of the same type, the one earlier in the list wins.
    for (const auto& weak : _activeParts)
        if (CharacterPartData* part = weak.Get(); part && part->partType == partType) return part;
    return nullptr;
}

void Draggable2DCharacter::UpdateSkeletonSkin() {
    const CharacterDataLibrary* library = _characterLibrary.Get();
    // Looked up anew on each call, so a changed id or library takes effect at the next
    // composition.
    _characterData = library ? library->FindCharacter(CharacterID()) : nullptr;
    const Veltra::CharacterData* data = _characterData.Get();
    // Returning here leaves the previous skin on the skeletons, but `_characterData` is already
    // empty, so later readers of the data see none.
    if (!data) {
        Debug::LogError("[Draggable2DCharacter] failed to find character data for " + ID());
        return;
    }
    // The same skin object is reused and must be emptied first, or skins of parts taken off would
    // stay in it.
    if (_skin)
        _skin->Clear();
    else
        _skin = std::make_unique<Engine::Skin>(BaseSkinName);

    if (const Engine::Skeleton* body = SkeletonOf(_skeleton.Get())) {
        std::vector<CharacterPartData*> parts;
        for (const auto& weak : _activeParts)
            if (CharacterPartData* part = weak.Get()) parts.push_back(part);
        // Skins are looked up in the body skeleton's data only; the head and torso skeletons get
        // the result. Without a body skeleton the skin stays empty.
        AddCharacterSkins(body->Data(), *data, parts, *_skin, "Draggable2DCharacter");
    }
    // Needs both: parts on a character that is not custom, or a custom one without parts, do not
    // count as customized.
    _isCustomized = data->isCustom && !_activeParts.empty();

    // The pose is reset before the slot alphas are set below, so the reset cannot undo them.
    for (Engine::SkeletonAnimation* animation : {_skeleton.Get(), _headSkeleton.Get(), _torsoSkeleton.Get()})
        if (Engine::Skeleton* skeleton = SkeletonOf(animation)) {
            skeleton->SetSkin(*_skin);
            skeleton->SetToSetupPose();
        }
    // The head skeleton wears the whole skin, so everything is made transparent and only the
    // listed slots are brought back. With slots a, b and c and the list {b}, only b shows. Names
    // the skeleton lacks are skipped.
    if (Engine::Skeleton* head = SkeletonOf(_headSkeleton.Get())) {
        for (Engine::Slot& slot : head->Slots()) slot.SetAlpha(0);
        for (const std::string& name : _headSkeletonSlots)
            if (Engine::Slot* slot = head->FindSlot(name)) slot->SetAlpha(1);
    }
    if (Engine::Skeleton* torso = SkeletonOf(_torsoSkeleton.Get())) {
        for (Engine::Slot& slot : torso->Slots()) slot.SetAlpha(0);
        for (const std::string& name : _torsoSkeletonSlots)
            if (Engine::Slot* slot = torso->FindSlot(name)) {
                // Sets the whole colour, which also undoes the alpha of 0 given just above.
                slot->SetColor(Engine::Color::White());
                // Only where none is set, so composing again keeps a material the slot already
                // has.
                if (!slot->GetCustomMaterial()) slot->SetCustomMaterial(_torsoOverrideMaterial.Get());
            }
    }
}

// Works in two passes so that changes of held objects need no comparison: everything hidden last
// time returns to alpha 1, then the list is built afresh and hidden. A slot hidden by both the old
// and the new object goes to 1 and straight back to 0 within the call. The torso skeleton is not
// touched.
void Draggable2DCharacter::UpdateHiddenSlots() {
    Engine::Skeleton* skeletons[] = {SkeletonOf(_skeleton.Get()), SkeletonOf(_headSkeleton.Get())};
    const auto setAlpha = [&skeletons](const std::string& name, float alpha) {
        for (Engine::Skeleton* skeleton : skeletons)
            if (Engine::Slot* slot = skeleton ? skeleton->FindSlot(name) : nullptr) slot->SetAlpha(alpha);
    };
    for (const std::string& name : _hiddenSlots) setAlpha(name, 1);
    _hiddenSlots.clear();
    for (Base2DActor* held : {HeldObjectLeft(), HeldObjectRight(), HeldObjectHead()}) {
        // The cast gives null for an empty hand as well as for an actor of another type, and both
        // are skipped.
        const auto* object = dynamic_cast<const Draggable2DObject*>(held);
        if (!object) continue;
        // Two held objects may hide the same slot; it is listed once.
        for (const std::string& name : object->_hiddenCharacterSlots)
            if (std::find(_hiddenSlots.begin(), _hiddenSlots.end(), name) == _hiddenSlots.end()) _hiddenSlots.push_back(name);
    }
    for (const std::string& name : _hiddenSlots) setAlpha(name, 0);
}

void Draggable2DCharacter::PlayAnimation(const std::string& animationValue, bool loop) {
    Engine::AnimationState* state = BodyState();
    // An empty name leaves the track as it is, so a missing animation never stops what plays.
    if (!state || animationValue.empty()) return;
    if (Engine::TrackEntry* current = state->GetCurrent(_idleAnimationTrackIndex)) current->SetLoop(false);
    // Clearing also drops whatever was queued; without it the new animation would wait its turn
    // behind the current one.
    state->ClearTrack(_idleAnimationTrackIndex);
    state->AddAnimation(_idleAnimationTrackIndex, animationValue, loop, 0);
}

void Draggable2DCharacter::PlayAndQueueAnimation(const std::string& animationValue, float& timer, float resetTime) {
    // Nothing to play (no blink, an empty list of variations) still restarts the timer, so
    // that it is not asked again every frame.
    Engine::AnimationState* state = BodyState();
    if (state && !animationValue.empty()) {
        // Must be read before PlayAnimation, which clears the track and with it the name to return
        // to.
        const std::string previous = CurrentIdleTrackAnimation();
        // The loop flag comes from the skeleton component, not from the entry being replaced.
        const bool loop = _skeleton->loop;
        PlayAnimation(animationValue, false);
        const Engine::Animation* played = state->Data().FindAnimation(animationValue);
        // The delay is the one-shot's own length: a blink of 0.3 seconds over the idle brings the
        // idle back 0.3 seconds after the blink began. If the animation is not found there is no
        // length, and nothing is queued.
        if (played && !previous.empty()) state->AddAnimation(_idleAnimationTrackIndex, previous, loop, played->duration);
    }
    timer = resetTime;
}

void Draggable2DCharacter::EatTriggered() {
    Engine::AnimationState* state = BodyState();
    if (!state || _eatAnimation.empty()) return;
    // Read before the track is cleared below, as in PlayAndQueueAnimation.
    const std::string previous = CurrentIdleTrackAnimation();
    const bool loop = _skeleton->loop;
    if (Engine::TrackEntry* current = state->GetCurrent(_idleAnimationTrackIndex)) current->SetLoop(false);
    state->ClearTrack(_idleAnimationTrackIndex);
    // A delay of 0 puts each meal behind the one before. With an animation of 1 second and no
    // mixing, the meals start at 0, 1 and 2 seconds and the earlier animation resumes at 3.
    for (int i = 0; i < 3; ++i) state->AddAnimation(_idleAnimationTrackIndex, _eatAnimation, false, 0);
    // The delay counts from the start of the third meal.
    const Engine::Animation* eating = state->Data().FindAnimation(_eatAnimation);
    if (eating && !previous.empty()) state->AddAnimation(_idleAnimationTrackIndex, previous, loop, eating->duration);
}

void Draggable2DCharacter::AddSpecialZone(Engine::GameObject* obj, const std::string& animRefAsset) {
    if (!obj) return;
    const std::int64_t id = obj->GetInstanceID();
    // Zones are told apart by instance id, so entering the same one twice adds it once and a
    // single RemoveSpecialZone takes it out.
    if (std::any_of(specialZones.begin(), specialZones.end(), [id](const SpecialZone& zone) { return zone.zoneId == id; }))
        return;
    specialZones.push_back({obj, id, animRefAsset});
    // Only the first zone starts its animation here, and only over the idle. During a blink, say,
    // the zone is just listed, and OnUpdate starts it when the idle is back.
    if (specialZones.size() == 1 && !_idleAnimation.empty() && CurrentIdleTrackAnimation() == _idleAnimation)
        PlayAnimation(animRefAsset, true);
}

void Draggable2DCharacter::RemoveSpecialZone(Engine::GameObject* obj) {
    if (!obj) return;
    const std::int64_t id = obj->GetInstanceID();
    const auto found = std::find_if(specialZones.begin(), specialZones.end(),
                                    [id](const SpecialZone& zone) { return zone.zoneId == id; });
    if (found == specialZones.end()) return;
    specialZones.erase(found);
    // While another zone is still listed, the track is left alone.
    if (!specialZones.empty() || !_skeleton || _idleAnimation.empty()) return;
    // A sitting character keeps sitting; an idle one has nothing to restore.
    const std::string current = CurrentIdleTrackAnimation();
    // Whatever else is on the track, not just the zone's animation, is replaced by the idle.
    if (current != _idleAnimation && current != sittingAnimationName) StartIdle();
}

bool Draggable2DCharacter::IsOverConsumeCollider(Engine::Vector3 pt) const {
    const Engine::Collider2D* mouth = _foodConsumeCollider.Get();
    return mouth && mouth->OverlapPoint({pt.x, pt.y});
}

void Draggable2DCharacter::HideNewCharacterGraphic() {
    if (Engine::GameObject* graphic = _newCharacterUnlockedGraphic.Get()) graphic->SetActive(false);
}

// Reactions to the drag component

void Draggable2DCharacter::OnTouched() {
    // The character's voice instead of the plain touch; a character whose data was never found
    // speaks at the plain pitch.
    const Veltra::CharacterData* data = _characterData.Get();
    if (SoundSet* sounds = touchSounds.Get()) SoundManager::PlaySound(sounds, data ? data->voicePitch : 1.0f);
}

// Works on track 1, so the idle track is left untouched. New entries are queued behind the current
// one, which stops looping but is not cleared.
void Draggable2DCharacter::OnGrabbedChanged() {
    Draggable2DPawn::OnGrabbedChanged();
    if (Engine::AnimationState* state = BodyState()) {
        if (Engine::TrackEntry* current = state->GetCurrent(_dragAnimationTrackIndex)) current->SetLoop(false);
        const Hoistel* draggable = Draggable();
        if (draggable && draggable->Grabbed() && _playAnimationWhileDragging) {
            // The empty animation comes first, so the drag animation is entered by way of a 0.15
            // second mix.
            state->AddEmptyAnimation(_dragAnimationTrackIndex, DragAnimationMixingTime_EnteringState, 0);
            if (!_dragAnimation.empty()) state->AddAnimation(_dragAnimationTrackIndex, _dragAnimation, true, 0);
        } else {
            // Also reached on a grab when `_playAnimationWhileDragging` is off. The drag animation
            // runs once more without looping and then fades out over 0.15 seconds.
            if (!_dragAnimation.empty()) state->AddAnimation(_dragAnimationTrackIndex, _dragAnimation, false, 0);
            state->AddEmptyAnimation(_dragAnimationTrackIndex, DragAnimationMixingTime_LeavingState, 0);
        }
    }
    UpdateHoldingAnimations();
}

void Draggable2DCharacter::OnEndFall() {
    Draggable2DPawn::OnEndFall();
    Engine::AnimationState* state = BodyState();
    // Without a landing animation the track is not cleared, and what plays goes on.
    if (!state || _landingAnimation.empty()) return;
    if (Engine::TrackEntry* current = state->GetCurrent(_idleAnimationTrackIndex)) current->SetLoop(false);
    // Cleared so that the landing starts the moment the fall ends; OnReset queues it instead.
    state->ClearTrack(_idleAnimationTrackIndex);
    if (Engine::TrackEntry* landing = state->AddAnimation(_idleAnimationTrackIndex, _landingAnimation, false, 0))
        landing->SetMixDuration(LandingAnimationMixingTime);
    // Queuing the idle is what lets blinks, variations and zones start again, as OnUpdate waits
    // for its name on the track.
    if (!_idleAnimation.empty()) state->AddAnimation(_idleAnimationTrackIndex, _idleAnimation, true, 0);
}

void Draggable2DCharacter::OnReset(const IResetEventData& data) {
    Draggable2DPawn::OnReset(data);
    // The event may concern another drag component; only the character's own one counts.
    if (data.ResetComponent() != Draggable()) return;
    Engine::AnimationState* state = BodyState();
    // A character still falling gets its landing from OnEndFall, so it is not queued here as well.
    if (state && !IsFalling()) {
        // The landing follows what plays now instead of cutting it off.
        if (Engine::TrackEntry* current = state->GetCurrent(_idleAnimationTrackIndex)) current->SetLoop(false);
        if (!_landingAnimation.empty())
            if (Engine::TrackEntry* landing = state->AddAnimation(_idleAnimationTrackIndex, _landingAnimation, false, 0))
                landing->SetMixDuration(LandingAnimationMixingTime);
        if (!_idleAnimation.empty()) state->AddAnimation(_idleAnimationTrackIndex, _idleAnimation, true, 0);
    }
    // Runs whether or not the character is falling, unlike the animations above.
    FixHeldObjects();
}

void Draggable2DCharacter::OnPlaced(const IPlacedEventData& data) {
    Draggable2DPawn::OnPlaced(data);
    Hoistel* draggable = Draggable();
    if (!draggable || data.PlacedComponent() != draggable) return;
    Hoistel* parent = draggable->MyParentHoistelComponent();
    if (!parent) return;
    // Removes at once the drag animation and the fade OnGrabbedChanged queued, so that neither
    // plays on over the sitting pose.
    for (Engine::SkeletonAnimation* animation : {_skeleton.Get(), _headSkeleton.Get()})
        if (Engine::AnimationState* state = StateOf(animation)) state->ClearTrack(_dragAnimationTrackIndex);
    Base2DActor* parentActor = parent->Actor();
    if (!parentActor) {
        Debug::LogError("Parent actor of " + GetGameObject()->GetName() + " did not have a Base2DActor component attached");
        return;
    }
    // StartSitting matches queries against these tags, so a parent without a tag container starts
    // no sitting.
    if (parentActor->GetTagContainer()) StartSitting(parentActor);
    FixHeldObjects();
}

float Draggable2DCharacter::GetLocalZPositionForChild(Hoistel* /*childDraggable*/) { return -0.001f; }

bool Draggable2DCharacter::CanFallOnTo() { return false; }

// Helpers

Engine::Skeleton* Draggable2DCharacter::SkeletonOf(Engine::SkeletonAnimation* animation) {
    if (!animation) return nullptr;
    // A skeleton on an object that was never active has not been built by its creation yet.
    if (!animation->IsValid()) animation->Initialize();
    // Can be null, and callers check for it. The head and torso objects are switched off in
    // OnCreate, so building on demand is what lets them be dressed while hidden.
    return animation->GetSkeleton();
}

Engine::AnimationState* Draggable2DCharacter::StateOf(Engine::SkeletonAnimation* animation) {
    // Goes through SkeletonOf first, so that the animation is initialized before its state is
    // asked for.
    return SkeletonOf(animation) ? animation->GetAnimationState() : nullptr;
}

Engine::AnimationState* Draggable2DCharacter::BodyState() const { return StateOf(_skeleton.Get()); }

std::string Draggable2DCharacter::CurrentIdleTrackAnimation() const {
    const Engine::AnimationState* state = BodyState();
    const Engine::TrackEntry* current = state ? state->GetCurrent(_idleAnimationTrackIndex) : nullptr;
    // An empty name stands for no body skeleton or nothing on the track; callers then have nothing
    // to go back to.
    return current ? current->AnimationName() : std::string();
}

void Draggable2DCharacter::StartIdle() {
    if (!_skeleton || _idleAnimation.empty()) return;
    // Sets the idle on the head skeleton too, while the other track 0 animations here go to the
    // body alone.
    for (Engine::SkeletonAnimation* animation : {_skeleton.Get(), _headSkeleton.Get()})
        if (Engine::AnimationState* state = StateOf(animation)) state->SetAnimation(_idleAnimationTrackIndex, _idleAnimation, true);
    // Both timers begin at 0 and would fire in the first idle frame; drawing them here spaces out
    // the first blink and variation.
    curBlinkTime = Engine::Random::Range(minBlinkAnimFrequency, maxBlinkAnimFrequency);
    curIdleAnimTime = Engine::Random::Range(minIdleAnimFrequency, maxIdleAnimFrequency);
}

// Needs a parent actor that has a tag container; both callers check this. Each placement component
// whose query matches the parent's tags is applied in turn without stopping at the first, so with
// several matches the last one decides the animation. With no match nothing changes.
void Draggable2DCharacter::StartSitting(Base2DActor* parentActor) {
    const Tags::TagContainer* tags = parentActor->GetTagContainer();
    std::vector<PlayAnimationOnCharacterPlacement*> placements;
    GetComponents(placements);
    for (const PlayAnimationOnCharacterPlacement* placement : placements) {
        const Tags::TagQuery* query = placement->PlacementTargetQuery.Get();
        if (!query || !query->Match(tags)) continue;
        if (Engine::AnimationState* state = BodyState()) {
            if (Engine::TrackEntry* current = state->GetCurrent(_idleAnimationTrackIndex)) current->SetLoop(false);
            state->ClearTrack(_idleAnimationTrackIndex);
            if (!_landingAnimation.empty()) state->AddAnimation(_idleAnimationTrackIndex, _landingAnimation, false, 0);
            // The sequence is landing, a 0.15 second mix to empty, then the sitting animation
            // once. While these are on the track the idle is not, so no blinks or variations
            // start.
            state->AddEmptyAnimation(_idleAnimationTrackIndex, LandingAnimationMixingTime, 0);
            if (!placement->AnimationToPlay.empty())
                state->AddAnimation(_idleAnimationTrackIndex, placement->AnimationToPlay, false, 0);
        }
        // Remembered so that RemoveSpecialZone can recognise a sitting character and not put it
        // back to idle.
        sittingAnimationName = placement->AnimationToPlay;
        if (Engine::Transform* shadow = shadowTransform.Get()) {
            Engine::Vector3 position = shadow->LocalPosition();
            // Only the height changes; x and z stay as they are.
            position.y = sittingShadowHeight;
            shadow->SetLocalPosition(position);
        }
    }
}

} // namespace Veltra

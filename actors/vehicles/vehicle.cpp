/*
 * Runs a draggable vehicle that seats one driver and mounts one attachment, turns its wheels and
 * engine sound with its movement, and unlocks its library entry. BeginHold picks the driver or
 * attachment form of Place, which lets a former occupant go, reparents the new one and raises an
 * event. A mounted actor's animators join movementAnimators, so ManageWheels drives them too. A
 * grab starts the attachment's tagged abilities, kept in _runningAbilities until a release or a
 * disable cancels them. Notifications and events may destroy actors, hence the weak references
 * tested after such calls.
 */
#include "actors/vehicles/vehicle.h"

#include "abilities/character_abilities/character_ability.h"
#include "abilities/character_abilities/character_ability_manager.h"
#include "actors/characters/draggable_2d_character.h"
#include "actors/drag/event_data.h"
#include "actors/drag/hoistel.h"
#include "actors/presentation/facing.h"
#include "actors/presentation/movement_animator.h"
#include "actors/vehicles/vehicle_attachment.h"
#include "actors/vehicles/vehicle_data_library.h"
#include "core/id/unique_id.h"
#include "core/tags/tag.h"
#include "core/tags/tag_container.h"
#include "core/tags/tag_query.h"
#include "engine/assets/object_template.h"
#include "engine/audio/audio_source.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/skeleton/skeleton_animation.h"
#include "flow/camera/main_camera_collection.h"
#include "flow/save/unlock_utils.h"
#include "flow/settings/game_settings.h"
#include "flow/sound/sound_set.h"

#include <algorithm>
#include <cmath>

namespace Veltra {

namespace {

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

void Raise(Engine::ObjectGameEvent* event, Vehicle* vehicle, Engine::Object* value) {
    if (event) event->Raise(value, vehicle);
}

// An object that is not set is passed over, which makes the windows, the running objects and the
// unlock graphic optional.
void SetActive(const Engine::Weak<Engine::GameObject>& object, bool active) {
    if (Engine::GameObject* target = object.Get()) target->SetActive(active);
}

// The movement animators of the actor's subtree.
std::vector<MovementAnimator*> AnimatorsOf(Base2DActor* actor) {
    std::vector<MovementAnimator*> found;
    if (actor) actor->GetGameObject()->GetComponentsInChildren(found, true);
    return found;
}

} // namespace

// Lifecycle

void Vehicle::OnCreate() {
    Draggable2DPawn::OnCreate();
    // When the library has no entry for the id, _vehicleData stays empty and the unlocking methods
    // do nothing.
    if (const VehicleDataLibrary* library = _vehicleLibrary.Get()) _vehicleData = library->FindVehicle(VehicleID());
}

void Vehicle::OnStart() {
    Draggable2DPawn::OnStart();
    // Initializing an attachment may change the list or destroy this vehicle. The loop therefore
    // runs over a copy, and the vehicle is tested before each attachment and once more before the
    // rest of the start.
    Engine::Weak<Vehicle> self = this;
    for (const auto& weak : std::vector(_vehicleAttachments))
        if (VehicleAttachment* attachment = weak.Get(); attachment && self) attachment->Initialize(this);
    if (!self) return;

    const Veltra::VehicleData* data = _vehicleData.Get();
    // Only entries marked unlockWhenLoaded are handled here; TryUnlockWhenSeen takes the other
    // locked ones. An entry unlocked earlier does not bring the graphic up again.
    if (data && data->isLocked && data->unlockWhenLoaded && !UnlockUtils::IsUnlocked(*data)) {
        ShowNewVehicleGraphic();
        UnlockVehicle();
    }

    Engine::Transform* cargoRoot = _cargoContainerRoot.Get();
    const Engine::ObjectTemplate* cargoTemplate = _cargoContainerTemplate.Get();
    if (cargoRoot && cargoTemplate) {
        Engine::GameObject* container = Engine::Instantiate(cargoTemplate, cargoRoot);
        auto* actor = container ? container->GetComponent<Base2DActor>() : nullptr;
        if (actor) {
            // Saved by the vehicle, never as an actor of its own.
            if (ID::UniqueID* id = actor->UniqueID()) id->SetID("");
            if (Hoistel* draggable = actor->Draggable()) draggable->SetPositionUpdatesEnabled(false);
        }
        // Empty when the template has no Base2DActor, though the object made from it stays under
        // the root.
        _cargoContainerActor = actor;
    }
}

void Vehicle::OnUpdate() {
    Draggable2DPawn::OnUpdate();
    TryUnlockWhenSeen();
    Hoistel* draggable = Draggable();
    // A stationary vehicle measures no movement, and passing that on would brake wheels that are
    // being turned from elsewhere. A vehicle without a drag component is still managed here.
    if (!draggable || !draggable->isStationery) ManageWheels(TotalMovementOverLastTrackedTime());
}

void Vehicle::OnDisable() {
    // A vehicle disabled in the middle of a drag may get no release, and the attachment's
    // abilities would then run on.
    CancelRunningAbilities();
    Draggable2DPawn::OnDisable();
}

void Vehicle::OnDestroy() {
    // A looping engine would otherwise play on for good, into the next scene.
    EndLoopingDrivingSoundSet();
    Draggable2DPawn::OnDestroy();
}

// Properties

Engine::Transform* Vehicle::CleanerParent() const {
    return cleanSpotHolder ? cleanSpotHolder.Get() : _flipPoint.Get();
}

std::string Vehicle::VehicleID() {
    std::string id = ID();
    const std::string_view prefix = ID::UniqueID::SceneObjectPrefix;
    // The library is searched by the bare id, so a scene object's prefix is cut off; an id without
    // it passes unchanged.
    if (id.starts_with(prefix)) id.erase(0, prefix.size());
    return id;
}

// Facing and wheels

void Vehicle::Orientate(bool isRightwardFacing) {
    _direction = Facing::Orientate(_flipPoint.Get(), isRightwardFacing);
    // Without a flip point the driver's head is not mirrored, but _direction has already been
    // updated for the wheels.
    if (!_flipPoint) return;
    const Draggable2DCharacter* driver = HeldCharacter();
    if (Engine::Transform* head = driver ? driver->HeadHeldObjectTransformWhileInVehicle() : nullptr) {
        Engine::Vector3 headScale = head->LocalScale();
        // The absolute value makes repeated calls agree: for direction 1 both 1.2 and -1.2 become
        // -1.2. Multiplying the signed scale would flip it at each call.
        headScale.x = std::abs(headScale.x) * static_cast<float>(-_direction);
        head->SetLocalScale(headScale);
    }
}

// Smooths the speed as a magnitude and gives it the sign opposite to _direction at the end. With a
// multiplier of 2, a movement of 3, an acceleration of 10, a frame of 0.1 seconds and a maximum of
// 8, a speed of -4 in direction 1 has the target 6, steps from 4 to 5 and is stored as -5.
void Vehicle::ManageWheels(float totalMovement) {
    const float dt = Engine::Time::DeltaTime();
    const float current = std::abs(_curWheelSpeed);
    float speed = 0;
    if (totalMovement != 0) {
        // A positive target is never below a negative _curWheelSpeed, so with those signs the
        // acceleration rate applies whether the magnitude rises or falls.
        const float target = _wheelSpeedMultiplier * totalMovement;
        // Compared with the signed speed, as the tuning was made.
        const float rate = target < _curWheelSpeed ? _wheelDecceleration : _wheelAcceleration;
        // The cap comes after the step, so a target beyond the maximum is approached at the plain
        // rate and the speed then stays at the maximum.
        speed = std::min(MoveTowards(current, target, rate * dt), _maximumWheelSpeed);
    } else {
        speed = MoveTowards(current, 0, _wheelDecceleration * dt);
    }
    // A speed of 0 may be stored as -0, which still equals 0 in the test that ends the sound.
    _curWheelSpeed = speed * static_cast<float>(-_direction);

    // By index: every frame, and an animator changes no list.
    for (std::size_t i = 0; i < movementAnimators.size(); ++i)
        if (MovementAnimator* animator = movementAnimators[i].Get()) animator->UpdateFromCurrentSpeed(_curWheelSpeed);

    // With a maximum of 8 the low loop covers magnitudes up to and including 6, and the high loop
    // those above. This runs at every call, so the sound methods return early when their level is
    // already playing.
    if (_curWheelSpeed == 0)
        EndLoopingDrivingSoundSet();
    else if (std::abs(_curWheelSpeed) <= 0.75f * _maximumWheelSpeed)
        BeginLowRPMSoundPlaying();
    else
        BeginHighRPMSoundPlaying();
}

// Engine

void Vehicle::EndLoopingDrivingSoundSet() {
    // Standing still calls this over and over; without a loop there is nothing to give back.
    // Clearing the handle below keeps one source from being returned twice.
    if (!_currentLoopingSoundSet) return;
    SoundManager::ReturnAudioSource(_currentLoopingSoundSet);
    _currentLoopingSoundSet = {};
    _currentSpeedLevel = VehicleSpeedLevel::Stopped;
}

void Vehicle::BeginLowRPMSoundPlaying() {
    // Comes before the early return, so a tap sound started while the wheels turn is silenced at
    // the next wheel update.
    StopIdleSounds();
    SoundSet* low = lowRPMDrivingSoundSet.Get();
    if (_currentSpeedLevel == VehicleSpeedLevel::Slow || !low) return;
    EndLoopingDrivingSoundSet();
    _currentLoopingSoundSet = SoundManager::PlaySound(low);
    _currentSpeedLevel = VehicleSpeedLevel::Slow;
}

void Vehicle::BeginHighRPMSoundPlaying() {
    StopIdleSounds();
    SoundSet* high = highRPMDrivingSoundSet.Get();
    if (_currentSpeedLevel == VehicleSpeedLevel::Fast || !high) return;
    // The old source must go back before its handle is overwritten, or nothing would be left to
    // return it by.
    EndLoopingDrivingSoundSet();
    _currentLoopingSoundSet = SoundManager::PlaySound(high);
    _currentSpeedLevel = VehicleSpeedLevel::Fast;
}

// The running objects are switched even without a steam object. OnTouched, in contrast, needs one.
void Vehicle::TurnSteamOn() {
    if (Engine::GameObject* puff = steam.Get(); puff && !puff->ActiveSelf()) puff->SetActive(true);
    for (const auto& object : runningObjects) SetActive(object, true);
}

void Vehicle::TurnSteamOff() {
    if (Engine::GameObject* puff = steam.Get(); puff && puff->ActiveSelf()) puff->SetActive(false);
    for (const auto& object : runningObjects) SetActive(object, false);
    StopIdleSounds();
}

void Vehicle::StopIdleSounds() {
    Engine::AudioSource* source = runningSpatialAudioSource.Get();
    SoundSet* sounds = touchSounds.Get();
    if (!source || !sounds || sounds->clips.empty()) return;
    // Only a source holding the first clip of the touch set is stopped; one with another clip
    // plays on.
    if (source->GetClip() && source->GetClip() == sounds->clips.front().Get()) source->Stop();
}

void Vehicle::OnTouched() {
    // A vehicle without an engine to start has nothing to do with a tap.
    Engine::GameObject* puff = steam.Get();
    if (!puff) return;
    // The steam object's own active flag is the record of whether the engine runs, so taps
    // alternate between on and off without a separate field.
    if (puff->ActiveSelf()) {
        TurnSteamOff();
        return;
    }
    TurnSteamOn();
    SoundSet* sounds = touchSounds.Get();
    if (!sounds) return;
    // Must come before SetClip, because the comparison is with the clip the source holds now.
    StopIdleSounds();
    Engine::AudioSource* source = runningSpatialAudioSource.Get();
    Engine::AudioClip* clip = source ? sounds->GetClip() : nullptr;
    if (!clip) return;
    source->SetClip(clip);
    // Pitch and looping are set at each start, so values left on the source by earlier use do not
    // carry over.
    source->SetPitch(1);
    source->SetLoop(sounds->looping);
    source->Play();
}

// Unlocking

void Vehicle::ShowNewVehicleGraphic() { SetActive(_newVehicleUnlockedGraphic, true); }

void Vehicle::HideNewVehicleGraphic() { SetActive(_newVehicleUnlockedGraphic, false); }

void Vehicle::UnlockVehicle() {
    if (const Veltra::VehicleData* data = _vehicleData.Get()) UnlockUtils::SetUnlocked(data->unlockKey.Value());
}

void Vehicle::TryUnlockWhenSeen() {
    const Veltra::VehicleData* data = _vehicleData.Get();
    // Once the entry counts as unlocked this returns early, so a graphic hidden by a grab is not
    // shown again from here.
    if (!data || !data->isLocked || data->unlockWhenLoaded || UnlockUtils::IsUnlocked(*data)) return;
    const MainCameraCollection* cameras = _mainCameras.Get();
    if (!cameras) return;
    // Asked every frame while locked: the quiet search, without the collection's warning.
    const Engine::Camera* camera = nullptr;
    // The first active camera decides alone; later ones in the collection are not asked.
    for (const MainCamera* main : cameras->Items())
        if (main->IsActiveAndEnabled()) {
            camera = main->Camera();
            break;
        }
    if (!camera) return;
    const Engine::Vector2 center = Center();
    // Only across the screen: a vehicle far above or below still counts as seen.
    const float x = camera->WorldToViewportPoint({center.x, center.y, 0}).x;
    // Viewport x runs from 0 at the left edge to 1 at the right, both included. A centre at 0.5
    // counts as seen and one at 1.2 does not, even if part of the vehicle shows.
    if (x < 0 || x > 1) return;
    ShowNewVehicleGraphic();
    UnlockVehicle();
}

// Grabbing and dragging

void Vehicle::OnGrabbedChanged() {
    Draggable2DPawn::OnGrabbedChanged();
    // Hidden on a grab and on a release alike, before the code below tells the two apart.
    HideNewVehicleGraphic();
    Base2DActor* attachment = HeldAttachment();
    if (!attachment) return;
    const Hoistel* draggable = Draggable();
    // A missing drag component is treated as a release, so running abilities are cancelled.
    if (!draggable || !draggable->Grabbed()) {
        StopActorAbilities(attachment);
        return;
    }
    const auto* manager = attachment->GetComponent<CharacterAbilityManager>();
    if (!manager) {
        Engine::Debug::LogWarning("[Vehicle] " + attachment->GetGameObject()->GetName() +
                                  " does not have an Ability Manager and cannot gain abilities from attachments!");
        return;
    }
    std::vector<CharacterAbilityData> abilities;
    manager->GetAllGivenAbilitiesWithTag(abilities, _draggingAbilityTag.Get());
    // Running one ability may destroy the attachment, so it is tested again before the next.
    Engine::Weak<Base2DActor> held = attachment;
    for (const CharacterAbilityData& ability : abilities)
        if (held) RunActorAbility(held.Get(), ability);
}

void Vehicle::OnDragged(const IDraggedEventData& data) {
    Draggable2DPawn::OnDragged(data);
    // Drags of other components that are reported here do not turn the vehicle.
    if (Hoistel* own = Draggable(); !own || data.DraggedComponent() != own) return;
    // When the velocity gives no clear side, the present facing is kept.
    if (const std::optional<bool> rightward = Facing::OfDrag(Velocity().x)) Orientate(*rightward);
}

// Abilities of the attachment

void Vehicle::RunActorAbility(Base2DActor* actor, const CharacterAbilityData& abilityData) {
    auto* manager = actor ? actor->GetComponent<CharacterAbilityManager>() : nullptr;
    // The template supplies only the id. The actor's own manager activates the ability and returns
    // the instance, and that instance is what gets recorded for cancelling.
    const CharacterAbility* authored = CharacterAbility::OfTemplate(abilityData.abilityTemplate.Get());
    if (!manager || !authored) return;
    const std::string id = authored->ID();
    const CharacterAbilityRunResult run = manager->TryActivateAbility(id);
    if (run.returnCode == CharacterAbilityReturnCode::Success) {
        _runningAbilities.emplace_back(run.ability, actor);
        return;
    }
    Engine::Debug::LogWarning(Engine::format("[Vehicle] failed to run ability {}; code = {}", id, ToString(run.returnCode)));
}

// The whole list is cancelled, whichever actor is named; entries are not filtered by the actor
// they carry.
void Vehicle::StopActorAbilities(Base2DActor* /*actor*/) { CancelRunningAbilities(); }

void Vehicle::CancelRunningAbilities() {
    // Cancelling may end other abilities' holds: the list is taken first.
    const auto running = std::move(_runningAbilities);
    // A moved-from vector is only promised to be valid, not empty, so it is cleared outright.
    _runningAbilities.clear();
    for (const auto& [ability, actor] : running)
        if (CharacterAbility* instance = ability.Get()) instance->TryCancelAbility();
}

// Taking actors

bool Vehicle::CanPlace(Base2DActor* objectToConsiderHolding) {
    if (!objectToConsiderHolding) return false;
    // Characters are taken without asking the filter. Anything else needs a matching query, so
    // with no query set no attachment is accepted.
    if (dynamic_cast<Draggable2DCharacter*>(objectToConsiderHolding)) return true;
    const Tags::TagQuery* query = _attachmentFilterQuery.Get();
    return query && query->Match(objectToConsiderHolding->GetTagContainer());
}

void Vehicle::BeginHold(Base2DActor* toHold, bool /*adjustRotation*/, bool /*moveImmediately*/, bool muteSound) {
    if (!toHold || toHold == this) return;
    // The cast chooses the overload by static type: left as a Base2DActor pointer, a character
    // would be mounted as an attachment.
    if (auto* character = dynamic_cast<Draggable2DCharacter*>(toHold))
        Place(character, muteSound);
    else
        Place(toHold, muteSound);
}

void Vehicle::Place(Draggable2DCharacter* character, bool /*muteSound*/) {
    if (!character) return;
    Engine::Weak<Draggable2DCharacter> placing = character;
    // Seating the present driver again skips the drop. Dropping another one sends a notification
    // and an event that may destroy the newcomer, so it is tested afterwards.
    if (Draggable2DCharacter* seated = HeldCharacter(); seated && seated != character) Drop(seated);
    if (!placing) return;
    _heldCharacter = character;
    Engine::Transform* root = _driverRoot ? _driverRoot.Get() : GetTransform();
    Reparent(character->GetTransform(), root);
    character->NotifyPlacedOnVehicle(this);
    // Set after the notification, so a rotation applied during it does not remain.
    character->GetTransform()->SetLocalRotation(Engine::Quaternion::Identity());
    if (Hoistel* draggable = character->Draggable()) {
        // Switched off before the move to the seat, so that the drag component leaves the driver
        // there to follow the parent.
        draggable->SetPositionUpdatesEnabled(false);
        const Engine::Vector3 at = root->Position();
        draggable->ImmediatelyUpdatePosition({at.x, at.y});
    }
    const Engine::Quaternion tilt = Engine::Quaternion::Euler(0, 0, _driverHeadZRotation);
    // The windows change only for a character that has a head skeleton, while a drop always sets
    // them back.
    if (Engine::SkeletonAnimation* head = character->HeadSkeletonAnimation()) {
        Engine::Transform* transform = head->GetTransform();
        transform->SetLocalPosition(_driverHeadOffset);
        transform->SetLocalRotation(tilt);
        SetActive(_windowRolledDown, true);
        SetActive(_windowRolledUp, false);
    }
    if (Engine::SkeletonAnimation* torso = character->TorsoSkeletonAnimation()) {
        Engine::Transform* transform = torso->GetTransform();
        // Just behind the head.
        transform->SetLocalPosition(_driverTorsoOffset + Engine::Vector3{0, 0, 0.001f});
        transform->SetLocalRotation(tilt);
    }
    // Needs _heldCharacter set already, since the vehicle's layer is passed to whoever
    // HeldCharacter returns.
    UpdateSortingLayers(std::nullopt, true);
    if (SoundSet* sounds = _driverPlacedSoundSet.Get()) SoundManager::PlaySound(sounds);
    Raise(_onCharacterPlaced.Get(), this, character);
}

void Vehicle::Drop(Draggable2DCharacter* character) {
    // Together with clearing the field before the notification, this makes a Drop called back from
    // it return at once, so the sound and the event are not repeated.
    if (!character || character != HeldCharacter()) return;
    _heldCharacter = nullptr;
    if (SoundSet* sounds = _driverDroppedSoundSet.Get()) SoundManager::PlaySound(sounds);
    Engine::Weak<Draggable2DCharacter> dropped = character;
    character->NotifyDroppedFromVehicle(this);
    Raise(_onCharacterDropped.Get(), this, character);
    SetActive(_windowRolledDown, false);
    SetActive(_windowRolledUp, true);
    // While seated, the driver was given the vehicle's layer; passing none lets go of that choice.
    if (dropped) dropped->UpdateSortingLayers(std::nullopt, true);
}

void Vehicle::Place(Base2DActor* actor, bool muteSound) {
    if (!actor || actor == this) return;
    const Tags::TagContainer* tags = actor->GetTagContainer();
    const Tags::Tag* front = _attachmentFrontTag.Get();
    const Tags::Tag* back = _attachmentBackTag.Get();
    Engine::Transform* root = nullptr;
    // The front tag is asked first, so an actor with both tags goes to the front root.
    if (tags && front && tags->HasTag(front, Tags::TagComparisonOperation::Match)) {
        root = _frontAttachmentRoot.Get();
    } else if (tags && back && tags->HasTag(back, Tags::TagComparisonOperation::Match)) {
        root = _backAttachmentRoot.Get();
    } else {
        Engine::Debug::LogWarning(Engine::format("[Vehicle] Attachment {} does not have either {} nor {}, defaulting to front attachment",
                                                 actor->GetGameObject()->GetName(), front ? front->Path() : std::string(),
                                                 back ? back->Path() : std::string()));
        root = _frontAttachmentRoot.Get();
    }
    // Tested before the present attachment is let go, so a mount that fails here leaves it in
    // place.
    if (!root) {
        Engine::Debug::LogWarning("[Vehicle] Could not apply attachment because the attachment root was null.");
        return;
    }
    Engine::Weak<Base2DActor> placing = actor;
    // The one mounted already is mounted again in place, not let fall first.
    if (Base2DActor* held = HeldAttachment(); held && held != actor) DropAttachment(held, muteSound);
    // Letting the old attachment go runs a notification and an event, either of which may destroy
    // the new one.
    if (!placing) return;

    _heldAttachment = actor;
    Reparent(actor->GetTransform(), root);
    actor->NotifyPlacedOnVehicle(this);
    if (SoundSet* sounds = _attachmentPlacedSoundSet.Get(); sounds && !muteSound) SoundManager::PlaySound(sounds);
    Hoistel* draggable = actor->Draggable();
    if (draggable) draggable->SetPositionUpdatesEnabled(false);
    actor->GetTransform()->SetLocalRotation(Engine::Quaternion::Identity());
    // The offset is added in world axes and only x and y are used: a root at (5, 1) and an offset
    // of (0.5, 0.2) put the actor at (5.5, 1.2). Without a drag component this position is not
    // applied.
    const Engine::Vector3 at = root->Position() + actor->VehicleAttachmentOffset;
    if (draggable) draggable->ImmediatelyUpdatePosition({at.x, at.y});
    AddMovementAnimators(actor);
    UpdateSortingLayers(std::nullopt, true);
    Raise(_onObjectPlaced.Get(), this, actor);
}

void Vehicle::DropAttachment(Base2DActor* actor, bool muteSound) {
    if (!actor) return;
    // Cleared before the notification, so a Drop called back from it finds nothing mounted and
    // does not play the sound a second time.
    if (actor == HeldAttachment()) _heldAttachment = nullptr;
    Engine::Weak<Base2DActor> dropped = actor;
    actor->NotifyDroppedFromVehicle(this);
    if (SoundSet* sounds = _attachmentDroppedSoundSet.Get(); sounds && !muteSound) SoundManager::PlaySound(sounds);
    if (dropped) RemoveMovementAnimator(dropped.Get());
    // Raised even when the notification has destroyed the actor; the event's value is then null.
    Raise(_onObjectDropped.Get(), this, dropped.Get());
}

// Lets go of the mounted actor without notifying it or raising the dropped event, which
// DropAttachment does.
void Vehicle::Drop(Base2DActor* actor) {
    if (!actor || actor != HeldAttachment()) return;
    RemoveMovementAnimator(actor);
    _heldAttachment = nullptr;
    if (SoundSet* sounds = _attachmentDroppedSoundSet.Get()) SoundManager::PlaySound(sounds);
}

// Animators already listed are passed over, so mounting the same actor again does not make
// ManageWheels update them twice a frame.
void Vehicle::AddMovementAnimators(Base2DActor* actor) {
    for (MovementAnimator* animator : AnimatorsOf(actor))
        if (std::none_of(movementAnimators.begin(), movementAnimators.end(),
                         [animator](const auto& known) { return known.Get() == animator; }))
            movementAnimators.emplace_back(animator);
}

void Vehicle::RemoveMovementAnimator(Base2DActor* actor) {
    for (MovementAnimator* animator : AnimatorsOf(actor)) {
        // Sent before the animator leaves the list, since ManageWheels no longer reaches it
        // afterwards and it would keep its last speed.
        animator->UpdateFromCurrentSpeed(0);
        std::erase_if(movementAnimators, [animator](const auto& known) { return known.Get() == animator; });
    }
}

// Sorting and bounds

void Vehicle::UpdateSortingLayers(std::optional<std::int32_t> setSortingLayer, bool /*recurse*/) {
    if (!GameSettings::Exists()) return;
    SetRenderers();
    // Resolved once, so the vehicle, its driver and its attachment all receive the same number.
    const std::int32_t layer = setSortingLayer ? *setSortingLayer : GetSortingLayer();
    Draggable2DPawn::UpdateSortingLayers(layer, true);
    // Both sort with the vehicle, whatever they would pick themselves.
    if (Draggable2DCharacter* driver = HeldCharacter()) driver->UpdateSortingLayers(layer, true);
    if (Base2DActor* attachment = HeldAttachment()) attachment->UpdateSortingLayers(layer, true);
}

void Vehicle::GetLeftAndRightBounds(float& left, float& right) {
    Draggable2DPawn::GetLeftAndRightBounds(left, right);
    Base2DActor* attachment = HeldAttachment();
    // An attachment that is recorded but hangs outside the vehicle's subtree must not widen the
    // vehicle's bounds.
    if (!attachment || !attachment->GetTransform()->IsChildOf(GetTransform())) return;
    float attachmentLeft = 0, attachmentRight = 0;
    attachment->GetLeftAndRightBounds(attachmentLeft, attachmentRight);
    // The result is the union of both spans: a vehicle from -2 to 2 with an attachment from 1.5 to
    // 3.5 reaches from -2 to 3.5.
    left = std::min(left, attachmentLeft);
    right = std::max(right, attachmentRight);
}

} // namespace Veltra

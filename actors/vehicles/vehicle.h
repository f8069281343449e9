#pragma once

// The pawn of every vehicle. It seats one driver under its driver root and carries one
// attachment at its front or back root; while dragged over the ground its wheels turn and its
// engine loop rises with the drag's speed, it faces the way it is dragged and runs its
// attachment's dragging abilities; a tap starts or stops its engine (steam, running parts).
//
//     tractor->Place(farmer);            // seated: the first driver gets out first
//     tractor->Place(loader, false);     // on the front root when it carries the front tag
//     tractor->ManageWheels(0.2f);       // total drag movement of the last 0.8 s
//
// Driver and attachment are weak links: a destroyed one reads as none. Wheel speeds are signed,
// negative while it faces right.

#include "actors/draggable_2d_pawn.h"
#include "flow/sound/sound_manager.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
class AudioSource;
class GameObject;
class ObjectTemplate;
} // namespace Engine

namespace Veltra {

namespace Tags {
class Tag;
class TagQuery;
} // namespace Tags
class CharacterAbility;
struct CharacterAbilityData;
class Draggable2DCharacter;
class MainCameraCollection;
class MovementAnimator;
class SoundSet;
class VehicleAttachment;
class VehicleData;
class VehicleDataLibrary;

enum class VehicleSpeedLevel : std::int32_t { Stopped = 0, Slow = 1, Fast = 2 };

class Vehicle : public Draggable2DPawn {
public:
    // Set in the editor.
    Engine::Weak<VehicleDataLibrary> _vehicleLibrary;
    // Found in the library at creation by VehicleID.
    Engine::Weak<Veltra::VehicleData> _vehicleData;
    Engine::Weak<MainCameraCollection> _mainCameras;
    // The new-vehicle badge.
    Engine::Weak<Engine::GameObject> _newVehicleUnlockedGraphic;
    // Mirrored in x to face left or right.
    Engine::Weak<Engine::Transform> _flipPoint;
    // Driver: the seat, where the head and torso skeletons sit on it, and how the head tilts
    // (degrees about z).
    Engine::Weak<Engine::Transform> _driverRoot;
    Engine::Vector3 _driverHeadOffset{0, 0, 0};
    Engine::Vector3 _driverTorsoOffset{0, 0, 0};
    float _driverHeadZRotation = 0;
    Engine::Weak<Engine::GameObject> _windowRolledUp;
    Engine::Weak<Engine::GameObject> _windowRolledDown;
    Engine::Weak<SoundSet> _driverPlacedSoundSet;
    Engine::Weak<SoundSet> _driverDroppedSoundSet;
    // Attachment.
    Engine::Weak<Engine::Transform> _frontAttachmentRoot;
    Engine::Weak<Engine::Transform> _backAttachmentRoot;
    Engine::Weak<Tags::TagQuery> _attachmentFilterQuery;
    Engine::Weak<Tags::Tag> _attachmentFrontTag;
    Engine::Weak<Tags::Tag> _attachmentBackTag;
    Engine::Weak<SoundSet> _attachmentPlacedSoundSet;
    Engine::Weak<SoundSet> _attachmentDroppedSoundSet;
    // Marks the attachment's abilities that run while the vehicle is dragged.
    Engine::Weak<Tags::Tag> _draggingAbilityTag;
    std::vector<Engine::Weak<VehicleAttachment>> _vehicleAttachments;
    // Cargo: a container made from the template under the root at the first frame.
    Engine::Weak<Engine::Transform> _cargoContainerRoot;
    Engine::Weak<Engine::ObjectTemplate> _cargoContainerTemplate;
    // Engine.
    Engine::Weak<SoundSet> lowRPMDrivingSoundSet;
    Engine::Weak<SoundSet> highRPMDrivingSoundSet;
    Engine::Weak<Engine::GameObject> steam;
    // Shown while the engine runs.
    std::vector<Engine::Weak<Engine::GameObject>> runningObjects;
    // Plays the tap's sound on the vehicle.
    Engine::Weak<Engine::AudioSource> runningSpatialAudioSource;
    // Wheels: units per second per second, the speed per unit of drag movement, the cap.
    float _wheelAcceleration = 1000;
    float _wheelDecceleration = 800;
    float _wheelSpeedMultiplier = 5000;
    float _maximumWheelSpeed = 500;
    // Raised with the vehicle as source and the driver or attachment as value.
    Engine::Weak<Engine::ObjectGameEvent> _onCharacterPlaced;
    Engine::Weak<Engine::ObjectGameEvent> _onCharacterDropped;
    Engine::Weak<Engine::ObjectGameEvent> _onObjectPlaced;
    Engine::Weak<Engine::ObjectGameEvent> _onObjectDropped;
    // Where dirt spots of the vehicle wash sit.
    Engine::Weak<Engine::Transform> cleanSpotHolder;
    // Told the wheel speed each time the wheels are managed; the attachment adds its own.
    std::vector<Engine::Weak<MovementAnimator>> movementAnimators;

    // Properties.
    VehicleDataLibrary* VehicleLibrary() const { return _vehicleLibrary.Get(); }
    Veltra::VehicleData* VehicleData() const { return _vehicleData.Get(); }
    Engine::Transform* DriverRoot() const { return _driverRoot.Get(); }
    Engine::Vector3 DriverHeadOffset() const { return _driverHeadOffset; }
    Engine::Vector3 DriverTorsoOffset() const { return _driverTorsoOffset; }
    Engine::Transform* FrontAttachmentRoot() const { return _frontAttachmentRoot.Get(); }
    Engine::Transform* BackAttachmentRoot() const { return _backAttachmentRoot.Get(); }
    Engine::ObjectGameEvent* OnCharacterPlaced() const { return _onCharacterPlaced.Get(); }
    Engine::ObjectGameEvent* OnCharacterDropped() const { return _onCharacterDropped.Get(); }
    Engine::ObjectGameEvent* OnObjectPlaced() const { return _onObjectPlaced.Get(); }
    Engine::ObjectGameEvent* OnObjectDropped() const { return _onObjectDropped.Get(); }
    // +1 facing right, -1 facing left.
    int Direction() const { return _direction; }
    Draggable2DCharacter* HeldCharacter() const { return _heldCharacter.Get(); }
    Base2DActor* HeldAttachment() const { return _heldAttachment.Get(); }
    Engine::Transform* CleanerParent() const;
    // The actor's id without the scene-object prefix.
    std::string VehicleID();
    bool IsInSelection() const { return isInSelection; }
    void SetIsInSelection(bool inSelection) { isInSelection = inSelection; }
    bool ShouldLoadDriverAndAttachment() const { return _loadDriverAndAttachment; }
    void SetShouldLoadDriverAndAttachment(bool load) { _loadDriverAndAttachment = load; }
    // Signed.
    float CurrentWheelSpeed() const { return _curWheelSpeed; }
    VehicleSpeedLevel CurrentSpeedLevel() const { return _currentSpeedLevel; }
    // The engine loop playing now; none when stopped or refused.
    SoundHandle CurrentLoopingSoundSet() const { return _currentLoopingSoundSet; }
    std::size_t RunningAbilityCount() const { return _runningAbilities.size(); }

    // Facing.
    void Orientate(bool isRightwardFacing);
    void Reorientate() { Orientate(_direction == 1); }
    // `totalMovement`: world units the drag moved over the last 0.8 s.
    void ManageWheels(float totalMovement);

    // Engine.
    void TurnSteamOn();
    void TurnSteamOff();
    void StopIdleSounds();
    void BeginLowRPMSoundPlaying();
    void BeginHighRPMSoundPlaying();
    void EndLoopingDrivingSoundSet();

    // Unlocking.
    void ShowNewVehicleGraphic();
    void HideNewVehicleGraphic();
    void UnlockVehicle();

    // Driver and attachment.
    virtual bool CanPlace(Draggable2DCharacter* /*character*/) { return true; }
    virtual void Place(Draggable2DCharacter* character, bool muteSound = false);
    // Lets the seated driver out: released under the vehicle's parent, it may fall. Nothing for
    // anyone else.
    virtual void Drop(Draggable2DCharacter* character);
    virtual void Place(Base2DActor* actor, bool muteSound);
    // The held attachment grabbed away: forgotten without notifying it (the grab handler does).
    virtual void Drop(Base2DActor* actor);
    void DropAttachment(Base2DActor* actor, bool muteSound);
    void RemoveMovementAnimator(Base2DActor* actor);
    void RunActorAbility(Base2DActor* actor, const CharacterAbilityData& abilityData);
    // Cancels every attachment ability still running, whichever actor it runs on.
    void StopActorAbilities(Base2DActor* actor);

    // Overrides of the 2D actor.
    void BeginHold(Base2DActor* toHold, bool adjustRotation, bool moveImmediately, bool muteSound) override;
    void OnTouched() override;
    void OnGrabbedChanged() override;
    void OnDragged(const IDraggedEventData& data) override;
    void GetLeftAndRightBounds(float& left, float& right) override;
    void UpdateSortingLayers(std::optional<std::int32_t> setSortingLayer, bool recurse) override;
    bool CanPlace(Base2DActor* objectToConsiderHolding) override;
    bool CanFallOnTo() override { return false; }

    // Saving and loading (vehicle_storage.cpp): its keys go in front of the pawn's; its riders
    // come back after the pawn's own load.
    Engine::Routine SaveRoutine(std::shared_ptr<StorageChunk> chunk, Engine::Promise<void> promise,
                                Engine::Weak<Engine::Component> caller, Quillfen::OvistatContext parentContext) override;
    Engine::Routine LoadActorDataRoutine(std::shared_ptr<StorageChunk> chunk, Engine::Promise<void> promise,
                                         Engine::Weak<Engine::Component> caller,
                                         Quillfen::OvistatContext parentContext) override;
    // Finds the rider in the area or loads it from its own chunk, on `caller`; a driver or an
    // attachment is then taken on (`mount`), cargo is left to the load to put in its container.
    // Resolves with none when it is neither there nor stored; rejected only when the caller
    // goes first.
    Engine::Promise<Actor*> LoadHeldActor(std::shared_ptr<StorageChunk> chunk, const std::string& id,
                                          Engine::Component* caller, bool mount = true);
    Base2DActor* CargoContainer() const { return _cargoContainerActor.Get(); }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void TryUnlockWhenSeen();
    void CancelRunningAbilities();
    void AddMovementAnimators(Base2DActor* actor);
    Engine::Routine LoadHeldActorRoutine(Engine::Promise<Actor*> promise, std::shared_ptr<StorageChunk> chunk,
                                         std::string id, bool mount);
    // Puts each loaded cargo child into the container at its saved local pose.
    void PlaceCargo(StorageChunk& chunk, int cargoCount);

    int _direction = 1;
    Engine::Weak<Draggable2DCharacter> _heldCharacter;
    Engine::Weak<Base2DActor> _heldAttachment;
    Engine::Weak<Base2DActor> _cargoContainerActor;
    std::vector<std::pair<Engine::Weak<CharacterAbility>, Engine::Weak<Base2DActor>>> _runningAbilities;
    float _curWheelSpeed = 0;
    SoundHandle _currentLoopingSoundSet;
    VehicleSpeedLevel _currentSpeedLevel = VehicleSpeedLevel::Stopped;
    bool isInSelection = false;
    bool _loadDriverAndAttachment = true;
};

} // namespace Veltra

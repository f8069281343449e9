#pragma once

// The actor of every playable character: a pawn drawn by three skeletons that share one skin.
// The body skeleton shows the character standing in the world; the head and torso skeletons
// show it instead while it sits in a vehicle, so that the vehicle can be drawn between them.
//
//     character->ActiveParts({strawHat, overalls});   // composes the skin again
//     character->Place(apple, ObjectPlacement::Auto, false);   // the nearer allowed slot
//
// Its look comes from its CharacterData (found by its id) and its active parts. Track 0 of the
// body skeleton carries idle, blinks, idle variations, landing, sitting, eating and zone
// animations; track 1 the drag animation; tracks 5, 6 and 7 the holding poses. It holds up to
// three objects, in its hands and on its head, through weak links, and saves its parts and
// what it holds into its actor chunk.

#include "actors/base_2d_actor.h"
#include "actors/draggable_2d_pawn.h"
#include "engine/assets/value_reference.h"
#include "engine/math/vector3.h"
#include "flow/sound/sound_manager.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class AnimationState;
class Collider2D;
class GameObject;
class Material;
class Skeleton;
class SkeletonAnimation;
class SkeletonData;
class SkeletonRenderSeparator;
class Skin;
class Transform;
} // namespace Engine

namespace Veltra {

namespace Tags {
class TagQuery;
}
class CharacterData;
class CharacterDataLibrary;
class CharacterPartData;
class MainCameraCollection;
enum class CharacterPartType : std::int32_t;

// Holding poses as flags. Both is 4, not Left | Right; nothing uses it.
enum class HoldingAnimationState : std::int32_t { None = 0, Left = 1, Right = 2, Both = 4, Special = 8 };

constexpr HoldingAnimationState operator|(HoldingAnimationState a, HoldingAnimationState b) {
    return static_cast<HoldingAnimationState>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr HoldingAnimationState operator&(HoldingAnimationState a, HoldingAnimationState b) {
    return static_cast<HoldingAnimationState>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}
constexpr HoldingAnimationState operator~(HoldingAnimationState a) {
    return static_cast<HoldingAnimationState>(~static_cast<std::int32_t>(a));
}
constexpr bool HasFlag(HoldingAnimationState state, HoldingAnimationState flag) {
    return (state & flag) != HoldingAnimationState::None;
}

class Draggable2DCharacter : public Draggable2DPawn {
public:
    static constexpr std::int32_t _idleAnimationTrackIndex = 0;
    static constexpr std::int32_t _dragAnimationTrackIndex = 1;
    static constexpr std::int32_t _holdingLeftAnimationTrackIndex = 5;
    static constexpr std::int32_t _holdingRightAnimationTrackIndex = 6;
    static constexpr std::int32_t _holdingSpecialAnimationTrackIndex = 7;
    // Seconds.
    static constexpr float DragAnimationMixingTime_EnteringState = 0.15f;
    static constexpr float DragAnimationMixingTime_LeavingState = 0.15f;
    static constexpr float LandingAnimationMixingTime = 0.15f;
    static constexpr float HoldingAnimationMixingTime_EnteringState = 0.25f;
    static constexpr float HoldingAnimationMixingTime_LeavingState = 0.15f;
    // Name of the composed skin.
    static constexpr std::string_view BaseSkinName = "character-base";

    // Set on the template. Animations are named by their skeleton animation's name.
    Engine::Weak<Engine::SkeletonAnimation> _skeleton;
    Engine::Weak<Engine::SkeletonAnimation> _headSkeleton;
    Engine::Weak<Engine::SkeletonAnimation> _torsoSkeleton;
    // Enabled while a special holding animation plays, so that the object sits between parts.
    Engine::Weak<Engine::SkeletonRenderSeparator> _skeletonRenderSeparator;
    // Required; hidden once the character is grabbed.
    Engine::Weak<Engine::GameObject> _newCharacterUnlockedGraphic;
    bool _playAnimationWhileDragging = true;
    std::string _idleAnimation;
    std::vector<std::string> _idleVariationAnimations;
    // Seconds between idle variations and between blinks.
    float minIdleAnimFrequency = 10;
    float maxIdleAnimFrequency = 60;
    float curIdleAnimTime = 0;
    std::string _blinkAnimation;
    std::string _eatAnimation;
    float minBlinkAnimFrequency = 5;
    float maxBlinkAnimFrequency = 30;
    float curBlinkTime = 0;
    std::string _dragAnimation;
    std::string _landingAnimation;
    std::string _holdingLeftAnimation;
    std::string _holdingRightAnimation;
    HoldingAnimationState curHoldingAnimationState = HoldingAnimationState::None;
    // The pose previewed while an object hovers over the character.
    HoldingAnimationState draggingAnimationStateFlag = HoldingAnimationState::None;
    // Required.
    Engine::Weak<CharacterDataLibrary> _characterLibrary;
    Engine::Weak<MainCameraCollection> _mainCameras;
    // Keys of the "is a character" and "customized" flags in the save.
    Engine::StringReference _isCharacterKey;
    // Neither saves nor loads held objects.
    bool _disableLoadingHeldActors = false;
    Engine::StringReference _isCharacterCustomizedKey;
    Engine::Weak<Engine::Transform> _leftHeldObjectTransform;
    Engine::Weak<Engine::Transform> _rightHeldObjectTransform;
    Engine::Weak<Engine::Transform> _headHeldObjectTransform;
    Engine::Weak<Engine::Transform> _headHeldObjectTransformWhileInVehicle;
    Engine::Weak<Tags::TagQuery> _handHeldObjectFilterQuery;
    Engine::Weak<Tags::TagQuery> _headHeldObjectFilterQuery;
    Engine::Weak<Tags::TagQuery> _foodObjectFilterQuery;
    Engine::Weak<Engine::Collider2D> _foodConsumeCollider;
    std::vector<std::string> _headSkeletonSlots;
    std::vector<std::string> _torsoSkeletonSlots;
    Engine::Weak<Engine::Material> _torsoOverrideMaterial;
    // Raised with the character as source and the object as value.
    Engine::Weak<Engine::ObjectGameEvent> _onObjectPlaced;
    Engine::Weak<Engine::ObjectGameEvent> _onObjectDropped;
    // Required.
    Engine::Weak<Engine::Transform> shadowTransform;
    Engine::Vector3 defaultShadowPosition{0, 0, 0};
    // Local y of the shadow while sitting.
    float sittingShadowHeight = 0.15f;
    std::string sittingAnimationName;

    Draggable2DCharacter();
    ~Draggable2DCharacter() override;

    // Properties.
    Engine::SkeletonAnimation* SkeletonAnimation() const { return _skeleton.Get(); }
    Engine::SkeletonAnimation* HeadSkeletonAnimation() const { return _headSkeleton.Get(); }
    Engine::SkeletonAnimation* TorsoSkeletonAnimation() const { return _torsoSkeleton.Get(); }
    bool PlayAnimationWhileDragging() const { return _playAnimationWhileDragging; }
    const std::string& IdleAnimation() const { return _idleAnimation; }
    // One idle variation at random; empty when there is none.
    std::string IdleAnimations() const;
    const std::string& BlinkAnimation() const { return _blinkAnimation; }
    const std::string& EatAnimation() const { return _eatAnimation; }
    const std::string& DragAnimation() const { return _dragAnimation; }
    const std::string& LandingAnimation() const { return _landingAnimation; }
    const std::string& HoldingLeftAnimation() const { return _holdingLeftAnimation; }
    const std::string& HoldingRightAnimation() const { return _holdingRightAnimation; }
    CharacterDataLibrary* CharacterLibrary() const { return _characterLibrary.Get(); }
    Engine::Transform* LeftHeldObjectTransform() const { return _leftHeldObjectTransform.Get(); }
    Engine::Transform* RightHeldObjectTransform() const { return _rightHeldObjectTransform.Get(); }
    Engine::Transform* HeadHeldObjectTransform() const { return _headHeldObjectTransform.Get(); }
    Engine::Transform* HeadHeldObjectTransformWhileInVehicle() const { return _headHeldObjectTransformWhileInVehicle.Get(); }
    Tags::TagQuery* FoodObjectFilterQuery() const { return _foodObjectFilterQuery.Get(); }
    Engine::ObjectGameEvent* OnObjectPlaced() const { return _onObjectPlaced.Get(); }
    Engine::ObjectGameEvent* OnObjectDropped() const { return _onObjectDropped.Get(); }
    Veltra::CharacterData* CharacterData() const;
    bool IsCustomized() const { return _isCustomized; }
    // The key's text; empty when the reference holds none.
    std::string IsCharacterKey() const;
    std::string IsCharacterCustomizedKey() const;

    // Appearance.
    // The actor's id without the "so:" of a scene object: the key into the character library.
    std::string CharacterID();
    const std::vector<Engine::Weak<CharacterPartData>>& ActiveParts() const { return _activeParts; }
    // Replaces the parts, in order, and composes the skin again.
    void SetActiveParts(const std::vector<CharacterPartData*>& parts);
    CharacterPartData* GetActivePart(CharacterPartType partType) const;
    // Finds the character's data and composes its skin on all three skeletons.
    void UpdateSkeletonSkin();
    // Shows again what held objects hid, then hides what the objects held now hide.
    void UpdateHiddenSlots();
    // On track 0 of the body skeleton, replacing what plays.
    void PlayAnimation(const std::string& animationValue, bool loop);
    // Plays the one-shot, then resumes what played; `timer` becomes `resetTime`.
    void PlayAndQueueAnimation(const std::string& animationValue, float& timer, float resetTime);
    void EatTriggered();
    // A special animation zone the character entered or left.
    void AddSpecialZone(Engine::GameObject* obj, const std::string& animRefAsset);
    void RemoveSpecialZone(Engine::GameObject* obj);
    bool IsOverConsumeCollider(Engine::Vector3 pt) const;
    void ShowNewCharacterGraphic() {}
    void HideNewCharacterGraphic();

    // Held objects. A destroyed object empties its slot by itself.
    Base2DActor* HeldObjectLeft() const { return _heldObjectLeft.Get(); }
    void SetHeldObjectLeft(Base2DActor* actor) { _heldObjectLeft = actor; }
    Base2DActor* HeldObjectRight() const { return _heldObjectRight.Get(); }
    void SetHeldObjectRight(Base2DActor* actor) { _heldObjectRight = actor; }
    Base2DActor* HeldObjectHead() const { return _heldObjectHead.Get(); }
    void SetHeldObjectHead(Base2DActor* actor) { _heldObjectHead = actor; }
    bool HeldObjectsEnabled() const { return _heldObjectsEnabled; }
    // False lets go of everything held.
    void SetHeldObjectsEnabled(bool enabled);
    // Lets the object go without emptying its slot; the callers empty it.
    void DropHeldObject(Base2DActor* actor);
    // Lets go of the object from every slot that holds it.
    virtual void Drop(Base2DActor* actor);
    virtual Engine::Transform* GetPlacementTransform(ObjectPlacement placement) const;
    ObjectPlacement GetPlacementForPositionedActor(Base2DActor* actor);
    virtual void Place(Base2DActor* actor, ObjectPlacement hand, bool immediatePlacement);
    void FixHeldObjects();
    void PositionHeldItem(Base2DActor* toPosition);
    void PositionHeldItemIfNotNull(Base2DActor* heldObject);
    // Puts the area's actor with this id into a slot; used after loading.
    void PlaceHeldActor(const std::string& id, ObjectPlacement placement, bool immediatePlacement,
                        const std::string& previousSceneId);
    void UpdateHoldingAnimations();
    void UnlockCharacter();
    void TryUnlockCharacter();
    // Seated in a vehicle.
    bool IsInVehicle() const;

    // Overrides of the 2D actor.
    void BeginHold(Base2DActor* toHold, bool adjustRotation, bool moveImmediately, bool muteSound) override;
    bool FilterForThisObjectToBePlacedOnThings(Hoistel* target) override;
    void OnTouched() override;
    void OnGrabbedChanged() override;
    void OnGrabbed(const IGrabbedEventData& data) override;
    void OnPlaced(const IPlacedEventData& data) override;
    void OnReset(const IResetEventData& data) override;
    void OnEndFall() override;
    // Objects put on a character sit just in front of it.
    float GetLocalZPositionForChild(Hoistel* childDraggable) override;
    void UpdateSortingLayers(std::optional<std::int32_t> setSortingLayer, bool recurse) override;
    std::int32_t GetSortingLayer() override;
    bool CanPlace(Base2DActor* objectToConsiderHolding) override;
    bool CanFallOnTo() override;
    void ReportHovering(Base2DActor* hoveringObject) override;
    void ReportHoveringEnded(Base2DActor* noLongerHoveringObject) override;

    // Saving and loading: the character's keys go in front of the pawn's.
    Engine::Routine SaveRoutine(std::shared_ptr<StorageChunk> chunk, Engine::Promise<void> promise,
                                Engine::Weak<Engine::Component> caller, Quillfen::OvistatContext parentContext) override;
    Engine::Routine LoadActorDataRoutine(std::shared_ptr<StorageChunk> chunk, Engine::Promise<void> promise,
                                         Engine::Weak<Engine::Component> caller,
                                         Quillfen::OvistatContext parentContext) override;
    // Finds the held actor in the area or creates it on `caller`; resolves with none when
    // neither works, and is rejected only when the caller goes first.
    Engine::Promise<Actor*> LoadHeldActor(std::shared_ptr<StorageChunk> chunk, const std::string& id,
                                          const std::string& factoryKey, Engine::Component* caller);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    struct SpecialZone {
        Engine::Weak<Engine::GameObject> zone;
        std::int64_t zoneId = 0;
        std::string animation;
    };

    // The skeleton built, also while its object has never been active; none without one.
    static Engine::Skeleton* SkeletonOf(Engine::SkeletonAnimation* animation);
    static Engine::AnimationState* StateOf(Engine::SkeletonAnimation* animation);
    Engine::AnimationState* BodyState() const;
    std::string CurrentIdleTrackAnimation() const;
    void StartIdle();
    void StartSitting(Base2DActor* parentActor);
    void FadeOutTrack(int track);
    void PlaySpecialAnimation(Base2DActor* heldSpecialObj);
    void PlaySpecialAudio(Base2DActor* heldSpecialObj);
    void StopSpecialAudio();
    // Puts the object into one slot, letting go of a different one there, and onto its anchor.
    void TakeIntoSlot(Base2DActor* actor, ObjectPlacement slot);

    Engine::Routine LoadHeldActorRoutine(Engine::Promise<Actor*> promise, std::shared_ptr<StorageChunk> chunk,
                                         std::string id, std::string factoryKey);

    std::vector<SpecialZone> specialZones;
    Engine::Weak<Base2DActor> _heldObjectLeft;
    Engine::Weak<Base2DActor> _heldObjectRight;
    Engine::Weak<Base2DActor> _heldObjectHead;
    bool _heldObjectsEnabled = true;
    std::vector<std::string> _hiddenSlots;
    std::vector<ObjectPlacement> _tempPlacements;
    Engine::Weak<Veltra::CharacterData> _characterData;
    bool _isCustomized = false;
    std::vector<Engine::Weak<CharacterPartData>> _activeParts;
    std::unique_ptr<Engine::Skin> _skin;
    SoundHandle _specialAudioSource;
};

} // namespace Veltra

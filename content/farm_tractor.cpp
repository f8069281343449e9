/*
 * Builds a drivable tractor and its detachable front loader from pictures, anchor points and
 * synthesized engine sounds. Registration comes first: it stores the sound sets under fixed names,
 * and the tractor's assembly later finds them by those names. The same two assembly functions
 * serve both the actor factory and the scene, so a factory-made tractor and the one placed on the
 * farm are alike. Only the scene path then joins a tractor to a loader, and it hands that tractor
 * on to receive its bale fork.
 */
#include "content/farm_tractor.h"

#include "content/actor_building.h"
#include "content/farm_props.h"
#include "content/hay_bales.h"
#include "content/props.h"
#include "content/sounds.h"

#include "abilities/character_abilities/character_ability_manager.h"
#include "actors/draggable_2d_object.h"
#include "actors/presentation/wheel_rotation_movement_animator.h"
#include "actors/vehicles/vehicle.h"
#include "actors/vehicles/vehicle_attachment.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/svg_pictures.h"
#include "engine/tween/rotate_around_axis.h"
#include "flow/areas/play_area.h"
#include "flow/camera/main_camera_collection.h"
#include "flow/sound/sound_set.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace Farmyard::Content {

using namespace Engine;
using namespace Veltra;

namespace {

constexpr const char* kLoaderId = "farm.tractor.loader";
// Used twice, and both uses must agree: the loader is tagged with it, and the tractor takes it as
// its front attachment tag.
constexpr const char* kFrontAttachmentTag = "Thing.Vehicle.Attachment.Front";
constexpr const char* kBackAttachmentTag = "Thing.Vehicle.Attachment.Back";
// The driver sits between these: its torso behind the body, its head seen through the window.
constexpr int kBodyOrder = 8;
// Shared by the loader's picture, so the bucket is drawn over the body but under the glass, the
// steam and the lamp.
constexpr int kWheelOrder = 9;
constexpr int kGlassOrder = 10;

// These names link registration to assembly: a set is created under one and looked up under the
// same one, so a changed name must stay unique among the assets.
constexpr const char* kIdle = "TractorIdle";
constexpr const char* kLowRpm = "TractorLowRpm";
constexpr const char* kHighRpm = "TractorHighRpm";
constexpr const char* kDriverIn = "TractorDriverIn";
constexpr const char* kDriverOut = "TractorDriverOut";
constexpr const char* kClank = "TractorClank";

constexpr int kRate = 22050;
constexpr float kTau = 2 * std::numbers::pi_v<float>;

// `seconds` of mono samples from `wave` (t in seconds, within -1..1).
AudioClip* Clip(const std::string& name, float seconds, const std::function<float(float)>& wave) {
    // The fraction of a sample is dropped: 0.25 s at 22050 Hz is 5512.5, giving 5512 samples.
    std::vector<float> samples(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::clamp(wave(static_cast<float>(i) / kRate), -1.0f, 1.0f);
    return AudioClip::Create(name, std::move(samples), 1, kRate);
}

// An engine's putter: `beats` firing pulses a second on a hum of `hum` Hz; whole cycles in 1 s,
// so the loop has no seam.
AudioClip* EngineLoop(const std::string& name, float beats, float hum, float level) {
    return Clip(name, 1.0f, [=](float t) {
        // The position within the current beat, from 0 up to 1: with 6 beats a second, t = 0.25
        // gives 1.5 beats, so 0.5.
        const float beat = t * beats - std::floor(t * beats);
        // Full strength as the beat starts, about 0.02 halfway through and nearly nothing at its
        // end, so the firings are heard apart.
        const float pulse = std::exp(-8 * beat);
        // The hum never drops below 0.4 of its strength between firings. The two sines together
        // stay within 1.4, so a level of 0.22 peaks below 0.31 and is not clipped.
        return level * (0.4f + 0.6f * pulse) * (std::sin(kTau * hum * t) + 0.4f * std::sin(kTau * 2 * hum * t));
    });
}

// A tone gliding from `from` to `to` Hz that dies away.
AudioClip* Glide(const std::string& name, float from, float to, float seconds) {
    return Clip(name, seconds, [=](float t) {
        // The phase is the running sum of the changing pitch, hence the half. From 300 to 520 Hz
        // in 0.25 s it makes 75 + 27.5 = 102.5 cycles, the average 410 Hz times 0.25 s.
        // Multiplying the current pitch by t instead would overshoot the target pitch.
        const float phase = kTau * (from * t + 0.5f * (to - from) * t * t / seconds);
        // The volume climbs from zero over the first 5 ms, which keeps the start from clicking.
        return 0.4f * std::min(1.0f, t * 200) * std::exp(-6 * t) * std::sin(phase);
    });
}

void Set(const char* name, AudioClip* clip, bool looping, int limit = -1) {
    auto* set = Assets::Create<SoundSet>(name);
    set->clips.emplace_back(clip);
    set->looping = looping;
    set->maxConsecutivePlaying = limit;
}

SpriteRenderer* Picture(Transform* parent, const char* name, const char* picture, Vector3 at, int order) {
    auto* renderer = GameObject::Create(name, parent)->AddComponent<SpriteRenderer>();
    renderer->GetTransform()->SetLocalPosition(at);
    renderer->SetSprite(SvgPictures::Load(picture));
    renderer->SetSortingOrder(order);
    return renderer;
}

Transform* Anchor(Transform* parent, const char* name, Vector3 at) {
    Transform* anchor = GameObject::Create(name, parent)->GetTransform();
    anchor->SetLocalPosition(at);
    return anchor;
}

WheelRotationMovementAnimator* Wheel(Transform* parent, const char* name, const char* picture, Vector3 at) {
    GameObject* wheel = Picture(parent, name, picture, at, kWheelOrder)->GetGameObject();
    auto* animator = wheel->AddComponent<WheelRotationMovementAnimator>();
    // The picture and its rotation share one object, so turning it spins the wheel about its own
    // place and leaves the tractor's body still.
    animator->RotatingObject = wheel->AddComponent<RotateAroundAxis>();
    return animator;
}

// The front loader: a bucket the tractor carries at its front; taken off, it is a thing to carry.
Draggable2DObject* Loader(GameObject& object) {
    auto* loader = Dress2D<Draggable2DObject>(&object, "Loader", kLoaderId, {0.8f, 0.6f}, kFrontAttachmentTag);
    // It gives the tractor no dragging abilities yet.
    object.AddComponent<CharacterAbilityManager>();
    Picture(loader->GetTransform(), "Picture", "tractor/loader", {0, 0, 0}, kWheelOrder);
    // Its arm reaches back to the hood.
    loader->VehicleAttachmentOffset = {0.35f, 0, 0};
    return loader;
}

Vehicle* Tractor(GameObject& object) {
    auto* tractor = Dress2D<Vehicle>(&object, "Tractor", kTractorId, {2.7f, 2.1f}, "Thing.Vehicle.Tractor");
    Transform* root = tractor->GetTransform();
    // What hangs under this point mirrors when the tractor turns round; what hangs on the root
    // does not. A new part that has a front and a back belongs here.
    Transform* flip = Anchor(root, "Flip", {0, 0, 0});
    tractor->_flipPoint = flip;
    tractor->_mainCameras = Assets::Find<MainCameraCollection>(kMainCameras);
    Picture(flip, "Body", "tractor/body", {0, 0, 0}, kBodyOrder);
    // Alike and placed alike at either end, the wheels stay off the flip point: mirrored, a wheel
    // would turn backwards as the tractor faces left.
    tractor->movementAnimators = {Wheel(root, "RearWheel", "tractor/wheel", {-0.8f, 0.42f, 0}),
                                  Wheel(root, "FrontWheel", "tractor/wheel", {0.8f, 0.42f, 0})};

    // The seat: the villager's face (1.25 above its feet) in the window.
    tractor->_driverRoot = Anchor(flip, "Seat", {-0.56f, 0.3f, 0});
    // The seat's height of 0.3 plus 1.25 puts the driver's face at 1.55, near this pane's middle.
    // It starts visible because a new tractor has no driver; its rolled-down twin starts hidden.
    tractor->_windowRolledUp = Picture(flip, "WindowUp", "tractor/window_up", {-0.56f, 1.43f, 0}, kGlassOrder)->GetGameObject();
    tractor->_windowRolledDown =
        Picture(flip, "WindowDown", "tractor/window_down", {-0.56f, 1.1f, 0}, kGlassOrder)->GetGameObject();
    tractor->_windowRolledDown->SetActive(false);
    tractor->_driverPlacedSoundSet = Assets::Find<SoundSet>(kDriverIn);
    tractor->_driverDroppedSoundSet = Assets::Find<SoundSet>(kDriverOut);

    // Under the flip point, so the mounts change sides with the facing: the front one at x 1.2
    // moves to -1.2 when mirrored.
    tractor->_frontAttachmentRoot = Anchor(flip, "FrontAttachment", {1.2f, 0.25f, 0});
    tractor->_backAttachmentRoot = Anchor(flip, "BackAttachment", {-1.45f, 0.25f, 0});
    // This runs for every tractor made, so the query is looked up first and created only when no
    // earlier tractor has left one under that name.
    tractor->_attachmentFilterQuery = Assets::Find<Tags::TagQuery>("TractorTakes");
    if (!tractor->_attachmentFilterQuery) tractor->_attachmentFilterQuery = Accepting("TractorTakes", {"Thing.Vehicle.Attachment"});
    tractor->_attachmentFrontTag = Tags::Tag::CreateTag(kFrontAttachmentTag);
    tractor->_attachmentBackTag = Tags::Tag::CreateTag(kBackAttachmentTag);
    tractor->_attachmentPlacedSoundSet = Assets::Find<SoundSet>(kClank);
    tractor->_attachmentDroppedSoundSet = Assets::Find<SoundSet>(kClank);

    tractor->lowRPMDrivingSoundSet = Assets::Find<SoundSet>(kLowRpm);
    tractor->highRPMDrivingSoundSet = Assets::Find<SoundSet>(kHighRpm);
    tractor->touchSounds = Assets::Find<SoundSet>(kIdle);
    tractor->steam = Picture(flip, "Steam", "tractor/steam", {0.65f, 2.05f, 0}, kGlassOrder)->GetGameObject();
    tractor->steam->SetActive(false);
    GameObject* lamp = Picture(flip, "Lamp", "tractor/lamp", {1.4f, 0.84f, 0}, kGlassOrder)->GetGameObject();
    // Starts dark, matching an engine that is off; the vehicle gets it through its list of running
    // objects.
    lamp->SetActive(false);
    tractor->runningObjects = {lamp};
    auto* engine = object.AddComponent<AudioSource>();
    // Without this the source could sound as soon as the tractor appears, before its engine is
    // started.
    engine->SetPlayOnAwake(false);
    tractor->runningSpatialAudioSource = engine;
    MakeMuddy(tractor);
    return tractor;
}

} // namespace

void RegisterFarmTractorAssets() {
    // From idle to high the firing rate goes 6, 10, 20 and the hum 55, 70, 110 Hz. Keep these
    // whole numbers, since a fractional one would end the one-second loop mid-cycle and click at
    // each repeat.
    Set(kIdle, EngineLoop("tractor_idle", 6, 55, 0.18f), true, 1);
    Set(kLowRpm, EngineLoop("tractor_low", 10, 70, 0.22f), true, 1);
    Set(kHighRpm, EngineLoop("tractor_high", 20, 110, 0.22f), true, 1);
    // Getting in rises in pitch and getting out, below, falls over the same range.
    Set(kDriverIn, Glide("tractor_in", 300, 520, 0.25f), false, 1);
    Set(kDriverOut, Glide("tractor_out", 520, 300, 0.25f), false, 1);
    Set(kClank, Glide("tractor_clank", 180, 140, 0.2f), false, 1);
    RegisterKind("Loader", kLoaderId, [](GameObject& object) { Loader(object); });
    // Made by the factory, it comes without the loader, which has a kind of its own.
    RegisterKind("Tractor", kTractorId, [](GameObject& object) { Tractor(object); });
}

void BuildFarmTractor(PlayArea* area) {
    // The assembly must finish before the mounting below, which reads the front anchor it creates.
    Vehicle* tractor = Tractor(*Spot(area, "Tractor", {kTractorX, -3, 0}));
    Draggable2DObject* loader = Loader(*Spot(area, "Loader", {kTractorX + 1.6f, -3, 0}));
    // The mount sits on the tractor and pairs the loader already in the scene with the anchor that
    // carries it.
    auto* mount = tractor->GetGameObject()->AddComponent<VehicleAttachment>();
    mount->_draggableObjectInScene = loader;
    mount->_draggableObjectRoot = tractor->_frontAttachmentRoot;
    // This replaces the whole list, so it stays ahead of the bale fork's building, which works on
    // the same tractor.
    tractor->_vehicleAttachments = {mount};
    BuildBaleFork(area, tractor);
}

} // namespace Farmyard::Content

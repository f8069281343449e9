/*
 * Supplies the skeleton animation text for villagers and cows and wires up what plays on top of
 * their basic loops. RegisterFarmAnimationAssets stores the occasional animations under fixed
 * names, and the two Give functions look them up by those names, so registration has to come
 * first. LandingDust and TouchReaction are added through their AddTo functions, which subscribe to
 * an actor's event and keep the token; the event then leads to Landed or Touched, and OnDestroy
 * uses the token to unsubscribe. Animations are named by plain strings, so a name changed in the
 * text must also change where it is played.
 */
#include "content/farm_animations.h"

#include "actors/animals/draggable_2d_animal.h"
#include "actors/base_2d_actor.h"
#include "actors/characters/draggable_2d_character.h"
#include "actors/drag/hoistel.h"
#include "actors/presentation/actor_animation.h"
#include "actors/presentation/actor_animation_behaviour.h"
#include "actors/presentation/animal_actor_animation_behavior.h"
#include "engine/assets/asset.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "engine/render/particle_system_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/svg_pictures.h"
#include "engine/skeleton/skeleton_animation.h"


namespace Farmyard::Content {

using namespace Engine;
using namespace Veltra;

namespace {

constexpr const char* kDustPicture = "effects/dust";
// Above the character code's tracks (idle 0, drag 1) and the touch reaction's (2), below the
// holding poses (5 to 7).
constexpr int kOccasionalTrack = 3;
// Goes into EmptyMixTime of each occasional animation.
constexpr float kOccasionalMixOut = 0.2f;
// Asset names rather than animation names: RegisterFarmAnimationAssets creates under them and the
// Give functions search by them. The skeleton's own names, such as "wave", are given separately.
const char* const kVillagerWave = "VillagerWave";
const char* const kVillagerLookAround = "VillagerLookAround";
const char* const kCowGraze = "CowGraze";
const char* const kCowMoo = "CowMoo";
const char* const kCowRide = "CowRide";
constexpr int kDustSortingOrder = 9; // just in front of the actors
// Has to fit the limit of 32 particles. A puff lives at most 0.6 s, so three landings within that
// time need 30 and still fit, while a fourth would ask for 40.
constexpr int kDustPerLanding = 10;

// Moves ease in and out (c1x=0.42 ... c2y=1); a squash springs back.
//
// The villagers: root (between the feet), hips, chest, head, and the hands under the chest.
// The eyes slot shows nothing while they are open and "eyes_closed" during a blink.
constexpr const char* kVillagerAnimations = R"(
animation idle duration=2
scale chest time=0 x=1 y=1 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
scale chest time=1 x=1.015 y=1.03 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
scale chest time=2 x=1 y=1
translate head time=0 x=0 y=0 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
translate head time=1 x=0 y=0.02 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
translate head time=2 x=0 y=0
translate hand_left time=0 x=0 y=0 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
translate hand_left time=1 x=0 y=0.012 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
translate hand_left time=2 x=0 y=0
translate hand_right time=0 x=0 y=0 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
translate hand_right time=1 x=0 y=0.012 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
translate hand_right time=2 x=0 y=0

animation blink duration=0.15
slot-attachment eyes time=0 name=eyes_closed
slot-attachment eyes time=0.12

animation stretch duration=1.2
translate hand_left time=0 x=0 y=0 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
translate hand_left time=0.5 x=-0.06 y=0.62 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
translate hand_left time=0.8 x=-0.06 y=0.62 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
translate hand_left time=1.2 x=0 y=0
translate hand_right time=0 x=0 y=0 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
translate hand_right time=0.5 x=0.06 y=0.62 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
translate hand_right time=0.8 x=0.06 y=0.62 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
translate hand_right time=1.2 x=0 y=0
scale chest time=0 x=1 y=1 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
scale chest time=0.6 x=0.97 y=1.06 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
scale chest time=1.2 x=1 y=1
translate head time=0 x=0 y=0 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
translate head time=0.6 x=0 y=0.05 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
translate head time=1.2 x=0 y=0

animation wave duration=1
translate hand_right time=0 x=0 y=0 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
translate hand_right time=0.2 x=0.1 y=0.5
translate hand_right time=0.8 x=0.1 y=0.5 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
translate hand_right time=1 x=0 y=0
rotate hand_right time=0.2 angle=0 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
rotate hand_right time=0.35 angle=25 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
rotate hand_right time=0.5 angle=-25 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
rotate hand_right time=0.65 angle=25 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
rotate hand_right time=0.8 angle=0
rotate head time=0 angle=0 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
rotate head time=0.5 angle=-6 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
rotate head time=1 angle=0

animation drag duration=0.6
rotate root time=0 angle=-6 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
rotate root time=0.3 angle=6 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
rotate root time=0.6 angle=-6
translate hand_left time=0 x=0 y=0.08 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
translate hand_left time=0.3 x=0 y=-0.04 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
translate hand_left time=0.6 x=0 y=0.08
translate hand_right time=0 x=0 y=-0.04 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
translate hand_right time=0.3 x=0 y=0.08 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
translate hand_right time=0.6 x=0 y=-0.04
rotate head time=0 angle=5 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
rotate head time=0.3 angle=-5 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
rotate head time=0.6 angle=5

animation land duration=0.3
scale root time=0 x=1.14 y=0.8 curve=bezier c1x=0.2 c1y=0.6 c2x=0.4 c2y=1
scale root time=0.15 x=0.95 y=1.06 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
scale root time=0.3 x=1 y=1

animation eat duration=0.5
rotate head time=0 angle=0 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
rotate head time=0.2 angle=-8 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
rotate head time=0.5 angle=0
translate hand_right time=0 x=0 y=0 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
translate hand_right time=0.2 x=-0.2 y=0.5 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
translate hand_right time=0.5 x=0 y=0

animation touched duration=0.5
scale chest time=0 x=1 y=1 curve=bezier c1x=0.2 c1y=0.6 c2x=0.4 c2y=1
scale chest time=0.12 x=1.06 y=0.94 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
scale chest time=0.5 x=1 y=1
rotate head time=0 angle=0 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
rotate head time=0.15 angle=10 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
rotate head time=0.5 angle=0
translate head time=0 x=0 y=0 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
translate head time=0.15 x=0 y=0.04 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
translate head time=0.5 x=0 y=0
slot-attachment eyes time=0.05 name=eyes_closed
slot-attachment eyes time=0.3

animation look_around duration=1.6
rotate head time=0 angle=0 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
rotate head time=0.35 angle=9 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
rotate head time=0.7 angle=9 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
rotate head time=1.05 angle=-9 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
rotate head time=1.35 angle=-9 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
rotate head time=1.6 angle=0
translate head time=0 x=0 y=0 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
translate head time=0.35 x=0.02 y=0.01 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
translate head time=1.05 x=-0.02 y=0.01 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
translate head time=1.6 x=0 y=0

animation hold_left duration=1
translate hand_left time=0 x=0 y=0

animation hold_right duration=1
translate hand_right time=0 x=0 y=0

animation sit duration=1
translate hips time=0 x=0 y=-0.06
scale hips time=0 x=1.05 y=0.75
translate chest time=0 x=0 y=-0.12
translate head time=0 x=0 y=-0.12
)";

// The cow: root, legs, body, and the head in front. It blinks within its idle loop.
constexpr const char* kCowAnimations = R"(
animation idle duration=2
scale body time=0 x=1 y=1 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
scale body time=1 x=1.02 y=1.035 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
scale body time=2 x=1 y=1
translate head time=0 x=0 y=0 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
translate head time=1 x=0 y=-0.025 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
translate head time=2 x=0 y=0
slot-attachment eyes time=1.7 name=eyes_closed
slot-attachment eyes time=1.82

animation drag duration=0.6
rotate root time=0 angle=-7 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
rotate root time=0.3 angle=7 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
rotate root time=0.6 angle=-7
rotate head time=0 angle=8 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
rotate head time=0.3 angle=-8 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
rotate head time=0.6 angle=8
translate legs time=0 x=0.03 y=0 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
translate legs time=0.3 x=-0.03 y=0 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
translate legs time=0.6 x=0.03 y=0

animation moo duration=0.8
rotate head time=0 angle=0 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
rotate head time=0.25 angle=18 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
rotate head time=0.6 angle=18 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
rotate head time=0.8 angle=0
scale head time=0 x=1 y=1 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
scale head time=0.25 x=1.08 y=1.12 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
scale head time=0.6 x=1.08 y=1.12 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
scale head time=0.8 x=1 y=1
slot-attachment eyes time=0.25 name=eyes_closed
slot-attachment eyes time=0.6

animation graze duration=2.4
translate head time=0 x=0 y=0 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
translate head time=0.5 x=0.05 y=-0.42 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
translate head time=1.9 x=0.05 y=-0.42 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
translate head time=2.4 x=0 y=0
rotate head time=0 angle=0 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
rotate head time=0.5 angle=-24 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
rotate head time=0.9 angle=-18 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
rotate head time=1.3 angle=-24 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
rotate head time=1.6 angle=-18 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
rotate head time=1.9 angle=-24 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
rotate head time=2.4 angle=0

animation land duration=0.3
scale root time=0 x=1.12 y=0.82 curve=bezier c1x=0.2 c1y=0.6 c2x=0.4 c2y=1
scale root time=0.15 x=0.96 y=1.05 curve=bezier c1x=0.42 c1y=0 c2x=0.58 c2y=1
scale root time=0.3 x=1 y=1

animation ride duration=1
translate legs time=0 x=0 y=0.06
scale legs time=0 x=1 y=0.7

mix idle drag duration=0.15
mix drag idle duration=0.15
mix land idle duration=0.1
)";

// A soft white puff of content/art/, tinted by the particles.
Sprite* DustPicture() { return SvgPictures::Load(kDustPicture); }

} // namespace

// Returns a string literal, which lives as long as the program, so the caller has nothing to free.
// RegisterFarmCharacterAssets appends it to the villager's bones, slots and skins to form one
// skeleton text.
const char* VillagerAnimationText() { return kVillagerAnimations; }

// The cow's counterpart, used in the same way. Its "land" is started by LandingDust::Landed, while
// "idle", "drag" and "moo" are named when the cow is built.
const char* CowAnimationText() { return kCowAnimations; }

namespace {

// Makes one shared asset and files it under `name`; `animation` is the name inside the skeleton
// text. What `first` and `second` mean depends on `frequency`: for MinAndMaxRandom they bound a
// random wait, so 7 and 14 give a pause somewhere between the two.
ActorAnimation* Occasional(const char* name, const char* animation, ActorAnimationFrequencyType frequency,
                           float first, float second) {
    auto* occasional = Assets::Create<ActorAnimation>(name);
    occasional->AnimationAsset = animation;
    occasional->FrequencyType = frequency;
    occasional->FrequencyFirstArgument = first;
    occasional->FrequencySecondArgument = second;
    occasional->AnimationTrackIndex = kOccasionalTrack;
    occasional->EmptyMixTime = kOccasionalMixOut;
    return occasional;
}

} // namespace

void RegisterFarmAnimationAssets() {
    // The result is dropped because the call is made for the loading alone; LandingDust::AddTo
    // asks for the same picture again.
    DustPicture();
    // The first wave comes 3 s in, then ever longer apart (5, 8, 13, 21 s) before it starts
    // over at 5 s.
    Occasional(kVillagerWave, "wave", ActorAnimationFrequencyType::FibonacciRange, 3, 6);
    Occasional(kVillagerLookAround, "look_around", ActorAnimationFrequencyType::MinAndMaxRandom, 7, 14);
    // For the animal sets only the animation and the wait after it count.
    Occasional(kCowGraze, "graze", ActorAnimationFrequencyType::MinAndMaxRandom, 4, 9);
    Occasional(kCowMoo, "moo", ActorAnimationFrequencyType::MinAndMaxRandom, 6, 12);
    // No wait at all, so the sitting set can repeat it without a gap. The ride's keys all lie at
    // time 0, which makes each repeat the same still pose.
    Occasional(kCowRide, "ride", ActorAnimationFrequencyType::MinAndMaxRandom, 0, 0);
}

// Adds the behaviour beside the character and hands it the skeleton and the drag component as they
// are at this moment, so both must be set up before the call. A null character is ignored.
void GiveOccasionalAnimations(Draggable2DCharacter* character) {
    if (!character) return;
    auto* behaviour = character->GetGameObject()->AddComponent<ActorAnimationBehaviour>();
    behaviour->_skeleton = character->_skeleton;
    behaviour->_draggable = character->Draggable();
    for (const char* name : {kVillagerWave, kVillagerLookAround})
        behaviour->_actorAnimations.emplace_back(Assets::Find<ActorAnimation>(name));
}

// Gives the animal two sets of animations, one for standing idle and one for sitting. The skeleton
// is passed on here, so it must already be assigned to the animal. A null animal is ignored.
void GiveAnimalAnimations(Draggable2DAnimal* animal) {
    if (!animal) return;
    auto* behaviour = animal->GetGameObject()->AddComponent<AnimalActorAnimationBehavior>();
    behaviour->skeleton = animal->_skeleton;
    behaviour->animalActor = animal;
    // Grazing and mooing are picked at random, so neither follows the other in a fixed pattern.
    behaviour->idleState.playType = AnimationPlayTypes::Random;
    for (const char* name : {kCowGraze, kCowMoo})
        behaviour->idleState.actorAnimations.emplace_back(Assets::Find<ActorAnimation>(name));
    // With a single entry, playing in sequence and looping comes down to starting the ride pose
    // again each time it ends, which keeps the animal in it while it sits.
    behaviour->sittingState.playType = AnimationPlayTypes::Sequential;
    behaviour->sittingState.loops = true;
    behaviour->sittingState.actorAnimations.emplace_back(Assets::Find<ActorAnimation>(kCowRide));
}

// Puts the particle system on a child object and the component on the actor's own object, then
// subscribes to the actor's landings. Returns null and adds nothing when there is no actor.
LandingDust* LandingDust::AddTo(Base2DActor* actor) {
    if (!actor) return nullptr;
    GameObject* object = GameObject::Create("LandingDust", actor->GetTransform());
    auto* dust = object->AddComponent<ParticleSystem>();
    ParticleSystem::MainModule& main = dust->Main();
    // Together with the emission rate of 0 set below, this keeps the system from giving off dust
    // by itself; the particles come from the Emit call in Landed.
    main.playOnAwake = false;
    main.loop = false;
    main.duration = 1;
    // Lifetime and speed together set the reach: at 1.1 units a second for 0.6 s, a puff gets
    // about 0.66 units away at the most, before gravity bends its path.
    main.startLifetime = {0.35f, 0.6f};
    main.startSpeed = {0.5f, 1.1f};
    main.startSize = {0.16f, 0.26f};
    main.startRotation = {0, 90};
    main.startColor = {Color(0.8f, 0.7f, 0.54f, 1), Color(0.68f, 0.58f, 0.44f, 1)};
    main.gravityModifier = 0.08f;
    // Left behind where it landed, whatever the actor does next.
    main.simulationSpace = ParticleSystemSimulationSpace::World;
    main.maxParticles = 32;
    dust->Emission().rateOverTime = 0;
    dust->Shape().angle = 80;
    dust->Shape().radius = 0.15f;
    // Alpha runs from 1 to 0 over a puff's life, so it fades out instead of vanishing at once. It
    // also grows meanwhile: one that starts at 0.26 ends at about 0.47.
    dust->ColorOverLifetime() = {true, Color::White(), Color(1, 1, 1, 0)};
    dust->SizeOverLifetime() = {true, 1, 1.8f};
    auto* renderer = object->AddComponent<ParticleSystemRenderer>();
    renderer->SetSprite(DustPicture());
    // Draws above the actors' 7 and the crate front's 8, which are set where the characters are
    // built.
    renderer->SetSortingOrder(kDustSortingOrder);

    auto* landing = actor->GetGameObject()->AddComponent<LandingDust>();
    landing->actor = actor;
    landing->dust = dust;
    // The handler is stored in the actor's event and could be called when this component no longer
    // exists, so it holds a weak reference and checks it instead of keeping a plain pointer.
    Weak<LandingDust> self = landing;
    landing->_token = actor->onFinishedFalling.Add([self] {
        if (LandingDust* alive = self.Get()) alive->Landed();
    });
    return landing;
}

// Takes the handler off the actor's event. If the actor is already gone there is no event left to
// clean up. The token belongs to the actor given in AddTo, so `actor` must not be pointed at
// another one afterwards.
void LandingDust::OnDestroy() {
    if (Base2DActor* owner = actor.Get()) owner->onFinishedFalling.Remove(_token);
}

// Runs on each finished fall. Dust and squash are independent: a missing particle system does not
// stop the animal from squashing.
void LandingDust::Landed() {
    if (ParticleSystem* system = dust.Get()) {
        // Starts the system before the burst is added. Play alone would show nothing, as the
        // emission rate is 0.
        system->Play(false);
        system->Emit(kDustPerLanding);
    }
    // A character lands by itself; an animal is given its squash here.
    auto* animal = dynamic_cast<Draggable2DAnimal*>(actor.Get());
    SkeletonAnimation* skeleton = animal ? animal->_skeleton.Get() : nullptr;
    AnimationState* state = skeleton ? skeleton->GetAnimationState() : nullptr;
    // For an actor that is not a Draggable2DAnimal the cast gives null, so there is no state and
    // the method ends here with just the dust. An animal whose skeleton has no "land" stops here
    // too.
    if (!state || !skeleton->GetSkeleton()->Data().FindAnimation("land")) return;
    // Track 0 is the one the idle loop plays on, so the squash takes the loop's place. The next
    // line queues the skeleton's animationName behind it, looping; without that, the cow would not
    // return to "idle" after its 0.3 s squash.
    state->SetAnimation(0, "land", false);
    if (!skeleton->animationName.empty()) state->AddAnimation(0, skeleton->animationName, true, 0);
}

// Subscribes to the touch event of the actor's drag component. Without an actor or a drag
// component it adds nothing and returns null. The skeleton and the animation name are not checked
// here but at each touch.
TouchReaction* TouchReaction::AddTo(Base2DActor* actor, SkeletonAnimation* skeleton, std::string animationName) {
    Studio::Brackwell::Hoistel::Components::Hoistel* draggable = actor ? actor->Draggable() : nullptr;
    if (!draggable) return nullptr;
    auto* reaction = actor->GetGameObject()->AddComponent<TouchReaction>();
    reaction->skeleton = skeleton;
    reaction->animationName = std::move(animationName);
    // Kept so that OnDestroy can find the drag component again through the actor.
    reaction->_actor = actor;
    Weak<TouchReaction> self = reaction;
    reaction->_token = draggable->onTouchedEvent.Add([self] {
        if (TouchReaction* alive = self.Get()) alive->Touched();
    });
    return reaction;
}

// Asks the actor for its drag component anew, since either may be gone by now; in that case there
// is nothing to unsubscribe from.
void TouchReaction::OnDestroy() {
    Base2DActor* actor = _actor.Get();
    if (auto* draggable = actor ? actor->Draggable() : nullptr) draggable->onTouchedEvent.Remove(_token);
}

// Does nothing if the skeleton is gone, has no animation state yet or lacks the named animation. A
// touch during a running reaction sets the animation again from its start.
void TouchReaction::Touched() {
    SkeletonAnimation* target = skeleton.Get();
    AnimationState* state = target ? target->GetAnimationState() : nullptr;
    if (!state || !target->GetSkeleton()->Data().FindAnimation(animationName)) return;
    state->SetAnimation(kTrack, animationName, false);
    // Queues an empty animation that blends the track out over 0.15 s once the reaction is over.
    // Without it the track would stay occupied and its last pose could go on covering the tracks
    // below.
    state->AddEmptyAnimation(kTrack, kFadeOut, 0);
}

} // namespace Farmyard::Content

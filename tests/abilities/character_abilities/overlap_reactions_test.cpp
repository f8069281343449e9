// Abilities that react to what touches their owner while they run: the state-switching kinds
// (by overlapping actors, by layers), the one that hands overlaps to the actors' states with
// its sound, and the one that tilts its owner toward what it touches.

#include "abilities/character_abilities/change_state_abilities.h"
#include "abilities/character_abilities/notify_state_overlap_2d_ability.h"
#include "abilities/character_abilities/rotate_overlap_2d_ability.h"

#include "abilities/character_abilities/action_ability_cost.h"
#include "abilities/character_abilities/character_ability_manager.h"
#include "abilities/states/base_overlap_state.h"
#include "actors/actor_template.h"
#include "actors/base_2d_actor.h"
#include "actors/states/actor_state_machine.h"
#include "core/state_machines/state.h"
#include "core/tags/tag_query.h"
#include "engine/assets/object_template.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/scripting/object_variables.h"
#include "flow/sound/play_sound_set_helper.h"
#include "flow/sound/sound_set.h"
#include "tests/support/actor_world.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;
using Farmyard::Testing::MakeActor;

// Actor puts both sides on this layer. The kinds that look for layers get the mask 1 << 5, the
// others are given none.
constexpr int kTouchLayer = 5;

// The first state becomes the default one, so the list must not be empty: front() on an empty
// vector is undefined.
ActorTemplate* Kind(const char* name, std::vector<StateMachines::State*> states) {
    auto* machine = Assets::Create<ActorStateMachine>(std::string(name) + "Machine");
    machine->SetDefaultStates(states);
    auto* kind = Assets::Create<ActorTemplate>(name);
    kind->stateMachine = machine;
    kind->defaultState = states.front();
    return kind;
}

ActorState* Plain(const char* id) {
    auto* state = Assets::Create<ActorState>(id);
    state->SetID(id);
    return state;
}

// Gives an empty string when no state is current, so a comparison fails with a readable message
// instead of following a null pointer.
std::string StateOf(const Actor* actor) {
    const StateMachines::State* current = actor->StateMachine()->CurrentState();
    return current ? current->ID() : std::string();
}

// Its members are public because the case table's lambdas call Start through a plain
// OverlapReactionsTest reference, which protected access would not allow from the derived test
// class.
class OverlapReactionsTest : public ::testing::Test {
public:
    // Every actor starts in "normal" and has a box one unit wide. Centres 0.5 apart therefore
    // overlap by half a unit, while a target moved to 5 spans 4.5 to 5.5 and is well clear of an
    // owner at 0.
    Base2DActor* Actor(const char* id, float x) {
        Base2DActor* actor = MakeActor(Kind(id, {Plain("normal"), Plain("overlapping"), Plain("other")}), id);
        actor->GetGameObject()->SetLayer(kTouchLayer);
        actor->GetGameObject()->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        actor->GetGameObject()->AddComponent<BoxCollider2D>()->SetSize({1, 1});
        actor->GetTransform()->SetPosition({x, 0, 0});
        return actor;
    }
    // Gives `owner` the ability `dress` makes and starts it.
    template <typename A>
    A* Start(Base2DActor* owner, std::function<void(A&)> dress) {
        // Adds a new manager each time, so it is meant to be called once per owner. A later run
        // goes through the manager that is already there.
        auto* manager = owner->GetGameObject()->AddComponent<CharacterAbilityManager>();
        manager->GiveAbility(ObjectTemplate::Create("react", [dress](GameObject& root) {
            auto* ability = root.AddComponent<A>();
            ability->_id = "react";
            ability->_instanceType = CharacterAbilityInstanceType::InstancedPerObject;
            // Runs last in the builder, so a test can override what was set before it.
            dress(*ability);
        }));
        runtime.Step();
        // Null when the activation yields no ability or one of another type, which is why callers
        // assert on the result before relying on it.
        return dynamic_cast<A*>(manager->TryActivateAbility("react").ability.Get());
    }

    Runtime runtime;
    LogCapture log;
};

// Works for any ability with an _ids block. When strict, an actor that is in neither of the two
// named states is left alone, as the "third state" cases below show.
template <typename A> void Switching(A& ability, bool strict = false) {
    ability._ids._normalStateID = std::string("normal");
    ability._ids._overlappingStateID = std::string("overlapping");
    ability._ids._strictStateChanges = strict;
}

TEST_F(OverlapReactionsTest, SwitchingKindsChangeTheirOwnerOrWhatTheyTouchAndUndoIt) {
    struct Case {
        const char* name;
        // Returns the base type so that different ability kinds fit one table. The fixture comes
        // in as a parameter, as the lambdas capture nothing.
        std::function<CharacterAbility*(OverlapReactionsTest&, Base2DActor* owner)> start;
        const char* targetStartsIn;
        // owner and target: while touching, after parting, touching again and then cancelled
        std::vector<std::string> owner, target;
    };
    const Case cases[] = {
        {"overlap, owner", [](OverlapReactionsTest& t, Base2DActor* owner) {
             return t.Start<ChangeStateOverlap2DAbility>(owner, [](ChangeStateOverlap2DAbility& a) { Switching(a); });
         }, "normal", {"overlapping", "normal", "normal"}, {"normal", "normal", "normal"}},
        {"overlap, owner, kept after parting", [](OverlapReactionsTest& t, Base2DActor* owner) {
             return t.Start<ChangeStateOverlap2DAbility>(owner, [](ChangeStateOverlap2DAbility& a) {
                 Switching(a);
                 // With the reversal off, parting leaves the owner in "overlapping", and the later
                 // cancel does not undo it either, so the same state is expected three times.
                 a._reverseWhenNoLongerOverlapping = false;
             });
         }, "normal", {"overlapping", "overlapping", "overlapping"}, {"normal", "normal", "normal"}},
        {"overlap, touched actor", [](OverlapReactionsTest& t, Base2DActor* owner) {
             return t.Start<ChangeStateOverlap2DAbility>(owner, [](ChangeStateOverlap2DAbility& a) {
                 Switching(a);
                 // The switch now lands on the touched actor, so the owner's column stays "normal"
                 // throughout and the target's column changes.
                 a._target = ChangeStateAbilityTarget::OverlappedActor;
             });
         }, "normal", {"normal", "normal", "normal"}, {"overlapping", "normal", "normal"}},
        {"overlap, strict, touched actor in a third state", [](OverlapReactionsTest& t, Base2DActor* owner) {
             return t.Start<ChangeStateOverlap2DAbility>(owner, [](ChangeStateOverlap2DAbility& a) {
                 // The target sits in "other", which is not the normal state, so strict switching
                 // never touches it and there is nothing to undo.
                 Switching(a, true);
                 a._target = ChangeStateAbilityTarget::OverlappedActor;
             });
         }, "other", {"normal", "normal", "normal"}, {"other", "other", "other"}},
        {"overlap, not strict, touched actor in a third state", [](OverlapReactionsTest& t, Base2DActor* owner) {
             return t.Start<ChangeStateOverlap2DAbility>(owner, [](ChangeStateOverlap2DAbility& a) {
                 // Without strictness the target is switched from "other" as well. Undoing it
                 // leads to the configured normal state, not back to "other", so the second and
                 // third entries read "normal".
                 Switching(a);
                 a._target = ChangeStateAbilityTarget::OverlappedActor;
             });
         }, "other", {"normal", "normal", "normal"}, {"overlapping", "normal", "normal"}},
        {"layer", [](OverlapReactionsTest& t, Base2DActor* owner) {
             return t.Start<ChangeStateLayer2DAbility>(owner, [](ChangeStateLayer2DAbility& a) {
                 Switching(a);
                 // The owner is on this layer too, yet it is expected back in "normal" once the
                 // target has left, so its own collider must not count as a touch.
                 a.overlapLayers = 1 << kTouchLayer;
             });
         }, "normal", {"overlapping", "normal", "normal"}, {"normal", "normal", "normal"}},
    };
    for (const Case& c : cases) {
        Base2DActor* owner = Actor("owner", 0);
        Base2DActor* target = Actor("target", 0.5f);
        runtime.Step();
        // Done before the ability starts, so the first overlap already meets the target in its
        // intended state.
        target->ChangeState(c.targetStartsIn);
        CharacterAbility* ability = c.start(*this, owner);
        ASSERT_NE(ability, nullptr) << c.name;
        std::vector<std::string> owners, targets;
        // Each move is given three frames to be noticed before the states are sampled.
        runtime.StepFrames(3);
        owners.push_back(StateOf(owner));
        targets.push_back(StateOf(target));
        target->GetTransform()->SetPosition({5, 0, 0});
        runtime.StepFrames(3);
        owners.push_back(StateOf(owner));
        targets.push_back(StateOf(target));
        target->GetTransform()->SetPosition({0.5f, 0, 0});
        runtime.StepFrames(3);
        // Cancelled while the two still touch, and sampled without another step, so the undoing
        // has to happen inside the cancel call.
        ability->TryCancelAbility();
        owners.push_back(StateOf(owner));
        targets.push_back(StateOf(target));
        EXPECT_EQ(owners, c.owner) << c.name;
        EXPECT_EQ(targets, c.target) << c.name;
        // Both actors go before the next case, whose actors stand at the same places and would
        // otherwise touch these too.
        Object::DestroyImmediate(owner->GetGameObject());
        Object::DestroyImmediate(target->GetGameObject());
    }
}

TEST_F(OverlapReactionsTest, AConsumeWhoseCostIsRefusedSwitchesByItsTargetUntilCancelled) {
    Base2DActor* owner = Actor("owner", 0);
    Base2DActor* target = Actor("target", 0.5f);
    // The target has nothing to pay with.
    target->GetGameObject()->AddComponent<ObjectVariables>()->declarations.Declare("carrots", 0);
    auto* cost = Assets::Create<ScriptGraphVariableAbilityCost>("Carrot");
    // The payer is the ability's user, here the owner, whose count is the one that drops at the
    // end of the test. At this point the owner has no variables of its own.
    cost->WhoPaysAbilityCost = AbilityCostPayer::UserOfAbility;
    cost->_scriptGraphVariableName = "carrots";
    auto* ability = Start<ChangeStateConsumeAbility>(owner, [cost](ChangeStateConsumeAbility& a) {
        Switching(a);
        a.overlapLayers = 1 << kTouchLayer;
        a._actionCosts = {cost};
    });
    ASSERT_NE(ability, nullptr);
    runtime.StepFrames(3);
    // A refused cost does not end the run. The ability goes on reacting to its target, switching
    // the owner on touch and back on parting, until it is cancelled.
    EXPECT_TRUE(ability->IsRunning());
    EXPECT_EQ(StateOf(owner), "overlapping");
    target->GetTransform()->SetPosition({5, 0, 0});
    runtime.StepFrames(3);
    EXPECT_EQ(StateOf(owner), "normal");
    target->GetTransform()->SetPosition({0.5f, 0, 0});
    runtime.StepFrames(3);
    ability->TryCancelAbility();
    // Read right after the cancel while the target still touches, so the owner's return does not
    // come from parting.
    EXPECT_EQ(StateOf(owner), "normal");

    // One that can pay consumes once, commits and ends.
    target->GetComponent<ObjectVariables>()->declarations.Set("carrots", 1);
    // Gives the owner the one carrot the cost will take, so its count should go from 1 to 0.
    owner->GetGameObject()->AddComponent<ObjectVariables>()->declarations.Declare("carrots", 1);
    // Cancelling ended only the run. The manager still holds the ability under "react", so it can
    // be activated again without being given anew.
    EXPECT_TRUE(owner->GetComponent<CharacterAbilityManager>()->TryActivateAbility("react").returnCode ==
                CharacterAbilityReturnCode::Success);
    runtime.StepFrames(3);
    // This is the pointer from the first run. Reading it here relies on InstancedPerObject keeping
    // one instance from run to run.
    EXPECT_FALSE(ability->IsRunning());
    EXPECT_EQ(owner->GetComponent<ObjectVariables>()->declarations.Get<int>("carrots"), 0) << "the user pays";
    EXPECT_EQ(StateOf(owner), "normal");
}

TEST_F(OverlapReactionsTest, AStepWhereOneLeavesAndAnotherEntersDoesNotProc) {
    Base2DActor* owner = Actor("owner", 0);
    Base2DActor* first = Actor("first", 0.5f);
    // Starts out of reach, so only the first actor is touched to begin with.
    Base2DActor* second = Actor("second", 5);
    auto* ability = Start<ChangeStateOverlap2DAbility>(owner, [](ChangeStateOverlap2DAbility& a) {
        Switching(a);
        a._target = ChangeStateAbilityTarget::OverlappedActor;
    });
    runtime.StepFrames(3);
    EXPECT_EQ(log.Count("[ChangeStateOverlap2DAbility] Ability proc'd"), 1);
    // Both moves are made with no step between them, so the number of touched actors goes from one
    // to one without a moment at zero.
    first->GetTransform()->SetPosition({5, 0, 0});
    second->GetTransform()->SetPosition({0.5f, 0, 0});
    runtime.StepFrames(3);
    EXPECT_EQ(StateOf(first), "normal");
    EXPECT_EQ(StateOf(second), "overlapping");
    // The states did change hands, but the proc message is still there just once.
    EXPECT_EQ(log.Count("[ChangeStateOverlap2DAbility] Ability proc'd"), 1);
    ability->TryCancelAbility();
    EXPECT_EQ(StateOf(second), "normal");
    // Shows that the cancel works on the newcomer. The text is matched only as far as the name,
    // leaving open what follows it.
    EXPECT_TRUE(log.Contains("is canceling and about to tell overlapped actor (second"));
}

TEST_F(OverlapReactionsTest, TheNotifyKindTellsBothSidesStatesAndPlaysItsOnceSoundOneAtATime) {
    // Hears every overlap and stays as it is.
    auto* watching = Assets::Create<BaseOverlapState>("watching");
    watching->SetID("watching");
    ActorTemplate* dogKind = Kind("Dog", {watching});
    Base2DActor* owner = Actor("owner", 0);
    // Built by hand, since Actor would give it the three plain states instead of the one that
    // hears overlaps. It is not put on the touch layer, and the ability gets no mask.
    Base2DActor* dog = MakeActor(dogKind, "dog");
    dog->GetGameObject()->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    dog->GetGameObject()->AddComponent<BoxCollider2D>()->SetSize({1, 1});
    auto* helper = GameObject::Create("Sounds")->AddComponent<PlaySoundSetHelper>();
    auto* bark = Assets::Create<SoundSet>("Bark");
    // A hundred samples on one channel at 100 per second last 100 / 100 = 1 second, which the
    // count of plays below depends on.
    bark->clips.emplace_back(AudioClip::Create("bark", std::vector<float>(100, 0.5f), 1, 100)); // 1 s
    auto* ability = Start<NotifyStateOverlap2DAbility>(owner, [helper, bark](NotifyStateOverlap2DAbility& a) {
        a.onlyPlaySoundOnSuccess = true;
        // "Once" means no new play while one is still sounding. As the overlap lasts, another play
        // follows when the clip has ended.
        a.playSoundOnce = true;
        a.soundSetHelper = helper;
        a.soundToPlay = bark;
    });
    ASSERT_NE(ability, nullptr);
    int plays = 0;
    SoundHandle last;
    for (int frame = 0; frame < 90; ++frame) { // 1.5 s
        runtime.Step();
        // Counts a play whenever a live handle differs from the one seen a frame earlier. A frame
        // without sound leaves last empty and is not counted itself.
        if (helper->currentSource && !(helper->currentSource == last)) ++plays;
        last = helper->currentSource;
    }
    // The first play begins near the start and the next about a second later. A third would need
    // about two seconds, more than the 1.5 that are run.
    EXPECT_EQ(plays, 2) << "one play per clip length, not one per frame";
    EXPECT_TRUE(ability->IsPlayingOnce());
    ability->TryCancelAbility();
    EXPECT_FALSE(helper->currentSource) << "cancelling ends the sound";
    EXPECT_FALSE(ability->IsPlayingOnce());
}

TEST_F(OverlapReactionsTest, TheTiltLeansAwayFromTheTargetMoreTheFartherItIs) {
    struct Case {
        float targetX;
        float degrees;
    };
    // The angle grows evenly from 8 degrees at distance 0 to 60 at distance 2 and is held there: 1
    // gives 8 + 52 * 0.5 = 34, and 3 still gives 60. It is negative for a target on the right and
    // positive otherwise, a target straight above or below included.
    const Case cases[] = {{1, -34}, {2, -60}, {3, -60}, {0, 8}, {-1, 34}};
    auto* tilt = GameObject::Create("Tilt")->AddComponent<RotateOverlap2DAbility>();
    // The calculation takes only the two x positions, so a bare component without owner or manager
    // is enough to check it.
    for (const Case& c : cases) EXPECT_FLOAT_EQ(tilt->TiltToward(0, c.targetX), c.degrees) << "target at " << c.targetX;

    Base2DActor* owner = Actor("owner", 0);
    Base2DActor* target = Actor("target", 0.5f);
    auto* ability = Start<RotateOverlap2DAbility>(owner, [](RotateOverlap2DAbility& a) { a.FlipToFace = true; });
    runtime.StepFrames(3);
    // Must hold before the value is dereferenced in the next check.
    ASSERT_TRUE(owner->ForcedZRotation());
    // Half a unit is a quarter of the two-unit range, so the lean is 8 + 13 = 21 degrees, negative
    // as the target is on the right.
    EXPECT_FLOAT_EQ(*owner->ForcedZRotation(), -(8 + 52 * 0.25f));
    EXPECT_FLOAT_EQ(owner->GetTransform()->LocalScale().x, -1) << "it faces the target";
    target->GetTransform()->SetPosition({5, 0, 0});
    runtime.StepFrames(3);
    // Back at rest means that no rotation is forced at all, not that one of 0 is.
    EXPECT_FALSE(owner->ForcedZRotation()) << "it rotates back";
    target->GetTransform()->SetPosition({0.5f, 0, 0});
    runtime.StepFrames(3);
    ability->TryCancelAbility();
    // The target is touching again, so it is the cancel that must clear the rotation, with no
    // further step to help.
    EXPECT_FALSE(owner->ForcedZRotation());
}

} // namespace

// Abilities granted to an actor's manager: activation codes, instances per execution, per object
// and shared, retirement at the manager's next frame, and cancelling by id and by tag.

#include "abilities/character_abilities/character_ability_manager.h"

#include "core/tags/tag.h"
#include "core/tags/tag_container.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Engine;
using namespace Veltra;

// Runs until cancelled, or for `frames` frames and then ends; counts its cancels.
class Digging : public CharacterAbility {
public:
    int frames = -1; // -1: until cancelled
    // When false the routine finishes without calling EndAbility, so the ability is left running
    // with no routine behind it.
    bool callsEnd = true;
    int cancels = 0;
    int runs = 0;

    void AbilityCanceled() override { ++cancels; }

protected:
    Routine RunAbility(Weak<CharacterAbilityManager>, CharacterAbilityArgs) override { return Dig(this); }

private:
    // Static, with a weak pointer to itself, because the object can be destroyed while the routine
    // waits for a frame. After each wait `self` has to be tested before it is used.
    static Routine Dig(Weak<Digging> self) {
        ++self->runs;
        // With frames at 2 it waits twice and then ends; with 0 it goes straight on without
        // waiting; with -1 only the loss of the object ends the loop.
        for (int i = 0; self && (self->frames < 0 || i < self->frames); ++i) co_await NextFrame();
        if (self && self->callsEnd) self->EndAbility();
    }
};

ObjectTemplate* DiggingTemplate(const std::string& id, CharacterAbilityInstanceType type, int frames = -1,
                                Tags::TagContainer* tags = nullptr, bool callsEnd = true) {
    Weak<Tags::TagContainer> shared = tags;
    // Captures by value, because copies are built from the template after this function has
    // returned and its parameters are gone.
    return ObjectTemplate::Create(id, [=](GameObject& root) {
        auto* ability = root.AddComponent<Digging>();
        ability->_id = id;
        ability->_instanceType = type;
        ability->_tagContainer = shared;
        ability->frames = frames;
        ability->callsEnd = callsEnd;
    });
}

class CharacterAbilityManagerTest : public ::testing::Test {
protected:
    CharacterAbilityManager* NewManager(const char* name) {
        return GameObject::Create(name)->AddComponent<CharacterAbilityManager>();
    }
    // Gives null if the run's ability is not a Digging, so the tests check the return code or the
    // pointer where a run might be refused.
    static Digging* Of(const CharacterAbilityRunResult& run) { return dynamic_cast<Digging*>(run.ability.Get()); }

    Runtime runtime;
    LogCapture log;
    // Needs the runtime above it: members are initialised in the order of declaration, and this
    // one creates a game object.
    CharacterAbilityManager* manager = NewManager("Cow");
};

TEST_F(CharacterAbilityManagerTest, AnIdThatWasNeverGrantedIsRefusedWithAWarning) {
    const CharacterAbilityRunResult run = manager->TryActivateAbility("fly");
    EXPECT_EQ(run.returnCode, CharacterAbilityReturnCode::NotGranted);
    EXPECT_FALSE(run.ability);
    // The manager's object is named Cow by the fixture, and the warning has to name both it and
    // the id.
    EXPECT_EQ(log.Count("Granted abilities for Cow did not have ability with id fly."), 1);
}

// A per-object copy is made at the first run, not at the grant: most granted ones never run.
TEST_F(CharacterAbilityManagerTest, APerObjectCopyIsMadeAtItsFirstRun) {
    ObjectTemplate* dig = DiggingTemplate("dig", CharacterAbilityInstanceType::InstancedPerObject);
    CharacterAbility::OfTemplate(dig); // the template's own, made when first asked for
    // Counted after the template's own instance exists, so that this one is not mistaken for a
    // copy made by the grant or the run.
    const std::size_t authored = FindObjectsOfType<Digging>(true).size();
    manager->GiveAbility(dig);
    EXPECT_EQ(FindObjectsOfType<Digging>(true).size(), authored);
    const CharacterAbilityRunResult run = manager->TryActivateAbility("dig");
    ASSERT_EQ(run.returnCode, CharacterAbilityReturnCode::Success);
    EXPECT_EQ(FindObjectsOfType<Digging>(true).size(), authored + 1);
}

TEST_F(CharacterAbilityManagerTest, APerObjectAbilityActivatedTwiceIsAlreadyRunning) {
    // Two separate templates share the id, so the grants can be checked to lead to one copy.
    manager->GiveAbility(DiggingTemplate("dig", CharacterAbilityInstanceType::InstancedPerObject));
    manager->GiveAbility(DiggingTemplate("dig", CharacterAbilityInstanceType::InstancedPerObject));

    const CharacterAbilityRunResult first = manager->TryActivateAbility("dig");
    ASSERT_EQ(first.returnCode, CharacterAbilityReturnCode::Success);
    EXPECT_EQ(first.instanceType, CharacterAbilityInstanceType::InstancedPerObject);
    const CharacterAbilityRunResult second = manager->TryActivateAbility("dig");
    EXPECT_EQ(second.returnCode, CharacterAbilityReturnCode::AlreadyRunning);
    // A refused run still hands back the copy that is running, so a caller can reach it either
    // way.
    EXPECT_EQ(second.ability.Get(), first.ability.Get());
    EXPECT_EQ(Of(first)->runs, 1) << "nothing else started";
    EXPECT_EQ(manager->GetAbilityActiveCount("dig"), 1);
    EXPECT_EQ(Of(first)->GetGameObject()->GetName(), "[Cow]dig") << "one pooled copy for both grants";

    // Cancelled, it is retired (deactivated, kept) at the next frame and reused by the next run.
    Weak<Digging> copy = Of(first);
    manager->CancelAbility("dig");
    // The cancel takes effect at once, within the call; only the tidying up waits for the step
    // below.
    EXPECT_FALSE(copy->IsRunning());
    EXPECT_EQ(copy->cancels, 1);
    runtime.Step();
    EXPECT_FALSE(manager->IsAbilityActive());
    EXPECT_FALSE(copy->GetGameObject()->ActiveSelf());
    // The same object comes back, which shows that retirement switched it off and did not destroy
    // it.
    EXPECT_EQ(manager->TryActivateAbility("dig").ability.Get(), copy.Get());
    EXPECT_TRUE(copy->GetGameObject()->ActiveSelf());
}

TEST_F(CharacterAbilityManagerTest, CancellingByTagStopsOnlyTheTaggedAbilities) {
    auto* carrying = Tags::Tag::CreateTag("Ability.Dragging");
    auto* tagged = Assets::Create<Tags::TagContainer>("DraggingTags", std::vector<Tags::Tag*>{carrying});
    // Only this one gets the tag container; "moo" has none, so it serves as the control for every
    // check by tag.
    manager->GiveAbility(DiggingTemplate("sniff", CharacterAbilityInstanceType::InstancedPerObject, -1, tagged));
    manager->GiveAbility(DiggingTemplate("moo", CharacterAbilityInstanceType::InstancedPerObject));
    std::vector<CharacterAbilityData> given;
    // Counts grants and not runs: nothing has been activated yet.
    EXPECT_EQ(manager->GetAllGivenAbilitiesWithTag(given, carrying), 1);
    Weak<Digging> sniff = Of(manager->TryActivateAbility("sniff"));
    Weak<Digging> moo = Of(manager->TryActivateAbility("moo"));

    // Both the id and the tag have to match. If either were enough, "moo" would stop here.
    manager->CancelAbility("moo", carrying); // the id with a tag it lacks: nothing
    EXPECT_TRUE(moo->IsRunning());
    manager->CancelAbilitiesWithTag(carrying);
    EXPECT_FALSE(sniff->IsRunning());
    EXPECT_EQ(sniff->cancels, 1);
    EXPECT_TRUE(moo->IsRunning());
    EXPECT_EQ(moo->cancels, 0);
    // Cancelled abilities leave the active list only at the manager's next frame, so the counts
    // are read after a step.
    runtime.Step();
    EXPECT_EQ(manager->GetAbilityActiveCount(), 1);
    EXPECT_EQ(manager->GetAbilityActiveCountWithTag(carrying), 0);
}

TEST_F(CharacterAbilityManagerTest, EachExecutionIsItsOwnCopyDestroyedWhenItEnds) {
    manager->GiveAbility(DiggingTemplate("peck", CharacterAbilityInstanceType::InstancedPerExecution, 2));
    Weak<Digging> first = Of(manager->TryActivateAbility("peck"));
    Weak<Digging> second = Of(manager->TryActivateAbility("peck"));
    ASSERT_TRUE(first && second);
    // Both are alive at the same time, so a second run neither reuses nor replaces the first.
    EXPECT_NE(first.Get(), second.Get());
    EXPECT_EQ(manager->GetAbilityActiveCount("peck"), 2);
    // Each copy waits two frames and then ends; the other two leave room for the manager to retire
    // it.
    runtime.StepFrames(4);
    // The weak pointers turn empty, so the copies were destroyed and not merely switched off as
    // per-object ones are.
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_FALSE(manager->IsAbilityActive());
}

TEST_F(CharacterAbilityManagerTest, ASharedAbilityRunningForAnotherManagerFailsToActivate) {
    CharacterAbilityManager* other = NewManager("Sheep");
    // Three frames keep the shared copy busy while the second manager tries to start it.
    ObjectTemplate* graze = DiggingTemplate("graze", CharacterAbilityInstanceType::NonInstanced, 3);
    manager->GiveAbility(graze);
    other->GiveAbility(graze);
    const CharacterAbilityRunResult mine = manager->TryActivateAbility("graze");
    const CharacterAbilityRunResult theirs = other->TryActivateAbility("graze");
    EXPECT_EQ(mine.returnCode, CharacterAbilityReturnCode::Success);
    EXPECT_EQ(theirs.returnCode, CharacterAbilityReturnCode::ActivationFailed);
    EXPECT_EQ(theirs.ability.Get(), mine.ability.Get()) << "one copy per id";
    // The failed activation still leaves an entry with the second manager, which is why the steps
    // below must clear both lists.
    EXPECT_EQ(other->GetAbilityActiveCount(), 1) << "listed until its routine ends";
    runtime.StepFrames(5);
    EXPECT_FALSE(other->IsAbilityActive());
    EXPECT_FALSE(manager->IsAbilityActive());
}

TEST_F(CharacterAbilityManagerTest, ARoutineThatStopsWithoutEndingRunsUntilCancelled) {
    // The routine waits one frame and returns without EndAbility, because the last argument is
    // false.
    manager->GiveAbility(DiggingTemplate("nap", CharacterAbilityInstanceType::InstancedPerObject, 1, nullptr, false));
    Weak<Digging> nap = Of(manager->TryActivateAbility("nap"));
    // Three frames are more than the routine needs, so what still counts as running here is the
    // ability and not its routine.
    runtime.StepFrames(3);
    EXPECT_TRUE(nap->IsRunning());
    EXPECT_TRUE(manager->IsAbilityActive("nap"));

    // Removing the grant with cancelling stops it; the next frame retires it.
    manager->RemoveAbility("nap", true);
    EXPECT_FALSE(nap->IsRunning());
    // The grant is gone at once, but the active entry needs the following step to go.
    EXPECT_FALSE(manager->HasAbility("nap"));
    runtime.Step();
    EXPECT_FALSE(manager->IsAbilityActive());
}

TEST_F(CharacterAbilityManagerTest, CooldownsCountDownAndRefuseMeanwhile) {
    // Zero frames: the ability ends without waiting, so only the cooldown can refuse it here.
    manager->GiveAbility(DiggingTemplate("rest", CharacterAbilityInstanceType::InstancedPerObject, 0));
    manager->UpdateAbilityCooldown("rest", 0.5f);
    EXPECT_EQ(manager->TryActivateAbility("rest").returnCode, CharacterAbilityReturnCode::OnCooldown);
    // 0.6 s outlasts the 0.5 s cooldown, and the same id that was refused above can run.
    runtime.StepSeconds(0.6);
    EXPECT_FALSE(manager->IsCoolingDown("rest"));
    EXPECT_EQ(manager->TryActivateAbility("rest").returnCode, CharacterAbilityReturnCode::Success);
}

} // namespace

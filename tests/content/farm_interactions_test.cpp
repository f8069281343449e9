// Taps, drops and releases on the farm run the actors' tagged interactions: a tap makes the cow
// happy with a heart over it, a tap on the table keeps it busy for 2 s with nothing grabbable
// meanwhile, and dragging is never left off when that time is cut short.

#include "tests/content/farm_world.h"

#include "abilities/character_abilities/character_ability_manager.h"
#include "abilities/controllers/touch_player_controller.h"
#include "abilities/interactions/actor_interaction.h"
#include "actors/drag/hoistel_config.h"
#include "actors/states/actor_state_machine.h"
#include "content/actor_building.h"
#include "content/player_controller.h"
#include "core/state_machines/state.h"
#include "core/tags/tag.h"
#include "core/tags/tag_container.h"
#include "engine/assets/object_template.h"
#include "flow/save/save_on_quit.h"
#include "flow/save/slot_file.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "tests/support/session_run.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;
using Farmyard::Testing::FarmWorld;

// Notes each run: "<its object> on <the target>".
class Recording : public ActorInteraction {
public:
    std::vector<std::string>* runs = nullptr;

protected:
    Routine InteractionRoutine(Weak<Actor> actor) override {
        // This function is no coroutine itself, so the note is written when the interaction is
        // asked for its routine, before any of that routine runs. The order of the list is
        // therefore the order of the calls. Without a list, or with the actor gone, nothing is
        // noted.
        if (runs && actor) runs->push_back(GetGameObject()->GetName() + " on " + actor->GetGameObject()->GetName());
        return ActorInteraction::InteractionRoutine(actor);
    }
};

// Runs until it is cancelled.
class Sniffing : public CharacterAbility {
protected:
    // The arguments are not needed, and the static coroutine holds no pointer to this ability
    // while it is suspended.
    Routine RunAbility(Weak<CharacterAbilityManager>, CharacterAbilityArgs) override { return Sniff(); }

private:
    static Routine Sniff() {
        // The loop has no way out, so when a test sees this ability inactive after it was active,
        // something cancelled it.
        for (;;) co_await NextFrame();
    }
};

// A missing actor, machine or state each give an empty string, so a comparison with a state's name
// fails instead of crashing.
std::string StateOf(const Actor* actor) {
    const ActorStateMachine* machine = actor ? actor->StateMachine() : nullptr;
    const StateMachines::State* current = machine ? machine->CurrentState() : nullptr;
    return current ? current->ID() : std::string();
}

// The table's middle, clear of the pear and the hat on it.
constexpr Vector2 kOnTheTable{-5.8f, -1.78f};

class FarmInteractionsTest : public FarmWorld {
protected:
    FarmInteractionsTest() {
        // EXPECT, because gtest's ASSERT macros return from the function and cannot be used in a
        // constructor. The controller is looked up only after the farm is entered, since it
        // belongs to that scene.
        EXPECT_TRUE(InFarm());
        controller = FindObjectOfType<TouchPlayerController>();
    }

    // Records the runs of `actor`'s interactions carrying `tag`.
    void Record(Base2DActor* actor, const char* tag) {
        // The component sits on the actor's own object, which is why the first name in each note
        // is the actor that owns the interaction.
        auto* recording = actor->GetGameObject()->AddComponent<Recording>();
        // The tag and the list are set before AddInteraction hands the recording to the actor, so
        // it is complete when it can first be run.
        recording->_tags = Assets::Create<Tags::TagContainer>(tag, std::vector<Tags::Tag*>{Tags::Tag::CreateTag(tag)});
        recording->runs = &runs;
        actor->AddInteraction(recording);
    }
    // The switch is in the drag config, not in the controller or the scene, so it can outlive
    // both. The test that leaves the farm depends on this.
    static bool DraggingOn() { return Farmyard::Content::DragConfig()->Enabled(); }
    static GameObject* Heart() { return GameObject::Find("Cow")->GetTransform()->Find("Heart")->GetGameObject(); }

    TouchPlayerController* controller = nullptr;
    std::vector<std::string> runs;
};

TEST_F(FarmInteractionsTest, ATapMakesTheCowHappyWithAHeartUntilItIsPickedUp) {
    Base2DActor* cow = Find("Cow");
    EXPECT_FALSE(Heart()->ActiveSelf());
    Tap(Screen(cow->Center()));
    EXPECT_EQ(StateOf(cow), "cow.happy");
    EXPECT_TRUE(Heart()->ActiveSelf());
    Carry(cow, {-2, -2.4f});
    // Only the end of the happy state is required; which state follows is left open.
    EXPECT_NE(StateOf(cow), "cow.happy");
    EXPECT_FALSE(Heart()->ActiveSelf());
}

TEST_F(FarmInteractionsTest, WhileTheTableIsBusyNothingCanBePickedUp) {
    Base2DActor* chick = Find("Chick");
    // Taken before the tap, so the failed carry below can be shown to have left the chick in
    // place.
    const Vector2 start = chick->Center();
    Tap(Screen(kOnTheTable));
    EXPECT_EQ(controller->CurrentStateID(), Farmyard::Content::kModalInteractionStateID);
    EXPECT_FALSE(DraggingOn());
    Carry(chick, {1, -2.6f}); // over by 2 s after the tap
    EXPECT_NEAR(chick->Center().x, start.x, 0.01f);

    runtime.StepSeconds(0.2);
    EXPECT_EQ(controller->CurrentStateID(), Farmyard::Content::kDefaultTouchStateID);
    EXPECT_TRUE(DraggingOn());
    // The same carry as before now works, which shows that the busy table stopped the first one,
    // not the path or the target.
    Carry(chick, {1, -2.6f});
    EXPECT_NEAR(chick->Center().x, 1, 0.05f);
}

TEST_F(FarmInteractionsTest, DropsAndReleasesRunTheirTaggedInteractions) {
    Base2DActor* chick = Find("Chick");
    Base2DActor* crate = Find("Crate");
    Record(chick, Farmyard::Content::kPlacedInteractionTag);
    Record(crate, Farmyard::Content::kPlacedInteractionTag);
    Record(chick, Farmyard::Content::kReleasedInteractionTag);
    // The pairs are chosen to keep the notes few: the chick's own touch start and the crate's
    // release are not recorded, so picking the chick up adds no entry.
    Record(crate, Farmyard::Content::kDownInteractionTag);

    Carry(chick, {3, -1.6f}); // onto the crate's top
    // The crate is cast to the interface that HoldingObject returns, so the two pointers compare
    // as the same type. Without this landing the expected list below would make no sense, hence
    // ASSERT.
    ASSERT_EQ(chick->HoldingObject(), static_cast<IHoldObject*>(crate));
    EXPECT_EQ(runs, (std::vector<std::string>{"Chick on Chick", "Chick on Crate", "Crate on Chick"}))
        << "the release (the drag component raises it first), the dropped one's on the target, the target's on it";

    runs.clear();
    Carry(chick, {-2, -2.6f}); // onto the ground: a release only
    // The ground is no actor to be placed on, so neither placed interaction runs.
    EXPECT_EQ(runs, std::vector<std::string>{"Chick on Chick"});

    runs.clear();
    Tap(Screen(crate->Center()));
    EXPECT_EQ(runs, std::vector<std::string>{"Crate on Crate"}) << "at the touch's start";
}

TEST_F(FarmInteractionsTest, ACarriedActorRunsItsDraggingAbilitiesUntilItIsLetGo) {
    Base2DActor* chick = Find("Chick");
    auto* abilities = chick->GetGameObject()->AddComponent<CharacterAbilityManager>();
    // The builder below copies this weak handle, so it does not refer to a local variable of the
    // test.
    Weak<Tags::TagContainer> dragging = Assets::Create<Tags::TagContainer>(
        "Dragging", std::vector<Tags::Tag*>{Tags::Tag::CreateTag(Farmyard::Content::kDraggingAbilityTag)});
    abilities->GiveAbility(ObjectTemplate::Create("Sniff", [dragging](GameObject& root) {
        auto* sniff = root.AddComponent<Sniffing>();
        sniff->_id = "sniff";
        sniff->_tagContainer = dragging;
        sniff->_instanceType = CharacterAbilityInstanceType::InstancedPerObject;
    }));
    const Vector2 from = chick->Center();
    // The drag is played by hand instead of with Carry, because the ability has to be checked
    // while the button is still down.
    InputInjector::MouseMove(Screen(from));
    runtime.Step();
    InputInjector::MouseDown(0, Screen(from));
    // Ten steps of 0.2, one per frame, bring the pointer 2 units to the right, the point where the
    // button is let go below.
    for (int i = 1; i <= 10; ++i) {
        InputInjector::MouseMove(Screen({from.x + 0.2f * i, from.y}));
        runtime.Step();
    }
    // Checked first, since an inactive ability would say nothing if the chick had never been
    // grabbed.
    ASSERT_TRUE(chick->Draggable()->Grabbed());
    EXPECT_TRUE(abilities->IsAbilityActive("sniff"));
    InputInjector::MouseUp(0, Screen({from.x + 2, from.y}));
    runtime.StepFrames(3);
    EXPECT_FALSE(abilities->IsAbilityActive("sniff"));
}

TEST_F(FarmInteractionsTest, AnActorThatBlocksThoseBehindItShieldsThem) {
    Base2DActor* chick = Find("Chick");
    Base2DActor* cow = Find("Cow");
    // The chick is moved before the recordings are added, so the list holds nothing but the taps.
    Carry(chick, {-4.4f, -2.6f}); // in front of the cow
    Record(chick, Farmyard::Content::kPressedInteractionTag);
    Record(cow, Farmyard::Content::kPressedInteractionTag);
    const Vector2 both = chick->Center();
    Tap(Screen(both));
    // Both notes must be there before the first one is read. This also proves that the two actors
    // overlap at the tapped point, without which the shielding check would pass for nothing.
    ASSERT_EQ(runs.size(), 2u) << "the tap reaches both";

    // Whichever the touch meets first shields the other, though no interaction of its own ran.
    const std::string first = runs.front().substr(0, runs.front().find(' '));
    // From "Chick on Chick" the text up to the first space gives "Chick", which is then looked up
    // by name. The names of the two objects must therefore contain no space.
    Find(first.c_str())->blockActorsBehindBeingClicked = true;
    runs.clear();
    Tap(Screen(both));
    EXPECT_EQ(runs, std::vector<std::string>{first + " on " + first});
}

TEST_F(FarmInteractionsTest, DraggingComesBackWhenTheFarmIsLeftWhileTheTableIsBusy) {
    Tap(Screen(kOnTheTable));
    ASSERT_FALSE(DraggingOn());
    // The farm is left before the table's 2 s are over, so the interaction is cut short instead of
    // reaching its normal end.
    ASSERT_TRUE(Farmyard::Testing::FromTheFarmToTheMap(runtime));
    EXPECT_TRUE(DraggingOn()) << "its controller went with the farm";

    // Whatever left it off, the next area's load switches it on.
    Farmyard::Content::DragConfig()->SetEnabled(false);
    Farmyard::Testing::TapAt(runtime, Farmyard::Testing::kMapFarm);
    ASSERT_TRUE(Farmyard::Testing::ArriveIn(runtime, "Farm"));
    EXPECT_TRUE(DraggingOn());
    // Looked up again, as the farm was loaded anew and its earlier objects went with the old
    // scene.
    Base2DActor* chick = Find("Chick");
    Carry(chick, {1, -2.6f});
    EXPECT_NEAR(chick->Center().x, 1, 0.05f);
}

// To the farm, a tap on the cow, a tap on the table and, within its 2 s, a drag of the chick.
const std::string kSession = std::string(Farmyard::Testing::kSessionToTheFarm) +
                               "750 touch 0 began 323 295\n"
                               "753 touch 0 ended 323 295\n"
                               "800 touch 0 began 222 340\n"
                               "803 touch 0 ended 222 340\n"
                               "810 touch 0 began 424 281\n"
                               "811 touch 0 moved 440 282\n"
                               "812 touch 0 moved 460 284\n"
                               "830 touch 0 moved 712 281\n"
                               "840 touch 0 ended 712 281\n";

// Settings for a plain runtime on the same data folder, for the run that plays no session.
RuntimeSettings On(const Farmyard::Testing::TempFolder& data) {
    RuntimeSettings settings;
    settings.dataPath = data.Path().string();
    return settings;
}

TEST(FarmInteractionsSessionTest, TheSlotKeepsTheHappyCowAndTheChickWhereItWas) {
    Farmyard::Testing::TempFolder data("farm_interactions");
    {
        Farmyard::Testing::SessionRun run(kSession, data);
        // At 60 frames a second the table tapped at 800 stays busy until about 920, so the drag
        // from 810 to 840 falls inside that time. Frame 1050 is well past both.
        run.runtime.StepFrames(1050);
        run.QuitAndSave();
        EXPECT_EQ(run.log.CountLevel(LogLevel::Error), 0);
    }
    StorageContainer slot;
    // A failed read would leave nothing to compare, so the test stops here.
    ASSERT_EQ(SlotFile::Read(slot, data.PathOf("slot0.dat")), SlotFile::ReadResult::Loaded);
    const std::shared_ptr<StorageChunk> cow = slot.GetChunk("actor:so:farm.cow");
    // The state is found in two steps: the cow's chunk names its last area, and the chunk under
    // that name holds the state.
    EXPECT_EQ(cow->GetChunk(cow->GetString("last_area"))->GetString("current_state"), "cow.happy");
    const std::shared_ptr<StorageChunk> chick = slot.GetChunk("actor:so:test_area.Chick");
    const std::shared_ptr<StorageChunk> at = chick->GetChunk(chick->GetString("last_area"))->GetChunk("position");
    EXPECT_NEAR(at->GetFloat("x"), -3, 0.01f) << "never picked up";

    // The next run finds the happy cow and writes it again.
    {
        // The runtime comes first, then the content is registered, and only then is scene 0
        // loaded.
        Runtime next(On(data));
        Farmyard::Content::RegisterAll();
        Scenes::Load(0);
        ASSERT_TRUE(Farmyard::Testing::StartAndGoToTheFarm(next));
        EXPECT_EQ(StateOf(GameObject::Find("Cow")->GetComponent<Actor>()), "cow.happy");
        // No tap is played in this run, so the heart can only be showing because of the loaded
        // state.
        EXPECT_TRUE(GameObject::Find("Cow")->GetTransform()->Find("Heart")->GetGameObject()->ActiveSelf());
        SaveOnQuit::QuitAndFinishSaving(next);
    }
    // A new container, so nothing from the first read can satisfy the checks on the second save.
    StorageContainer again;
    ASSERT_EQ(SlotFile::Read(again, data.PathOf("slot0.dat")), SlotFile::ReadResult::Loaded);
    const std::shared_ptr<StorageChunk> cowAgain = again.GetChunk("actor:so:farm.cow");
    EXPECT_EQ(cowAgain->GetChunk(cowAgain->GetString("last_area"))->GetString("current_state"), "cow.happy");
}

} // namespace

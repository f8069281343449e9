// The farm's seed silo and sandwich spawner, pressed as a child presses them: the silo's buttons
// through their notification interactions, the sandwich-maker screen through the tap on the
// kitchen's board and the operations its lanes and buttons call. The session plays both and the
// next run finds the bags and the sandwich, with its layers.

#include "tests/content/farm_world.h"

#include "abilities/interactions/interaction_kinds.h"
#include "actors/actor_template.h"
#include "core/id/unique_id.h"
#include "engine/app/preferences.h"
#include "engine/assets/object_template.h"
#include "engine/input/input_injector.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/svg_pictures.h"
#include "flow/areas/play_area.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "items/farming/seed_silo_spawner.h"
#include "items/sandwich/draggable_2d_sandwich.h"
#include "items/sandwich/sandwich_maker_data.h"
#include "items/sandwich/sandwich_spawner.h"
#include "tests/support/session_run.h"
#include "tests/support/temp_folder.h"
#include "ui/wheels/sandwich_maker_ingredient.h"
#include "ui/wheels/sandwich_maker_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;
using Farmyard::Testing::FarmWorld;

// Each call searches the scene afresh, so a list kept from an earlier call does not grow when
// another sandwich appears.
std::vector<Draggable2DSandwich*> Sandwiches() { return FindObjectsOfType<Draggable2DSandwich>(); }

// Looks the entries up as assets, so comparing the result with a sandwich's data compares
// pointers, not contents. The order runs from the top bread down, and a name given twice yields
// the same pointer twice, as with the two white breads of a sandwich.
std::vector<SandwichMakerData*> Stack(std::initializer_list<const char*> names) {
    std::vector<SandwichMakerData*> stack;
    for (const char* name : names) stack.push_back(Assets::Find<SandwichMakerData>(name));
    return stack;
}

class FarmProductionTest : public FarmWorld {
protected:
    // Google Test's fatal ASSERT macros cannot be used in a constructor. A failed arrival is
    // therefore only recorded here and the test body still runs.
    FarmProductionTest() { EXPECT_TRUE(InFarm()); }

    static SeedSiloSpawner* Silo() { return Find<SeedSiloSpawner>("SeedSilo"); }
    // The button's tap, as the touch state runs it.
    void Press(const char* button) {
        // The name must be that of an actor in the farm that carries a NotificationInteraction.
        // Calling the interaction directly leaves the camera and screen positions out of these
        // tests.
        auto* actor = Find<Actor>(button);
        actor->GetComponent<NotificationInteraction>()->RunInteraction(actor);
        runtime.Step();
    }
    // The board's tap, as the touch state runs it; the screen opens spinning.
    UI::SandwichMakerUI* OpenTheSandwichMaker() {
        auto* board = Find<Actor>("SandwichSpawner");
        board->GetComponent<TapInteraction>()->RunInteraction(board);
        runtime.Step();
        // Without the argument that includes inactive objects, this finds the screen only when it
        // is really open. Callers use that to tell an open screen (non-null) from a closed one.
        return FindObjectOfType<UI::SandwichMakerUI>();
    }
    // What the middle pile shows, top to bottom (none for a hidden empty filling).
    static std::vector<SandwichMakerData*> Shown(UI::SandwichMakerUI& screen) {
        std::vector<SandwichMakerData*> shown;
        // Pile 0 is the middle one, the pile a confirm takes its sandwich from; 1 and -1 are its
        // right and left neighbours.
        UI::WheeledUIPile* centre = screen.UIHandler()->GetPile(0);
        for (const auto& slot : centre->Slots) {
            // A slot with no active item still adds its null, so the indices stay fixed: 0 is the
            // top bread, 1 and 2 the fillings, 3 the bottom bread.
            SandwichMakerData* entry = nullptr;
            for (int i = 0; i < slot.Transform->ChildCount(); ++i)
                if (GameObject* item = slot.Transform->GetChild(i)->GetGameObject(); item->ActiveSelf())
                    entry = item->GetComponent<SandwichMakerIngredient>()->RepresentedData();
            shown.push_back(entry);
        }
        return shown;
    }
    static std::vector<Base2DActor*> BagsOf(const char* kind) {
        std::vector<Base2DActor*> bags;
        // The kind is the template's name without its ending: "SproutSeeds" looks for
        // "SproutSeedsTemplate". Matching on the template finds a bag wherever it lies, whether or
        // not the silo still keeps it in its list.
        for (Base2DActor* actor : FindObjectsOfType<Base2DActor>())
            if (actor->Template() == Assets::Find<ActorTemplate>(std::string(kind) + "Template")) bags.push_back(actor);
        return bags;
    }
};

TEST_F(FarmProductionTest, TheArrowsStepThroughTheKindsAndGoDispensesTheChosenOne) {
    SeedSiloSpawner* silo = Silo();
    SpriteRenderer* window = silo->currentSelectedSeedSprite.Get();
    EXPECT_EQ(window->GetSprite(), SvgPictures::Load("farm/carrot"));
    Press("SeedSiloLeft");
    EXPECT_EQ(silo->SeedIndex(), 1);
    EXPECT_EQ(window->GetSprite(), SvgPictures::Load("farm/sprout"));
    // With two kinds, two presses the same way end where they began, 1 to 0 to 1, so one of them
    // has to wrap round an end of the list.
    Press("SeedSiloRight");
    Press("SeedSiloRight");
    EXPECT_EQ(silo->SeedIndex(), 1) << "back past the first kind to the last";

    Press("SeedSiloGo");
    EXPECT_TRUE(silo->IsSpawning());
    runtime.StepSeconds(1);
    // Every press is ignored while it dispenses.
    Press("SeedSiloLeft");
    Press("SeedSiloGo");
    EXPECT_EQ(silo->SeedIndex(), 1);
    EXPECT_TRUE(BagsOf("SproutSeeds").empty());
    // With the second stepped above, this comes to just over 3.1 s since Go. The bag has to appear
    // within that time but not during the first second.
    runtime.StepSeconds(2.1);
    EXPECT_FALSE(silo->IsSpawning());
    const std::vector<Base2DActor*> bags = BagsOf("SproutSeeds");
    ASSERT_EQ(bags.size(), 1u) << "one bag, from the one press that counted";
    Base2DActor* bag = bags[0];
    // A dispensed bag is made at run time, so its id must not be marked as a scene object's. The
    // session test below finds such bags in the slot among the area's dynamic actors.
    EXPECT_FALSE(bag->GetComponent<ID::UniqueID>()->IsSceneObject());
    EXPECT_EQ(bag->CurrentArea()->FindActor(bag->ID(), true), bag) << "the area saves it as one of its own";
    // Out of the chute it drops to the ground below.
    runtime.StepSeconds(1.5);
    const Vector3 chute = silo->seedbageSpawnLocation->Position();
    EXPECT_NEAR(bag->GetTransform()->Position().x, chute.x, 1.0f);
    // The farm's ground is at y = -3. Height is checked to 0.05, while x may stray a whole unit
    // from the chute.
    EXPECT_NEAR(bag->GetTransform()->Position().y, -3, 0.05f);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(FarmProductionTest, TheFourthBagTakesTheFirstAwayWhereverItWent) {
    SeedSiloSpawner* silo = Silo();
    // Weak references turn false once their object is destroyed, so the first bag can still be
    // asked about after the silo has removed it. A plain pointer would dangle there.
    std::vector<Weak<GameObject>> dispensed;
    for (int i = 0; i < 4; ++i) {
        Press("SeedSiloGo");
        runtime.StepSeconds(3.1);
        // The expected sizes run 1, 2, 3, 3: the fourth bag pushes the oldest out instead of
        // lengthening the list. New bags go on the end, which is why back() below is the one just
        // dispensed.
        ASSERT_EQ(silo->CurrentlySpawnedSeedbags().size(), std::min(i + 1, 3)) << i;
        dispensed.emplace_back(silo->CurrentlySpawnedSeedbags().back());
        // The child carries the first one off toward the farm.
        if (i == 0) dispensed[0]->GetTransform()->SetPosition({-45, -3, 0});
    }
    EXPECT_FALSE(dispensed[0]) << "the oldest went";
    for (int i = 1; i < 4; ++i) EXPECT_TRUE(dispensed[i]) << i;
    // Counts the whole scene and not the silo's list, so a bag dropped from the list but left
    // lying in the farm would make four.
    EXPECT_EQ(BagsOf("CarrotSeeds").size(), 3u);
}

TEST_F(FarmProductionTest, TheSandwichTurnedOnTheWheelsLandsBeforeTheCounterWithItsLayers) {
    auto* spawner = Find<SandwichSpawner>("SandwichSpawner");
    GameObject* arrow = spawner->sandwichArrow.Get();
    EXPECT_TRUE(arrow->ActiveSelf());
    // The test has to start with this preference unset, because making the first sandwich sets it
    // and hides the arrow, both checked further down.
    EXPECT_FALSE(Preferences::HasKey(SandwichSpawner::MadeASandwichKey));

    UI::SandwichMakerUI* screen = OpenTheSandwichMaker();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->UIHandler()->AnimationHandler->AnimationIsPlaying()) << "the opening spin";
    runtime.StepSeconds(2);
    EXPECT_FALSE(screen->UIHandler()->AnimationHandler->AnimationIsPlaying());
    // The child swipes the bread on and taps a neighbour of the first filling (the right one, or
    // the left where the right shows the empty filling, which is hidden and cannot be tapped).
    screen->CompleteSlideToTheRight(0);
    runtime.StepSeconds(1);
    SandwichMakerIngredient* neighbour = nullptr;
    // Slot 1 holds the first filling. The right pile is tried first, and the left only when the
    // right has no active item there.
    for (int side : {1, -1}) {
        Transform* place = screen->UIHandler()->GetPile(side)->GetTransformsForSlotId(1).front();
        for (int i = 0; i < place->ChildCount() && !neighbour; ++i)
            if (GameObject* item = place->GetChild(i)->GetGameObject(); item->ActiveSelf())
                neighbour = item->GetComponent<SandwichMakerIngredient>();
        if (neighbour) break;
    }
    ASSERT_NE(neighbour, nullptr) << "a filling shows beside the middle one";
    screen->SlideToSelectSpecificItem(1, *neighbour);
    runtime.StepSeconds(1);
    // Read only after the slide has had a second to settle, since this is what the finished
    // sandwich is compared with.
    const std::vector<SandwichMakerData*> shown = Shown(*screen);
    ASSERT_NE(shown[0], nullptr);
    EXPECT_EQ(shown[3], shown[0]) << "one bread on top and at the bottom";
    // An empty filling is no layer.
    std::vector<SandwichMakerData*> stack;
    for (SandwichMakerData* entry : shown)
        if (entry) stack.push_back(entry);

    screen->OnConfirmClicked();
    EXPECT_TRUE(screen->AssemblyAnimationRunning());
    // The first confirm has already started the assembly, so neither of these calls may start a
    // second sandwich or stop the one under way.
    screen->OnConfirmClicked();
    screen->OnCancelClicked();
    // 1.45 s is just short of the assembly's 1.6 s; the 1.0 s after the check brings the total to
    // 2.45 s, well past it.
    runtime.StepSeconds(1.45);
    EXPECT_TRUE(Sandwiches().empty()) << "the assembly takes 1.6 s";
    runtime.StepSeconds(1.0);
    std::vector<Draggable2DSandwich*> made = Sandwiches();
    ASSERT_EQ(made.size(), 1u) << "a second confirm and a cancel during the assembly change nothing";
    EXPECT_EQ(made[0]->SandwichIngredientData(), stack);
    // The two breads are in the data but are not layers: bread, two fillings and bread give 4 - 2
    // = 2, and with one filling empty 3 - 2 = 1.
    EXPECT_EQ(made[0]->LayerCount(), static_cast<int>(stack.size()) - 2);
    const Vector3 landing = spawner->_spawnPoints[0]->Position();
    EXPECT_NEAR(made[0]->GetTransform()->Position().x, landing.x, 0.01f);
    EXPECT_NEAR(made[0]->GetTransform()->Position().y, landing.y, 0.01f);
    EXPECT_FALSE(arrow->ActiveSelf());
    EXPECT_EQ(Preferences::GetString(SandwichSpawner::MadeASandwichKey), "true");
    EXPECT_EQ(FindObjectOfType<UI::SandwichMakerUI>(), nullptr) << "the screen closed";

    // Open again, the wheels are whole: the items the assembly took are made again.
    screen = OpenTheSandwichMaker();
    // The first sandwich is left lying in the farm, so the second confirm must bring the count to
    // two and leave the first one's data as it was.
    ASSERT_NE(screen, nullptr);
    runtime.StepSeconds(2);
    EXPECT_NE(Shown(*screen)[0], nullptr);
    screen->OnConfirmClicked();
    runtime.StepSeconds(2.5);
    ASSERT_EQ(Sandwiches().size(), 2u);
    EXPECT_EQ(made[0]->SandwichIngredientData(), stack) << "the first keeps its layers";
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
}

TEST_F(FarmProductionTest, AConfirmDuringTheOpeningSpinMakesWhatTheSpinsWouldReach) {
    // The argument includes inactive objects: the screen exists before it is opened, so its spin
    // settings can be changed before the opening spin uses them.
    auto* screen = FindObjectOfType<UI::SandwichMakerUI>(true);
    ASSERT_NE(screen, nullptr);
    // Two steps either way: the white bread again, and the tomato on both filling wheels.
    screen->_minAmountOfSpins = 2;
    screen->_maxAmountOfSpins = 3;
    ASSERT_EQ(OpenTheSandwichMaker(), screen);
    // Five frames are enough to have the spin under way but not finished, which the next line
    // makes sure of before the confirm.
    runtime.StepFrames(5);
    ASSERT_TRUE(screen->UIHandler()->AnimationHandler->AnimationIsPlaying());
    screen->OnConfirmClicked();
    const std::vector<SandwichMakerData*> whole = Stack({"WhiteBread", "Tomato", "Tomato", "WhiteBread"});
    std::vector<SandwichMakerData*> confirmed;
    // The confirm settles the wheels at once: the ingredients are read here with no frame stepped
    // in between, and they must already be the ones the spins were heading for.
    screen->GetConfirmedIngredients(confirmed);
    EXPECT_EQ(confirmed, whole);
    EXPECT_FALSE(screen->UIHandler()->AnimationHandler->AnimationIsPlaying());
    // Stopping the animation is not enough; no slot may be left with an early cancellation action
    // still waiting.
    EXPECT_TRUE(screen->UIHandler()->SlotIdsToEarlyCancellationActions.empty());
    runtime.StepSeconds(2.5);
    ASSERT_EQ(Sandwiches().size(), 1u);
    EXPECT_EQ(Sandwiches()[0]->SandwichIngredientData(), whole);
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
}

TEST_F(FarmProductionTest, WithoutBreadsTheScreenMakesNothing) {
    auto* screen = FindObjectOfType<UI::SandwichMakerUI>(true);
    ASSERT_NE(screen, nullptr);
    auto* fillings = Assets::Create<SandwichMakerDataCollection>("OnlyFillings");
    fillings->Add(Assets::Find<SandwichMakerData>("Cheese"));
    // Replaced before the screen opens, so the wheels are filled from a collection that has one
    // filling and no bread.
    screen->_data = fillings;
    ASSERT_EQ(OpenTheSandwichMaker(), screen);
    runtime.StepSeconds(2);
    EXPECT_EQ(Shown(*screen)[0], nullptr) << "the bread wheel shows nothing";
    // A slide and a reset must both cope with a bread wheel that has nothing on it before the
    // confirm is tried and refused.
    screen->CompleteSlideToTheRight(0);
    screen->ResetSlots(7);
    screen->OnConfirmClicked();
    EXPECT_FALSE(screen->AssemblyAnimationRunning());
    EXPECT_TRUE(log.Contains("[SandwichMakerUI] no bread to make a sandwich with"));
    // Waits well past the 1.6 s an assembly takes, so a sandwich that came late despite the
    // refusal would be seen.
    runtime.StepSeconds(2.5);
    EXPECT_TRUE(Sandwiches().empty());
}

TEST_F(FarmProductionTest, TheSpawnerTakesAConfirmOnlyFromTheScreen) {
    auto* spawner = Find<SandwichSpawner>("SandwichSpawner");
    // The spawner passes itself as the source. The handler has to convert its source to the screen
    // to read the ingredients, so this must end in the logged error, with no sandwich made and the
    // arrow still showing.
    spawner->OnConfirmSandwich(spawner);
    runtime.Step();
    EXPECT_TRUE(Sandwiches().empty());
    EXPECT_TRUE(log.Contains("[SandwichSpawner] failed to convert source to SandwichMakerUI"));
    EXPECT_TRUE(spawner->sandwichArrow->ActiveSelf());
}

TEST_F(FarmProductionTest, ASpawnerWithoutSpawnPointsDropsTheSandwichWhereItStands) {
    auto* spawner = Find<SandwichSpawner>("SandwichSpawner");
    spawner->_spawnPoints.clear();
    UI::SandwichMakerUI* screen = OpenTheSandwichMaker();
    ASSERT_NE(screen, nullptr);
    // Confirmed one frame after opening, so this also cuts the opening spin short. The 2.5 s that
    // follow cover the 1.6 s assembly.
    screen->OnConfirmClicked();
    runtime.StepSeconds(2.5);
    const std::vector<Draggable2DSandwich*> made = Sandwiches();
    ASSERT_EQ(made.size(), 1u);
    const Vector3 at = spawner->GetTransform()->Position();
    EXPECT_NEAR(made[0]->GetTransform()->Position().x, at.x, 0.01f);
    EXPECT_NEAR(made[0]->GetTransform()->Position().y, at.y, 0.01f);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

// Counts the dynamic actors of the area's list by factory key.
int CountByKind(StorageContainer& slot, const std::string& area, const std::string& factoryKey) {
    // The area's chunk holds only a count and the ids, under actor_0, actor_1 and so on. Each id
    // leads to the actor's own chunk, "actor:" plus the id, where the factory key is kept.
    auto list = slot.GetChunk("area:" + area);
    int count = 0;
    for (int n = 0; n < list->GetInt("dynamic_actor_count"); ++n) {
        const std::string id = list->GetString("actor_" + std::to_string(n));
        if (slot.GetChunk("actor:" + id)->GetString("factory_key") == factoryKey) ++count;
    }
    return count;
}

TEST(FarmProductionSessionTest, TheSlotKeepsTheBagsAndTheSandwichWithItsLayersForTheNextRun) {
    Farmyard::Testing::TempFolder data("production");
    std::string area;
    {
        Farmyard::Testing::SessionRun run(Farmyard::Testing::SeedSession("production.txt"), data);
        run.runtime.StepFrames(3000);
        // The slot files the area under its scene's GUID, so this is read while the farm is still
        // loaded and kept outside the block for use after the run has ended.
        area = FindObjectOfType<PlayArea>()->RootScene().AssetGUID();
        ASSERT_TRUE(run.QuitAndSave());
        EXPECT_EQ(run.log.CountLevel(LogLevel::Error), 0) << run.LogText();
    }
    auto slot = Farmyard::Testing::ReadSlot(data);
    EXPECT_EQ(CountByKind(*slot, area, "actors/farm.seed_bag.carrot"), 2);
    EXPECT_EQ(CountByKind(*slot, area, "actors/farm.seed_bag.sprout"), 1);
    ASSERT_EQ(CountByKind(*slot, area, "actors/farm.sandwich"), 1);

    Farmyard::Testing::NextStart nextStart(data.Path().string());
    Runtime& next = nextStart.runtime;
    const LogCapture& log = nextStart.log;
    ASSERT_TRUE(Farmyard::Testing::StartAndGoToTheFarm(next));
    next.StepSeconds(1.5);
    const std::vector<Draggable2DSandwich*> sandwiches = Sandwiches();
    ASSERT_EQ(sandwiches.size(), 1u);
    // The order matters as well as the contents: the layers must come back from the slot as they
    // were stacked, top bread first.
    EXPECT_EQ(sandwiches[0]->SandwichIngredientData(), Stack({"WhiteBread", "Cheese", "Tomato", "WhiteBread"}));
    EXPECT_EQ(sandwiches[0]->LayerCount(), 2);
    int carrotBags = 0, sproutBags = 0;
    for (Base2DActor* actor : FindObjectsOfType<Base2DActor>()) {
        // Each comparison adds 0 or 1. The live actors are counted by template here, and must give
        // the same two and one that the slot's factory keys gave above.
        carrotBags += actor->Template() == Assets::Find<ActorTemplate>("CarrotSeedsTemplate");
        sproutBags += actor->Template() == Assets::Find<ActorTemplate>("SproutSeedsTemplate");
    }
    EXPECT_EQ(carrotBags, 2);
    EXPECT_EQ(sproutBags, 1);
    EXPECT_FALSE(GameObject::Find("SandwichSpawner")->GetComponent<SandwichSpawner>()->sandwichArrow->ActiveSelf())
        << "the first sandwich of the installation hid it for good";
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

} // namespace

/*
 * Takes a play area through visits: initialise, save, leave, come back and restore. Scene objects,
 * whose ids here start with "so:", and actors made at run time are saved in two numbered lists in
 * the area's chunk, while each actor's own data goes to a chunk named after its id. On return the
 * lists decide what is moved, made again, kept or deleted. The fixture imitates a new visit by
 * destroying the registered actors and placing the authored ones again, while storage lives on in
 * the same world. Initialisation also has to find or make the game mode, and rejects if it can't.
 */
#include "flow/areas/play_area.h"

#include "actors/drag/hoistel.h"
#include "actors/drag/hoistel_config.h"
#include "actors/characters/draggable_2d_character.h"
#include "core/id/unique_id.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "flow/game_modes/play_game_mode.h"
#include "flow/save/i_storage_object.h"
#include "flow/save/storage_container.h"
#include "tests/support/play_area_world.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;
using Farmyard::Testing::ActorKind;
using Farmyard::Testing::AreaOptionsCommand;
using Farmyard::Testing::PlayAreaWorld;
using Farmyard::Testing::StepUntil;

// An actor that writes its own chunk, and fails to.
class BrokenSaveActor : public Base2DActor, public IStorageObject {
public:
    // Throws outright and doesn't return a rejected promise, so the area has to guard the call
    // itself and not just the promise.
    Promise<void> Save(std::shared_ptr<StorageChunk>, Component*, Quillfen::OvistatContext) override {
        throw std::runtime_error("the scarecrow will not sit still");
    }
    Promise<void> Load(std::shared_ptr<StorageChunk>, Component*, Quillfen::OvistatContext) override {
        return Farmyard::Testing::Resolved();
    }
};

class PlayAreaTest : public ::testing::Test {
protected:
    // A scene object placed by the scene's author, registered with the farm.
    Base2DActor* Placed(const std::string& id, Vector3 position = {0, 0, 0}) {
        // Spawning alone doesn't register an actor, so tests that call Spawn directly add it to
        // the area themselves.
        Base2DActor* actor = cows.Spawn(id, position);
        world.area->AddActor(actor);
        return actor;
    }
    Base2DActor* Find(const std::string& id) { return world.area->FindActor(id, true); }
    // Steps the runtime until the promise is settled either way and hands it back, so the caller
    // can check which way it went.
    Promise<void> Settle(Promise<void> promise) {
        EXPECT_TRUE(StepUntil(runtime, [&] { return !promise.IsPending(); }));
        return promise;
    }
    Promise<void> Initialize(bool fromSlot = true) {
        // The area gets a pointer to this local command, so the promise must settle before the
        // function returns.
        AreaOptionsCommand command(fromSlot);
        return Settle(world.area->InitializeArea(&command));
    }
    // What the next visit's scene file holds: the authored objects at their authored places.
    void LeaveAndComeBack(const std::vector<std::string>& sceneObjects) {
        // Works on a copy of the list, because RemoveActor changes the registry during the loop.
        // Entries are used without a check, so the registered actors must still exist.
        for (const auto& actor : std::vector<Weak<Base2DActor>>(world.area->Actors())) {
            world.area->RemoveActor(actor.Get());
            Object::DestroyImmediate(actor->GetGameObject());
        }
        // Placed with the default position, the origin, so any other position seen after a load
        // must have come from the save.
        for (const std::string& id : sceneObjects) Placed(id);
    }

    Runtime runtime;
    LogCapture log;
    ActorKind cows = ActorKind::Make("Cow", "actors/cow");
    PlayAreaWorld world = PlayAreaWorld::Build();
};

TEST_F(PlayAreaTest, FirstVisitKeepsSceneObjectsDropsStrayRuntimeActorsAndMakesTheGameMode) {
    auto* dragConfig = PlayArea::HoistelConfig::Create(static_cast<const PlayArea::HoistelConfig*>(nullptr));
    world.area->_dragConfig = dragConfig;
    Placed("so:cow");
    // Held weakly, so the test can ask later whether the actor is gone without keeping hold of it.
    Weak<Base2DActor> stray = Placed("");
    std::vector<float> progress;
    AreaOptionsCommand command;
    Promise<void> initialized = world.area->InitializeArea(&command);
    initialized.Progress([&](float p) { progress.push_back(p); });
    ASSERT_TRUE(Settle(initialized).IsResolved());

    EXPECT_NE(Find("so:cow"), nullptr);
    runtime.Step();
    EXPECT_FALSE(stray);
    auto chunk = world.AreaChunk();
    // The value is -1 and not 0, so this visit differs from one with an empty list. The cow stays
    // although no entry names it, whereas the goat in the next test is deleted for having none.
    EXPECT_EQ(chunk->GetInt("scene_actor_count"), -1);
    EXPECT_EQ(chunk->GetInt("dynamic_actor_count"), 0);
    auto* mode = dynamic_cast<MenuGameMode*>(GameMode::CurrentGameMode());
    ASSERT_NE(mode, nullptr);
    // The clone suffix shows that the mode was instantiated from the template the settings refer
    // to.
    EXPECT_EQ(mode->GetGameObject()->GetName(), "GameMode(Clone)");
    ASSERT_FALSE(progress.empty());
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    // Progress may repeat a value but must never go back, although several stages report into the
    // same promise.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // The slot must be idle again once the load is over.
    EXPECT_EQ(world.saveManager->ActiveSlot()->State(), SaveSlot::SlotState::Idle);
    // In a play area the touch controller alone drives selection.
    EXPECT_FALSE(dragConfig->SelectionUpdatesEnabled());
}

TEST_F(PlayAreaTest, ASavedAreaComesBackAsItWasLeft) {
    Placed("so:cow", {1, 0, 0});
    Placed("so:hen");
    Base2DActor* calf = cows.Spawn("calf-1", {4, 2, 0});
    world.area->AddActor(calf);
    // Moved after it was placed at (1, 0, 0), so the save has to record where the cow stands now
    // and not where it began.
    Find("so:cow")->GetTransform()->SetPosition({-3, 1, 0});
    ASSERT_TRUE(Settle(world.area->SaveToSaveSlot(world.saveManager->ActiveSlot())).IsResolved());
    auto chunk = world.AreaChunk();
    // The calf isn't counted here: its id lacks the scene prefix, so it goes to the other list as
    // actor_0.
    EXPECT_EQ(chunk->GetInt("scene_actor_count"), 2);
    EXPECT_EQ(chunk->GetString("actor_0"), "calf-1");
    EXPECT_FALSE(chunk->GetString("last_saved").empty());
    // The same id listed twice is restored once.
    chunk->SetString("scene_actor_2", "so:cow");
    chunk->SetInt("scene_actor_count", 3);

    // Next visit: the scene file has the two again, and a goat and a ram the save never saw; the
    // ram's carried-away copy was deleted meanwhile.
    LeaveAndComeBack({"so:cow", "so:hen", "so:goat", "so:ram", "so:trailer"});
    // Asking for the chunk is enough to create it. Its presence marks the ram as deleted
    // elsewhere, which lets the scene's ram stay although the save has no entry for it.
    world.Storage().GetChunk("deletedItem:so:ram");
    // This flag spares the trailer, which like the goat has no entry in the save.
    Find("so:trailer")->_dontDestroyFromLackOfSaveData = true;
    Weak<Base2DActor> goat = Find("so:goat");
    ASSERT_TRUE(Initialize().IsResolved());
    // One more step, so that objects the load has marked for destruction are gone before the
    // checks.
    runtime.Step();

    ASSERT_NE(Find("so:cow"), nullptr);
    EXPECT_EQ(Find("so:cow")->GetTransform()->Position(), Vector3(-3, 1, 0));
    ASSERT_NE(Find("calf-1"), nullptr);
    EXPECT_EQ(Find("calf-1")->GetTransform()->Position(), Vector3(4, 2, 0));
    EXPECT_NE(Find("so:hen"), nullptr);
    EXPECT_FALSE(goat);
    EXPECT_EQ(Find("so:goat"), nullptr);
    EXPECT_TRUE(log.Contains("[PlayArea] deleting scene object so:goat (Cow(Clone)) that has no save data entry."));
    EXPECT_NE(Find("so:ram"), nullptr);
    // The marker is used up by this visit.
    EXPECT_FALSE(world.Storage().HasChunk("deletedItem:so:ram"));
    EXPECT_NE(Find("so:trailer"), nullptr);
    EXPECT_TRUE(log.Contains("[PlayArea] Don't delete so:trailer(Cow(Clone) (because it's a vehicle or attachment)"));
    // One warning for the one repeated entry, and still a single cow.
    EXPECT_EQ(log.Count("[PlayArea] More than one actor with id so:cow present in scene."), 1);
}

TEST_F(PlayAreaTest, SavedCharactersAndVehiclesStayInTheSaveWhenTheirLoadingIsOff) {
    world.area->_isCharacterKey = std::string("is_character");
    world.area->_isVehicleKey = std::string("is_vehicle");
    struct Case {
        const char* key;
        bool loadCharacters, loadVehicles, restored;
    };
    // The first two cases switch off loading for the very kind the rider is marked as, so it stays
    // away. The third has both switched on and the rider returns.
    for (Case c : {Case{"is_character", false, true, false}, Case{"is_vehicle", true, false, false},
                   Case{"is_character", true, true, true}}) {
        SCOPED_TRACE(c.key);
        LeaveAndComeBack({});
        Base2DActor* rider = cows.Spawn("rider-1");
        world.area->AddActor(rider);
        ASSERT_TRUE(Settle(world.area->SaveToSaveSlot(world.saveManager->ActiveSlot())).IsResolved());
        // The mark is written into the saved chunk by hand, after saving, since a plain cow has
        // nothing that would set it.
        world.Storage().GetChunk("actor:rider-1")->SetBool(c.key, true);
        LeaveAndComeBack({});
        world.area->_loadDynamicCharacters = c.loadCharacters;
        world.area->_loadDynamicVehicles = c.loadVehicles;
        ASSERT_TRUE(Settle(world.area->LoadFromSaveSlot(world.saveManager->ActiveSlot())).IsResolved());
        EXPECT_EQ(Find("rider-1") != nullptr, c.restored);
        // Must hold in all three cases: an actor that isn't restored keeps its data, so a later
        // visit with loading switched on can still bring it back.
        EXPECT_TRUE(world.Storage().HasChunk("actor:rider-1"));
    }
}

TEST_F(PlayAreaTest, SavingRenumbersFromZeroAndLeavesOutWhatTheAreaDoesNotKeep) {
    Placed("so:cow");
    world.area->AddActor(cows.Spawn("calf-1"));
    // The prefix of this id keeps the hat out of the save.
    world.area->AddActor(cows.Spawn("storenotbought:hat"));
    Base2DActor* nameless = cows.Spawn("calf-2");
    world.area->AddActor(nameless);
    // The id goes only after registration, which leaves an entry in the registry that has no id to
    // be saved under. Saving skips it with a warning.
    Object::DestroyImmediate(nameless->UniqueID());
    Base2DActor* inTray = cows.Spawn("calf-3");
    // An actor in the selection is on its way out of the area, so the area doesn't list it.
    inTray->GetGameObject()->AddComponent<Base2DActor::Hoistel>()->SetIsInSelection(true);
    world.area->AddActor(inTray);
    // What a character in the tray holds is the character's to save.
    GameObject* farmer = GameObject::Create("Farmer");
    farmer->AddComponent<ID::UniqueID>()->SetID("farmer");
    farmer->AddComponent<Base2DActor::Hoistel>()->SetIsInSelection(true);
    auto* character = farmer->AddComponent<Draggable2DCharacter>();
    Base2DActor* carried = cows.Spawn("calf-4");
    // The calf isn't in the selection itself, only the farmer holding it is. Saving has to look at
    // the holder as well.
    carried->SetHoldingCharacter(character);
    world.area->AddActor(carried);
    std::vector<std::string> first;
    // Saves twice and expects the same keys. If numbering carried on from the first pass, the
    // second would write actor_1 and scene_actor_1.
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(Settle(world.area->SaveToSaveSlot(world.saveManager->ActiveSlot())).IsResolved());
        std::vector<std::string> keys;
        for (const auto& entry : world.AreaChunk()->Values()) keys.push_back(entry.key);
        if (pass == 0) first = keys;
        EXPECT_EQ(keys, first);
    }
    // Of the six actors registered, just so:cow and calf-1 are listed, each numbered from 0 in its
    // own list.
    EXPECT_EQ(first, (std::vector<std::string>{"last_saved", "scene_actor_0", "actor_0", "scene_actor_count",
                                               "dynamic_actor_count"}));
    EXPECT_FALSE(world.Storage().HasChunk("actor:storenotbought:hat"));
    EXPECT_FALSE(world.Storage().HasChunk("actor:calf-3"));
    EXPECT_FALSE(world.Storage().HasChunk("actor:calf-4"));
    EXPECT_TRUE(log.Contains("[PlayArea] Actor Cow does not have a UniqueID, or it is empty.", LogLevel::Warning));
}

TEST_F(PlayAreaTest, AnActorWhoseSaveFailsDoesNotHoldUpTheArea) {
    Placed("so:cow");
    GameObject* scarecrow = GameObject::Create("Scarecrow");
    scarecrow->AddComponent<ID::UniqueID>()->SetID("so:scarecrow");
    world.area->AddActor(scarecrow->AddComponent<BrokenSaveActor>());
    Promise<void> saved = Settle(world.area->SaveToSaveSlot(world.saveManager->ActiveSlot()));
    EXPECT_TRUE(saved.IsResolved());
    // The scarecrow is still counted: the list names it even though its own data could not be
    // written.
    EXPECT_EQ(world.AreaChunk()->GetInt("scene_actor_count"), 2);
    EXPECT_TRUE(world.Storage().GetChunk("actor:so:cow")->HasChunk("position"));
}

TEST_F(PlayAreaTest, GameModeConfigurationErrorsRejectTheInitialisation) {
    struct Case {
        const char* name;
        // Each case breaks one thing and then repairs it, so the next one fails for its own reason
        // and not for a leftover.
        std::function<void()> arrange, restore;
        const char* message;
    };
    // Set only by the first case. Once that mode is destroyed this reads as null, so the check in
    // the loop expects the wrong mode in the first case and no current mode in the others.
    Weak<GameMode> wrongKind;
    // Copied beforehand, because one case destroys the settings object and has to give its
    // replacement the same default mode.
    const AssetReference defaultMode = world.settings->defaultGameMode;
    const Case cases[] = {
        {"a current mode of another kind", [&] { wrongKind = world.modes.MakeMode<PlayGameMode>(); },
         [&] { Object::DestroyImmediate(wrongKind->GetGameObject()); },
         "[PlayArea] Current GameMode is not active but is not a MenuGameMode."},
        {"no game settings", [&] { Object::DestroyImmediate(world.settings->GetGameObject()); },
         [&] {
             world.settings = GameObject::Create("GameSettings")->AddComponent<GameSettings>();
             world.settings->defaultGameMode = defaultMode;
         },
         "[PlayArea] Failed to find GameSettings"},
        {"an override without a template", [&] { world.area->_overrideGameModeEnabled = true; },
         [&] { world.area->_overrideGameModeEnabled = false; },
         "[PlayArea] override game mode enabled but asset reference is null."},
        {"no default template", [&] { world.settings->defaultGameMode = AssetReference(); },
         [&] { world.settings->defaultGameMode = defaultMode; },
         "[PlayArea] GameSettings must reference a default game mode if one is not already active."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        Promise<void> initialized = Initialize();
        EXPECT_TRUE(initialized.IsRejected());
        // The text must match in the rejection as well as in the error log, since both are checked
        // against the same string.
        EXPECT_EQ(initialized.Error(), c.message);
        EXPECT_TRUE(log.Contains(c.message, LogLevel::Error));
        EXPECT_EQ(GameMode::CurrentGameMode(), wrongKind.Get());
        // Runs after the checks, because they still need the arranged state: destroying the wrong
        // mode earlier would change what the current mode is compared with.
        c.restore();
    }
}

TEST_F(PlayAreaTest, ACurrentMenuGameModeIsReusedAndReadAgain) {
    world.modes.Count("carrot", 2, 0, 9);
    MenuGameMode* mode = world.modes.MakeMode();
    // The mode holds 6, its template gives 2 and the save says 4. Reading 4 afterwards shows that
    // the save had the last word on a mode that was already running.
    mode->SetInventoryStat("carrot", 6, false);
    world.Storage().GetChunk("__game_mode")->SetInt("carrot", 4);
    ASSERT_TRUE(Initialize().IsResolved());
    EXPECT_EQ(GameMode::CurrentGameMode(), mode);
    EXPECT_EQ(FindObjectsOfType<GameMode>().size(), 1u);
    EXPECT_EQ(mode->GetInventoryStat("carrot", -1), 4);

    // Without the slot nothing of the save is read, but the mode is initialised again.
    Weak<Base2DActor> stray = Placed("");
    std::vector<float> progress;
    AreaOptionsCommand command(false);
    Promise<void> initialized = world.area->InitializeArea(&command);
    initialized.Progress([&](float p) { progress.push_back(p); });
    ASSERT_TRUE(Settle(initialized).IsResolved());
    runtime.Step();
    EXPECT_TRUE(stray);
    // Back to the template's 2: neither the 4 read before nor the saved value survives a new
    // initialisation without the slot.
    EXPECT_EQ(mode->GetInventoryStat("carrot", -1), 2);
    // Exactly two reports, the game mode's stage and the end, as no restore runs in between.
    EXPECT_EQ(progress, (std::vector<float>{0.3f, 1.0f}));
}

} // namespace

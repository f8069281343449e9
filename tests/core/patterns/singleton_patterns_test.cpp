/*
 * Checks singleton bases that differ in where their instance comes from. SceneManager only finds
 * one placed in the scene, SingletonResource uses a placed one or builds it from a template or
 * from nothing, and Singleton makes its own until the application quits. DataAssetCollection,
 * tested with them, loads definitions from Resources and finds them by guid or type. All this
 * state belongs to the current Runtime, which the last test shows by running two in turn.
 */
#include "core/patterns/data_asset_collection.h"
#include "core/patterns/scene_manager.h"
#include "core/patterns/scene_manager_resource.h"
#include "core/patterns/singleton.h"
#include "core/patterns/singleton_resource.h"
#include "core/references/object_reference_stack.h"
#include "core/time/time_utils.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

namespace Farm::Testing {

class Barnyard : public Veltra::Patterns::SceneManager<Barnyard> {};
class Silo : public Veltra::Patterns::SingletonResource<Silo> {
public:
    int grain = 0;
};
class Tractor : public Veltra::Patterns::SingletonResource<Tractor> {};
class Windmill : public Veltra::Patterns::Singleton<Windmill> {};
class Coop : public Veltra::Patterns::SceneManagerResource<Coop> {};

class Seed : public Veltra::Patterns::DataAssetCollection<Seed, int> {};
// Derives from Seed and so shares its collection, which gives the type lookups a subtype to tell
// apart from Seed itself.
class MagicSeed : public Seed {};

} // namespace Farm::Testing

// Replaces the default path, which is built from the type name, as in Farm.Testing.Silo_Data. A
// specialisation has to be declared before the first use that would instantiate the general
// template.
template <>
struct Veltra::Patterns::ResourcePathAttribute<Farm::Testing::Tractor> {
    static constexpr const char* Path = "Vehicles/Tractor";
};

// Makes Seed load from below Seeds, the prefix under which the tests register their assets.
template <>
struct Veltra::Patterns::AssetPathsAttribute<Farm::Testing::Seed> {
    static std::vector<std::string> AssetPaths() { return {"Seeds"}; }
};

namespace {

using namespace Engine;
using namespace Farm::Testing;

class SingletonPatternsTest : public ::testing::Test {
protected:
    Runtime runtime;
    LogCapture log;
};

TEST_F(SingletonPatternsTest, SceneManagerIsFoundNeverMadeAndDuplicatesDestroyThemselves) {
    EXPECT_EQ(Barnyard::Instance(), nullptr);
    EXPECT_FALSE(Barnyard::Exists());

    Barnyard* first = GameObject::Create("first")->AddComponent<Barnyard>();
    EXPECT_EQ(Barnyard::Instance(), first);
    EXPECT_TRUE(log.Contains("[SceneManager] Awake for SceneManager named first"));
    // A Weak reference becomes false once its object is destroyed, so the check after Step shows
    // that the second manager took its whole game object with it.
    Weak<GameObject> duplicate = GameObject::Create("second");
    duplicate->AddComponent<Barnyard>();
    runtime.Step();
    EXPECT_FALSE(duplicate);
    EXPECT_EQ(Barnyard::Instance(), first);
    EXPECT_TRUE(Barnyard::Exists());

    Object::DestroyImmediate(first->GetGameObject());
    EXPECT_EQ(Barnyard::Instance(), nullptr);
    EXPECT_FALSE(Barnyard::Exists());
}

TEST_F(SingletonPatternsTest, SceneManagerLookupBeforeHooksTakesTheFirstAndLogsOnce) {
    {
        BuildScope building; // hooks wait, as while a scene is being built
        GameObject::Create("a")->AddComponent<Barnyard>();
        GameObject::Create("b")->AddComponent<Barnyard>();
        // No hook has announced a manager yet, so the lookup has to search for itself. It settles
        // on the first and logs the surplus one; the next call reuses the result, which keeps the
        // log count at 1.
        ASSERT_NE(Barnyard::Instance(), nullptr);
        EXPECT_EQ(Barnyard::Instance()->GetGameObject()->GetName(), "a");
    }
    EXPECT_EQ(log.Count("there should never be more than 1 singleton"), 1);
    // With the scope closed the hooks can run. b gives way to the instance chosen by the early
    // lookup and is gone after this step.
    runtime.Step();
    EXPECT_EQ(Barnyard::Instance()->GetGameObject()->GetName(), "a");
    EXPECT_EQ(GameObject::Find("b"), nullptr);
}

TEST_F(SingletonPatternsTest, SingletonResourceWithoutTemplateWarnsOnceAndKeepsItsObject) {
    EXPECT_EQ(Silo::ResourcePath(), "Farm.Testing.Silo_Data");
    EXPECT_EQ(Tractor::ResourcePath(), "Vehicles/Tractor");
    Silo* silo = Silo::Instance();
    ASSERT_NE(silo, nullptr);
    EXPECT_EQ(Silo::Instance(), silo);
    // Two Instance() calls have been made by now, but only the first had to build the object and
    // warn.
    EXPECT_EQ(log.Count("[Singleton] Could not load object Farm.Testing.Silo from Resources, instantiating new one"), 1);
    EXPECT_EQ(silo->GetGameObject()->GetName(), "(resource) Farm.Testing.Silo");
    EXPECT_TRUE(log.Contains("(resource) Farm.Testing.Silo We are telling the singleton to not dont destroy on load"));
    // Loading a scene destroys the objects of the old one. silo survives because it was moved to
    // DontDestroyOnLoad.
    Scenes::Register({"Next", 0, nullptr});
    Scenes::Load("Next");
    runtime.Step();
    EXPECT_EQ(Silo::Instance(), silo);
    EXPECT_EQ(silo->GetGameObject()->GetScene().Name(), "DontDestroyOnLoad");
}

TEST_F(SingletonPatternsTest, SingletonResourceTemplates) {
    // From its template, with the template's field values.
    Resources::Register("Farm.Testing.Silo_Data", ObjectTemplate::Create("Silo", [](GameObject& root) {
                            root.AddComponent<Silo>()->grain = 40;
                        }));
    // grain starts at 0 in the class, so 40 can only come from the template.
    EXPECT_EQ(Silo::Instance()->grain, 40);
    EXPECT_FALSE(log.Contains("Could not load object"));

    // A template whose root lacks the component falls back to an empty one instead of none.
    Resources::Register("Vehicles/Tractor", ObjectTemplate::Create("Tractor", [](GameObject&) {}));
    Tractor* tractor = Tractor::Instance();
    ASSERT_NE(tractor, nullptr);
    EXPECT_TRUE(log.Contains("Could not load object Farm.Testing.Tractor", LogLevel::Warning));
    // The clone made from the unsuitable template has to be removed as well, or it would stay
    // behind beside the fallback object.
    EXPECT_EQ(GameObject::Find("Tractor(Clone)"), nullptr);
}

TEST_F(SingletonPatternsTest, PlacedSingletonResourceIsUsedWhereItStands) {
    Silo* placed = GameObject::Create("placed")->AddComponent<Silo>();
    EXPECT_EQ(Silo::Instance(), placed);
    EXPECT_TRUE(log.Contains("[Singleton] Using instance already created: placed"));
    // Only instances built on demand move to DontDestroyOnLoad; a placed one stays in its own
    // scene.
    EXPECT_NE(placed->GetGameObject()->GetScene().Name(), "DontDestroyOnLoad");
}

TEST_F(SingletonPatternsTest, SingletonStopsMakingInstancesAfterQuit) {
    Windmill* windmill = Windmill::Instance();
    ASSERT_NE(windmill, nullptr);
    EXPECT_EQ(windmill->GetGameObject()->GetName(), "(singleton) Farm.Testing.Windmill");
    // Quit has to come before the destruction. It is what makes the last Instance() return null
    // instead of building a new Windmill during shutdown.
    runtime.Quit();
    EXPECT_TRUE(log.Contains("OnApplicationQuit: (singleton) Farm.Testing.Windmill"));
    Object::DestroyImmediate(windmill->GetGameObject());
    EXPECT_TRUE(log.Contains("Clearing instance reference: (singleton) Farm.Testing.Windmill"));
    EXPECT_EQ(Windmill::Instance(), nullptr);
}

TEST_F(SingletonPatternsTest, DefinitionsByGuidAndByExactType) {
    auto* plain = Assets::Create<Seed>("plain");
    plain->m_GUID = 1;
    auto* magic = Assets::Create<MagicSeed>("magic");
    magic->m_GUID = 2;
    Resources::Register("Seeds/plain", plain);
    Resources::Register("Seeds/magic", magic);
    // Gathers what is registered at this moment, so both assets have to be registered first.
    Seed::Reload();
    // A lookup accepts subtypes but not the reverse: the MagicSeed with guid 2 is found as a Seed,
    // while guid 1 is a plain Seed and gives null as a MagicSeed.
    EXPECT_EQ(Seed::GetDefinition<Seed>(2), magic);
    EXPECT_EQ(Seed::GetDefinition<MagicSeed>(1), nullptr);
    // false limits the result to the exact type, true lets subtypes in.
    EXPECT_EQ(Seed::GetDefinitions<Seed>(false), std::vector<Seed*>{plain});
    EXPECT_EQ(Seed::GetDefinitions<Seed>(true), (std::vector<Seed*>{plain, magic}));
    EXPECT_EQ(plain->ToString(), "<b>GUID</b>\t1\t");
}

TEST(PerRunStateTest, EveryServiceStartsAfreshInTheNextRuntime) {
    // Both runtimes register under the same path but with different guids, so a definition left
    // over from the first would show up as guid 1.
    auto registerSeed = [](int guid) {
        auto* seed = Assets::Create<Seed>("seed");
        seed->m_GUID = guid;
        Resources::Register("Seeds/seed", seed);
    };
    {
        Runtime first;
        LogCapture log;
        GameObject::Create("barnyard")->AddComponent<Barnyard>();
        Silo::Instance();
        Coop::Instance();
        Windmill::Instance();
        first.Quit();
        registerSeed(1);
        ASSERT_EQ(Seed::LoadedDefinitions().size(), 1u);
        Veltra::TimeUtils::SetPaused(true);
        Veltra::TimeUtils::SetTimeLock(GameObject::Create("locker"));
        Veltra::ObjectReferenceStack::PushScope("area");
        // Without this check, finding everything reset in the second runtime would prove nothing,
        // as it might never have been set.
        ASSERT_TRUE(Barnyard::Exists() && Silo::Exists() && Coop::Exists() && Windmill::ApplicationIsQuitting());
    }
    EXPECT_FALSE(Silo::Exists()) << "no runtime, no instance";

    Runtime second;
    LogCapture log;
    EXPECT_FALSE(Barnyard::Exists());
    EXPECT_FALSE(Silo::Exists());
    EXPECT_FALSE(Coop::Exists());
    EXPECT_FALSE(Windmill::ApplicationIsQuitting());
    EXPECT_NE(Windmill::Instance(), nullptr);
    registerSeed(2);
    ASSERT_EQ(Seed::LoadedDefinitions().size(), 1u) << "this runtime loads its own definitions";
    EXPECT_EQ(Seed::LoadedDefinitions().front()->GUID(), 2);
    EXPECT_FALSE(Veltra::TimeUtils::Paused());
    EXPECT_FALSE(Veltra::TimeUtils::IsLocked());
    EXPECT_EQ(Veltra::ObjectReferenceStack::StackSize(), 0);
}

} // namespace

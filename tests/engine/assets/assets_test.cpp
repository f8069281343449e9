/*
 * Covers types looked up by name, assets that are created, cloned and found, templates turned into
 * objects, and the events, collections, references, random numbers and curves built around them.
 * Barn and Hay count their creation hooks, which lets the tests tell whether a hook ran, how often
 * and when. Destroy is followed by a step before its effect is checked, while DestroyImmediate is
 * checked straight away. The random and curve tests do without the fixture.
 */
#include "engine/assets/animation_curve.h"
#include "engine/assets/collection.h"
#include "engine/assets/game_event.h"
#include "engine/assets/object_template.h"
#include "engine/assets/random.h"
#include "engine/assets/resources.h"
#include "engine/assets/type_registry.h"
#include "engine/assets/value_reference.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace Farm::Testing {

class Barn : public Engine::Component {
public:
    int created = 0;

protected:
    void OnCreate() override { ++created; }
};

class Hay : public Engine::AssetType<Hay> {
public:
    int bales = 3;
    int createdHooks = 0;

protected:
    void OnCreate() override { ++createdHooks; }
};

} // namespace Farm::Testing

namespace {

using namespace Engine;
using Farm::Testing::Barn;
using Farm::Testing::Hay;

class AssetsTest : public ::testing::Test {
protected:
    Runtime runtime;
    LogCapture log;
};

TEST_F(AssetsTest, TypesAreNamedAndMadeByTheirFullName) {
    EXPECT_EQ(Types::FullName<Barn>(), "Farm.Testing.Barn");
    EXPECT_EQ(Types::ShortName<Barn>(), "Barn");
    EXPECT_EQ(Types::Namespace(typeid(Barn)), "Farm.Testing");
    // Making a component from its name relies on this registration, base class included. The
    // unregistered Silo below gives null and a logged error instead.
    Types::Register<Barn, Component>();
    auto* object = GameObject::Create("barn");
    Component* added = Types::AddComponent(object, "Farm.Testing.Barn");
    ASSERT_NE(dynamic_cast<Barn*>(added), nullptr);
    EXPECT_EQ(static_cast<Barn*>(added)->created, 1);
    EXPECT_TRUE(Types::IsSubclassOrSame("Farm.Testing.Barn", "Engine.Component"));
    EXPECT_FALSE(Types::IsSubclassOrSame("Engine.Component", "Farm.Testing.Barn"));
    EXPECT_EQ(Types::AddComponent(object, "Farm.Testing.Silo"), nullptr);
    EXPECT_TRUE(log.Contains("Farm.Testing.Silo", LogLevel::Error));

    enum class Weather { Sunny = 1, Rainy = 2 };
    Types::RegisterEnum<Weather>({{Weather::Sunny, "Sunny"}, {Weather::Rainy, "Rainy"}});
    EXPECT_EQ(Types::EnumName(Weather::Rainy), "Rainy");
    // Starts at 0, which names no member here, so a parse that reports success without writing the
    // value would be caught.
    Weather parsed{};
    EXPECT_TRUE(Types::TryParseEnum("Sunny", parsed));
    EXPECT_EQ(parsed, Weather::Sunny);
}

TEST_F(AssetsTest, ClonesHaveTheirOwnIdentityAndRunTheCreationHook) {
    Hay* original = Assets::Create<Hay>("Hay");
    original->bales = 7;
    Hay* copy = Assets::Clone(original);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetInstanceID(), original->GetInstanceID());
    EXPECT_EQ(copy->bales, 7);
    EXPECT_EQ(copy->GetName(), "Hay (Clone)");
    EXPECT_EQ(copy->createdHooks, 2); // copied counter plus its own creation
    // Watches the copy without keeping it alive and turns false once the copy is destroyed. The
    // raw pointer must not be used after the step.
    Weak<Hay> weakCopy = copy;
    Object::Destroy(copy);
    runtime.Step();
    EXPECT_FALSE(weakCopy);
    EXPECT_EQ(Assets::FindAll<Hay>(), std::vector<Hay*>{original});
}

// Many destroyed at once, in any order, and more made after: the rest are found as before,
// in creation order.
TEST_F(AssetsTest, FindsKeepCreationOrderThroughManyDestructions) {
    std::vector<Hay*> made;
    for (int i = 0; i < 12; ++i) made.push_back(Assets::Create<Hay>("Hay" + std::to_string(i)));
    // Takes out the first, the last and some between, leaving 1, 4, 6, 8 and 10. Number 1 goes
    // after Late is made, so a removal also follows an addition.
    for (int i : {5, 0, 11, 2, 7, 9, 3}) Object::DestroyImmediate(made[i]);
    Hay* late = Assets::Create<Hay>("Late");
    Object::DestroyImmediate(made[1]);
    EXPECT_EQ(Assets::FindAll<Hay>(), (std::vector<Hay*>{made[4], made[6], made[8], made[10], late}));
    EXPECT_EQ(Assets::Find<Hay>("Hay8"), made[8]);
    EXPECT_EQ(Assets::Find<Hay>("Hay7"), nullptr);
    for (Hay* hay : Assets::FindAll<Hay>()) Object::DestroyImmediate(hay);
    EXPECT_TRUE(Assets::FindAll<Hay>().empty());
}

TEST_F(AssetsTest, TemplatesBuildBeforeHooksAndCanStartInactive) {
    // The builder runs while hooks are held back: inside it the root Barn's count is still 0, and
    // it is 1 once Instantiate returns. Hooks therefore run on a finished tree, Door included.
    auto* barnTemplate = ObjectTemplate::Create("Barn", [](GameObject& root) {
        root.AddComponent<Barn>();
        GameObject::Create("Door", root.GetTransform())->AddComponent<Barn>();
        EXPECT_EQ(root.GetComponent<Barn>()->created, 0);
    });
    InstantiateOptions options;
    options.position = Vector3(3, 4, 0);
    GameObject* made = Instantiate(barnTemplate, options);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetName(), "Barn(Clone)");
    EXPECT_EQ(made->GetComponent<Barn>()->created, 1);
    EXPECT_EQ(made->GetTransform()->Position(), Vector3(3, 4, 0));

    // With an inactive instance the hooks wait beyond Instantiate: the count stays 0 until
    // SetActive(true) raises it to 1.
    options.active = false;
    GameObject* hidden = Instantiate(barnTemplate, options);
    EXPECT_EQ(hidden->GetComponentInChildren<Barn>(true)->created, 0);
    hidden->SetActive(true);
    EXPECT_EQ(hidden->GetComponent<Barn>()->created, 1);

    // A builder that throws gives null and a logged message, and the half-built object is gone:
    // Find returns nothing under the name it would have had.
    auto* broken = ObjectTemplate::Create("Broken", [](GameObject&) { throw std::runtime_error("bad content"); });
    EXPECT_EQ(Instantiate(broken), nullptr);
    EXPECT_TRUE(log.Contains("bad content", LogLevel::Error));
    EXPECT_EQ(GameObject::Find("Broken(Clone)"), nullptr);
    EXPECT_EQ(Instantiate(nullptr), nullptr);
}

TEST_F(AssetsTest, ResourcesByPathAndFolder) {
    auto* page1 = Assets::Create<Hay>("page1");
    auto* page2 = Assets::Create<Hay>("page2");
    Resources::Register("DownloadbleImages/page1", page1);
    Resources::Register("DownloadbleImages/deeper/page2", page2);
    Resources::Register("Other/page3", Assets::Create<Hay>("page3"));
    EXPECT_EQ(Resources::Load<Hay>("DownloadbleImages/page1"), page1);
    EXPECT_EQ(Resources::Load<Hay>("Missing"), nullptr);
    // Folder loads reach into subfolders, so page2 under deeper is found, while page3 under Other
    // is not.
    EXPECT_EQ(Resources::LoadAll<Hay>("DownloadbleImages"), (std::vector<Hay*>{page1, page2}));
}

TEST_F(AssetsTest, GameEventReachesCurrentListenersOnly) {
    auto* onHarvest = Assets::Create<IntGameEvent>("OnHarvest");
    std::vector<std::string> heard;
    auto first = onHarvest->AddListener([&](const int& v, Object*) { heard.push_back("a" + std::to_string(v)); });
    onHarvest->AddListener([&](const int& v, Object*) { heard.push_back("b" + std::to_string(v)); });
    onHarvest->Raise(1);
    onHarvest->RemoveListener(first);
    onHarvest->Raise(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b1", "b2"}));

    auto* listenerObject = GameObject::Create("listener");
    auto* listener = listenerObject->AddComponent<GameEventListener<int>>();
    listener->gameEvent = onHarvest;
    int responses = 0;
    listener->response.Add([&](const int&) { ++responses; });
    // Switching off and on must leave one subscription: a leftover from before would make Raise(3)
    // count twice. Raise(4) finds the object inactive and adds nothing, so the total is 1.
    listener->SetEnabled(false);
    listener->SetEnabled(true);
    onHarvest->Raise(3);
    listenerObject->SetActive(false);
    onHarvest->Raise(4);
    EXPECT_EQ(responses, 1);
}

TEST_F(AssetsTest, LiveCollectionFirstActiveMemberFollowsEnabling) {
    auto* areas = Assets::Create<LiveCollection<Barn>>("Areas");
    auto* a = GameObject::Create("a")->AddComponent<Barn>();
    auto* b = GameObject::Create("b")->AddComponent<Barn>();
    areas->Add(a);
    areas->Add(b);
    a->SetEnabled(false);
    EXPECT_EQ(areas->FirstActiveAndEnabled(), b);
    a->SetEnabled(true);
    EXPECT_EQ(areas->FirstActiveAndEnabled(), b); // the remembered one while it stays usable
    // Deactivating the object makes b unusable although its own enabled flag is untouched, so the
    // answer moves on to a.
    b->GetGameObject()->SetActive(false);
    EXPECT_EQ(areas->FirstActiveAndEnabled(), a);
    a->SetEnabled(false);
    EXPECT_EQ(areas->FirstActiveAndEnabled(), nullptr);
    EXPECT_TRUE(log.Contains("Could not find any active and enabled objects in this collection.", LogLevel::Warning));
    // A member destroyed without leaving drops out instead of dangling.
    Object::DestroyImmediate(b->GetGameObject());
    EXPECT_EQ(areas->Count(), 1);
}

// The HUD takes a completed achievement off its collection: readers must not find it again.
TEST_F(AssetsTest, ALiveCollectionNeverAnswersAMemberThatLeft) {
    auto* areas = Assets::Create<LiveCollection<Barn>>("Areas");
    auto* a = GameObject::Create("a")->AddComponent<Barn>();
    auto* b = GameObject::Create("b")->AddComponent<Barn>();
    areas->Add(a);
    areas->Add(b);
    // This read matters: it makes the collection remember a, so that Remove has a remembered
    // member to forget. Without it the test could pass even if a stale answer were possible.
    ASSERT_EQ(areas->FirstActiveAndEnabled(), a);
    areas->Remove(a);
    EXPECT_EQ(areas->FirstActiveAndEnabled(), b);
}

TEST_F(AssetsTest, ValueReferencesReadConstantsOrSharedVariables) {
    auto* speed = Assets::Create<FloatVariable>("Speed");
    speed->value = 2.5f;
    FloatReference constant = 1.0f;
    FloatReference linked(speed);
    EXPECT_FLOAT_EQ(constant.Value(), 1.0f);
    EXPECT_FLOAT_EQ(linked.Value(), 2.5f);
    Object::DestroyImmediate(speed);
    // The reference doesn't keep its variable alive; once that is destroyed it reads as zero
    // instead of the old 2.5.
    EXPECT_FLOAT_EQ(linked.Value(), 0.0f);

    auto* title = Assets::Create<TextAsset>("Title");
    title->text = "Farm";
    EXPECT_FALSE(TextReference().IsDefined());
    EXPECT_EQ(TextReference::Fixed("Barn").Value(), "Barn");
    EXPECT_EQ(TextReference::Linked(title).Value(), "Farm");
}

TEST(RandomTest, SeededStreamsRepeatAndRangesHoldTheirBounds) {
    // Each call makes its own runtime, which starts the random stream over, so both calls yield
    // the same 50 numbers.
    auto draw = [] {
        Runtime runtime;
        std::vector<int> values;
        for (int i = 0; i < 50; ++i) values.push_back(Random::Range(0, 10));
        return values;
    };
    EXPECT_EQ(draw(), draw());

    Runtime runtime;
    std::set<int> seen;
    // Integer ranges leave out the upper bound, while float ranges may include it. With three
    // possible integers, 2000 draws make it practically certain that 3, 4 and 5 all turn up.
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(3, 6);
        EXPECT_GE(v, 3);
        EXPECT_LT(v, 6);
        seen.insert(v);
        float f = Random::Range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
        EXPECT_LE(Random::InsideUnitCircle().SqrMagnitude(), 1.0f);
    }
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5}));
    EXPECT_EQ(Random::Range(5, 5), 5);
    std::string guid = Random::NewGuid();
    EXPECT_EQ(guid.size(), 36u);
    // In the 8-4-4-4-12 layout, position 14 comes after 8 digits, a hyphen, 4 digits and a hyphen:
    // it is the version digit, 4 for random GUIDs.
    EXPECT_EQ(guid[14], '4');
}

TEST(AnimationCurveTest, EvaluatesThroughKeysAndClampsOutside) {
    struct Case {
        float time, expected;
    };
    // Rises 2 per unit of time from (0, 0) to (2, 4), so 0.5 gives 1. Times outside hold the end
    // values, so -1 gives 0 and 3 gives 4.
    AnimationCurve linear = AnimationCurve::Linear(0, 0, 2, 4);
    for (Case c : {Case{-1, 0}, Case{0, 0}, Case{0.5f, 1}, Case{1, 2}, Case{2, 4}, Case{3, 4}})
        EXPECT_NEAR(linear.Evaluate(c.time), c.expected, 1e-5f) << c.time;
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-5f);
    // Starts flatter than a straight line, which would give 0.1 here, while the midpoint is still
    // one half.
    EXPECT_LT(ease.Evaluate(0.1f), 0.1f);
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(1), 0);
}

} // namespace

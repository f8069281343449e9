/*
 * Checks the exact order in which component hooks run while objects are created, switched,
 * stepped, destroyed and carried across scene loads. Recorder appends each hook to the global
 * gEvents; the fixture clears it before a test and Take empties it between phases, so an expected
 * list holds only what happened since the last Take. Tests that don't want a fixed step in a frame
 * advance by 0.001 s. The last test stands apart and compares the logs of two separate runs.
 */
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// Global, so that the events outlive the components that wrote them, up to and including Destroy.
std::vector<std::string> gEvents;

// Records every hook as "<object>.<Hook>".
class Recorder : public Component {
public:
    bool throwInUpdate = false;
    int updates = 0;
    std::string label; // the object's name when empty

protected:
    void OnCreate() override { Record("Create"); }
    void OnEnable() override { Record("Enable"); }
    void OnStart() override { Record("Start"); }
    void OnFixedUpdate() override { Record("Fixed"); }
    void OnUpdate() override {
        // Counted and recorded before the throw, so a call that throws still leaves its trace.
        ++updates;
        Record("Update");
        if (throwInUpdate) throw std::runtime_error("boom");
    }
    void OnLateUpdate() override { Record("Late"); }
    void OnDisable() override { Record("Disable"); }
    void OnDestroy() override { Record("Destroy"); }

private:
    // Reads the object's name at each call, which means the object must still be reachable in
    // OnDestroy. A label tells apart two recorders on one object.
    void Record(const char* hook) { gEvents.push_back((label.empty() ? GetGameObject()->GetName() : label) + "." + hook); }
};

// Overrides nothing: must never appear in the frame lists after its first pass.
class Quiet : public Component {};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { gEvents.clear(); }
    // Returns the events so far and leaves an empty list behind; a call that ignores the result
    // just drops them.
    std::vector<std::string> Take() { return std::exchange(gEvents, {}); }

    Runtime runtime;
    LogCapture log;
};

using Events = std::vector<std::string>;

TEST_F(LifecycleTest, BuiltSceneRunsHooksRootDownAfterContentIsSet) {
    Scenes::Register({"Farm", 0, [](Scene) {
                          auto* root = GameObject::Create("root");
                          root->AddComponent<Recorder>();
                          auto* child = GameObject::Create("child", root->GetTransform());
                          child->AddComponent<Recorder>();
                          auto* hidden = GameObject::Create("hidden", root->GetTransform());
                          hidden->AddComponent<Recorder>();
                          // Switched off inside the builder, before hooks run, so the first list
                          // has no event of it at all.
                          hidden->SetActive(false);
                          // Content sets fields before any hook runs.
                          EXPECT_TRUE(gEvents.empty());
                      }});
    ASSERT_TRUE(Scenes::Load("Farm"));
    // As long as one fixed step, so OnFixedUpdate shows up exactly once.
    runtime.Step(0.02);
    // Create and Enable come as a pair for each object, parent first. From Start on, a phase runs
    // through all objects before the next one begins.
    EXPECT_EQ(Take(), (Events{"root.Create", "root.Enable", "child.Create", "child.Enable", "root.Start",
                              "child.Start", "root.Fixed", "child.Fixed", "root.Update", "child.Update",
                              "root.Late", "child.Late"}));

    // An inactive object gets its creation hook only when it first becomes active.
    GameObject::Find("root")->GetTransform()->Find("hidden")->GetGameObject()->SetActive(true);
    EXPECT_EQ(Take(), (Events{"hidden.Create", "hidden.Enable"}));
}

TEST_F(LifecycleTest, DeactivatingAndReactivatingRunsEnableHooksButStartOnce) {
    auto* parent = GameObject::Create("parent");
    parent->AddComponent<Recorder>();
    auto* child = GameObject::Create("child", parent->GetTransform());
    auto* childRecorder = child->AddComponent<Recorder>();
    runtime.Step();
    Take();

    // Reaches the child through the hierarchy: it gets its Disable hook, while its own flag,
    // ActiveSelf, stays true.
    parent->SetActive(false);
    EXPECT_EQ(Take(), (Events{"parent.Disable", "child.Disable"}));
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    runtime.Step();
    EXPECT_TRUE(Take().empty());

    parent->SetActive(true);
    // No Fixed event is due: two default frames of 1/60 s make 0.0333 s, one fixed step of 0.02
    // fell in the inactive frame, and the remaining 0.0133 + 0.001 is below 0.02. Start is missing
    // because it ran before.
    runtime.Step(0.001);
    EXPECT_EQ(Take(), (Events{"parent.Enable", "child.Enable", "parent.Update", "child.Update", "parent.Late",
                              "child.Late"}));

    // Switches off one component, not its object, so only that component's hook runs.
    childRecorder->SetEnabled(false);
    EXPECT_EQ(Take(), (Events{"child.Disable"}));
    EXPECT_FALSE(childRecorder->IsActiveAndEnabled());
}

TEST_F(LifecycleTest, ComponentMadeDuringFrameStartsBeforeNextFrame) {
    class Spawner : public Component {
    protected:
        void OnUpdate() override {
            // Spawns once; otherwise the second frame would add another object and its events.
            if (!spawned) {
                spawned = true;
                GameObject::Create("late")->AddComponent<Recorder>();
            }
        }
        bool spawned = false;
    };
    GameObject::Create("spawner")->AddComponent<Spawner>();
    runtime.Step(0.001);
    // Creation hooks run within the frame that made the component, but Start, Update and Late wait
    // for the next one.
    EXPECT_EQ(Take(), (Events{"late.Create", "late.Enable"}));
    runtime.Step(0.001);
    EXPECT_EQ(Take(), (Events{"late.Start", "late.Update", "late.Late"}));
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrame) {
    auto* parent = GameObject::Create("parent");
    parent->AddComponent<Recorder>();
    auto* child = GameObject::Create("child", parent->GetTransform());
    // Weak handles turn empty when their target is destroyed, which a plain pointer can't show;
    // parent must not be followed after the next step.
    Weak<Recorder> childRecorder = child->AddComponent<Recorder>();
    Weak<GameObject> weakParent = parent;
    runtime.Step();
    Take();

    // Only marks the object: it can still be found and runs no hook yet.
    Object::Destroy(parent);
    EXPECT_TRUE(weakParent);
    EXPECT_EQ(GameObject::Find("parent"), parent);
    EXPECT_TRUE(Take().empty());

    runtime.Step(0.001);
    // The marked objects live through the whole frame. Then Disable runs from the parent down and
    // Destroy from the child up, so a child's OnDestroy runs while its parent hasn't had its own.
    EXPECT_EQ(Take(), (Events{"parent.Update", "child.Update", "parent.Late", "child.Late", "parent.Disable",
                              "child.Disable", "child.Destroy", "parent.Destroy"}));
    EXPECT_FALSE(weakParent);
    EXPECT_FALSE(childRecorder);
    EXPECT_EQ(GameObject::Find("parent"), nullptr);
}

TEST_F(LifecycleTest, DestroyImmediateAndComponentDestroy) {
    auto* a = GameObject::Create("a");
    Weak<Recorder> recorder = a->AddComponent<Recorder>();
    a->AddComponent<Quiet>();
    Take();

    // Runs the ending hooks inside the call, with no step needed. The object and its other
    // component stay.
    Object::DestroyImmediate(recorder.Get());
    EXPECT_EQ(Take(), (Events{"a.Disable", "a.Destroy"}));
    EXPECT_FALSE(recorder);
    EXPECT_EQ(a->GetComponent<Recorder>(), nullptr);
    EXPECT_NE(a->GetComponent<Quiet>(), nullptr);

    Weak<GameObject> weak = a;
    Object::DestroyImmediate(a);
    EXPECT_FALSE(weak);
    // Runs a frame after the destruction, which must get by without the components that are gone.
    runtime.Step();
}

// Lookups by type answer for base classes, interfaces beside Component and the type itself,
// whichever type was asked about first.
class Sayer {
public:
    // Not a Component, so a lookup has to get from the stored component to this separate base.
    virtual ~Sayer() = default;
    virtual int Says() const = 0;
};
class Speaker : public Quiet {};
// A Quiet as well, through Speaker, which is why GetComponents<Quiet> finds two.
class Parrot : public Speaker, public Sayer {
public:
    int Says() const override { return 7; }
};

TEST_F(LifecycleTest, LookupsByTypeFindBasesAndInterfaces) {
    auto* object = GameObject::Create("perch");
    object->AddComponent<Quiet>();
    auto* parrot = object->AddComponent<Parrot>();
    for (int round = 0; round < 2; ++round) { // the second round answers from what the first found
        EXPECT_EQ(object->GetComponent<Parrot>(), parrot);
        EXPECT_EQ(object->GetComponent<Speaker>(), parrot);
        ASSERT_NE(object->GetComponent<Sayer>(), nullptr);
        EXPECT_EQ(object->GetComponent<Sayer>()->Says(), 7);
        EXPECT_EQ(object->GetComponent<Recorder>(), nullptr);
        EXPECT_EQ(object->GetComponents<Quiet>().size(), 2u);
        EXPECT_EQ(object->GetComponents<Sayer>().size(), 1u);
    }
    // Answers kept from the rounds above must not bring back the destroyed component.
    Object::DestroyImmediate(parrot);
    EXPECT_EQ(object->GetComponent<Speaker>(), nullptr);
    EXPECT_EQ(object->GetComponent<Sayer>(), nullptr);
}

// Destroys its target at once from its frame hook, then notes what it sees right after.
class Destroyer : public Recorder {
public:
    Weak<Object> target;

protected:
    void OnUpdate() override {
        // First, so that d.Update is recorded before the destruction begins.
        Recorder::OnUpdate();
        if (!target) return;
        // The target may be this component or an object above it. The lines below still read the
        // member target, so the component's storage has to last until the hook returns, even
        // though it already counts as destroyed.
        Object::DestroyImmediate(target.Get());
        const bool found = !FindObjectsOfType<Destroyer>().empty();
        // Any trace of the target adds a word, " live" or " found", and breaks the comparison with
        // the plain "returned".
        gEvents.push_back(std::string("returned") + (target ? " live" : "") + (found ? " found" : ""));
    }
};

TEST_F(LifecycleTest, DestroyImmediateFromAHookOfTheObjectItselfHappensAtOnce) {
    struct Case {
        const char* name;
        bool onChild;     // the destroying component sits on the child, else on the parent
        bool itself;      // it destroys itself, else the parent object
        Events events;
    };
    // The destroyer is added last, so its Update comes after both others. In the first two cases
    // nothing is left for Late; in the third only the component goes, so parent and child still
    // get theirs. In all of them "returned" follows the last Destroy, which shows that the call
    // finished the work itself.
    const Case cases[] = {
        {"from its object's hook", false, false,
         {"parent.Update", "child.Update", "d.Update", "parent.Disable", "d.Disable", "child.Disable",
          "child.Destroy", "parent.Destroy", "d.Destroy", "returned"}},
        {"from a child's hook", true, false,
         {"parent.Update", "child.Update", "d.Update", "parent.Disable", "child.Disable", "d.Disable",
          "child.Destroy", "d.Destroy", "parent.Destroy", "returned"}},
        {"by a component on itself", false, true,
         {"parent.Update", "child.Update", "d.Update", "d.Disable", "d.Destroy", "returned", "parent.Late",
          "child.Late"}},
    };
    for (const Case& c : cases) {
        // A runtime for each case, so that no object of an earlier one adds events.
        Runtime fresh;
        auto* parent = GameObject::Create("parent");
        parent->AddComponent<Recorder>();
        auto* child = GameObject::Create("child", parent->GetTransform());
        child->AddComponent<Recorder>();
        auto* destroyer = (c.onChild ? child : parent)->AddComponent<Destroyer>();
        destroyer->label = "d";
        // Gets the creation hooks and a first Update out of the way while target is still empty
        // and the destroyer does nothing.
        fresh.Step(0.001);
        Take();

        destroyer->target = c.itself ? static_cast<Object*>(destroyer) : parent;
        fresh.Step(0.001);
        // The caller saw the hooks done, the target none and finds missing it; nothing of it ran later.
        EXPECT_EQ(Take(), c.events) << c.name;
        fresh.Step(0.001);
        const Events after = Take();
        EXPECT_EQ(std::count(after.begin(), after.end(), "d.Update"), 0) << c.name;
        // Silent when the parent object was destroyed; when only the component went, the two
        // recorders still report.
        EXPECT_EQ(after.empty(), !c.itself) << c.name;
    }
}

TEST_F(LifecycleTest, AnObjectBeingDestroyedTakesNoNewChildren) {
    class Mourner : public Component {
    protected:
        void OnDestroy() override {
            // Tries both ways to gain a child during destruction: as the parent given at creation,
            // and through SetParent on an existing object.
            GameObject::Create("orphan", GetTransform());
            GameObject::Create("stray")->GetTransform()->SetParent(GetTransform());
        }
    };
    auto* barn = GameObject::Create("barn");
    barn->AddComponent<Mourner>();
    Object::DestroyImmediate(barn);
    for (const char* name : {"orphan", "stray"}) {
        GameObject* survivor = GameObject::Find(name);
        ASSERT_NE(survivor, nullptr) << name;
        // Both objects are made but stay without a parent, so they don't go down with the barn.
        EXPECT_EQ(survivor->GetTransform()->Parent(), nullptr) << name;
    }
    runtime.Step();
}

TEST_F(LifecycleTest, ThrowingHookEndsOnlyThatCall) {
    auto* bad = GameObject::Create("bad")->AddComponent<Recorder>();
    bad->throwInUpdate = true;
    auto* good = GameObject::Create("good")->AddComponent<Recorder>();
    runtime.StepFrames(3);
    // The exception is caught for each call and logged as an error. It neither disables the
    // component, which throws in all three frames, nor keeps the other from its update.
    EXPECT_EQ(bad->updates, 3);
    EXPECT_EQ(good->updates, 3);
    EXPECT_EQ(log.Count("boom"), 3);
    EXPECT_TRUE(log.Contains("boom", LogLevel::Error));
}

TEST_F(LifecycleTest, SingleLoadEndsOldScenesAndKeepsKeptObjects) {
    // The number is the index that Load(1) uses below to pick B.
    Scenes::Register({"A", 0, [](Scene) { GameObject::Create("inA")->AddComponent<Recorder>(); }});
    Scenes::Register({"B", 1, [](Scene) { GameObject::Create("inB")->AddComponent<Recorder>(); }});
    Scenes::Register({"Extra", 2, [](Scene) { GameObject::Create("inExtra")->AddComponent<Recorder>(); }});
    Scenes::Load("A");
    runtime.Step();
    auto* kept = GameObject::Create("kept");
    kept->AddComponent<Recorder>();
    // Moves the object out of A into a scene of its own, which Scenes::Count leaves out: the count
    // of 2 below is A and Extra.
    Object::DontDestroyOnLoad(kept);
    Weak<GameObject> inA = GameObject::Find("inA");
    Take();

    Scenes::Load("Extra", LoadSceneMode::Additive);
    runtime.Step(0.001);
    EXPECT_EQ(Scenes::Count(), 2);
    // An additive load leaves the active scene as it was.
    EXPECT_EQ(Scenes::GetActive().Name(), "A");
    EXPECT_TRUE(inA);
    EXPECT_EQ(GameObject::Find("inExtra")->GetScene().Name(), "Extra");

    // Without a mode the load is a single one: it ends A and Extra together, and B becomes active.
    Scenes::Load(1);
    runtime.Step(0.001);
    EXPECT_FALSE(inA);
    EXPECT_EQ(GameObject::Find("inExtra"), nullptr);
    ASSERT_NE(GameObject::Find("kept"), nullptr);
    EXPECT_EQ(kept->GetScene().Name(), "DontDestroyOnLoad");
    EXPECT_EQ(Scenes::Count(), 1);
    EXPECT_EQ(Scenes::GetActive().Name(), "B");
    EXPECT_DOUBLE_EQ(Time::TimeSinceLevelLoad(), 0.0);
    auto events = Take();
    // Looks for single events instead of a whole list, since only who was destroyed matters here.
    EXPECT_NE(std::find(events.begin(), events.end(), "inA.Destroy"), events.end());
    EXPECT_EQ(std::find(events.begin(), events.end(), "kept.Destroy"), events.end());
}

TEST_F(LifecycleTest, MissingSceneLogsAndReturns) {
    // An unknown name and an unknown index both give false, and the scene from before any load
    // stays active.
    EXPECT_FALSE(Scenes::Load("Nowhere"));
    EXPECT_FALSE(Scenes::Load(42));
    EXPECT_TRUE(log.Contains("Nowhere", LogLevel::Error));
    runtime.Step();
    EXPECT_EQ(Scenes::GetActive().Name(), "Untitled");
}

TEST_F(LifecycleTest, FixedStepsFollowGameTime) {
    class Counter : public Component {
    protected:
        void OnFixedUpdate() override { ++fixedSteps; }

    public:
        int fixedSteps = 0;
    };
    auto* counter = GameObject::Create("c")->AddComponent<Counter>();
    runtime.StepFrames(60); // one second at 60 fps: fifty 0.02 s steps
    EXPECT_EQ(counter->fixedSteps, 50);
    // Stops game time and with it the fixed steps. Real time and the frame count go on: 2 s and
    // 120 frames against 1 s of game time.
    Time::SetTimeScale(0);
    runtime.StepFrames(60);
    EXPECT_EQ(counter->fixedSteps, 50);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 2.0, 1e-9);
    EXPECT_NEAR(Time::TimeSinceStart(), 1.0, 1e-9);
    EXPECT_EQ(Time::FrameCount(), 120);
}

TEST_F(LifecycleTest, FindsFollowCreationOrderAndSkipInactive) {
    auto* first = GameObject::Create("x");
    first->SetTag("Animal");
    auto* second = GameObject::Create("x");
    second->SetTag("Animal");
    auto* q1 = first->AddComponent<Quiet>();
    auto* q2 = second->AddComponent<Quiet>();
    // Changes the order among siblings, which must not affect the finds: they go by creation.
    first->GetTransform()->SetAsLastSibling();
    EXPECT_EQ(GameObject::Find("x"), first);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Animal"), (std::vector<GameObject*>{first, second}));
    EXPECT_EQ(FindObjectsOfType<Quiet>(), (std::vector<Quiet*>{q1, q2}));
    first->SetActive(false);
    EXPECT_EQ(FindObjectOfType<Quiet>(), q2);
    // The argument lets inactive objects in, so the first one made is found again.
    EXPECT_EQ(FindObjectOfType<Quiet>(true), q1);
}

TEST(RuntimeDeterminism, TwoHeadlessRunsLogTheSameLines) {
    auto run = [] {
        // Each call of run has its own capture and runtime, both gone when it returns, so the
        // second run starts afresh. The capture comes first and also sees what the runtime logs
        // while starting.
        LogCapture capture;
        Runtime runtime;
        class Talker : public Component {
        protected:
            void OnUpdate() override {
                // Puts the date into the line, so two runs can match only if UtcNow follows the
                // steps and not the machine's clock.
                auto now = std::chrono::duration_cast<std::chrono::milliseconds>(Time::UtcNow().time_since_epoch());
                Debug::Log(std::to_string(Time::FrameCount()) + " " + std::to_string(now.count()) + " " +
                           std::to_string(Time::TimeSinceStart()));
            }
        };
        for (int i = 0; i < 3; ++i) GameObject::Create("t" + std::to_string(i))->AddComponent<Talker>();
        runtime.StepFrames(30);
        std::vector<std::string> lines;
        for (auto& entry : capture.Entries()) lines.push_back(entry.message);
        return lines;
    };
    auto first = run();
    // 3 talkers x 30 frames; any further line in the log would break the count.
    EXPECT_EQ(first.size(), 90u);
    EXPECT_EQ(first, run());
}

} // namespace

/*
 * Asks the factory for actors by addressable key and checks what the returned promise settles to.
 * A valid request stays pending until the runtime is stepped, while a missing or unsuitable key is
 * rejected within the call. Some failures show only once an instance is made, such as a template
 * without an actor or a parent that has gone. The last test covers how a factory joins and leaves
 * its collection.
 */
#include "actors/factories/addressable_actor_factory.h"

#include "actors/factories/actor_factory_controller.h"
#include "engine/assets/value_reference.h"
#include "engine/core/log.h"
#include "tests/support/actor_world.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;
using Farmyard::Testing::ActorKind;
using Farmyard::Testing::StepUntil;

// Members are built in the order they are declared, so the runtime exists before the actor kind,
// the factory and the pen are created, and it is destroyed after the log.
class AddressableActorFactoryTest : public ::testing::Test {
protected:
    Runtime runtime;
    LogCapture log;
    ActorKind cows = ActorKind::Make("Cow", "actors/cow");
    AddressableActorFactory* factory = GameObject::Create("Factory")->AddComponent<AddressableActorFactory>();
    Transform* pen = GameObject::Create("Pen")->GetTransform();
};

TEST_F(AddressableActorFactoryTest, LaterArgumentsAreToldApartByTheirKind) {
    // A quarter turn differs from the identity rotation, so a rotation that was ignored would
    // show.
    const Quaternion turned = Quaternion::Euler(0, 0, 90);
    auto* label = Assets::Create<TextAsset>("Label");
    struct Case {
        const char* name;
        ActorFactoryArguments args;
        Transform* parent;
        Vector3 position;
        Quaternion rotation;
    };
    // The first entry is the key, and the rest are recognised by type in whatever order they come.
    // What is not given falls back to no parent, the zero position and no rotation. In the last
    // case the second string is not taken for a key, nor the text asset for a parent.
    const std::vector<Case> cases = {
        {"key, parent, position", {"actors/cow", pen, Vector3(1, 2, 0)}, pen, {1, 2, 0}, Quaternion::Identity()},
        {"key, position, parent", {"actors/cow", Vector3(1, 2, 0), pen}, pen, {1, 2, 0}, Quaternion::Identity()},
        {"the later position wins", {"actors/cow", Vector3(1, 0, 0), Vector3(3, 0, 0)}, nullptr, {3, 0, 0},
         Quaternion::Identity()},
        {"other kinds are skipped",
         {"actors/cow", std::monostate(), turned, 7, 2.5f, std::string("barn"), static_cast<Object*>(label),
          Quillfen::OvistatContext()},
         nullptr,
         {0, 0, 0},
         turned},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Promise<Base2DActor*> made = factory->CreateActor(c.args);
        // Even a good request is not finished within the call, so the runtime must be stepped
        // before the value can be read.
        EXPECT_TRUE(made.IsPending());
        ASSERT_TRUE(StepUntil(runtime, [&] { return !made.IsPending(); }));
        ASSERT_TRUE(made.IsResolved());
        Base2DActor* cow = made.Value();
        ASSERT_NE(cow, nullptr);
        EXPECT_EQ(cow->Template(), cows.kind);
        EXPECT_EQ(cow->GetTransform()->Parent(), c.parent);
        EXPECT_EQ(cow->GetTransform()->Position(), c.position);
        EXPECT_EQ(cow->GetTransform()->Rotation(), c.rotation);
    }
}

// All the refusals are checked right after the call, without a step. They fall into three groups:
// the first argument is not a string, the string is not in the catalogue, or it names something
// other than an actor template.
TEST_F(AddressableActorFactoryTest, MissingOrUnknownKeyIsRefusedAtOnce) {
    // Keys come from save files: one that names a file, or a way out of a folder, is only a key
    // the catalogue does not know.
    Farmyard::Testing::TempFolder folder("factory_keys");
    const std::string existingFile = folder.PathOf("cow");
    // The unnamed stream is destroyed at the end of this statement, which closes the file, so it
    // is really on disk when its path is tried as a key.
    std::ofstream(existingFile) << "a file, not an asset";
    Addressables::RegisterScene("scenes/meadow", "Meadow");
    // It bears the very name of a valid key, to show that the argument's type decides and not its
    // name.
    auto* label = Assets::Create<TextAsset>("actors/cow");
    const std::string required = "addressable key required as an argument";
    const std::string notFound = "addressable key not found";
    const std::string notAnActor = "addressable key does not name an actor template";
    // An entry of the catalogue that is not an actor's template is never built.
    bool built = false;
    // The flag is captured by reference and read after the last frames of the test, so a build
    // that came late would be noticed too.
    Addressables::RegisterAsset("templates/manager", ObjectTemplate::Create("Manager", [&built](GameObject&) { built = true; }));
    struct Case {
        const char* name;
        ActorFactoryArguments args;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"no arguments", {}, required},
        {"an empty entry", {std::monostate(), std::string("actors/cow")}, required},
        {"a number", {7, std::string("actors/cow")}, required},
        {"an object named like the key", {static_cast<Object*>(label)}, required},
        {"the key second", {pen, std::string("actors/cow")}, required},
        {"an unknown key", {std::string("actors/unicorn")}, notFound},
        {"an empty key", {std::string()}, notFound},
        {"a file path", {existingFile}, notFound},
        {"a parent folder", {std::string("../actors/cow")}, notFound},
        {"a scene", {std::string("scenes/meadow")}, notAnActor},
        {"another kind of template", {std::string("templates/manager")}, notAnActor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without clearing, an error logged for an earlier case would satisfy the check for this
        // one.
        log.Clear();
        Promise<Base2DActor*> made = factory->CreateActor(c.args);
        ASSERT_TRUE(made.IsRejected());
        EXPECT_EQ(made.Error(), c.error);
        EXPECT_TRUE(log.Contains("[AddressableActorFactory.CreateActor]", LogLevel::Error));
    }
    // A few frames pass so that an instance wrongly queued by a refused request would have time to
    // appear.
    runtime.StepFrames(3);
    EXPECT_EQ(FindObjectOfType<Base2DActor>(), nullptr);
    EXPECT_FALSE(built);
}

TEST_F(AddressableActorFactoryTest, WhatTheInstantiationGivesSettlesThePromise) {
    // Registered as an actor's template, it makes no actor: what it made does not stay.
    AddressableActorFactory::RegisterTemplate("props/fence", ObjectTemplate::Create("Fence", [](GameObject&) {}));
    Promise<Base2DActor*> fence = factory->CreateActor("props/fence");
    ASSERT_TRUE(StepUntil(runtime, [&] { return !fence.IsPending(); }));
    EXPECT_TRUE(fence.IsRejected());
    EXPECT_EQ(fence.Error(), "addressable key does not name an actor template");
    EXPECT_TRUE(log.Contains("'props/fence' made no Base2DActor", LogLevel::Error));
    // The rejected instance may still be there when the promise settles, so one more frame passes
    // before its clone is looked for.
    runtime.Step();
    EXPECT_EQ(GameObject::Find("Fence(Clone)"), nullptr);

    // A parent gone before the instance is made.
    Promise<Base2DActor*> orphan = factory->CreateActor("actors/cow", pen);
    // The pen is destroyed while the request is pending. The promise is then rejected; the cow is
    // not made without a parent instead.
    Object::DestroyImmediate(pen->GetGameObject());
    ASSERT_TRUE(StepUntil(runtime, [&] { return !orphan.IsPending(); }));
    EXPECT_TRUE(orphan.IsRejected());
    EXPECT_EQ(orphan.Error(), "failed to create instance");
}

TEST_F(AddressableActorFactoryTest, FactoryIsInItsCollectionWhileItLives) {
    auto* factories = Assets::Create<ActorFactoryCollection>("Factories");
    AddressableActorFactory* second;
    {
        // The collection is assigned after the component is added but still inside the build
        // scope. Once the scope closes, the factory can be found in it without a frame in between.
        BuildScope building;
        second = GameObject::Create("Second")->AddComponent<AddressableActorFactory>();
        second->_collection = factories;
    }
    EXPECT_EQ(factories->FirstActiveAndEnabled(), second);
    Object::Destroy(second->GetGameObject());
    runtime.Step();
    // Destroy takes effect during the step. The fixture's own factory was never given this
    // collection, so the count drops from one to zero.
    EXPECT_EQ(factories->Count(), 0);
}

} // namespace

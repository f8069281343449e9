/*
 * Builds small hierarchies and checks the path text of a transform and the order of depth-first
 * walks over a subtree, one scene or all loaded scenes. NamesOf turns a walk into names to
 * compare. A walk reads the hierarchy as it advances, so several tests keep an iterator while
 * objects are added or destroyed and check what the rest of the walk yields.
 */
#include "core/utilities/transform_extensions.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Engine;
using Veltra::Utilities::TransformExtensions;
using Veltra::Utilities::TransformWalk;

using Names = std::vector<std::string>;

Names NamesOf(TransformWalk walk) {
    Names names;
    for (Transform* t : walk) names.push_back(t->GetGameObject()->GetName());
    return names;
}

// Without a parent the object becomes a root.
GameObject* Make(const char* name, GameObject* parent = nullptr) {
    return GameObject::Create(name, parent ? parent->GetTransform() : nullptr);
}

class TransformExtensionsTest : public ::testing::Test {
protected:
    Runtime runtime;
};

TEST_F(TransformExtensionsTest, PathRunsFromTheRootDown) {
    GameObject* root = Make("Root");
    GameObject* hand = Make("Hand", Make("Arm", root));
    EXPECT_EQ(TransformExtensions::GetPath(hand->GetTransform()), "Root/Arm/Hand");
    EXPECT_EQ(TransformExtensions::GetPath(root->GetTransform()), "Root");
}

TEST_F(TransformExtensionsTest, WalksVisitParentsBeforeChildrenInHierarchyOrder) {
    GameObject* root = Make("Root");
    GameObject* arm = Make("Arm", root);
    Make("Hand", arm);
    Make("Thumb", arm);
    Make("Leg", root);
    // A second root: it has no place in the walk below Arm and comes last in the walk over the
    // scene.
    Make("Tree");
    EXPECT_EQ(NamesOf(TransformExtensions::GetAllChildren(arm->GetTransform())), (Names{"Arm", "Hand", "Thumb"}));
    EXPECT_EQ(NamesOf(TransformExtensions::GetAllTransformsInScene(Scenes::GetActive())),
              (Names{"Root", "Arm", "Hand", "Thumb", "Leg", "Tree"}));

    // Lazy: a child added before the walk reaches its parent is seen; each begin() starts over.
    TransformWalk walk = TransformExtensions::GetAllChildren(root->GetTransform());
    // The iterator already stands on Root when the new objects are added, but Root's children have
    // not been asked for yet.
    auto it = walk.begin();
    EXPECT_EQ((*it)->GetGameObject()->GetName(), "Root");
    // The inner call runs first, so Tail hangs under Root and Late under Tail; both come after
    // Leg.
    Make("Late", Make("Tail", root));
    Names seen;
    for (; it != walk.end(); ++it) seen.push_back((*it)->GetGameObject()->GetName());
    EXPECT_EQ(seen, (Names{"Root", "Arm", "Hand", "Thumb", "Leg", "Tail", "Late"}));
    EXPECT_EQ(NamesOf(walk).size(), 7u);
}

TEST_F(TransformExtensionsTest, SceneWalksSkipUnloadedScenesAndDestroyedObjects) {
    Scenes::Register({"Barn", 0, [](Scene) { Make("Cow"); }});
    Scenes::Register({"Field", 1, [](Scene) { Make("Plough"); }});
    Scenes::Load("Barn");
    runtime.Step();
    // Taken before the second scene is loaded, and kept to name Barn after it has been unloaded.
    const Scene barn = Scenes::GetActive();
    Scenes::Load("Field", LoadSceneMode::Additive);
    runtime.Step();
    EXPECT_EQ(NamesOf(TransformExtensions::GetAllTransformsInScenes()), (Names{"Cow", "Plough"}));

    TransformWalk walk = TransformExtensions::GetAllTransformsInScenes();
    auto it = walk.begin();
    // The iterator stands on Cow. Plough lies ahead in the other scene and must be passed over,
    // not yielded as a destroyed object.
    Object::DestroyImmediate(GameObject::Find("Plough"));
    Names seen;
    for (; it != walk.end(); ++it) seen.push_back((*it)->GetGameObject()->GetName());
    EXPECT_EQ(seen, (Names{"Cow"}));

    Scenes::Unload(barn);
    runtime.Step();
    // A handle to an unloaded scene gives an empty walk, not a failure.
    EXPECT_TRUE(NamesOf(TransformExtensions::GetAllTransformsInScene(barn)).empty());
}

// What the loop body destroys is gone from the rest of the walk, the object just yielded and its
// children included; the walk goes on with the next one.
TEST_F(TransformExtensionsTest, AWalkGoesOnWhenTheObjectJustYieldedIsDestroyed) {
    struct Case {
        const char* destroyed;
        Names expected;
    };
    // Destroying Arm takes Hand and Finger along and the walk resumes at Leg; destroying Hand
    // loses just Finger; destroying Root leaves nothing to visit.
    for (const Case& c : {Case{"Arm", {"Root", "Arm", "Leg"}}, Case{"Hand", {"Root", "Arm", "Hand", "Leg"}},
                          Case{"Root", {"Root"}}}) {
        SCOPED_TRACE(c.destroyed);
        GameObject* root = Make("Root");
        GameObject* arm = Make("Arm", root);
        Make("Finger", Make("Hand", arm));
        Make("Leg", root);
        Names seen;
        for (Transform* t : TransformExtensions::GetAllChildren(root->GetTransform())) {
            // The name is read before the object is destroyed, and t is not touched afterwards.
            seen.push_back(t->GetGameObject()->GetName());
            if (seen.back() == c.destroyed) Object::DestroyImmediate(t->GetGameObject());
        }
        EXPECT_EQ(seen, c.expected);
        // Clears what the case left, so the next one starts without an old Root. After the Root
        // case there is nothing to find.
        if (GameObject* left = GameObject::Find("Root")) Object::DestroyImmediate(left);
    }
}

} // namespace

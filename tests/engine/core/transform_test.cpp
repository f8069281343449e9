/*
 * Checks how transforms combine down a parent chain, how a change above reaches the children, and
 * what reparenting preserves. Objects are created inside a local Runtime, and poses are compared
 * within a small tolerance because rotations go through floating point. Local setters on a parent
 * change what its children report in world space, and PoseVersion is the cheap way for a reader to
 * notice that.
 */
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

using namespace Engine;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(TransformTest, WorldPoseComposesThroughParents) {
    Runtime runtime;
    auto* parent = GameObject::Create("parent")->GetTransform();
    auto* child = GameObject::Create("child", parent)->GetTransform();
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalRotation(Quaternion::Euler(0, 0, 90));
    parent->SetLocalScale({2, 2, 2});
    child->SetLocalPosition({1, 0, 0});
    // The local point is scaled, then rotated, then moved: (1,0,0) becomes (2,0,0), a quarter turn
    // about z makes it (0,2,0), and the parent's position brings it to (10,2,0).
    ExpectNear(child->Position(), {10, 2, 0});
    ExpectNear(parent->InverseTransformPoint({10, 2, 0}), {1, 0, 0});
    ExpectNear(child->InverseTransformPoint({10, 2, 0}), {0, 0, 0});
    child->SetPosition({0, 0, 0});
    ExpectNear(child->Position(), {0, 0, 0});
    // Moving the parent moves the child and flags it as changed.
    child->SetHasChanged(false);
    parent->SetLocalPosition({0, 0, 0});
    EXPECT_TRUE(child->HasChanged());
    // Putting the child at the world origin left it 10 to the left of its parent, which is local
    // (0,5,0) under the turn and scale. That local value stays, so the parent's move to the origin
    // carries the child to x = -10.
    ExpectNear(child->Position(), {-10, 0, 0});
}

// Readers that skip work while the count stays put rely on it moving at every change above
// them since their last read, however many changes went unread.
TEST(TransformTest, PoseVersionMovesWithEveryChangeSinceTheLastRead) {
    Runtime runtime;
    auto* root = GameObject::Create("root")->GetTransform();
    auto* mid = GameObject::Create("mid", root)->GetTransform();
    auto* leaf = GameObject::Create("leaf", mid)->GetTransform();
    auto* sibling = GameObject::Create("sibling", root)->GetTransform();
    const auto readLeaf = [&] {
        leaf->Position();
        return leaf->PoseVersion();
    };
    // Position is read before the version so that pending changes are settled and the number is a
    // true baseline.
    std::uint32_t seen = readLeaf();
    leaf->Rotation();
    sibling->SetLocalPosition({3, 0, 0});
    EXPECT_EQ(readLeaf(), seen) << "a read or a sibling's move is no change";
    for (const auto& change : std::vector<std::function<void()>>{
             [&] { root->SetLocalPosition({1, 0, 0}); },
             [&] { mid->SetLocalRotation(Quaternion::Euler(0, 0, 30)); },
             [&] { root->SetLocalScale({2, 2, 2}); },
             // Unread changes above, then one more after only the root was read.
             [&] {
                 mid->SetLocalPosition({0, 1, 0});
                 root->SetLocalPosition({2, 0, 0});
                 // This read settles root alone; leaf still has to report the changes it has not
                 // seen.
                 root->Position();
                 root->SetLocalPosition({4, 0, 0});
             },
             [&] { leaf->SetParent(sibling); },
         }) {
        seen = readLeaf();
        change();
        // The version is asked for without reading a pose first, so it must itself account for
        // changes still unread.
        EXPECT_NE(leaf->PoseVersion(), seen);
    }
}

TEST(TransformTest, ReparentingKeepsWorldPoseOrLocalValues) {
    Runtime runtime;
    auto* a = GameObject::Create("a")->GetTransform();
    auto* b = GameObject::Create("b")->GetTransform();
    auto* item = GameObject::Create("item")->GetTransform();
    a->SetPosition({5, 5, 0});
    item->SetPosition({6, 5, 0});
    item->SetParent(a);
    // The world position is kept by default, so the local one becomes the difference from the
    // parent: 6 - 5 = 1.
    ExpectNear(item->LocalPosition(), {1, 0, 0});
    ExpectNear(item->Position(), {6, 5, 0});
    item->SetParent(b, false);
    // With false the local (1,0,0) is kept instead, and since b sits at the origin the world
    // position becomes the same value.
    ExpectNear(item->Position(), {1, 0, 0});
    EXPECT_EQ(b->ChildCount(), 1);
    EXPECT_EQ(a->ChildCount(), 0);
    // A cycle is refused.
    b->SetParent(item);
    // item is already a child of b, so b stays a root.
    EXPECT_EQ(b->Parent(), nullptr);
    item->SetParent(nullptr);
    EXPECT_EQ(item->GetGameObject()->GetScene(), Scenes::GetActive());
    EXPECT_EQ(a->Find("item"), nullptr);
}

TEST(TransformTest, ParentingUnderInactiveObjectDeactivatesInHierarchy) {
    Runtime runtime;
    auto* off = GameObject::Create("off");
    off->SetActive(false);
    auto* item = GameObject::Create("item");
    item->GetTransform()->SetParent(off->GetTransform());
    EXPECT_FALSE(item->ActiveInHierarchy());
    item->GetTransform()->SetParent(nullptr);
    // item's own active flag was never touched, so leaving the inactive parent is enough to bring
    // it back.
    EXPECT_TRUE(item->ActiveInHierarchy());
}

} // namespace

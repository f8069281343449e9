/*
 * Checks a tree of shared nodes: visiting order, flattening, lookup by value or index, and the
 * parent link once a child is removed or its parent is gone.
 */
#include "core/utilities/tree_node.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Node = Veltra::Patterns::TreeNode<int>;

std::vector<int> Flattened(const Node& node) {
    std::vector<int> values;
    for (int value : node.Flatten()) values.push_back(value);
    return values;
}

TEST(TreeNodeTest, WalksAreDepthFirstInChildOrder) {
    Node root(1);
    // Values repeat on purpose: 3 goes under the first child and another 2 under the second.
    // Traverse visits all six nodes, while Flatten drops the later 1 and 2.
    auto children = root.AddChildren(2, 1, 4);
    children[0]->AddChild(3);
    children[1]->AddChild(2);

    std::vector<int> visited;
    root.Traverse([&](int value) { visited.push_back(value); });
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 1, 2, 4}));
    EXPECT_EQ(Flattened(root), (std::vector<int>{1, 2, 3, 4}));
    // Two nodes hold 2; the first in walk order is returned.
    EXPECT_EQ(root.FindNodeWithValue(2), children[0].get());
    EXPECT_EQ(root.FindNodeWithValue(9), nullptr);
    EXPECT_EQ(root[2], children[2].get());
    EXPECT_EQ(children[0]->Parent(), &root);
}

TEST(TreeNodeTest, RemovedChildLivesOnAndParentLinksNeverDangle) {
    Engine::LogCapture log;
    auto root = std::make_unique<Node>(1);
    auto kept = root->AddChild(2);
    Node other(7);
    EXPECT_FALSE(root->RemoveChild(&other));
    EXPECT_EQ(root->Children().size(), 1u);
    EXPECT_TRUE(root->RemoveChild(kept.get()));
    EXPECT_TRUE(root->Children().empty());
    // Removal takes the node off the child list but leaves its parent link, which turns null when
    // the parent is destroyed.
    EXPECT_EQ(kept->Parent(), root.get());

    root.reset();
    EXPECT_EQ(kept->Parent(), nullptr);
    // An index with no child gives null and logs an error.
    EXPECT_EQ((*kept)[0], nullptr);
    EXPECT_TRUE(log.Contains("[TreeNode]", Engine::LogLevel::Error));
}

} // namespace

// Counter recipes against the counted inventory and against id lists, tag recipes fed one item
// at a time, and the ingredient display above a machine.

#include "items/recipes/counter_recipe.h"
#include "items/recipes/recipe_ingredient_display.h"
#include "items/recipes/tag_recipe.h"

#include "core/tags/tag.h"
#include "core/tags/tag_container.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "flow/game_modes/menu_game_mode.h"
#include "tests/support/game_mode_world.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;

// Shorthand for one ingredient in the case tables; Recipe turns it into a real one by looking up
// the template of that id.
struct Need {
    const char* id;
    int count;
};

// One mode serves a whole test, and its inventory carries over from one case to the next.
class CounterRecipeTest : public ::testing::Test {
protected:
    // Both ids are set up in the world before the mode is made from it.
    CounterRecipeTest() : world(Farmyard::Testing::GameModeWorld::Build()) {
        for (const char* id : {"apple", "pear"}) world.Count(id, 0, 0, 99);
        mode = world.MakeMode();
    }
    CounterRecipe* Recipe(const std::vector<Need>& needs) {
        auto* recipe = Assets::Create<CounterRecipe>("Recipe");
        // The empty middle part is the ingredient's tag query. These ingredients are told by their
        // template alone.
        for (const Need& need : needs) recipe->_ingredients.push_back({Assets::Find<ActorTemplate>(need.id), {}, need.count});
        return recipe;
    }
    // Sets only the ids it is given; any other keeps what the previous case left. A row must
    // therefore stock every id whose count it checks afterwards.
    void Stock(const std::map<std::string, int>& stock) {
        for (const auto& [id, count] : stock) mode->SetInventoryStat(id, count, false);
    }

    // Members are built in this order and destroyed in reverse, so the runtime exists before the
    // log capture and the world and outlives both.
    Runtime runtime;
    LogCapture log;
    Farmyard::Testing::GameModeWorld world;
    MenuGameMode* mode = nullptr;
};

TEST_F(CounterRecipeTest, VerifiesAgainstTheCountedInventoryAndConsumesWhatItVerified) {
    // Consuming goes ingredient by ingredient. With 3 apples and two entries of 2, the sum of 4 is
    // not covered, so verifying fails; the first entry still takes 2, and the second finds 1 and
    // takes nothing, which leaves 1. In "short by two" the apples stay at 1 because 3 are asked,
    // while the pear is taken.
    const struct {
        const char* name;
        std::vector<Need> needs;
        std::map<std::string, int> stock;
        bool verified;
        std::map<std::string, int> afterConsume;
    } cases[] = {
        {"two apples", {{"apple", 2}}, {{"apple", 3}}, true, {{"apple", 1}}},
        {"an apple and a pear", {{"apple", 1}, {"pear", 1}}, {{"apple", 1}, {"pear", 1}}, true, {{"apple", 0}, {"pear", 0}}},
        // Each entry alone is covered, their sum is not.
        {"one id named twice, short", {{"apple", 2}, {"apple", 2}}, {{"apple", 3}}, false, {{"apple", 1}}},
        {"one id named twice, covered", {{"apple", 2}, {"apple", 2}}, {{"apple", 4}}, true, {{"apple", 0}}},
        {"short by two", {{"apple", 3}, {"pear", 1}}, {{"apple", 1}, {"pear", 1}}, false, {{"apple", 1}, {"pear", 0}}},
        {"nothing needed", {}, {{"apple", 0}}, true, {{"apple", 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Stock(c.stock);
        CounterRecipe* recipe = Recipe(c.needs);
        // The verdict does not gate the consuming below: it runs for the failing rows as well, and
        // they pin down what a partial consume leaves.
        EXPECT_EQ(recipe->VerifyIngredients(*mode), c.verified);
        // Consuming takes only what each ingredient's stock still covers.
        recipe->ConsumeIngredients(*mode);
        for (const auto& [id, count] : c.afterConsume) EXPECT_EQ(mode->GetInventoryStat(id, -1), count) << id;
    }
    // A recipe that is not covered is a normal answer and logs no error.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(CounterRecipeTest, VerifiesAgainstAnIdListAndConsumingRemovesEveryMatchingEntry) {
    // Three apples, one pear and an egg that no recipe here asks for.
    const std::vector<std::string> ids{"apple", "pear", "apple", "apple", "egg"};
    // Exactly enough passes, and the spare egg does no harm.
    EXPECT_TRUE(Recipe({{"apple", 3}, {"pear", 1}})->VerifyIngredients(ids));
    // The two entries add up to 4 apples against the 3 in the list.
    EXPECT_FALSE(Recipe({{"apple", 2}, {"apple", 2}})->VerifyIngredients(ids)) << "one id named twice needs both counts";
    EXPECT_FALSE(Recipe({{"pear", 2}})->VerifyIngredients(ids));

    std::vector<std::string> left = ids;
    // The list is edited in place, hence the copy. The needed count plays no part: one apple is
    // asked and all three go, unlike the inventory, which loses only the count. The rest keep
    // their order.
    Recipe({{"apple", 1}})->ConsumeIngredients(left);
    EXPECT_EQ(left, (std::vector<std::string>{"pear", "egg"}));
}

// The recipe asks for two items matching A and one matching B, three in all. Since an item may
// match both queries, the number of items and the number of covered counts can differ, which is
// what the test turns on.
class TagRecipeTest : public ::testing::Test {
protected:
    // Queries for A and for B; an item "both" carries both tags, "onlyA" the first.
    TagRecipeTest() {
        a = Query("A");
        b = Query("B");
        both = Item("Both", {"A", "B"});
        onlyA = Item("OnlyA", {"A"});
        recipe = Assets::Create<TagRecipe>("Recipe");
        recipe->_ingredients = {{a, 2}, {b, 1}};
    }
    // Gives a query over a single tag; its other fields keep their defaults.
    static Tags::TagQuery* Query(const char* tag) {
        auto* query = Assets::Create<Tags::TagQuery>(std::string("Query") + tag);
        query->queryTags = Assets::Create<Tags::TagContainer>(std::string("QueryTags") + tag,
                                                              std::vector<Tags::Tag*>{Tags::Tag::CreateTag(tag)});
        return query;
    }
    static Tags::TagContainer* Item(const char* name, const std::vector<const char*>& tags) {
        std::vector<Tags::Tag*> made;
        // Query and Item each call CreateTag with the same names, and the matches rely on tags
        // made from equal names being matched.
        for (const char* tag : tags) made.push_back(Tags::Tag::CreateTag(tag));
        return Assets::Create<Tags::TagContainer>(name, made);
    }
    // A container is its own storage here.
    struct Holder : Tags::ITagContainerStorage {
        Tags::TagContainer* tags;
        explicit Holder(Tags::TagContainer* t) : tags(t) {}
        Tags::TagContainer* GetTagContainer() override { return tags; }
    };

    Runtime runtime;
    LogCapture log;
    Tags::TagQuery* a = nullptr;
    Tags::TagQuery* b = nullptr;
    Tags::TagContainer* both = nullptr;
    Tags::TagContainer* onlyA = nullptr;
    TagRecipe* recipe = nullptr;
};

TEST_F(TagRecipeTest, AnItemMatchingTwoIngredientsCountsTowardBoth) {
    Holder first(both), second(both), plain(onlyA);
    // The sum of the counts, 2 + 1, not the number of entries.
    EXPECT_EQ(recipe->GetIngredientCount(), 3);

    // With one double item collected, A stands at 1 of 2 and B at 1 of 1. Another double item is
    // still wanted, for A alone.
    EXPECT_TRUE(recipe->NeedsIngredient(both, {&first}));
    EXPECT_TRUE(recipe->NeedsIngredient(onlyA, {&first}));
    EXPECT_TRUE(log.Contains("[TagRecipe] Ingredient is necessary to complete recipe."));
    // Two double items bring A to 2 of 2 and cover B, so nothing more is wanted, not even an item
    // carrying only A.
    EXPECT_FALSE(recipe->NeedsIngredient(both, {&first, &second}));
    EXPECT_FALSE(recipe->NeedsIngredient(onlyA, {&first, &second}));
    EXPECT_TRUE(log.Contains("[TagRecipe] Ingredient is not necessary to complete recipe."));

    // Without the exact flag it is enough that each count is reached: A has 2 of 2, B has 2 of 1.
    EXPECT_TRUE(recipe->VerifyIngredients({&first, &second}, false));
    // With the flag the number of items must also equal the total of 3, so two fail and four fail
    // although both ingredients are covered.
    EXPECT_TRUE(recipe->VerifyIngredients({&first, &second, &plain}, true));
    EXPECT_FALSE(recipe->VerifyIngredients({&first, &second}, true)) << "two items for three counts";
    // The same holder listed twice counts as two items; the list is not reduced to distinct ones.
    EXPECT_FALSE(recipe->VerifyIngredients({&first, &second, &plain, &plain}, true)) << "one too many";
    EXPECT_FALSE(recipe->VerifyIngredients({&plain, &plain}, false)) << "nothing carries B";
}

TEST(RecipeIngredientDisplayTest, ShowsThePictureAndACountFromTwoAndSpreadsByIndex) {
    Runtime runtime;
    LogCapture log;
    // Stays open to the end of the test, so the display is wired up and driven by direct calls
    // inside it.
    BuildScope building;
    GameObject* row = GameObject::Create("Row");
    RectTransform::Ensure(row);
    GameObject* pictureObject = GameObject::Create("Picture", row->GetTransform());
    auto* picture = pictureObject->AddComponent<Image>();
    // The label is a child of the picture's object, which also carries the display. Hiding that
    // object hides the label with it, so the label's own flag is checked separately.
    auto* label = GameObject::Create("Count", pictureObject->GetTransform())->AddComponent<Text>();
    auto* display = pictureObject->AddComponent<RecipeIngredientDisplay>();
    display->ingredientSpriteDisplay = picture;
    display->ingredientCountDisplay = label;
    auto* apple = Assets::Create<ActorTemplate>("Apple");
    // The sprite has no texture; only its identity is compared.
    apple->previewSprite = Sprite::Create(nullptr, Rect(0, 0, 40, 40));

    display->SetIngredient({apple, {}, 1});
    EXPECT_EQ(picture->GetSprite(), apple->previewSprite.Get());
    EXPECT_TRUE(pictureObject->ActiveSelf());
    EXPECT_FALSE(label->GetGameObject()->ActiveSelf()) << "a count of one shows no label";
    // Set over the previous ingredient without clearing, so the label has to come back by itself.
    display->SetIngredient({apple, {}, 3});
    EXPECT_TRUE(label->GetGameObject()->ActiveSelf());
    EXPECT_EQ(label->GetText(), "x3");

    RectTransform* rect = RectTransform::Ensure(pictureObject);
    // The second number is the last index, not the count of ingredients. The anchor is index /
    // maxIndex: of three, index 1 lies at 1 / 2 = 0.5 and index 2 at 1. A single ingredient, 0 of
    // 0, has no such quotient and goes to the middle.
    const struct {
        int index, maxIndex;
        float x;
    } positions[] = {{0, 0, 0.5f}, {0, 2, 0}, {1, 2, 0.5f}, {2, 2, 1}};
    for (const auto& p : positions) {
        display->SetPositionBasedOnIndex(p.index, p.maxIndex);
        EXPECT_FLOAT_EQ(rect->AnchorMin().x, p.x) << p.index << " of " << p.maxIndex;
        // Both anchors get the same x, so the picture is moved along the row and not stretched
        // across it.
        EXPECT_FLOAT_EQ(rect->AnchorMax().x, p.x);
        EXPECT_FLOAT_EQ(rect->AnchorMin().y, 0.5f);
    }

    // Neither a template nor a query: the old picture stays, with an error.
    display->SetIngredient({{}, {}, 1});
    EXPECT_EQ(picture->GetSprite(), apple->previewSprite.Get());
    EXPECT_TRUE(log.Contains("[RecipeIngredientDisplay] Asked to display an ingredient with no preview sprite", LogLevel::Error));
    display->ClearIngredient();
    // Clearing forgets the ingredient as well as hiding the picture and the label.
    EXPECT_FALSE(display->CurrentIngredient().has_value());
    EXPECT_FALSE(pictureObject->ActiveSelf());
    EXPECT_FALSE(label->GetGameObject()->ActiveSelf());
}

} // namespace

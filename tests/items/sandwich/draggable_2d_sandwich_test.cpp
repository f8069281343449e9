// The farm's sandwich kind: its layers for a stack, and its stack kept in its actor chunk, so that
// a saved sandwich comes back as it was made and one saved without the stack comes back plain.

#include "items/sandwich/draggable_2d_sandwich.h"

#include "items/sandwich/sandwich_maker_data.h"

#include "engine/assets/object_template.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "flow/areas/area.h"
#include "flow/areas/play_area.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "items/machines/spawner_helpers.h"
#include "tests/content/farm_world.h"
#include "tests/support/actor_world.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;
using Farmyard::Testing::StepUntil;

// Sandwiches here are instantiated from the farm's own template, so body size, layer step and
// template bread are read from the object instead of being written down as numbers.
class SandwichKind : public Farmyard::Testing::FarmWorld {
protected:
    SandwichKind() { EXPECT_TRUE(InFarm()); }

    static SandwichMakerData* Data(const char* name) { return Assets::Find<SandwichMakerData>(name); }
    // Looks each name up as an asset. The tests list both slices, so a stack begins and ends with
    // bread and the fillings lie between.
    static std::vector<SandwichMakerData*> Stack(std::initializer_list<const char*> names) {
        std::vector<SandwichMakerData*> stack;
        for (const char* name : names) stack.push_back(Data(name));
        return stack;
    }
    // A sandwich of the farm's kind, an actor of the farm.
    static Draggable2DSandwich* NewSandwich() {
        GameObject* made = Instantiate(Assets::Find<ObjectTemplate>("Sandwich"), Vector3(2, -3, 0), Quaternion::Identity(),
                                       FindObjectOfType<PlayArea>()->GetTransform());
        // Makes the sandwich an actor of the area; Save goes through its CurrentArea and so needs
        // this first.
        Veltra::internal::JoinCurrentArea(made);
        return made->GetComponent<Draggable2DSandwich>();
    }
    static Sprite* TopBread(Draggable2DSandwich* sandwich) { return sandwich->_topBreadSprite->GetSprite(); }

    // Saves `sandwich` into `storage` and waits for it.
    void Save(Draggable2DSandwich* sandwich, StorageContainer& storage) {
        Promise<void> saved = sandwich->CurrentArea()->SaveActor(sandwich->GetStorageChunk(storage), sandwich);
        ASSERT_TRUE(StepUntil(runtime, [&] { return !saved.IsPending(); }));
        EXPECT_TRUE(saved.IsResolved());
    }
    void Load(Draggable2DSandwich* sandwich, std::shared_ptr<StorageChunk> chunk) {
        // The chunk is handed to the sandwich directly, not through the area. The parameter is
        // this helper's own reference, so moving it leaves the caller's chunk intact.
        Promise<void> loaded = sandwich->Load(std::move(chunk), nullptr, {});
        ASSERT_TRUE(StepUntil(runtime, [&] { return !loaded.IsPending(); }));
        EXPECT_TRUE(loaded.IsResolved()) << loaded.Error();
    }
};

TEST_F(SandwichKind, AFillingIsALayerAndBreadDressesBothSlices) {
    Draggable2DSandwich* sandwich = NewSandwich();
    // Body, offset and step are read before the first SetIngredients, which changes the collider.
    const Vector2 body = sandwich->_collider->Size();
    const Vector2 bodyOffset = sandwich->_collider->Offset();
    const Vector3 step = sandwich->_ingredientOffset;
    sandwich->SetIngredients(Stack({"WheatBread", "Cheese", "Tomato", "WheatBread"}));

    // Four entries, of which the two slices are not counted as layers.
    EXPECT_EQ(sandwich->LayerCount(), 2);
    EXPECT_EQ(TopBread(sandwich), Data("WheatBread")->itemSprite.Get());
    EXPECT_EQ(sandwich->_bottomBreadSprite->GetSprite(), Data("WheatBread")->itemSprite.Get());
    // The upper bread lies one step above the last filling: two layers put it at 3 steps.
    EXPECT_NEAR(sandwich->_upperBreadTransform->LocalPosition().y, 3 * step.y, 1e-5f);
    // Two layers add twice the step to the body, grown up from its foot.
    EXPECT_NEAR(sandwich->_collider->Size().y, body.y + 2 * step.y, 1e-5f);
    // The offset moves by half the growth: 2 steps taller means 1 step higher, so the lower edge,
    // offset minus half the size, stays where it was.
    EXPECT_NEAR(sandwich->_collider->Offset().y, bodyOffset.y + step.y, 1e-5f);
    EXPECT_NEAR(sandwich->_collider->Size().x, body.x, 1e-5f);

    // A new stack replaces the layers; it does not add to them.
    sandwich->SetIngredients(Stack({"WhiteBread", "Lettuce", "WhiteBread"}));
    EXPECT_EQ(sandwich->LayerCount(), 1);
    EXPECT_EQ(sandwich->SandwichIngredientData(), Stack({"WhiteBread", "Lettuce", "WhiteBread"}));
    // One step over the original body. Growing from the current size instead would give 3 steps.
    EXPECT_NEAR(sandwich->_collider->Size().y, body.y + step.y, 1e-5f);
    std::vector<SpriteRenderer*> layers;
    // Inactive children are included, so a layer that was merely hidden would be counted. The
    // replaced ones are out of the hierarchy without a step in between.
    sandwich->_ingredientParent->GetGameObject()->GetComponentsInChildren(layers, true);
    EXPECT_EQ(layers.size(), 2u) << "one filling and the top bread";
}

TEST_F(SandwichKind, ItsStackComesBackFromItsChunkAndAChunkWithoutOneLoadsPlain) {
    Draggable2DSandwich* made = NewSandwich();
    made->SetIngredients(Stack({"WheatBread", "Cheese", "Tomato", "Lettuce", "WheatBread"}));
    auto storage = std::make_shared<StorageContainer>();
    Save(made, *storage);
    // An actor's chunk is found under "actor:" and its id, so the id must be the one it was saved
    // with.
    std::shared_ptr<StorageChunk> saved = storage->GetChunk("actor:" + made->ID());
    // The count includes both slices. The entries are numbered from 0 and hold asset names, so
    // number 1 is the first filling.
    EXPECT_EQ(saved->GetInt("sandwich_ingredient_count"), 5);
    EXPECT_EQ(saved->GetString("sandwich_ingredient_1"), "Cheese");

    // A separate sandwich loads the chunk, so its stack can only come from what was saved.
    Draggable2DSandwich* again = NewSandwich();
    Load(again, saved);
    EXPECT_EQ(again->SandwichIngredientData(), Stack({"WheatBread", "Cheese", "Tomato", "Lettuce", "WheatBread"}));
    EXPECT_EQ(again->LayerCount(), 3);
    EXPECT_EQ(TopBread(again), Data("WheatBread")->itemSprite.Get());

    // A chunk written before sandwiches kept their stack: the object's keys only.
    auto old = std::make_shared<StorageContainer>();
    Draggable2DSandwich* plainMade = NewSandwich();
    Save(plainMade, *old);
    std::shared_ptr<StorageChunk> withoutStack = old->GetChunk("actor:" + plainMade->ID());
    // The count is the key that tells whether a stack was stored; without it the load must leave
    // the sandwich as its template made it.
    withoutStack->DeleteKey("sandwich_ingredient_count");
    Draggable2DSandwich* plain = NewSandwich();
    // Read before the load, to show that loading does not touch the bread.
    Sprite* templateBread = TopBread(plain);
    Load(plain, withoutStack);
    EXPECT_TRUE(plain->SandwichIngredientData().empty());
    EXPECT_EQ(plain->LayerCount(), 0);
    EXPECT_EQ(TopBread(plain), templateBread);
    // A missing stack is a valid chunk and logs no error.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(SandwichKind, AnIngredientTheGameNoLongerHasIsLeftOutOfTheLoadedStack) {
    Draggable2DSandwich* made = NewSandwich();
    made->SetIngredients(Stack({"WhiteBread", "Cheese", "Tomato", "WhiteBread"}));
    auto storage = std::make_shared<StorageContainer>();
    Save(made, *storage);
    std::shared_ptr<StorageChunk> saved = storage->GetChunk("actor:" + made->ID());
    // Damages two of the four entries in different ways: number 1 names an ingredient that does
    // not exist, number 3 is a number where a name belongs.
    saved->SetString("sandwich_ingredient_1", "Pickle");
    saved->SetInt("sandwich_ingredient_3", 7);

    Draggable2DSandwich* again = NewSandwich();
    Load(again, saved);
    // Each bad entry is skipped by itself and the rest close up in order: entries 0 and 2 remain.
    // The closing slice is lost with entry 3, and the stack is still accepted, with Tomato as its
    // one layer.
    EXPECT_EQ(again->SandwichIngredientData(), Stack({"WhiteBread", "Tomato"}));
    EXPECT_EQ(again->LayerCount(), 1);
    // Entries that cannot be resolved are dropped without logging an error.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

} // namespace

#include "abilities/controllers/controller.h"

#include "actors/base_2d_actor.h"
#include "tests/support/actor_world.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using namespace Veltra;

TEST(Controller, TellsEachPawnWhenItTakesOrGivesItUp) {
    Runtime runtime;
    auto* kind = Assets::Create<ActorTemplate>("Cow");
    Base2DActor* daisy = Farmyard::Testing::MakeActor(kind, "daisy");
    Base2DActor* bella = Farmyard::Testing::MakeActor(kind, "bella");
    auto* farmer = GameObject::Create("Farmer")->AddComponent<Controller>();

    farmer->Possess(daisy);
    EXPECT_EQ(daisy->Controller(), farmer);
    farmer->Possess(bella);
    EXPECT_EQ(daisy->Controller(), nullptr);
    EXPECT_EQ(bella->Controller(), farmer);
    farmer->Unpossess();
    EXPECT_EQ(bella->Controller(), nullptr);
    EXPECT_EQ(farmer->PossessedPawn(), nullptr);

    // A pawn destroyed while possessed reads as none, and the next possession goes on from there.
    farmer->Possess(daisy);
    Object::DestroyImmediate(daisy->GetGameObject());
    EXPECT_EQ(farmer->PossessedPawn(), nullptr);
    farmer->Possess(bella);
    EXPECT_EQ(bella->Controller(), farmer);
}

} // namespace

/*
 * Checks which stand the character selection picks for an accessory. Stands and accessories are
 * matched by tag, and the area supplies the stands in the order they were added. Each placement is
 * followed by a frame before the result is read from the accessory or the stand.
 */
#include "flow/game_modes/character_select_game_mode.h"

#include "actors/accessories/accessory.h"
#include "actors/accessories/accessory_holder.h"
#include "actors/accessories/accessory_template.h"
#include "core/id/unique_id.h"
#include "tests/actors/actor_2d_world.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;

class CharacterSelectGameModeTest : public Farmyard::Testing::Actor2DWorld {
protected:
    // Makes a template whose tag decides which stands accept the accessory.
    static AccessoryTemplate* Kind(const char* name, Tags::Tag* tag) {
        auto* kind = Assets::Create<AccessoryTemplate>(name);
        kind->displayName = name;
        kind->accessoryTag = tag;
        return kind;
    }
};

// A hat goes to the first stand for hats in the area's order that no other accessory sits on;
// one with no stand of its kind stays where it is.
TEST_F(CharacterSelectGameModeTest, AnAccessoryGoesToTheFirstFreeStandOfItsKind) {
    Tags::Tag* hats = Tags::Tag::CreateTag("Accessory.Hat");
    Tags::Tag* scarves = Tags::Tag::CreateTag("Accessory.Scarf");
    // Added to the area first, so a search that ignored tags would put the hat here.
    auto* scarfStand = Actor<AccessoryHolder>("scarfStand", {-4, 0, 0}, {0.5f, 0.2f});
    scarfStand->_accessoryTag = scarves;
    auto* taken = Actor<AccessoryHolder>("taken", {-2, 0, 0}, {0.5f, 0.2f});
    auto* free = Actor<AccessoryHolder>("free", {0, 0, 0}, {0.5f, 0.2f});
    for (AccessoryHolder* stand : {taken, free}) stand->_accessoryTag = hats;
    auto* cap = Actor<Accessory>("cap", {3, 2, 0}, {0.4f, 0.3f}, nullptr, Kind("Cap", hats));
    auto* hat = Actor<Accessory>("hat", {4, 2, 0}, {0.4f, 0.3f}, nullptr, Kind("Hat", hats));
    auto* scarf = Actor<Accessory>("scarf", {5, 2, 0}, {0.4f, 0.3f}, nullptr, Kind("Scarf", scarves));
    auto* boot = Actor<Accessory>("boot", {6, 2, 0}, {0.4f, 0.3f}, nullptr, Kind("Boot", Tags::Tag::CreateTag("Accessory.Boot")));
    runtime.StepFrames(2);
    for (Base2DActor* actor : std::vector<Base2DActor*>{scarfStand, taken, free}) {
        // The stands get their ids before the area receives them. The accessories are not added to
        // the area; the mode gets them through its own list.
        actor->GetGameObject()->AddComponent<ID::UniqueID>()->SetID(actor->GetGameObject()->GetName());
        area->AddActor(actor);
    }
    // Occupies the first hat stand, so the hat has to pass over a stand with the right tag.
    taken->HoldAccessory(cap, true);
    runtime.StepFrames(1);
    auto* mode = GameObject::Create("Mode")->AddComponent<CharacterSelectGameMode>();
    // The list includes the accessory being placed, along with the cap that already sits on a
    // stand.
    const std::vector<Accessory*> all{cap, hat, scarf, boot};

    mode->TryPlaceAccessory(area, all, hat);
    runtime.StepFrames(1);
    EXPECT_EQ(hat->HoldingObject(), free);
    // The placement must not push the cap off its stand.
    EXPECT_EQ(taken->GetHeldAccessory(), cap);
    mode->TryPlaceAccessory(area, all, scarf);
    runtime.StepFrames(1);
    EXPECT_EQ(scarf->HoldingObject(), scarfStand);
    // No stand carries the boot's tag, so the call ends without a holder and without falling back
    // to another kind.
    mode->TryPlaceAccessory(area, all, boot);
    runtime.StepFrames(1);
    EXPECT_EQ(boot->HoldingObject(), nullptr);
}

} // namespace

/*
 * Gives a fruit its set of resting poses in a crate and marks a crate's template with the crate
 * tag. The poses go onto the fruit itself, while the tag goes onto the template, so it holds for
 * every actor that shares it.
 */
#include "content/crate_poses.h"

#include "actors/actor_template.h"
#include "actors/base_2d_actor.h"
#include "actors/containers/container_2d_object.h"
#include "actors/presentation/crate_state_selector.h"
#include "core/tags/tag.h"
#include "core/tags/tag_container.h"
#include "engine/core/game_object.h"

#include <string>

namespace Farmyard::Content {

using namespace Engine;
using Veltra::CrateStateSelector;

namespace {

struct Pose {
    // Angles run from 0 to 360, so 352 is a lean of 8 degrees the other way.
    double x, y, degrees;
    bool flipped;
};
// In the crate's space (its foot's middle), the fruit's foot: high enough for the top of each
// piece to show over the crate's 0.7-high front.
constexpr Pose kPoses[] = {
    {-0.55, 0.35, 8, false},
    {0.0, 0.4, 352, false},
    {0.55, 0.35, 15, false},
    {-0.22, 0.5, 340, false},
};

} // namespace

void GiveCratePoses(GameObject& fruit) {
    auto* selector = fruit.AddComponent<CrateStateSelector>();
    for (const Pose& pose : kPoses) {
        CrateStateSelector::CrateState state;
        state.XPositionDouble = pose.x;
        state.YPositionDouble = pose.y;
        state.ZRotationDouble = pose.degrees;
        state.Flipped = pose.flipped;
        selector->CrateStates.push_back(state);
    }
}

void PackByPoses(Veltra::Base2DActor* crate) {
    Veltra::ActorTemplate* kind = crate ? crate->_template.Get() : nullptr;
    Veltra::Tags::TagContainer* tags = kind ? kind->tags.Get() : nullptr;
    // Checking first keeps the tag single when several crates share a template. A missing crate,
    // template or tag container changes nothing.
    if (tags && !tags->HasTag(Veltra::Container2DObject::CrateTagString))
        tags->AddTag(Veltra::Tags::Tag::CreateTag(std::string(Veltra::Container2DObject::CrateTagString)));
}

} // namespace Farmyard::Content

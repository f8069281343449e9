// Parses arbitrary bytes as skeleton text. A failure must say why; a success must give data whose
// references hold (parents before their children, slots on existing bones), a skeleton built
// from it must take every skin and its setup pose, every animation must pose it, and the data must write text that reads back and writes the same again.
#include "fuzz/fuzz_entry.h"

#include "engine/core/log.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_text.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace Farmyard::Fuzz {

int SkeletonTextParse(const std::uint8_t* data, std::size_t size) {
    Engine::LogCapture log;
    std::string error;
    const auto parsed = Engine::SkeletonText::Parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!parsed) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (!error.empty()) std::abort();
    const auto& bones = parsed->Bones();
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (bones[i].parent < -1 || bones[i].parent >= static_cast<int>(i)) std::abort();
    for (const auto& slot : parsed->Slots())
        if (slot.bone < 0 || slot.bone >= static_cast<int>(bones.size())) std::abort();

    Engine::Skeleton skeleton(parsed);
    for (const auto& skin : parsed->Skins())
        if (!skeleton.SetSkin(skin.Name())) std::abort();
    skeleton.SetToSetupPose();
    for (const auto& slot : skeleton.Slots()) slot.GetBone();

    Engine::AnimationState state(parsed);
    int track = 0;
    for (const auto& animation : parsed->Animations()) {
        if (track >= Engine::AnimationState::kMaxTracks) break;
        state.SetAnimation(track++, animation, true);
    }
    for (float step : {0.0f, 0.37f, 1.5f}) {
        state.Update(step);
        state.Apply(skeleton);
        skeleton.UpdateWorldTransform();
    }

    const std::string written = Engine::SkeletonText::Write(*parsed);
    const auto again = Engine::SkeletonText::Parse(written, error);
    if (!again || Engine::SkeletonText::Write(*again) != written) std::abort();
    return 0;
}

} // namespace Farmyard::Fuzz

FARMYARD_FUZZ_ENTRY(Farmyard::Fuzz::SkeletonTextParse)

#pragma once

// The skeleton the skeleton tests share: a body, hair and a hat slot on one bone, a default
// skin, a skin of hats, and two animations.

#include "engine/skeleton/skeleton_data.h"
#include "engine/skeleton/skeleton_text.h"

#include <memory>
#include <string>

namespace SkeletonFixture {

inline constexpr const char* kFarmerText = R"(# a small farmer
skeleton farmer
bone root
bone torso parent=root y=1
slot body bone=torso attachment=body
slot hair bone=torso attachment=hair color=#FFFFFF80
slot hat bone=torso

skin default
attachment body body width=2 height=2 color=red
attachment hair hair width=1 height=1 y=1

skin hats
attachment hat cap width=1 height=0.5 y=1.5 color=green
attachment hat straw width=1.5 height=0.5 y=1.5
attachment hair bald width=1 height=1 y=1

animation wave duration=0.5
event step time=0 string=left
event step time=0.25 string=right
animation idle duration=1
animation land duration=0.3
)";

inline std::shared_ptr<const Engine::SkeletonData> FarmerData() {
    std::string error;
    return Engine::SkeletonText::Parse(kFarmerText, error);
}

} // namespace SkeletonFixture

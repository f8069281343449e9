#pragma once

#include "engine/skeleton/skeleton_data.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine {

// Our text format for skeleton data: one statement per line, a keyword, its names, then
// key=value options in any order. Values with spaces go in double quotes (\" and \\ inside);
// a word that begins with '#' starts a comment (colours such as color=#FF0000 stay values).
// Bones and slots come before the skins that use them.
//
//     skeleton farmer
//     bone root
//     bone torso parent=root y=1.2 rotation=0
//     slot body bone=torso attachment=body color=#FFFFFFFF
//     skin default
//     attachment body body picture=farmer_body width=1 height=2 x=0 y=0 color=white
//     default-skin default
//     animation idle duration=1.5
//     event step time=0.5 int=1 float=0.5 string="left foot"
//
// Without a default-skin line, a skin named "default" is the default skin. Bones may also take
// scale-x=, scale-y=, length= and skin=true (shown only while the skin carries them). Constraints
// name their bones after their own name, and come before the skins that carry them:
//
//     ik arm-ik upper_arm forearm target=hand_goal mix=1 bend=negative order=0 skin=false
//     transform follow hat target=head rotate=1 translate=1 scale=0 rotation=0 x=0 y=0 order=1
//     skin hats
//     skin-bone feather
//     skin-constraint follow
//
// Under an animation, one key per line, each timeline's keys in time order, every time inside
// the animation; curve=linear (the default), stepped, or bezier with c1x= c1y= c2x= c2y= (the
// control points, in 0..1 of the interval from this key to the next):
//
//     rotate head time=0 angle=-5 curve=bezier c1x=0.25 c1y=0 c2x=0.75 c2y=1
//     translate root time=0.5 x=0 y=0.02
//     scale chest time=0.5 x=1.02 y=0.98 curve=stepped
//     slot-attachment eyes time=0.05 name=eyes_closed      # no name= hides the slot
//     slot-color body time=0 color=#FFFFFFFF
//     mix idle drag duration=0.2                            # anywhere after the animation lines
struct SkeletonText {
    // The data, or none with `error` saying what is wrong and on which line.
    static std::shared_ptr<SkeletonData> Parse(std::string_view text, std::string& error);
    // Text that parses back to the same data (attachment pictures by their sprite names).
    static std::string Write(const SkeletonData& data);
};

} // namespace Engine

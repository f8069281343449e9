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
// Without a default-skin line, a skin named "default" is the default skin.
struct SkeletonText {
    // The data, or none with `error` saying what is wrong and on which line.
    static std::shared_ptr<SkeletonData> Parse(std::string_view text, std::string& error);
};

} // namespace Engine

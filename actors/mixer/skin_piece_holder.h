#pragma once

#include "actors/mixer/char_mixer.h"
#include "engine/core/component.h"
#include "engine/skeleton/skin.h"

#include <string>

namespace Engine {
class SkeletonRenderer;
}

namespace Veltra {

// Shows one category's piece on its own world skeleton, on an object tagged "MixMatchBodyPart".
class SkinPieceHolder : public Engine::Component {
public:
    static constexpr const char* Tag = "MixMatchBodyPart";

    CharMixer::ItemType itemType = CharMixer::ItemType::accessories;
    std::string activeSkin;
    // The last confirmed piece.
    std::string oldSkin;

    // Shows the piece alone; a name the skeleton does not have shows nothing and is logged.
    void UpdateCombinedSkin(const std::string& activeSkinName);
    void InitilazieHolder(const std::string& skinUrl);

    Engine::SkeletonRenderer* Skeleton() const { return _skeleton.Get(); }

protected:
    void OnCreate() override;

private:
    Engine::SkeletonRenderer* EnsureSkeleton();

    Engine::Weak<Engine::SkeletonRenderer> _skeleton;
    Engine::Skin _baseSkin{"character-base"};
};

} // namespace Veltra

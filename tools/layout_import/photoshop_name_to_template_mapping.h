#pragma once

#include "engine/assets/addressables.h"
#include "engine/assets/asset.h"
#include "engine/core/object.h"
#include "engine/math/vector2.h"
#include "engine/render/sprite.h"

#include <string>
#include <vector>

namespace Veltra::LayoutImport {

// For one exported layer name: the object templates and sprites that may replace its
// placeholder, chosen by matching sizes. A mapping with an inner mapping answers every query
// from the innermost one of its chain.
class PhotoshopNameToTemplateMapping : public Engine::AssetType<PhotoshopNameToTemplateMapping> {
public:
    static constexpr float OversizedTextureThreshold = 1024; // pixels
    static constexpr float PixelWiggleRoom = 3;              // pixels
    static constexpr float RatioWiggleRoom = 0.1f;

    const std::vector<Engine::AssetReference>& InnerPossibleTemplates() const;
    const std::vector<Engine::Weak<Engine::Sprite>>& InnerPossibleSprites() const;
    // Some template reference is set.
    bool HasValidTemplate() const;
    // Some sprite is set.
    bool HasValidSprite() const;
    // Within 3 pixels each way; a texture of 1024 pixels or more a side matches by aspect
    // ratio alone (within 0.1). `size` in pixels.
    bool SpriteIsMatchForSpecifiedSize(const Engine::Sprite* sprite, Engine::Vector2 size) const;
    bool SpriteIsMatchForAnyRegisteredSize(const Engine::Sprite* sprite) const;
    // None when no sprite matches.
    Engine::Sprite* GetFirstSpriteMatch(Engine::Vector2 size) const;

    std::string PhotoshopName;
    std::vector<Engine::AssetReference> PossibleTemplates;
    Engine::Weak<PhotoshopNameToTemplateMapping> InnerMapping;
    std::vector<Engine::Vector2> SizesRegistered;
    std::vector<Engine::Weak<Engine::Sprite>> PossibleSprites;
    bool CompletelyIgnoreThis = false;

private:
    // The end of the inner chain; a chain that loops ends at the last mapping before the loop.
    const PhotoshopNameToTemplateMapping& Innermost() const;
};

} // namespace Veltra::LayoutImport

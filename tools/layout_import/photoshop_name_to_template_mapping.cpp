/*
 * Decides which registered sprites or templates could stand in for an exported layer, by comparing
 * sizes in pixels. A query first follows the inner mappings to the end of their chain and reads
 * the lists found there, so the lists of an outer mapping are not consulted while its inner one is
 * alive. The test of one sprite against one size is the base of both the any-size query and the
 * first-match query.
 */
#include "tools/layout_import/photoshop_name_to_template_mapping.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cmath>

namespace Veltra::LayoutImport {

const PhotoshopNameToTemplateMapping& PhotoshopNameToTemplateMapping::Innermost() const {
    // The chain starts with this mapping itself, so a mapping that names itself as its inner one
    // stops at once and answers from its own lists.
    std::vector<const PhotoshopNameToTemplateMapping*> chain{this};
    const PhotoshopNameToTemplateMapping* current = this;
    while (const PhotoshopNameToTemplateMapping* inner = current->InnerMapping.Get()) {
        if (std::find(chain.begin(), chain.end(), inner) != chain.end()) {
            Engine::Debug::LogError("[PhotoshopNameToTemplateMapping] the inner mappings of '" + PhotoshopName +
                                    "' loop; answering from the last one before the loop");
            break;
        }
        chain.push_back(inner);
        current = inner;
    }
    return *current;
}

const std::vector<Engine::AssetReference>& PhotoshopNameToTemplateMapping::InnerPossibleTemplates() const {
    return Innermost().PossibleTemplates;
}

const std::vector<Engine::Weak<Engine::Sprite>>& PhotoshopNameToTemplateMapping::InnerPossibleSprites() const {
    return Innermost().PossibleSprites;
}

bool PhotoshopNameToTemplateMapping::HasValidTemplate() const {
    const auto& templates = InnerPossibleTemplates();
    // Only the GUID is looked at and nothing is loaded, so a reference counts as soon as it has
    // one.
    return std::any_of(templates.begin(), templates.end(),
                       [](const Engine::AssetReference& reference) { return !reference.AssetGUID().empty(); });
}

bool PhotoshopNameToTemplateMapping::HasValidSprite() const {
    const auto& sprites = InnerPossibleSprites();
    return std::any_of(sprites.begin(), sprites.end(), [](const Engine::Weak<Engine::Sprite>& s) { return s.Get(); });
}

bool PhotoshopNameToTemplateMapping::SpriteIsMatchForSpecifiedSize(const Engine::Sprite* sprite,
                                                                   Engine::Vector2 size) const {
    const PhotoshopNameToTemplateMapping& mapping = Innermost();
    if (&mapping != this) return mapping.SpriteIsMatchForSpecifiedSize(sprite, size);
    if (!sprite) return false;
    const float w = sprite->GetRect().width;
    const float h = sprite->GetRect().height;
    // One long side on either the requested size or the sprite is enough to switch to the ratio
    // test.
    const bool oversized = size.x >= OversizedTextureThreshold || size.y >= OversizedTextureThreshold ||
                           w >= OversizedTextureThreshold || h >= OversizedTextureThreshold;
    // A 2048x1024 request accepts a 1024x512 sprite, since both ratios are 2, although the pixel
    // test would miss by 1024. A zero height gives infinity or NaN, and neither passes the
    // comparison.
    if (oversized) return std::abs(size.x / size.y - w / h) <= RatioWiggleRoom;
    // Both limits are inclusive: for 100x50 a sprite of 103x47 matches and one of 104x50 does not.
    return std::abs(size.x - w) <= PixelWiggleRoom && std::abs(size.y - h) <= PixelWiggleRoom;
}

bool PhotoshopNameToTemplateMapping::SpriteIsMatchForAnyRegisteredSize(const Engine::Sprite* sprite) const {
    const PhotoshopNameToTemplateMapping& mapping = Innermost();
    return std::any_of(mapping.SizesRegistered.begin(), mapping.SizesRegistered.end(),
                       [&](Engine::Vector2 size) { return mapping.SpriteIsMatchForSpecifiedSize(sprite, size); });
}

Engine::Sprite* PhotoshopNameToTemplateMapping::GetFirstSpriteMatch(Engine::Vector2 size) const {
    const PhotoshopNameToTemplateMapping& mapping = Innermost();
    // List order decides, not closeness: for 100x50, a 103x50 sprite listed before an exact one is
    // returned.
    for (const auto& weak : mapping.PossibleSprites)
        if (Engine::Sprite* sprite = weak.Get(); sprite && mapping.SpriteIsMatchForSpecifiedSize(sprite, size))
            return sprite;
    return nullptr;
}

} // namespace Veltra::LayoutImport

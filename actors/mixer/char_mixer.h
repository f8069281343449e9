#pragma once

#include "engine/core/component.h"
#include "engine/skeleton/skin.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Material;
class SkeletonGraphic;
class Texture2D;
} // namespace Engine

namespace Veltra {

// Dresses the character shown on a UI skeleton on the same object: a base look (face, eyes,
// nose, hair) with a hat, clothes, trousers and a bag over it. Confirming repacks the look into
// one texture and saves the choice into the character's actor chunk.
class CharMixer : public Engine::Component {
public:
    // The categories are also the prefixes of the skin names: a skin belongs to a category
    // when its name contains the category's name.
    enum class ItemType { accessories = 0, clothes = 1, legs = 2, bag = 3 };
    static const char* NameOf(ItemType type);

    std::string baseSkin = "skin-base";
    std::string eyelidsSkin = "eyelids/girly";
    std::vector<std::string> hairSkins{"hair/brown", "hair/blue", "hair/pink", "hair/short-red", "hair/long-blue-with-scarf"};
    int activeHairIndex = 0;
    std::vector<std::string> eyesSkins{"eyes/violet", "eyes/green", "eyes/yellow"};
    int activeEyesIndex = 0;
    std::vector<std::string> noseSkins{"nose/short", "nose/long"};
    int activeNoseIndex = 0;
    std::string clothesSkin = "clothes/hoodie-orange";
    std::string pantsSkin = "legs/pants-jeans";
    std::string bagSkin;
    std::string hatSkin = "accessories/hat-red-yellow";

    Engine::Skin characterSkin{"character-combined"};
    Engine::Weak<Engine::Material> runtimeMaterial;
    Engine::Weak<Engine::Texture2D> runtimeAtlas;
    // Hat, clothes and trousers of the last confirmed choice; none before the first.
    std::vector<std::string> activeSkins;

    const std::string& ID() const { return _id; }
    void SetID(std::string id) { _id = std::move(id); }

    void Equip(const std::string& itemSkin, ItemType itemType);
    // Hat, clothes and trousers from the first three entries (a missing entry counts as empty).
    void setActiveSkinData(const std::vector<std::string>& skins);
    void InitliazeMixer();
    // Confirm: repack and save.
    void OptimizeSkin();
    // Cancel: back to the last confirmed hat, clothes and trousers.
    void ReturnToOldSkin();
    // The worn skin of a category; none for the bag or another value.
    std::optional<std::string> UpdateHighLightSkin(ItemType type) const;

    void UpdateCharacterSkin();
    void UpdateCombinedSkin();
    // "isCostume" and the three skin keys in the character's actor chunk; nothing without an ID.
    void SaveSkinData() const;

    Engine::SkeletonGraphic* Graphic() const { return _graphic.Get(); }

protected:
    void OnCreate() override;
    void OnDestroy() override;

    // Where the twin mixer differs: it builds the base look when the combined one needs it, and
    // saves nothing after a repack.
    bool _buildsBaseWhenMissing = false;
    bool _savesAfterRepack = true;

private:
    Engine::SkeletonGraphic* EnsureGraphic();
    // Adds the named skin of the data; a name not found is logged and skipped.
    void AddNamed(Engine::Skin& into, const std::string& name);
    void ReleaseRuntimeAssets();

    std::string _id;
    Engine::Weak<Engine::SkeletonGraphic> _graphic;
    Engine::Skin _baseCharacterSkin{"character-base"};
    bool _hasBaseSkin = false;
};

} // namespace Veltra

/*
 * Checks that an outline object shows the mesh of the renderer above it, drawn with outline
 * materials looked up in a mapping collection. The outline finds its reference when it is built,
 * then refreshes when the skeleton rebuilds or, for a plain mesh renderer, at every frame. A
 * refresh translates the reference's materials one by one and keeps their places. Successful
 * look-ups are remembered per material object and shared between collections, so the order in
 * which collections are asked matters.
 */
#include "actors/characters/character_outline.h"

#include "actors/presentation/character_outline_mapping_collection.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_data_asset.h"
#include "tests/engine/skeleton/farmer_skeleton.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Engine;
using Veltra::CharacterOutline;
using Veltra::CharacterOutlineMapping;
using Veltra::CharacterOutlineMappingCollection;

class CharacterOutlineTest : public ::testing::Test {
protected:
    // Sets up the mapping most tests use: Skin to SkinOutline and Hat to HatOutline. Look-ups go
    // by name, so the names given here matter as much as the pointers.
    CharacterOutlineTest() {
        skin = Assets::Create<Material>("Skin");
        skinOutline = Assets::Create<Material>("SkinOutline");
        hat = Assets::Create<Material>("Hat");
        hatOutline = Assets::Create<Material>("HatOutline");
        collection = Collection({{skin, skinOutline}, {hat, hatOutline}});
    }

    // Each pair is the material on the character first and its outline material second.
    static CharacterOutlineMappingCollection* Collection(std::vector<std::pair<Material*, Material*>> pairs) {
        auto* made = Assets::Create<CharacterOutlineMappingCollection>("Outlines");
        for (auto [from, to] : pairs) {
            auto* mapping = Assets::Create<CharacterOutlineMapping>();
            mapping->CharacterPartsMaterial = from;
            mapping->CharacterOutlineMaterial = to;
            made->Add(mapping);
        }
        return made;
    }

    // Gives the skeleton one shared material, skin, which is drawn wherever a slot has no custom
    // material. The build scope lasts until the return, so the asset and the material are both set
    // inside it.
    SkeletonAnimation* Character() {
        BuildScope build;
        auto* asset = Assets::Create<SkeletonDataAsset>("farmer");
        asset->SetText(SkeletonFixture::kFarmerText);
        auto* character = GameObject::Create("farmer")->AddComponent<SkeletonAnimation>();
        character->SetSkeletonDataAsset(asset);
        character->SetSharedMaterial(skin);
        return character;
    }

    // An outline object of its own, with its renderer, as content places it.
    CharacterOutline* OutlineUnder(Transform* parent, CharacterOutlineMappingCollection* mappings) {
        // Stays open until the return, because the collection can only be assigned after the
        // outline component has been added.
        BuildScope build;
        GameObject* object = GameObject::Create("Outline", parent);
        object->AddComponent<MeshFilter>();
        object->AddComponent<MeshRenderer>();
        auto* outline = object->AddComponent<CharacterOutline>();
        outline->OutlineCollection = mappings;
        return outline;
    }

    // Null entries are kept, so a material without a mapping shows up as a hole at its own index.
    static std::vector<Material*> Materials(const MeshRenderer& renderer) {
        std::vector<Material*> materials;
        for (const auto& material : renderer.SharedMaterials()) materials.push_back(material.Get());
        return materials;
    }

    // Declared first, so it exists before the constructor body creates any asset and is destroyed
    // after the other members.
    Runtime runtime;
    LogCapture log;
    Material *skin, *skinOutline, *hat, *hatOutline;
    CharacterOutlineMappingCollection* collection;
};

TEST_F(CharacterOutlineTest, FindsTheSkeletonAboveAndFollowsEveryRebuild) {
    SkeletonAnimation* character = Character();
    CharacterOutline* outline = OutlineUnder(character->GetTransform(), collection);
    // No frame has run yet: the reference is already found when OutlineUnder returns.
    EXPECT_EQ(outline->referenceRenderer.Get(), character);
    EXPECT_TRUE(outline->updateViaSkeletonCallback);

    character->GetSkeleton()->SetSkin("hats");
    character->GetSkeleton()->SetAttachment("hat", "cap");
    // A material of its own for this slot splits the character's materials into two, skin and then
    // hat, and the outline's list has to follow in that order.
    character->GetSkeleton()->FindSlot("hat")->SetCustomMaterial(hat);
    runtime.Step();
    // Compares pointers: the outline shares the character's mesh object and does not copy it.
    EXPECT_EQ(outline->GetComponent<MeshFilter>()->SharedMesh(), character->GetMesh());
    EXPECT_EQ(Materials(*outline->Renderer()), (std::vector<Material*>{skinOutline, hatOutline}));

    // Back to a single material, so the outline's list must shrink from two entries to one, with
    // no hatOutline left at the end.
    character->GetSkeleton()->FindSlot("hat")->SetCustomMaterial(nullptr);
    runtime.Step();
    EXPECT_EQ(Materials(*outline->Renderer()), (std::vector<Material*>{skinOutline}));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(CharacterOutlineTest, WithNoRendererAboveItStaysInert) {
    CharacterOutline* outline = OutlineUnder(GameObject::Create("empty")->GetTransform(), collection);
    runtime.StepFrames(3);
    // The outline's own object carries a mesh filter and a renderer, so the null also shows that
    // it does not take itself as the reference.
    EXPECT_EQ(outline->referenceMeshFilter.Get(), nullptr);
    EXPECT_EQ(outline->GetComponent<MeshFilter>()->SharedMesh(), nullptr);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(CharacterOutlineTest, AnUnmappedMaterialLeavesAHoleAndIsReportedAtEveryRefresh) {
    // A plain mesh renderer has no skeleton to listen to: the outline refreshes every frame.
    GameObject* statue = GameObject::Create("statue");
    statue->AddComponent<MeshFilter>();
    auto* renderer = statue->AddComponent<MeshRenderer>();
    auto* stone = Assets::Create<Material>("Stone");
    // One mapped material and one unmapped, so a single refresh shows both results.
    renderer->SetSharedMaterials({skin, stone});
    CharacterOutline* outline = OutlineUnder(statue->GetTransform(), collection);
    EXPECT_FALSE(outline->updateViaSkeletonCallback);

    runtime.StepFrames(2);
    // The place of Stone stays in the list as null, which keeps the indices in step with those of
    // the statue.
    EXPECT_EQ(Materials(*outline->Renderer()), (std::vector<Material*>{skinOutline, nullptr}));
    // Two frames give two refreshes and one message in each: a failed look-up is not remembered,
    // so it is tried and reported again.
    EXPECT_EQ(log.Count("[CharacterOutlineMappingCollection] No matching material found for a material named Stone"), 2);
}

TEST_F(CharacterOutlineTest, TheFirstCollectionToResolveAMaterialDecidesForAll) {
    // Contradicts the fixture's collection on purpose: the same skin leads to hatOutline here and
    // to skinOutline there.
    auto* other = Collection({{skin, hatOutline}});
    // This call has to come first. It stores skinOutline for skin, and the other collection then
    // returns that instead of its own hatOutline.
    EXPECT_EQ(collection->GetMatchingMaterial(skin), skinOutline);
    EXPECT_EQ(other->GetMatchingMaterial(skin), skinOutline);

    // Matched by name, remembered by object: a copy with the same name gets its own entry.
    Material* copy = Assets::Create<Material>("Skin");
    // Now the other collection is asked first, so hatOutline is stored for the copy, and the
    // fixture's collection returns it too although its own mapping for that name says skinOutline.
    EXPECT_EQ(other->GetMatchingMaterial(copy), hatOutline);
    EXPECT_EQ(collection->GetMatchingMaterial(copy), hatOutline);
}

} // namespace

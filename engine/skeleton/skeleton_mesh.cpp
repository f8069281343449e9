/*
 * Turns the visible attachments in a range of slots into one mesh, with four vertices and two
 * triangles for each. Quads are appended in slot order, which keeps the draw order. The data
 * gathers in shared scratch buffers and replaces the mesh's content at the end, while texture runs
 * and the material list are built up along the way.
 */
#include "engine/skeleton/skeleton_mesh.h"

#include "engine/assets/asset.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"
#include "engine/skeleton/skeleton.h"

#include <algorithm>

namespace Engine::internal {

namespace {

// Reused between rebuilds; skeletons are only drawn on the main thread.
struct Scratch {
    std::vector<Vector3> vertices;
    std::vector<Color> colors;
    std::vector<Vector2> uvs;
    std::vector<int> triangles;
    std::vector<MeshTextureRun> runs;
};

Scratch& Buffers() {
    // Clearing keeps the vectors' capacity, so repeated builds seldom allocate. The next call
    // empties what this one returned, so two builds must not overlap.
    static Scratch scratch;
    scratch.vertices.clear();
    scratch.colors.clear();
    scratch.uvs.clear();
    scratch.triangles.clear();
    scratch.runs.clear();
    return scratch;
}

Sprite* PictureOf(const Attachment& attachment) {
    // A direct sprite reference wins over the name. The name's result is not stored, so it is
    // looked up again at each build.
    if (Sprite* sprite = attachment.sprite.Get()) return sprite;
    return attachment.spriteName.empty() ? nullptr : Assets::Find<Sprite>(attachment.spriteName);
}

} // namespace

void BuildSkeletonMesh(const Skeleton& skeleton, int first, int last, Material* fallback, Mesh& mesh,
                       std::vector<Weak<Material>>& materials, float scale) {
    Scratch& out = Buffers();
    materials.clear();
    const auto slots = skeleton.Slots();
    // Ranges past the ends are cut: with 10 slots, -2..50 becomes 0..10. An inverted range such as
    // 6..4 leaves an empty mesh.
    first = std::max(first, 0);
    last = std::min(last, static_cast<int>(slots.size()));
    for (int i = first; i < last; ++i) {
        const Slot& slot = slots[static_cast<std::size_t>(i)];
        const Attachment* attachment = slot.GetAttachment();
        if (!attachment || !slot.GetBone().active) continue;
        const Color color = slot.GetColor() * attachment->color;
        if (color.a <= 0) continue;
        Sprite* picture = PictureOf(*attachment);
        Vector2 size = attachment->size;
        // One side at or below zero discards the whole authored size: 0 by 40 with a 64 by 32
        // picture gives 64 by 32.
        if ((size.x <= 0 || size.y <= 0) && picture) size = picture->Size();
        if (size.x <= 0 || size.y <= 0) continue;

        Vector2 uvMin{0, 0}, uvMax{1, 1};
        Texture2D* texture = picture ? picture->GetTexture() : nullptr;
        // An empty texture would divide by zero below; without it the quad is still drawn, in its
        // plain colour.
        if (texture && (texture->Width() <= 0 || texture->Height() <= 0)) texture = nullptr;
        if (texture) {
            const Rect& rect = picture->GetRect();
            const float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
            // A rect at x 64, 32 wide, in a texture 256 wide spans u from 0.25 to 0.375.
            uvMin = {rect.x / w, rect.y / h};
            uvMax = {(rect.x + rect.width) / w, (rect.y + rect.height) / h};
        }

        const Bone& bone = slot.GetBone();
        const Vector2 half = size * 0.5f;
        const Vector2 corners[4] = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
        const Vector2 uvs[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
        // Indices count from the quad's first vertex: the third quad has base 8 and triangles 8,
        // 9, 10 and 8, 10, 11.
        const int base = static_cast<int>(out.vertices.size());
        for (int k = 0; k < 4; ++k) {
            const Vector2 at = bone.LocalToWorld(attachment->offset + corners[k]) * scale;
            out.vertices.emplace_back(at.x, at.y, 0.0f);
            out.colors.push_back(color);
            out.uvs.push_back(uvs[k]);
        }
        const int firstIndex = static_cast<int>(out.triangles.size());
        out.triangles.insert(out.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        if (texture) {
            MeshTextureRun* last = out.runs.empty() ? nullptr : &out.runs.back();
            // A run must cover adjoining indices. With an untextured quad between two of the same
            // texture, the first run ends at 6 and the next quad starts at 12, so a second run
            // begins.
            if (last && last->texture.Get() == texture && last->firstIndex + last->indexCount == firstIndex)
                last->indexCount += 6;
            else
                out.runs.push_back({firstIndex, 6, texture});
        }

        Material* material = slot.GetCustomMaterial();
        if (!material) material = fallback;
        // Only the last entry is compared: materials A, B, A give three entries, while a slot
        // without material between two A slots adds none.
        if (material && (materials.empty() || materials.back().Get() != material)) materials.emplace_back(material);
    }
    mesh.Clear();
    mesh.SetVertices(out.vertices);
    mesh.SetColors(out.colors);
    mesh.SetUvs(out.uvs);
    mesh.SetTriangles(out.triangles);
    mesh.SetTextureRuns(out.runs);
}

} // namespace Engine::internal

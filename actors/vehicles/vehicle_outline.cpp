/*
 * Writes the outline's colour and thickness to the sprite renderer in every late update, so a
 * changed value needs no further call.
 */
#include "actors/vehicles/vehicle_outline.h"

#include "engine/render/material_property_block.h"
#include "engine/render/sprite_renderer.h"

namespace Veltra {

void VehicleOutline::OnCreate() {
    if (!spriteRenderer) spriteRenderer = GetComponent<Engine::SpriteRenderer>();
}

void VehicleOutline::OnLateUpdate() {
    Engine::SpriteRenderer* renderer = spriteRenderer.Get();
    if (!renderer) return;
    Engine::MaterialPropertyBlock block;
    // Reading the current block first means other values in it are written back together with the
    // outline's two.
    renderer->GetPropertyBlock(block);
    block.SetColor(OutlineColorProperty, _outlineColor);
    block.SetFloat(OutlineThicknessProperty, _outlineThickness);
    renderer->SetPropertyBlock(block);
}

} // namespace Veltra

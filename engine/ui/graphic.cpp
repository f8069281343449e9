/*
 * Runs the colour fades of a graphic and decides whether a pointer gets through to it.
 * CrossFadeColor records a fade, then either finishes it on the spot or hands the graphic to the
 * UI system; AdvanceFade moves it on by a frame's time and tells whether it is still running. Both
 * write through ApplyFade to the canvas renderer's colour, so the graphic's own colour stays
 * untouched. Raycast shares none of that state: it walks from the graphic up to the root.
 */
#include "engine/ui/graphic.h"

#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/internal/ui_system.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"

#include <cmath>

namespace Engine {

void Graphic::OnCreate() { RectTransform::Ensure(GetGameObject()); }

RectTransform* Graphic::GetRectTransform() const {
    return GetGameObject() ? RectTransform::Ensure(GetGameObject()) : nullptr;
}

Canvas* Graphic::GetCanvas() const { return FindCanvas(GetGameObject()); }

void Graphic::CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB) {
    if (!useRGB && !useAlpha) return;
    const Color current = _canvasRenderer.GetColor();
    // All four channels are compared whatever the flags say, and a match also stops a fade that is
    // under way.
    if (current == target) {
        _fade.running = false;
        return;
    }
    _fade.from = current;
    _fade.to = target;
    _fade.duration = duration;
    _fade.elapsed = 0;
    _fade.ignoreTimeScale = ignoreTimeScale;
    _fade.mode = useRGB && useAlpha ? FadeMode::All : useRGB ? FadeMode::Rgb : FadeMode::Alpha;
    _fade.running = true;
    const GameObject* object = GetGameObject();
    internal::UISystem* system = internal::UISystem::Get();
    // A fade that cannot run over time (no time, hidden, no runtime) lands at once.
    if (!(duration > 0) || !object || !object->ActiveInHierarchy() || !system) {
        ApplyFade(1.0f);
        _fade.running = false;
        return;
    }
    system->AddFade(this);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    // The white RGB is a filler: Alpha mode keeps the renderer's own RGB, so only alpha reaches
    // it.
    CrossFadeColor(Color(1, 1, 1, alpha), duration, ignoreTimeScale, true, false);
}

void Graphic::ApplyFade(float t) {
    const Color current = _canvasRenderer.GetColor();
    Color value = Color::Lerp(_fade.from, _fade.to, t);
    // The untouched channels come from the renderer as it is now, not from the fade's start, so an
    // RGB change made during an alpha fade survives.
    if (_fade.mode == FadeMode::Rgb) value.a = current.a;
    if (_fade.mode == FadeMode::Alpha) value = Color(current.r, current.g, current.b, value.a);
    _canvasRenderer.SetColor(value);
}

bool Graphic::AdvanceFade(float deltaTime, float unscaledDeltaTime) {
    if (!_fade.running) return false;
    const GameObject* object = GetGameObject();
    // Hiding the object mid-fade leaves the colour where it had got to.
    if (!object || !object->ActiveInHierarchy()) {
        _fade.running = false;
        return false;
    }
    _fade.elapsed += _fade.ignoreTimeScale ? unscaledDeltaTime : deltaTime;
    const float t = _fade.elapsed / _fade.duration;
    ApplyFade(t);
    // A NaN would fail the first comparison on every step and keep the fade running for good.
    if (t >= 1.0f || !std::isfinite(t)) _fade.running = false;
    return _fade.running;
}

// Neither the rectangle nor the raycast-target flag is tested here; GraphicRaycaster::Raycast
// checks both before it calls.
bool Graphic::Raycast(Vector2 screenPoint, const Camera* eventCamera) const {
    if (!IsActiveAndEnabled()) return false;
    bool ignoreParentGroups = false;
    bool clipping = true;
    for (const Transform* t = GetTransform(); t; t = t->Parent()) {
        const GameObject* object = t->GetGameObject();
        // The flag is cleared at the end of a step, so a mask on the overriding canvas's own
        // object still clips.
        if (clipping) {
            if (const Mask* mask = object->GetComponent<Mask>();
                mask && mask->IsActiveAndEnabled() && !mask->IsRaycastLocationValid(screenPoint, eventCamera))
                return false;
            if (const RectMask2D* mask = object->GetComponent<RectMask2D>();
                mask && mask->IsActiveAndEnabled() && !mask->IsRaycastLocationValid(screenPoint, eventCamera))
                return false;
        }
        if (const CanvasGroup* group = object->GetComponent<CanvasGroup>();
            group && group->IsEnabled() && !ignoreParentGroups) {
            if (!group->BlocksRaycasts()) return false;
            // Set after the group's own blocking test: such a group still counts, and only those
            // above it are skipped.
            if (group->IgnoreParentGroups()) ignoreParentGroups = true;
        }
        // Masks above a canvas that sorts on its own do not clip it.
        if (const Canvas* canvas = object->GetComponent<Canvas>();
            canvas && canvas->IsEnabled() && canvas->OverrideSorting())
            clipping = false;
    }
    return IsRaycastLocationValid(screenPoint, eventCamera);
}

} // namespace Engine

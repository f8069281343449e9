/*
 * Builds UI object trees in code. UIRect creates and anchors the object that UILabel and UIButton
 * then dress with components, and CornerButton moves the anchors of a finished UIButton.
 * ScreenCanvas and FullScreenBackdrop work on a root the caller supplies, while SceneRootUI
 * creates its own and wires the layer controller between the canvas and the root UI.
 */
#include "content/ui_building.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui/layers/layered_ui_controller.h"
#include "ui/popups/actor_click_blocker.h"
#include "ui/root/root_ui.h"

namespace Farmyard::Content {

using namespace Engine;

Canvas* ScreenCanvas(GameObject& root) {
    auto* canvas = root.AddComponent<Canvas>();
    auto* scaler = root.AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1280, 720});
    root.AddComponent<GraphicRaycaster>();
    return canvas;
}

// The canvas goes into the layer controller and the controller into the root UI, so they are
// created in that order on one object.
Veltra::UI::RootUI* SceneRootUI() {
    GameObject* ui = GameObject::Create("RootUI");
    Canvas* canvas = ScreenCanvas(*ui);
    auto* layers = ui->AddComponent<Veltra::UI::LayeredUIController>();
    layers->_rootCanvas = canvas;
    auto* root = ui->AddComponent<Veltra::UI::RootUI>();
    root->_layeredController = layers;
    return root;
}

GameObject* UIRect(const char* name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 size,
                   Vector2 position) {
    GameObject* object = GameObject::Create(name, parent);
    RectTransform* rect = RectTransform::Ensure(object);
    rect->SetAnchorMin(anchorMin);
    rect->SetAnchorMax(anchorMax);
    // The size is added to the span of the anchors. With both anchors at one point, 180 x 80 is
    // the whole size; with anchors 0 to 1, a size of 0 matches the parent.
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return object;
}

Text* UILabel(GameObject* parent, const char* text, int size, Color color) {
    GameObject* object = UIRect("Label", parent->GetTransform(), {0, 0}, {1, 1});
    auto* label = object->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->SetColor(color);
    // A label never takes a press from the button under it.
    label->SetRaycastTarget(false);
    return label;
}

Button* UIButton(const char* name, Transform* parent, const char* text, Vector2 size, Vector2 position, Color color) {
    GameObject* object = UIRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, size, position);
    auto* face = object->AddComponent<Image>();
    face->SetColor(color);
    auto* button = object->AddComponent<Button>();
    button->SetTargetGraphic(face);
    UILabel(object, text, 36, Color(0.25f, 0.18f, 0.1f, 1));
    return button;
}

Button* CornerButton(const char* name, Transform* parent, const char* text, Vector2 anchor, Vector2 offset, Color color) {
    Button* button = UIButton(name, parent, text, {180, 80}, {0, 0}, color);
    RectTransform* rect = RectTransform::Ensure(button->GetGameObject());
    // Both anchors move to the same point, so the 180 x 80 size is unaffected. With anchor (1, 1)
    // and offset (-110, -60), a gap of 20 remains to the right and top edges, since the half sizes
    // are 90 and 40.
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
    rect->SetAnchoredPosition(offset);
    return button;
}

void OnPointer(GameObject* object, EventTriggerType type, std::function<void()> action) {
    auto* trigger = object->GetComponent<EventTrigger>();
    if (!trigger) trigger = object->AddComponent<EventTrigger>();
    // Each call appends an entry, even for a type already present, so earlier actions are kept.
    // The action is copied into the callback; what it captures by reference or pointer must still
    // exist when the event fires.
    trigger->triggers.push_back({type, {}});
    trigger->triggers.back().callback.Add([action](PointerEventData&) { action(); });
}

void FullScreenBackdrop(GameObject& root, Color color) {
    RectTransform* rect = RectTransform::Ensure(&root);
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    root.AddComponent<Image>()->SetColor(color);
    root.AddComponent<::UI::Popups::ActorClickBlocker>();
}

} // namespace Farmyard::Content

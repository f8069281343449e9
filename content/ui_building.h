#pragma once

// Small builders of UI objects for content: rectangles by anchors, labels and buttons.

#include "engine/core/game_object.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"

#include <functional>

namespace Engine {
class Button;
class Canvas;
enum class EventTriggerType;
class GameObject;
class Text;
class Transform;
} // namespace Engine

namespace Veltra::UI {
class RootUI;
}

namespace Farmyard::Content {

// The screens' colours: their ink, the paper of their panels and buttons, a softer paper, and a
// button that goes on, stops or closes.
inline const Engine::Color kInk(0.25f, 0.18f, 0.1f, 1);
inline const Engine::Color kPaper(0.98f, 0.92f, 0.75f, 1);
inline const Engine::Color kSoft(0.85f, 0.8f, 0.65f, 1);
inline const Engine::Color kGo(0.55f, 0.85f, 0.45f, 1);
inline const Engine::Color kStop(0.95f, 0.55f, 0.45f, 1);
inline const Engine::Color kClose(0.95f, 0.6f, 0.5f, 1);

// A screen-space canvas on `root`, scaled from a 1280 x 720 screen, that takes touches.
Engine::Canvas* ScreenCanvas(Engine::GameObject& root);
// A scene's root UI "RootUI": a screen canvas and the layer stack its menus and popups go on.
Veltra::UI::RootUI* SceneRootUI();

// A child of `parent` spanning its anchors, `size` beyond them, its centre at `position`.
Engine::GameObject* UIRect(const char* name, Engine::Transform* parent, Engine::Vector2 anchorMin,
                           Engine::Vector2 anchorMax, Engine::Vector2 size = {0, 0}, Engine::Vector2 position = {0, 0});
// A centred label filling its parent.
Engine::Text* UILabel(Engine::GameObject* parent, const char* text, int size, Engine::Color color);
// A coloured button of `size` at `position` from the centre of its parent, with a label.
Engine::Button* UIButton(const char* name, Engine::Transform* parent, const char* text, Engine::Vector2 size,
                         Engine::Vector2 position, Engine::Color color);

// A button of 180 x 80 at a corner of its parent: `anchor` (0 or 1 on each axis), its centre
// `offset` from it.
Engine::Button* CornerButton(const char* name, Engine::Transform* parent, const char* text, Engine::Vector2 anchor,
                             Engine::Vector2 offset, Engine::Color color);
// Runs `action` at each pointer event of `type` on `object` (a press held down, let go ...).
void OnPointer(Engine::GameObject* object, Engine::EventTriggerType type, std::function<void()> action);

// Makes `root` cover the whole screen with a backdrop of `color` that takes every press, so no
// actor behind it is picked up.
void FullScreenBackdrop(Engine::GameObject& root, Engine::Color color);

// A modal layer `P` on `root` over a full-screen backdrop; the layers below stay on show.
template <typename P> P* ModalLayer(Engine::GameObject& root, Engine::Color backdrop) {
    FullScreenBackdrop(root, backdrop);
    auto* layer = root.AddComponent<P>();
    layer->_deactivateLowerLayers = false;
    layer->_isModal = true;
    return layer;
}

} // namespace Farmyard::Content

/*
 * Rebuilds the children's places each frame, then either records the scrollbar's value while the
 * pointer is held or eases the bar toward the place whose share holds the recorded value. That
 * same recorded value picks the child to enlarge, so scaling follows the last held position and
 * not the moving bar.
 */
#include "ui/menus/swipe_menu.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/scrollbar.h"

namespace Veltra::UI {

namespace {

constexpr float kEase = 0.1f;
constexpr float kUnselectedScale = 0.8f;

// 10 % of the way toward `size` in x and y; z becomes 0.
void ScaleToward(Engine::Transform& child, float size) {
    const Engine::Vector3 scale = child.LocalScale();
    child.SetLocalScale({scale.x + (size - scale.x) * kEase, scale.y + (size - scale.y) * kEase, 0});
}

} // namespace

void SwipeMenu::OnUpdate() {
    Engine::Transform* row = GetTransform();
    const int count = row->ChildCount();
    position.assign(static_cast<std::size_t>(count), 0.0f);
    // Five children give a spacing of 0.25 and a half of 0.125, so child 2 at 0.5 holds positions
    // between 0.375 and 0.625. The guard also keeps count - 1 above zero.
    if (count >= 2) {
        const float spacing = 1.0f / static_cast<float>(count - 1);
        for (int i = 0; i < count; ++i) position[static_cast<std::size_t>(i)] = static_cast<float>(i) * spacing;
        const float half = spacing / 2;
        if (Engine::Scrollbar* bar = scrollbar ? scrollbar->GetComponent<Engine::Scrollbar>() : nullptr) {
            if (Engine::Input::GetMouseButton(0)) {
                scrollPosition = bar->Value();
            } else {
                for (const float place : position)
                    if (Holds(place, half)) bar->SetValue(bar->Value() + (place - bar->Value()) * kEase);
            }
        }
        for (int i = 0; i < count; ++i) {
            if (!Holds(position[static_cast<std::size_t>(i)], half)) continue;
            for (int j = 0; j < count; ++j) ScaleToward(*row->GetChild(j), j == i ? 1.0f : kUnselectedScale);
        }
    }
    if (Engine::Button* drive = driveButton.Get()) drive->SetInteractable(!selectedVehicleID.empty());
}

// Both bounds are strict, so a position exactly midway between two places belongs to neither.
bool SwipeMenu::Holds(float place, float half) const {
    return scrollPosition > place - half && scrollPosition < place + half;
}

} // namespace Veltra::UI

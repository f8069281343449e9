/*
 * Keeps one highlighted choice among the brush-size buttons and one among the colour buttons. A
 * button joins a registry for its own type when created and leaves it when destroyed, and a click
 * walks that registry to switch the other highlights off. A colour click also passes the icon's
 * colour on to the game and the size icons. ButtonWasClicked doesn't need the click event, so the
 * game can call it to make the first choice.
 */
#include "minigames/drawing/drawing_buttons.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "minigames/drawing/drawing_mini_game.h"

#include <algorithm>

using namespace Engine;

namespace {

// The live buttons of each kind, for the one engine run they belong to.
template <typename B> struct ButtonRegistry final : RuntimeService {
    std::vector<Weak<B>> buttons;

    // Hands out the list itself, not a copy. Creating or destroying a button changes it, so a loop
    // over it must not do either.
    static std::vector<Weak<B>>& Get() { return Runtime::Service<ButtonRegistry<B>>().buttons; }
    static void Join(B* button) {
        auto& list = Get();
        // A button is listed once even if it joins again.
        if (std::none_of(list.begin(), list.end(), [button](const Weak<B>& b) { return b.Get() == button; }))
            list.emplace_back(button);
    }
    static void Leave(B* button) {
        // Entries whose button is already gone are swept out along with the one leaving.
        std::erase_if(Get(), [button](const Weak<B>& b) { return !b || b.Get() == button; });
    }
};

template <typename B> void SetShown(const Weak<GameObject>& highlight, bool shown) {
    if (highlight) highlight->SetActive(shown);
}

} // namespace

const std::vector<Weak<DrawingBrushSizeButton>>& DrawingBrushSizeButton::BrushButtons() {
    return ButtonRegistry<DrawingBrushSizeButton>::Get();
}

void DrawingBrushSizeButton::OnCreate() {
    ButtonRegistry<DrawingBrushSizeButton>::Join(this);
    button = GetComponent<Button>();
    // The callback holds the button component weakly and does nothing once it is gone. Without a
    // Button on the object no click arrives, but the component is still listed and its highlight
    // still takes part.
    if (button) _clickToken = button->onClick.Add([self = Weak<DrawingBrushSizeButton>(this)] {
        if (self) self->ButtonWasClicked();
    });
}

void DrawingBrushSizeButton::OnDestroy() {
    if (button) button->onClick.Remove(_clickToken);
    ButtonRegistry<DrawingBrushSizeButton>::Leave(this);
}

void DrawingBrushSizeButton::ButtonWasClicked() {
    // All highlights go off first and this one comes on last, because this button is normally in
    // the list too; the other order would switch it off again.
    for (const auto& other : BrushButtons())
        if (other) SetShown<DrawingBrushSizeButton>(other->highlight, false);
    SetShown<DrawingBrushSizeButton>(highlight, true);
}

const std::vector<Weak<DrawingColorButton>>& DrawingColorButton::ColorButtons() {
    return ButtonRegistry<DrawingColorButton>::Get();
}

void DrawingColorButton::OnCreate() {
    ButtonRegistry<DrawingColorButton>::Join(this);
    button = GetComponent<Button>();
    if (button) _clickToken = button->onClick.Add([self = Weak<DrawingColorButton>(this)] {
        if (self) self->ButtonWasClicked();
    });
}

void DrawingColorButton::OnDestroy() {
    if (button) button->onClick.Remove(_clickToken);
    ButtonRegistry<DrawingColorButton>::Leave(this);
}

void DrawingColorButton::ButtonWasClicked() {
    for (const auto& other : ColorButtons())
        if (other) SetShown<DrawingColorButton>(other->highlight, false);
    SetShown<DrawingColorButton>(highlight, true);
    // The highlight has already moved by now; without an icon the brush and the size icons keep
    // their former colour.
    if (!iconImage) return;
    const Color color = iconImage->GetColor();
    if (drawingMiniGame) drawingMiniGame->SetColor(color);
    // The size icons are recoloured even when no game is set, since the two targets are checked
    // separately.
    for (const auto& icon : BrushSizeIcons)
        if (icon) icon->SetColor(color);
}

#pragma once

#include "engine/core/component.h"
#include "engine/math/vector2.h"

#include <string>

namespace Engine {

class InputManager;
class InputPlayer;

// What the UI event system reads each frame: the primary pointer (the first touch, else the
// mouse) and the navigation actions of one player of the action layer.
class UIInputModule : public Component {
public:
    std::string horizontalAction = "Horizontal";
    std::string verticalAction = "Vertical";
    std::string submitAction = "Submit";
    std::string cancelAction = "Cancel";
    // The action-layer player that navigates; -1 (or an index without a player) for the system player.
    int playerIndex = -1;
    // The manager of the action layer this module reads; set when the input objects are made.
    Weak<InputManager> inputManager;

    // Finger id of the primary pointer, -1 for the mouse.
    int PointerId() const;
    Vector2 PointerPosition() const;
    bool PointerPressed() const;
    bool PointerDown() const;
    bool PointerUp() const;
    Vector2 ScrollDelta() const;

    // Pressed this frame; none before the action layer is ready.
    bool SubmitDown() const;
    bool CancelDown() const;
    // The direction pressed this frame: x from the horizontal action (positive over negative), y likewise.
    Vector2 NavigateDown() const;

    InputPlayer* Player() const;
};

} // namespace Engine

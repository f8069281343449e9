#pragma once

#include "engine/input/key_code.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class InputActionType { Button, Axis };
enum class AxisContribution { Positive, Negative };
enum class ControllerType { Keyboard, Mouse, Touch, Joystick };

// A named thing the player can do ("Submit", "Horizontal"), independent of the device.
struct InputAction {
    int id = -1;
    std::string name;
    InputActionType type = InputActionType::Button;
};

// One binding of a controller map: an element of a device that drives an action, in its positive
// or negative direction (an axis action has both).
struct ActionElementMap {
    int actionId = -1;
    ControllerType controllerType = ControllerType::Keyboard;
    AxisContribution axisContribution = AxisContribution::Positive;
    KeyCode keyCode = KeyCode::None; // keyboard elements
    int mouseButton = -1;            // mouse elements
    // The element's name as its device calls it: "Space", "Left Mouse Button", "Cross".
    std::string elementIdentifierName;

    static ActionElementMap Key(int actionId, KeyCode key, AxisContribution contribution = AxisContribution::Positive);
    static ActionElementMap MouseButton(int actionId, int button);
    // Held while any finger is on the screen.
    static ActionElementMap Touch(int actionId);
    // A gamepad element: kept as data, never pressed (there is no gamepad layer).
    static ActionElementMap Joystick(int actionId, std::string_view elementName,
                                     AxisContribution contribution = AxisContribution::Positive);
};

// A set of bindings of one category ("Default", "UI", "Gameplay") that is switched as a whole.
struct ControllerMap {
    int id = -1;
    std::string categoryName;
    bool enabled = true;
    std::vector<ActionElementMap> elements;
};

// A player of the action layer: its controller maps and, for this frame, the state of every action.
class InputPlayer {
public:
    static constexpr int SystemPlayerId = 9999999;

    InputPlayer(int id, std::string name);

    int Id() const { return _id; }
    const std::string& Name() const { return _name; }
    bool IsSystem() const { return _id == SystemPlayerId; }

    // Returns the new map's id.
    int AddMap(std::string_view categoryName, std::vector<ActionElementMap> elements, bool enabled = true);
    std::vector<ControllerMap>& Maps() { return _maps; }
    const std::vector<ControllerMap>& Maps() const { return _maps; }
    ControllerMap* GetMap(int mapId);
    void SetMapsEnabled(bool enabled, std::string_view categoryName);
    void SetAllMapsEnabled(bool enabled);

    // The action's positive direction: held, pressed this frame, released this frame.
    bool GetButton(int actionId) const;
    bool GetButtonDown(int actionId) const;
    bool GetButtonUp(int actionId) const;
    bool GetNegativeButton(int actionId) const;
    bool GetNegativeButtonDown(int actionId) const;
    bool GetNegativeButtonUp(int actionId) const;
    // 1 while only the positive direction is held, -1 while only the negative one, else 0.
    float GetAxis(int actionId) const;

    bool GetButton(std::string_view actionName) const;
    bool GetButtonDown(std::string_view actionName) const;
    bool GetButtonUp(std::string_view actionName) const;

    // Engine-internal: reads the devices once per frame.
    void Update();

private:
    struct ActionState {
        bool positive = false, negative = false;
        bool positiveDown = false, positiveUp = false;
        bool negativeDown = false, negativeUp = false;
    };
    const ActionState* State(int actionId) const;

    int _id;
    std::string _name;
    int _nextMapId = 0;
    std::vector<ControllerMap> _maps;
    std::vector<ActionState> _states; // by action id
};

// The action layer of the current runtime. Content defines the actions and players, then
// initialises it; until then it is not ready and every query answers no.
struct InputActions {
    static void Initialize();
    static bool IsReady();

    // The new action's id; the existing one's for a name already defined.
    static int AddAction(std::string_view name, InputActionType type = InputActionType::Button);
    // The same under a fixed id (an input map's ids are its data); -1 and an error when the id is
    // negative or another action holds it. Ids skipped on the way stay free.
    static int AddAction(int actionId, std::string_view name, InputActionType type = InputActionType::Button);
    static const InputAction* GetAction(int actionId);
    static const InputAction* GetAction(std::string_view name);
    // -1 for an unknown name.
    static int GetActionId(std::string_view name);
    static const std::vector<InputAction>& Actions();

    static InputPlayer* AddPlayer(std::string_view name);
};

struct ActionPlayers {
    // Players made by content, not counting the system player.
    static int Count();
    // None (and an error) for an index outside 0..Count()-1, or before the layer is ready.
    static InputPlayer* GetPlayer(int index);
    // The player that acts when no other is assigned; none before the layer is ready.
    static InputPlayer* SystemPlayer();
};

} // namespace Engine

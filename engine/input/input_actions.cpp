/*
 * Turns raw device state into named actions for each player. Actions are registered in one table
 * whose index is the action id, and players hold maps that bind keys, mouse buttons or touches to
 * those ids. Once Initialize has run, ActionSystem updates every player in the input stage, after
 * the devices are read; the button and axis queries then return that stored result until the next
 * update. Names are resolved to ids through the same table.
 */
#include "engine/input/input_actions.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"

#include <memory>

namespace Engine {

namespace {

// Holds the actions and players of one runtime and takes part in its frame stages. Calls that add
// or initialise reach it through Get, and those that only read use Find and accept null.
class ActionSystem final : public RuntimeService, public EngineSystem {
public:
    // The runtime is remembered so that the destructor unregisters from the same one, even if
    // another is current by then.
    ActionSystem() : _runtime(Runtime::TryCurrent()) {
        if (_runtime) _runtime->AddSystem(this);
    }
    ~ActionSystem() override {
        if (_runtime) _runtime->RemoveSystem(this);
    }

    static ActionSystem* Get() { return Runtime::TryCurrent() ? &Runtime::Service<ActionSystem>() : nullptr; }
    static ActionSystem* Find() { return Runtime::TryService<ActionSystem>(); }

    // Right after the devices are read.
    int Order() const override { return internal::InputSystem::kOrder + 1; }
    void RunStage(FrameStage stage) override {
        // Before Initialize there is no system player to update, so nothing runs until ready is
        // set.
        if (stage != FrameStage::Input || !ready) return;
        for (auto& player : players) player->Update();
        systemPlayer->Update();
    }

    bool ready = false;
    // An action's id is its index here. An entry with an empty name is a free id.
    std::vector<InputAction> actions;
    // Held by pointer so that the players handed out by AddPlayer stay in place when the list
    // grows.
    std::vector<std::unique_ptr<InputPlayer>> players;
    std::unique_ptr<InputPlayer> systemPlayer;

private:
    Runtime* _runtime;
};

std::string MouseElementName(int button) {
    switch (button) {
    case 0: return "Left Mouse Button";
    case 1: return "Right Mouse Button";
    case 2: return "Middle Mouse Button";
    default: return format("Mouse Button {}", button);
    }
}

// Tells whether a binding is active in this frame, by reading Input. For touch, one finger that is
// still down is enough, wherever it is.
bool ElementHeld(const ActionElementMap& element) {
    switch (element.controllerType) {
    case ControllerType::Keyboard: return element.keyCode != KeyCode::None && Input::GetKey(element.keyCode);
    case ControllerType::Mouse: return Input::GetMouseButton(element.mouseButton);
    case ControllerType::Touch:
        for (int i = 0; i < Input::TouchCount(); ++i) {
            const TouchPhase phase = Input::GetTouch(i).phase;
            // A finger that lifts in this frame no longer counts, so the action's release shows in
            // the same frame.
            if (phase != TouchPhase::Ended && phase != TouchPhase::Canceled) return true;
        }
        return false;
    case ControllerType::Joystick: return false;
    }
    return false;
}

} // namespace

// ---- Bindings ----

ActionElementMap ActionElementMap::Key(int actionId, KeyCode key, AxisContribution contribution) {
    // Two of these on one action make an axis: D as Positive and A as Negative give 1, -1, or 0
    // when both are held.
    ActionElementMap element;
    element.actionId = actionId;
    element.controllerType = ControllerType::Keyboard;
    element.axisContribution = contribution;
    element.keyCode = key;
    element.elementIdentifierName = std::string(KeyCodeName(key));
    return element;
}

ActionElementMap ActionElementMap::MouseButton(int actionId, int button) {
    ActionElementMap element;
    element.actionId = actionId;
    element.controllerType = ControllerType::Mouse;
    element.mouseButton = button;
    element.elementIdentifierName = MouseElementName(button);
    return element;
}

ActionElementMap ActionElementMap::Touch(int actionId) {
    ActionElementMap element;
    element.actionId = actionId;
    element.controllerType = ControllerType::Touch;
    element.elementIdentifierName = "Touch";
    return element;
}

ActionElementMap ActionElementMap::Joystick(int actionId, std::string_view elementName, AxisContribution contribution) {
    ActionElementMap element;
    element.actionId = actionId;
    element.controllerType = ControllerType::Joystick;
    element.axisContribution = contribution;
    element.elementIdentifierName = std::string(elementName);
    return element;
}

// ---- Players ----

InputPlayer::InputPlayer(int id, std::string name) : _id(id), _name(std::move(name)) {}

// The returned id comes from a counter and is what GetMap expects; it is not a position in the
// list.
int InputPlayer::AddMap(std::string_view categoryName, std::vector<ActionElementMap> elements, bool enabled) {
    ControllerMap map;
    map.id = _nextMapId++;
    map.categoryName = std::string(categoryName);
    map.enabled = enabled;
    map.elements = std::move(elements);
    _maps.push_back(std::move(map));
    return _maps.back().id;
}

ControllerMap* InputPlayer::GetMap(int mapId) {
    for (auto& map : _maps)
        if (map.id == mapId) return &map;
    return nullptr;
}

// Switches every map of the category, as several may share a name. It takes effect at the next
// Update, where an action held only through a map now disabled reports a release.
void InputPlayer::SetMapsEnabled(bool enabled, std::string_view categoryName) {
    for (auto& map : _maps)
        if (map.categoryName == categoryName) map.enabled = enabled;
}

void InputPlayer::SetAllMapsEnabled(bool enabled) {
    for (auto& map : _maps) map.enabled = enabled;
}

// Gives null for ids outside the table, including the -1 of an unknown name, and for actions added
// since the last Update, as the table grows there. The queries below turn null into false or 0.
const InputPlayer::ActionState* InputPlayer::State(int actionId) const {
    if (actionId < 0 || actionId >= static_cast<int>(_states.size())) return nullptr;
    return &_states[static_cast<std::size_t>(actionId)];
}

bool InputPlayer::GetButton(int actionId) const {
    const ActionState* s = State(actionId);
    return s && s->positive;
}
bool InputPlayer::GetButtonDown(int actionId) const {
    const ActionState* s = State(actionId);
    return s && s->positiveDown;
}
bool InputPlayer::GetButtonUp(int actionId) const {
    const ActionState* s = State(actionId);
    return s && s->positiveUp;
}
bool InputPlayer::GetNegativeButton(int actionId) const {
    const ActionState* s = State(actionId);
    return s && s->negative;
}
bool InputPlayer::GetNegativeButtonDown(int actionId) const {
    const ActionState* s = State(actionId);
    return s && s->negativeDown;
}
bool InputPlayer::GetNegativeButtonUp(int actionId) const {
    const ActionState* s = State(actionId);
    return s && s->negativeUp;
}

float InputPlayer::GetAxis(int actionId) const {
    const ActionState* s = State(actionId);
    // Equal flags mean that neither direction is held or both are, and opposite directions cancel
    // out.
    if (!s || s->positive == s->negative) return 0.0f;
    return s->positive ? 1.0f : -1.0f;
}

// The name is searched in the action list on each call; an unknown one becomes id -1 and reads as
// not held.
bool InputPlayer::GetButton(std::string_view actionName) const { return GetButton(InputActions::GetActionId(actionName)); }
bool InputPlayer::GetButtonDown(std::string_view actionName) const {
    return GetButtonDown(InputActions::GetActionId(actionName));
}
bool InputPlayer::GetButtonUp(std::string_view actionName) const { return GetButtonUp(InputActions::GetActionId(actionName)); }

// Meant to run once per frame: a second call in the same frame would compare the state with itself
// and wipe out the press and release edges.
void InputPlayer::Update() {
    const std::size_t actionCount = InputActions::Actions().size();
    // The table only grows, so states of known actions carry over and new ones start as not held.
    if (_states.size() < actionCount) _states.resize(actionCount);
    // Remember last frame's directions in the edge fields, then settle this frame's.
    for (ActionState& s : _states) {
        s.positiveDown = s.positive;
        s.negativeDown = s.negative;
        s.positive = s.negative = false;
    }
    for (const ControllerMap& map : _maps) {
        if (!map.enabled) continue;
        for (const ActionElementMap& element : map.elements) {
            // A map may name an action that was never registered; such a binding is ignored.
            if (element.actionId < 0 || element.actionId >= static_cast<int>(_states.size())) continue;
            if (!ElementHeld(element)) continue;
            // Flags are only ever set in this loop, so several bindings of one action combine as
            // "one of them is held", and map order does not matter.
            ActionState& s = _states[static_cast<std::size_t>(element.actionId)];
            (element.axisContribution == AxisContribution::Positive ? s.positive : s.negative) = true;
        }
    }
    for (ActionState& s : _states) {
        // Both old values are copied out first, because the edge fields holding them are
        // overwritten next. Not held then held gives Down; held twice gives neither edge; held
        // then not held gives Up.
        const bool wasPositive = s.positiveDown, wasNegative = s.negativeDown;
        s.positiveDown = s.positive && !wasPositive;
        s.positiveUp = !s.positive && wasPositive;
        s.negativeDown = s.negative && !wasNegative;
        s.negativeUp = !s.negative && wasNegative;
    }
}

// ---- The layer ----

void InputActions::Initialize() {
    ActionSystem* system = ActionSystem::Get();
    if (!system) {
        Debug::LogError("[InputActions] cannot initialise without an engine runtime");
        return;
    }
    // Later calls keep the existing system player and its maps.
    if (system->ready) return;
    system->systemPlayer = std::make_unique<InputPlayer>(InputPlayer::SystemPlayerId, "System");
    // The devices must be read before the actions each frame.
    internal::InputSystem::Get();
    // Set last, as RunStage uses systemPlayer without a check once this is true.
    system->ready = true;
}

bool InputActions::IsReady() {
    const ActionSystem* system = ActionSystem::Find();
    return system && system->ready;
}

int InputActions::AddAction(std::string_view name, InputActionType type) {
    if (name.empty()) {
        Debug::LogError("[InputActions] an action needs a name");
        return -1;
    }
    ActionSystem* system = ActionSystem::Get();
    if (!system) return -1;
    // A name already present returns its id, and the type given now is ignored.
    if (int existing = GetActionId(name); existing >= 0) return existing;
    InputAction action;
    // The new id is the list's size, so it follows the highest id in use and does not fill free
    // ones.
    action.id = static_cast<int>(system->actions.size());
    action.name = std::string(name);
    action.type = type;
    system->actions.push_back(std::move(action));
    return system->actions.back().id;
}

// Registers an action under a chosen id. With ids 0 and 1 taken, adding id 5 creates 2 to 5 and
// names only 5; id 3 can be claimed later, while the overload without an id would continue at 6.
int InputActions::AddAction(int actionId, std::string_view name, InputActionType type) {
    if (name.empty() || actionId < 0) {
        Debug::LogError(format("[InputActions] cannot add action \"{}\" under id {}", name, actionId));
        return -1;
    }
    ActionSystem* system = ActionSystem::Get();
    if (!system) return -1;
    if (int existing = GetActionId(name); existing >= 0) {
        // Repeating the same name and id is accepted and changes nothing, the type included.
        if (existing == actionId) return existing;
        Debug::LogError(format("[InputActions] action \"{}\" already has id {}, not {}", name, existing, actionId));
        return -1;
    }
    const auto slot = static_cast<std::size_t>(actionId);
    if (slot < system->actions.size() && !system->actions[slot].name.empty()) {
        Debug::LogError(format("[InputActions] id {} is held by action \"{}\"", actionId, system->actions[slot].name));
        return -1;
    }
    // Free ids keep their place with an empty name, so an action's id stays its index.
    while (system->actions.size() <= slot) {
        InputAction free;
        free.id = static_cast<int>(system->actions.size());
        system->actions.push_back(std::move(free));
    }
    system->actions[slot].name = std::string(name);
    system->actions[slot].type = type;
    return actionId;
}

// Free ids give null, like ids out of range. The pointer leads into the action list, so it must
// not be kept across a call that adds an action.
const InputAction* InputActions::GetAction(int actionId) {
    const ActionSystem* system = ActionSystem::Find();
    if (!system || actionId < 0 || actionId >= static_cast<int>(system->actions.size())) return nullptr;
    const InputAction& action = system->actions[static_cast<std::size_t>(actionId)];
    return action.name.empty() ? nullptr : &action;
}

const InputAction* InputActions::GetAction(std::string_view name) { return GetAction(GetActionId(name)); }

int InputActions::GetActionId(std::string_view name) {
    const ActionSystem* system = ActionSystem::Find();
    // Free slots have empty names, so an empty search would otherwise match one of them.
    if (!system || name.empty()) return -1;
    for (const auto& action : system->actions)
        if (action.name == name) return action.id;
    return -1;
}

const std::vector<InputAction>& InputActions::Actions() {
    // A lasting empty list gives the returned reference something to refer to when there is no
    // system.
    static const std::vector<InputAction> none;
    const ActionSystem* system = ActionSystem::Find();
    return system ? system->actions : none;
}

InputPlayer* InputActions::AddPlayer(std::string_view name) {
    ActionSystem* system = ActionSystem::Get();
    if (!system) {
        Debug::LogError("[InputActions] cannot add a player without an engine runtime");
        return nullptr;
    }
    // The id equals the position in the list, which is the index GetPlayer takes.
    const int id = static_cast<int>(system->players.size());
    system->players.push_back(std::make_unique<InputPlayer>(id, std::string(name)));
    return system->players.back().get();
}

int ActionPlayers::Count() {
    const ActionSystem* system = ActionSystem::Find();
    // Players can be added before Initialize, but they are counted and handed out by GetPlayer
    // only once the system is ready.
    return system && system->ready ? static_cast<int>(system->players.size()) : 0;
}

InputPlayer* ActionPlayers::GetPlayer(int index) {
    const ActionSystem* system = ActionSystem::Find();
    if (!system || !system->ready || index < 0 || index >= static_cast<int>(system->players.size())) {
        Debug::LogError(format("[ActionPlayers] there is no player {} ({} players)", index, Count()));
        return nullptr;
    }
    return system->players[static_cast<std::size_t>(index)].get();
}

// The system player is kept apart from the list, so Count and GetPlayer do not include it.
InputPlayer* ActionPlayers::SystemPlayer() {
    const ActionSystem* system = ActionSystem::Find();
    return system && system->ready ? system->systemPlayer.get() : nullptr;
}

} // namespace Engine

/*
 * Wraps an event's name and values in one argument object and passes it to each script machine
 * found while walking the target's components.
 */
#include "engine/scripting/custom_event.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/scripting/script_machine.h"

namespace Engine {

const VariableValue& CustomEventArgs::operator[](int index) const {
    static const VariableValue none;
    // With no arguments _values is null and _count is 0, so the range check also keeps the null
    // pointer from being read.
    return index >= 0 && index < _count ? _values[index] : none;
}

void CustomEvent::TriggerValues(GameObject* target, std::string_view name, const VariableValue* values, int count) {
    if (!target || target->IsDestroyed()) {
        Debug::LogWarning("[CustomEvent] triggered on no object");
        return;
    }
    const CustomEventArgs args(name, values, count);
    // The loop goes through this weak reference, not `target`, which dangles once a listener
    // destroys the object.
    const Weak<GameObject> object(target);
    // Components may come and go while listeners run; walk by index and recheck the object.
    const std::size_t components = target->Components().size();
    for (std::size_t i = 0; i < components; ++i) {
        GameObject* live = object.Get();
        if (!live || i >= live->Components().size()) return;
        if (auto* machine = dynamic_cast<ScriptMachine*>(live->Components()[i].get())) machine->ReceiveCustomEvent(args);
    }
}

} // namespace Engine

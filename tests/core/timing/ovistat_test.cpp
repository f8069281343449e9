#include "core/timing/ovistat.h"

namespace Quillfen {
namespace {

// Evaluated at compile time, which proves the hooks keep no state and cost nothing.
constexpr bool EveryCallGivesNone() {
    const OvistatContext context = Ovistat::OpenNewTimerContext("StateMachine_ChangeState");
    const OvistatContext child =
        Ovistat::OpenNewTimerContext("Area_LoadingRoutine", true, true, context, true, true, true, true);
    Ovistat::CountInstance("SaveGameWritesInstance");
    Ovistat::CountInstance("StorageHelper_HasChunk_CacheMiss", "Area_LoadingRoutine");
    Ovistat::CloseTimerContext(child);
    Ovistat::CloseTimerContext("StateMachine_ChangeState");
    return context.IsNone() && child.IsNone() && !context && context == OvistatContext{};
}
static_assert(EveryCallGivesNone());
static_assert(noexcept(Ovistat::OpenNewTimerContext("key")));

} // namespace
} // namespace Quillfen

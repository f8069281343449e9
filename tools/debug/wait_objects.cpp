/*
 * Each condition negates one input query, so the wait ends at the first check where that query
 * holds.
 */
#include "tools/debug/wait_objects.h"

#include "engine/input/input.h"

namespace Veltra {

bool WaitForKeyUp::keepWaiting() const { return !Engine::Input::GetKeyUp(_keyCode); }
bool WaitForKeyDown::keepWaiting() const { return !Engine::Input::GetKeyDown(_keyCode); }
bool WaitForKey::keepWaiting() const { return !Engine::Input::GetKey(_keyCode); }

} // namespace Veltra

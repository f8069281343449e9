#pragma once

namespace Veltra {

// The touch controller's state of play areas and menus. For now only the switch the UI's
// click blocker sets while a popup is open.
class TouchPlayerControllerState {
public:
    // While true, taps and presses on actors run no interactions. One flag for the engine run,
    // kept across scene loads until cleared.
    static bool BLOCKACTORINTERACTIONS();
    static void SetBLOCKACTORINTERACTIONS(bool block);
};

} // namespace Veltra

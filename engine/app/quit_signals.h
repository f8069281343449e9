#pragma once

namespace Engine {

// The signals that ask a program to end (SIGINT, SIGTERM, SIGHUP) end it as closing the window
// does: the frame loop sees one, stops and quits, so that a play area saves. A second one ends
// the program at once, as it would have without this; one ignored when the program starts
// (a background job's SIGINT, nohup's SIGHUP) stays ignored. SIGXFSZ is ignored, so that a write past
// the file-size limit fails (and is logged) instead of killing the program on the spot.
//
//     QuitSignals::Install();                                  // first thing in main
//     while (... && !QuitSignals::Received()) runtime.Step(...);
struct QuitSignals {
    static void Install();
    // The first quit signal received since Install, 0 for none.
    static int Received();
};

} // namespace Engine

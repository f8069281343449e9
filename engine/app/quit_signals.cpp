#include "engine/app/quit_signals.h"

#include <csignal>
#include <initializer_list>
#include <signal.h>

namespace Engine {
namespace {

volatile std::sig_atomic_t received = 0;

void OnQuitSignal(int signal) {
    if (!received) received = signal;
}

} // namespace

void QuitSignals::Install() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // Once caught, the signal's own action is back: a second one ends a program that hangs.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        // One ignored from the start stays so: a background job's SIGINT, nohup's SIGHUP.
        struct sigaction before {};
        if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        ::sigaction(signal, &action, nullptr);
    }
    std::signal(SIGXFSZ, SIG_IGN);
}

int QuitSignals::Received() { return received; }

} // namespace Engine

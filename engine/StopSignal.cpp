#include "engine/StopSignal.h"

#include <csignal>

#include <signal.h>

namespace engine {
namespace {
volatile std::sig_atomic_t received = 0;

// Runs on whichever thread the system picks: notes the first signal, nothing else.
extern "C" void OnStopSignal(int signal) {
    if (received == 0) received = signal;
}
}  // namespace

void StopSignal::Install() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted calls go on (a read of the save, a sleep); a second signal takes the default way out.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (int signal : {SIGTERM, SIGINT}) {
        // A signal the parent has the game ignore stays ignored (a shell's background job ignores Ctrl+C).
        struct sigaction before {};
        if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
}

int StopSignal::Received() { return received; }

std::string StopSignal::Name(int signal) {
    if (signal == SIGTERM) return "SIGTERM";
    if (signal == SIGINT) return "SIGINT";
    return "signal " + std::to_string(signal);
}

void StopSignal::Clear() { received = 0; }
}  // namespace engine

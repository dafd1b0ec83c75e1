#pragma once
// SIGTERM and SIGINT ask the game to quit. The handler only notes which signal
// came; the frame loops (a headless run, a script's commands, the window loop)
// look for it between frames and end the run the way a player's quit does, so
// no frame, save or file is cut in half. A second signal of the same kind ends
// the process at once (the system's default), for a game that cannot stop.
#include <string>

namespace engine {
class StopSignal {
public:
    // Installs the handlers (a signal the game was started ignoring stays
    // ignored). Call it before SDL starts, which then leaves them alone.
    static void Install();
    // The signal that asked the game to stop (SIGTERM or SIGINT), 0 while none came.
    static int Received();
    // "SIGTERM", "SIGINT", else "signal N".
    static std::string Name(int signal);
    // The exit status of a run a signal stopped: 128 + its number, as a shell reports one.
    static int ExitStatus(int signal) { return 128 + signal; }
    // Forgets a received signal (tests).
    static void Clear();
};
}  // namespace engine

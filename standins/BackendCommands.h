#pragma once
// The script commands of the game backend stand-in:
//   backend ok | backend fail     every later request succeeds / fails (the data store's too);
//                                 ok also ends lost answers
//   backend lose-answers          every later request is handled, but its answer is lost
//   backend lose-every N          every Nth handled request loses its answer (0: none)
//   push MESSAGE                  the data store's push service sends MESSAGE to this device
//   backend fail-every N          every Nth request fails (0: none)
//   backend latency MS            answers come MS milliseconds after the request
//   backend taken-next            the next account creation finds its id already registered
//   expect-paid-diamonds N        the game's cached paid-diamond balance is N
#include <functional>
#include <optional>

namespace engine {
class ScriptRunner;
}

namespace standins {
class LocalGameBackend;
class LocalDataStore;
// paidDiamonds reads the game's cached balance (nullopt when the game has no wallet).
void AddBackendCommands(engine::ScriptRunner& runner, LocalGameBackend& backend,
                        std::function<std::optional<int>()> paidDiamonds = nullptr,
                        LocalDataStore* dataStore = nullptr);
}  // namespace standins

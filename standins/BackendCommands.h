#pragma once
// The script commands of the game backend stand-in:
//   backend ok | backend fail     every later request succeeds / fails
//   backend fail-every N          every Nth request fails (0: none)
//   backend latency MS            answers come MS milliseconds after the request
//   backend taken-next            the next account creation finds its id already registered
namespace engine {
class ScriptRunner;
}

namespace standins {
class LocalGameBackend;
void AddBackendCommands(engine::ScriptRunner& runner, LocalGameBackend& backend);
}  // namespace standins

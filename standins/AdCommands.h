#pragma once
// The script commands of the advertising stand-in:
//   ad reward   the next show is watched to the end, then closed
//   ad close    the next show is closed after a second, before its reward
//   ad fail     the next show fails to start
//   ad none     no ad is loaded until the next of the three above
namespace engine {
class ScriptRunner;
}

namespace standins {
class HouseAdNetwork;
void AddAdCommands(engine::ScriptRunner& runner, HouseAdNetwork& network);
}  // namespace standins

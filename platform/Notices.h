#pragma once
// Messages for the player that arise before any screen can show them (a save
// file that had to be moved aside, broken game data). The first screen shows
// and clears them.
#include <string>
#include <vector>

namespace Notices {
void Add(const std::string& message);
std::vector<std::string> Take();
bool Any();
}  // namespace Notices

#pragma once
#include <string>

// `tavlo grant-diamonds N --data-dir D`: gives this installation's backend
// account N paid diamonds, as a completed store purchase would, and prints
// the new balance. The installation is the one whose save is D/save.db; the
// accounts live in D/backend.db. Returns the exit status (0 on success).
int GrantDiamonds(int amount, const std::string& dataDir);

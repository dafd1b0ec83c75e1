#pragma once
// What the sample account screens tell the player when the data store refused
// a user-account request: one translated message per reason, so a taken name,
// a bad e-mail address, a short password, a wrong name or password, too many
// tries and a server that does not answer each read clearly. A wrong password
// and an unknown name share one message.
#include <string>

struct DataStoreError;

namespace AccountMessages {
// The translation row for a refusal's Code (the catch-all row for codes it does not know).
int ReasonId(const std::string& code);
// That row's text in the player's language.
std::string Reason(const DataStoreError& error);
}  // namespace AccountMessages

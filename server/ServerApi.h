#pragma once
// The game server's requests, independent of the transport: one JSON request
// in, one status and JSON answer out. Every rule is the stand-ins' own
// (BackendDatabase, DataStoreDatabase, UserAccountDatabase); this layer only
// reads the request, checks the session and the types of every field, and
// writes the answer.
//
// Requests (all POST, JSON object bodies; "Authorization: Bearer TOKEN"
// where a session is needed):
//   /backend/login        {customId, createAccount}  -> {playerId, newlyCreated, sessionToken}
//   /backend/add          {currency, amount}          -> {currency, balance, change}      (player session)
//   /backend/subtract     {currency, amount}          -> {currency, balance, change}      (player session)
//   /backend/inventory    {}                          -> {currencies: {code: balance}}    (player session)
//   /datastore/find       {class, field?, value?}     -> {objects: [object]}
//   /datastore/save       {object}                    -> {object}                         (player session)
//   /datastore/push/register {}                       -> {}                               (player session)
//   /datastore/push/take  {}                          -> {notifications: [{title, message}]} (player session)
//   /users/signup         {userName, email, password} -> {userName, sessionToken}
//   /users/login          {userName, password}        -> {userName, sessionToken}
//   /users/logout         {}                          -> {}                               (user session)
//   /users/current        {}                          -> {userName}                       (user session)
// An object is {class, objectId?, fields: {name: text or whole number}}.
// "PLAYERDATA" objects belong to the player whose custom id is their
// "01_USERUUID": a player finds and saves only its own. "UPDATEINFO" is
// read by anyone and written only by the operator. A refusal answers 4xx
// (5xx when the server itself failed) with {error, message}; nothing is
// stored then.
#include "server/ServerStorage.h"

#include <cstdint>
#include <functional>
#include <string>

namespace server {

struct ApiRequest {
    std::string path;
    std::string authorization;  // the Authorization header, "" when absent
    std::string body;
};

struct ApiResponse {
    int status = 200;
    std::string body;  // JSON
};

class ServerApi {
public:
    static constexpr size_t kMaxBodyBytes = 64 * 1024;
    static constexpr int64_t kSessionSeconds = 24 * 60 * 60;

    // now: Unix seconds (injectable for tests).
    ServerApi(ServerStorage& storage, std::function<int64_t()> now);

    ApiResponse Handle(const ApiRequest& request);

private:
    ServerStorage& storage_;
    std::function<int64_t()> now_;
};

}  // namespace server

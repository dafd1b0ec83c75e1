#pragma once
// The user accounts of the data store (the sample sign-up and log-in screens)
// and the sessions of the game server, in an SQLite file of their own.
//
// Passwords are kept only as argon2id hashes (libsodium crypto_pwhash_str);
// session tokens come from the secure random source and are kept only as
// their hash, so a copy of the file gives no one a login. A wrong password
// and an unknown user name get the same answer; after a few failures in a
// row a name is refused for a while, doubling up to a minute. Nothing here
// logs a password or a token. Values are always bound, never written into
// SQL text. Several processes may open the same file: writes wait.
#include "standins/SqlConnection.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace standins {

// Why a user-account request was refused. Code is one of "InvalidName",
// "NameTaken", "InvalidEmail", "PasswordTooShort", "InvalidPassword",
// "WrongNameOrPassword", "TooManyAttempts", "InternalError".
struct AccountError {
    std::string Code;
    std::string Message;
};

template <class T>
struct AccountOutcome {
    std::optional<T> value;
    AccountError error;
    bool Ok() const { return value.has_value(); }
};

class UserAccountDatabase {
public:
    struct OpenResult {
        std::unique_ptr<UserAccountDatabase> db;  // null when the file cannot be used
        std::string error;                        // why, naming the path
    };
    static OpenResult Open(const std::string& path);
    // The rules on a database already laid out in Format (a server's
    // PostgreSQL database); where names it in messages.
    static std::unique_ptr<UserAccountDatabase> On(std::shared_ptr<SqlConnection> db, std::string where);
    static const SqlFormat& Format();

    ~UserAccountDatabase();
    UserAccountDatabase(const UserAccountDatabase&) = delete;
    UserAccountDatabase& operator=(const UserAccountDatabase&) = delete;

    static constexpr size_t kMinPasswordLength = 8;
    static constexpr size_t kMaxPasswordLength = 128;
    // Failures in a row on one name before it is refused for a while.
    static constexpr int kFreeFailures = 3;

    // Checks of the sign-up fields; the error when one is not acceptable.
    static std::optional<AccountError> CheckName(const std::string& name);
    static std::optional<AccountError> CheckEmail(const std::string& email);
    static std::optional<AccountError> CheckPassword(const std::string& password);

    // Creates the account; answers its user name.
    AccountOutcome<std::string> SignUp(const std::string& name, const std::string& email, const std::string& password);
    // Checks name and password at nowSeconds (Unix time); answers the user name.
    AccountOutcome<std::string> LogIn(const std::string& name, const std::string& password, int64_t nowSeconds);

    // Sessions: kind is "player" (a game-backend account, subject its player
    // id) or "user" (a user account, subject its name). The token is 64 hex
    // digits from the secure random source; empty when it could not be stored.
    std::string CreateSession(const std::string& kind, const std::string& subject, int64_t nowSeconds,
                              int64_t lifetimeSeconds);
    // The subject of a session of that kind that has not expired at nowSeconds.
    std::optional<std::string> SessionSubject(const std::string& token, const std::string& kind, int64_t nowSeconds);
    // Ends the session; false when there was none of that kind.
    bool EndSession(const std::string& token, const std::string& kind);

    // Push: a subject (a custom id) registers its device; an operator sends
    // a notification to every registered device; each device takes its
    // undelivered notifications once (title, message), oldest first.
    bool RegisterPush(const std::string& subject);
    int SendPush(const std::string& title, const std::string& message);  // devices reached, -1 on failure
    std::optional<std::vector<std::pair<std::string, std::string>>> TakePush(const std::string& subject);

    int UserCount();

private:
    UserAccountDatabase(std::shared_ptr<SqlConnection> db, std::string path)
        : db_(std::move(db)), path_(std::move(path)) {}
    void NoteFailure(const std::string& key, int64_t nowSeconds);

    std::shared_ptr<SqlConnection> db_;
    std::string path_;
};

}  // namespace standins

/*
 * Keeps user accounts, log-in failures, sessions and push messages in five SQL tables, reached
 * through SqlStmt and SqlTransaction. Open and On both start libsodium before they hand out an
 * object, because password hashing, token hashing and random bytes depend on it. Sign-up stores a
 * lower-cased key beside the name, and log-in finds the failure row and the user row under that
 * same key. A session token is handed out once, at creation, and is afterwards matched by its
 * hash. Multi-step writes return their result after the commit has succeeded.
 */
#include "standins/UserAccountDatabase.h"

#include "standins/SqliteFile.h"

#include <fmt/format.h>
#include <sodium.h>

#include <algorithm>
#include <cctype>

namespace standins {

namespace {
// Marks the file as the accounts file ("TVLU"), so no other database is ever taken for it.
constexpr int kApplicationId = 0x54564C55;
constexpr int kFormatVersion = 1;

// Each entry holds one table twice, first for SQLite and then for PostgreSQL, so a column change
// has to be made in both texts. PostgreSQL's INTEGER has 32 bits, hence BIGINT there for times and
// counters, and WITHOUT ROWID exists in SQLite alone. UNIQUE on name_key makes the database itself
// refuse a second account for one key.
constexpr SqlDdl kSchema[] = {
    {"CREATE TABLE users (seq INTEGER PRIMARY KEY, name TEXT NOT NULL, name_key TEXT NOT NULL UNIQUE, "
     "email TEXT NOT NULL, password_hash TEXT NOT NULL, created_at TEXT NOT NULL)",
     "CREATE TABLE users (seq BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY, name TEXT NOT NULL, "
     "name_key TEXT NOT NULL UNIQUE, email TEXT NOT NULL, password_hash TEXT NOT NULL, created_at TEXT NOT NULL)"},
    {"CREATE TABLE login_failures (name_key TEXT PRIMARY KEY NOT NULL, failures INTEGER NOT NULL, "
     "locked_until INTEGER NOT NULL) WITHOUT ROWID",
     "CREATE TABLE login_failures (name_key TEXT PRIMARY KEY NOT NULL, failures BIGINT NOT NULL, "
     "locked_until BIGINT NOT NULL)"},
    {"CREATE TABLE sessions (token_hash TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, subject TEXT NOT NULL, "
     "expires_at INTEGER NOT NULL) WITHOUT ROWID",
     "CREATE TABLE sessions (token_hash TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, subject TEXT NOT NULL, "
     "expires_at BIGINT NOT NULL)"},
    {"CREATE TABLE push_devices (subject TEXT PRIMARY KEY NOT NULL, registered_at TEXT NOT NULL) WITHOUT ROWID",
     "CREATE TABLE push_devices (subject TEXT PRIMARY KEY NOT NULL, registered_at TEXT NOT NULL)"},
    {"CREATE TABLE push_messages (seq INTEGER PRIMARY KEY, subject TEXT NOT NULL, title TEXT NOT NULL, "
     "message TEXT NOT NULL, delivered INTEGER NOT NULL DEFAULT 0)",
     "CREATE TABLE push_messages (seq BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY, subject TEXT NOT NULL, "
     "title TEXT NOT NULL, message TEXT NOT NULL, delivered BIGINT NOT NULL DEFAULT 0)"},
};
constexpr const char* kTables[] = {"users", "login_failures", "sessions", "push_devices", "push_messages"};
constexpr SqlFormat kFormat{"accounts database", kApplicationId, kFormatVersion, kTables, kSchema, {}};
// Also trims the last step of the doubling in NoteFailure, where 1 << 6 would give 64 seconds.
constexpr int64_t kMaxLockSeconds = 60;

using Stmt = SqlStmt;

// LogIn returns this same value for input of unacceptable length, for a name without an account
// and for a password that does not match.
const AccountError kWrong{"WrongNameOrPassword", "the user name or the password is wrong"};

// Folds case so that "Bob.K" and "bob.k" are one account. Rows are stored under this key, so
// changing the folding would cut existing accounts off. The unsigned char parameter keeps tolower
// defined for bytes above 127.
std::string KeyOf(const std::string& name) {
    std::string key = name;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    return key;
}

// sodium_bin2hex writes two digits per byte and a closing NUL. The buffer has room for that NUL
// and pop_back removes it, so 32 bytes give a string of exactly 64 characters.
std::string Hex(const unsigned char* bytes, size_t n) {
    std::string out(n * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), bytes, n);
    out.pop_back();
    return out;
}

// An unsalted hash gives the same result every time, so a session can be found by equality in SQL.
// That suits a token of 32 random bytes, while passwords go through the slow, salted
// crypto_pwhash_str instead.
std::string TokenHash(const std::string& token) {
    unsigned char h[crypto_generichash_BYTES];
    crypto_generichash(h, sizeof h, reinterpret_cast<const unsigned char*>(token.data()), token.size(), nullptr, 0);
    return Hex(h, sizeof h);
}

AccountError Internal(const std::shared_ptr<SqlConnection>& db) { return AccountError{"InternalError", db->Error()}; }
}  // namespace

UserAccountDatabase::OpenResult UserAccountDatabase::Open(const std::string& requested) {
    OpenResult result;
    // sodium_init answers 1 when the library is already running, so a negative value alone is a
    // failure and the second call in On does no harm.
    if (sodium_init() < 0) {
        result.error = "the password library could not start";
        return result;
    }
    SqliteFile::Opened opened = SqliteFile::Open(requested, kFormat);
    if (opened.db)
        result.db = On(std::move(opened.db), std::move(opened.path));
    else
        result.error = std::move(opened.error);
    return result;
}

const SqlFormat& UserAccountDatabase::Format() { return kFormat; }

// Null when libsodium cannot start, so callers have to check. The constructor is private, which is
// why make_unique cannot be used here.
std::unique_ptr<UserAccountDatabase> UserAccountDatabase::On(std::shared_ptr<SqlConnection> db, std::string where) {
    if (sodium_init() < 0) return nullptr;
    return std::unique_ptr<UserAccountDatabase>(new UserAccountDatabase(std::move(db), std::move(where)));
}

UserAccountDatabase::~UserAccountDatabase() = default;

std::optional<AccountError> UserAccountDatabase::CheckName(const std::string& name) {
    if (name.size() < 3 || name.size() > 32) return AccountError{"InvalidName", "a user name has 3 to 32 characters"};
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.')
            return AccountError{"InvalidName", "a user name has only letters, digits, '_', '-' and '.'"};
    return std::nullopt;
}

std::optional<AccountError> UserAccountDatabase::CheckEmail(const std::string& email) {
    const AccountError bad{"InvalidEmail", "the e-mail address is not valid"};
    if (email.size() < 3 || email.size() > 254) return bad;
    const size_t at = email.find('@');
    if (at == std::string::npos || at == 0 || email.find('@', at + 1) != std::string::npos) return bad;
    const std::string domain = email.substr(at + 1);
    const size_t dot = domain.find('.');
    if (domain.empty() || dot == std::string::npos || dot == 0 || domain.back() == '.') return bad;
    for (char c : email)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f || c == ',' || c == ';' || c == '<' || c == '>')
            return bad;
    return std::nullopt;
}

// LogIn turns away passwords above the same maximum before it hashes anything, so lowering that
// limit would shut out accounts whose password is longer.
std::optional<AccountError> UserAccountDatabase::CheckPassword(const std::string& password) {
    if (password.size() < kMinPasswordLength)
        return AccountError{"PasswordTooShort",
                            fmt::format("a password has at least {} characters", kMinPasswordLength)};
    if (password.size() > kMaxPasswordLength)
        return AccountError{"InvalidPassword", fmt::format("a password has at most {} characters", kMaxPasswordLength)};
    return std::nullopt;
}

AccountOutcome<std::string> UserAccountDatabase::SignUp(const std::string& name, const std::string& email,
                                                        const std::string& password) {
    AccountOutcome<std::string> out;
    // All three checks run while the list is built, and the first error in the order name, e-mail,
    // password is the one reported.
    for (auto check : {CheckName(name), CheckEmail(email), CheckPassword(password)}) {
        if (check) {
            out.error = *check;
            return out;
        }
    }
    // The slow hashing happens before the transaction begins, so it does not prolong it. The
    // resulting text carries its own salt and cost settings, so no further columns are needed to
    // verify it, and hashes made with other settings stay verifiable.
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        out.error = AccountError{"InternalError", "the password could not be hashed"};
        return out;
    }
    // The look-up and the insert belong to one transaction, and the early returns below leave
    // without committing.
    SqlTransaction tx(db_, kApplicationId);
    if (!tx.Began()) {
        out.error = Internal(db_);
        return out;
    }
    {
        Stmt taken(db_, "SELECT 1 FROM users WHERE name_key = ?1");
        taken.Bind(1, KeyOf(name));
        const SqlStep rc = taken.Step();
        if (rc == SqlStep::Row) {
            out.error = AccountError{"NameTaken", "this user name is already taken"};
            return out;
        }
        if (rc != SqlStep::Done) {
            out.error = Internal(db_);
            return out;
        }
    }
    Stmt insert(db_,
                "INSERT INTO users (name, name_key, email, password_hash, created_at) VALUES (?1, ?2, ?3, ?4, ?5)");
    insert.Bind(1, name).Bind(2, KeyOf(name)).Bind(3, email).Bind(4, std::string(hash)).Bind(5, SqliteFile::UtcNow());
    // Commit is attempted when the insert has finished, and a failure of either gives the same
    // kind of error.
    if (insert.Step() != SqlStep::Done || !tx.Commit()) {
        out.error = Internal(db_);
        return out;
    }
    out.value = name;
    return out;
}

// Counts one more failure for the key, whether or not an account has that name. Reading and
// writing share a transaction because the new count builds on the old one. The count does not fall
// when a lock runs out; the DELETE after a successful log-in resets it. A database error here is
// silent, and LogIn still answers with its refusal.
void UserAccountDatabase::NoteFailure(const std::string& key, int64_t now) {
    SqlTransaction tx(db_, kApplicationId);
    if (!tx.Began()) return;
    int64_t failures = 0;
    {
        Stmt s(db_, "SELECT failures FROM login_failures WHERE name_key = ?1");
        s.Bind(1, key);
        if (s.Step() == SqlStep::Row) failures = s.Int(0);
    }
    ++failures;
    int64_t lockedUntil = 0;
    // The third failure locks for 1 second, the fourth for 2, then 4, 8, 16 and 32, and from the
    // ninth on 64 is cut to 60. Capping the shift at 6 also keeps it within the width of the
    // integer however high the count climbs.
    if (failures >= kFreeFailures) {
        const int64_t shift = std::min<int64_t>(failures - kFreeFailures, 6);
        lockedUntil = now + std::min<int64_t>(int64_t{1} << shift, kMaxLockSeconds);
    }
    Stmt put(db_,
             "INSERT INTO login_failures (name_key, failures, locked_until) VALUES (?1, ?2, ?3) "
             "ON CONFLICT (name_key) DO UPDATE SET failures = excluded.failures, locked_until = excluded.locked_until");
    put.Bind(1, key).Bind(2, failures).Bind(3, lockedUntil);
    if (put.Step() == SqlStep::Done) tx.Commit();
}

AccountOutcome<std::string> UserAccountDatabase::LogIn(const std::string& name, const std::string& password,
                                                       int64_t now) {
    AccountOutcome<std::string> out;
    // These refusals come before the database is touched, so they record no failure and keep
    // overlong names out of login_failures.
    if (name.empty() || name.size() > 64 || password.size() > kMaxPasswordLength) {
        out.error = kWrong;
        return out;
    }
    const std::string key = KeyOf(name);
    {
        Stmt s(db_, "SELECT locked_until FROM login_failures WHERE name_key = ?1");
        s.Bind(1, key);
        // A lock ends at the stored second: with locked_until 101 a try at 100 is refused and one
        // at 101 goes on. A refused try returns before any hashing and does not raise the count.
        if (s.Step() == SqlStep::Row && s.Int(0) > now) {
            out.error = AccountError{"TooManyAttempts", "too many failed log-ins: try again in a little while"};
            return out;
        }
    }
    std::string hash, stored;
    {
        Stmt s(db_, "SELECT password_hash, name FROM users WHERE name_key = ?1");
        s.Bind(1, key);
        const SqlStep rc = s.Step();
        if (rc == SqlStep::Row) {
            hash = s.Text(0);
            stored = s.Text(1);
        } else if (rc != SqlStep::Done) {
            out.error = Internal(db_);
            return out;
        }
    }
    if (hash.empty()) {
        // As long as a real check, so the answer's time does not tell the name is unknown.
        static const std::string dummy = [] {
            // Verification costs what the hash's own settings demand, so these limits have to stay
            // equal to those in SignUp. Being static, the value is made once per process.
            char h[crypto_pwhash_STRBYTES] = {};
            if (crypto_pwhash_str(h, "x", 1, crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) !=
                0)
                return std::string();
            return std::string(h);
        }();
        // The outcome is thrown away on purpose, since even a matching "x" must not log anyone in.
        if (!dummy.empty()) (void)!crypto_pwhash_str_verify(dummy.c_str(), password.data(), password.size());
        NoteFailure(key, now);
        out.error = kWrong;
        return out;
    }
    if (crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) != 0) {
        NoteFailure(key, now);
        out.error = kWrong;
        return out;
    }
    // A success wipes the count, so the next mistake starts again at one. The log-in does not
    // depend on this DELETE succeeding.
    Stmt clear(db_, "DELETE FROM login_failures WHERE name_key = ?1");
    clear.Bind(1, key);
    clear.Step();
    // Answers the spelling chosen at sign-up, so logging in as "bob" gives "Bob" if the account
    // was created that way.
    out.value = stored;
    return out;
}

std::string UserAccountDatabase::CreateSession(const std::string& kind, const std::string& subject, int64_t now,
                                               int64_t lifetimeSeconds) {
    unsigned char raw[32];
    randombytes_buf(raw, sizeof raw);
    const std::string token = Hex(raw, sizeof raw);
    SqlTransaction tx(db_, kApplicationId);
    if (!tx.Began()) return "";
    {
        // Expired sessions go as new ones come.
        Stmt sweep(db_, "DELETE FROM sessions WHERE expires_at <= ?1");
        // The exact opposite of the expires_at > now test in SessionSubject, so the rows removed
        // here had already stopped being accepted.
        sweep.Bind(1, now);
        sweep.Step();
    }
    Stmt insert(db_, "INSERT INTO sessions (token_hash, kind, subject, expires_at) VALUES (?1, ?2, ?3, ?4)");
    insert.Bind(1, TokenHash(token)).Bind(2, kind).Bind(3, subject).Bind(4, now + lifetimeSeconds);
    if (insert.Step() != SqlStep::Done || !tx.Commit()) return "";
    return token;
}

// Kind is part of the match, so a "user" token is not accepted where "player" is asked for.
// Looking a session up does not extend it, and a database error looks the same as an unknown
// token.
std::optional<std::string> UserAccountDatabase::SessionSubject(const std::string& token, const std::string& kind,
                                                               int64_t now) {
    if (token.size() != 64) return std::nullopt;
    Stmt s(db_, "SELECT subject FROM sessions WHERE token_hash = ?1 AND kind = ?2 AND expires_at > ?3");
    s.Bind(1, TokenHash(token)).Bind(2, kind).Bind(3, now);
    if (s.Step() == SqlStep::Row) return s.Text(0);
    return std::nullopt;
}

// Expiry is not tested, so ending an expired session that is still stored also answers true. A
// failed statement answers false, like a missing session.
bool UserAccountDatabase::EndSession(const std::string& token, const std::string& kind) {
    if (token.size() != 64) return false;
    Stmt s(db_, "DELETE FROM sessions WHERE token_hash = ?1 AND kind = ?2");
    s.Bind(1, TokenHash(token)).Bind(2, kind);
    return s.Step() == SqlStep::Done && s.Changes() > 0;
}

// Registering again succeeds and keeps the first registered_at.
bool UserAccountDatabase::RegisterPush(const std::string& subject) {
    Stmt s(db_, "INSERT INTO push_devices (subject, registered_at) VALUES (?1, ?2) ON CONFLICT DO NOTHING");
    s.Bind(1, subject).Bind(2, SqliteFile::UtcNow());
    return s.Step() == SqlStep::Done;
}

int UserAccountDatabase::SendPush(const std::string& title, const std::string& message) {
    SqlTransaction tx(db_, kApplicationId);
    if (!tx.Began()) return -1;
    // Writes one row per device registered at this moment, so a device that registers later does
    // not receive the message. With no devices the result is 0, which differs from the -1 of a
    // failure.
    Stmt s(db_, "INSERT INTO push_messages (subject, title, message) SELECT subject, ?1, ?2 FROM push_devices");
    s.Bind(1, title).Bind(2, message);
    if (s.Step() != SqlStep::Done) return -1;
    const int n = static_cast<int>(s.Changes());
    return tx.Commit() ? n : -1;
}

// An empty list means nothing was waiting, while nullopt means failure. The messages are handed
// over after the commit that marks them delivered, so a failed call leaves them for the next one.
std::optional<std::vector<std::pair<std::string, std::string>>> UserAccountDatabase::TakePush(
    const std::string& subject) {
    std::vector<std::pair<std::string, std::string>> out;
    SqlTransaction tx(db_, kApplicationId);
    if (!tx.Began()) return std::nullopt;
    {
        Stmt s(db_, "SELECT title, message FROM push_messages WHERE subject = ?1 AND delivered = 0 ORDER BY seq");
        s.Bind(1, subject);
        SqlStep rc;
        while ((rc = s.Step()) == SqlStep::Row) out.emplace_back(s.Text(0), s.Text(1));
        // Going on after a broken read would mark messages as delivered that are not in the list.
        if (rc != SqlStep::Done) return std::nullopt;
    }
    Stmt done(db_, "UPDATE push_messages SET delivered = 1 WHERE subject = ?1 AND delivered = 0");
    done.Bind(1, subject);
    if (done.Step() != SqlStep::Done || !tx.Commit()) return std::nullopt;
    return out;
}

// A failed query also gives 0.
int UserAccountDatabase::UserCount() {
    Stmt s(db_, "SELECT count(*) FROM users");
    return s.Step() == SqlStep::Row ? static_cast<int>(s.Int(0)) : 0;
}

}  // namespace standins

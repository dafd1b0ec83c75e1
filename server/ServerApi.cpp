/*
 * Answers the game's API requests, from raw body to JSON reply, without knowing about HTTP
 * connections. ServerApi::Handle checks size, nesting and JSON, borrows a storage connection and
 * gives both to a Handler made for that one request. Route picks the method by path; most methods
 * first turn the bearer token into a player or user, then check their fields, call the storage and
 * build the answer. Failures of every layer end in Refuse, which gives them one shape.
 */
#include "server/ServerApi.h"

#include "platform/UpdateOffer.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <optional>

namespace server {

namespace {
using nlohmann::json;

constexpr const char* kPlayerData = "PLAYERDATA";
constexpr const char* kUpdateInfo = UpdateOffer::CLASS_NAME;
constexpr const char* kOwnerField = "01_USERUUID";
// The deepest request read here is a save, whose body, object and fields make three levels.
constexpr int kMaxDepth = 8;
constexpr size_t kMaxFields = 64;
constexpr size_t kMaxTextBytes = 4096;

ApiResponse Answer(const json& body) { return ApiResponse{200, body.dump()}; }

// Clients get the code to act on and the message to read; the other Refuse and BadRequest both end
// here.
ApiResponse Refuse(int status, const std::string& code, const std::string& message) {
    return ApiResponse{status, json{{"error", code}, {"message", message}}.dump()};
}

ApiResponse BadRequest(const std::string& message) { return Refuse(400, "InvalidArgument", message); }

// Deeper nesting than any request needs is refused before it is parsed.
bool NestingWithin(const std::string& text, int limit) {
    // Counts brackets only outside strings, so {"a":"[["} has depth 1. Whether brackets match is
    // left to the parser.
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > limit) return false;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return true;
}

// Null means the name is absent; a member whose value is JSON null still gives a pointer. It
// points into body, which must outlive it.
const json* Member(const json& body, const char* name) {
    auto it = body.find(name);
    return it == body.end() ? nullptr : &*it;
}

// A missing member, one that is not a text and one that is too long all give nullopt, so callers
// answer them with one message. The limit counts bytes, not characters: "é" takes two.
std::optional<std::string> TextOf(const json& body, const char* name, size_t maxBytes = kMaxTextBytes) {
    const json* v = Member(body, name);
    if (!v || !v->is_string()) return std::nullopt;
    std::string s = v->get<std::string>();
    if (s.size() > maxBytes) return std::nullopt;
    return s;
}

int StatusOf(BackendErrorKind kind) {
    switch (kind) {
        case BackendErrorKind::InvalidArgument:
        case BackendErrorKind::UnknownCurrency:
            return 400;
        case BackendErrorKind::NotLoggedIn:
            return 401;
        case BackendErrorKind::AccountNotFound:
            return 404;
        case BackendErrorKind::InsufficientFunds:
        case BackendErrorKind::BalanceLimitExceeded:
            return 409;
        case BackendErrorKind::ServiceUnavailable:
            return 503;
        case BackendErrorKind::InternalError:
            return 500;
    }
    // Reached only by a value outside the enum. The switch has no default, so compilers can warn
    // when a new kind is not given a status.
    return 500;
}

ApiResponse Refuse(const BackendError& e) {
    return Refuse(StatusOf(e.Error), BackendErrorKindName(e.Error), e.ErrorMessage);
}

int StatusOf(const standins::AccountError& e) {
    if (e.Code == "NameTaken") return 409;
    if (e.Code == "WrongNameOrPassword") return 401;
    if (e.Code == "TooManyAttempts") return 429;
    if (e.Code == "InternalError") return 500;
    // Any code not named above counts as a mistake in the request, so a new server-side code needs
    // its own line here.
    return 400;
}

int StatusOf(const DataStoreError& e) {
    if (e.Code == "ObjectNotFound") return 404;
    if (e.Code == "InternalError") return 500;
    return 400;
}

json ObjectJson(const DataStoreObject& o) {
    // Starts as an object so that one without fields is written as {} and not as null.
    json fields = json::object();
    for (const auto& [name, value] : o.Fields()) {
        if (const auto* s = std::get_if<std::string>(&value))
            fields[name] = *s;
        else
            fields[name] = std::get<int64_t>(value);
    }
    return json{{"class", o.ClassName()}, {"objectId", o.ObjectId()}, {"fields", fields}};
}

// Stored values are texts or whole numbers. 1.5, true, null and nested values give nullopt, which
// callers turn into a 400.
std::optional<DataStoreValue> ValueOf(const json& v) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if (s.size() > kMaxTextBytes) return std::nullopt;
        return DataStoreValue(std::move(s));
    }
    if (v.is_number_integer()) return DataStoreValue(v.get<int64_t>());
    return std::nullopt;
}

// Lives for one request and keeps references to the connection, request and body, so it must not
// outlast the Handle call that made it.
class Handler {
public:
    Handler(StorageConnection& c, const ApiRequest& request, const json& body, int64_t now)
        : c_(c), request_(request), body_(body), now_(now) {}

    ApiResponse Route() {
        // Paths are compared whole, so "/users/login/" with a trailing slash ends in the 404
        // below.
        const std::string& p = request_.path;
        if (p == "/backend/login") return Login();
        if (p == "/backend/add") return Modify(+1, "AddUserVirtualCurrency");
        if (p == "/backend/subtract") return Modify(-1, "SubtractUserVirtualCurrency");
        if (p == "/backend/inventory") return Inventory();
        if (p == "/datastore/find") return Find();
        if (p == "/datastore/save") return Save();
        if (p == "/datastore/push/register") return PushRegister();
        if (p == "/datastore/push/take") return PushTake();
        if (p == "/users/signup") return SignUp();
        if (p == "/users/login") return UserLogIn();
        if (p == "/users/logout") return UserLogOut();
        if (p == "/users/current") return CurrentUser();
        return Refuse(404, "NotFound", "no such request");
    }

private:
    std::string Token() const {
        static const std::string kBearer = "Bearer ";
        const std::string& h = request_.authorization;
        // The prefix must match exactly, including case and the space. A missing, shorter or
        // different header gives an empty token, which Session answers with 401.
        return h.compare(0, kBearer.size(), kBearer) == 0 ? h.substr(kBearer.size()) : std::string();
    }
    // The session's subject, or the refusal to answer.
    std::optional<std::string> Session(const char* kind, ApiResponse* refusal) {
        // On nullopt the refusal has been filled in and the caller returns it as it stands. An
        // empty token is refused without asking the storage.
        const std::string token = Token();
        auto subject = token.empty() ? std::nullopt : c_.accounts->SessionSubject(token, kind, now_);
        if (!subject)
            *refusal = Refuse(401, "NotLoggedIn",
                              token.empty() ? "this request needs a session" : "the session is unknown or has expired");
        return subject;
    }
    // The player id of the player session's custom id.
    std::optional<std::string> Player(std::string* customId, ApiResponse* refusal) {
        auto subject = Session("player", refusal);
        if (!subject) return std::nullopt;
        // The session holds the custom id, not the player id, so the account is looked up on each
        // request, and a session whose account is gone gets a 401.
        auto player = c_.backend->FindPlayer(*subject);
        if (!player) {
            *refusal = Refuse(401, "NotLoggedIn", "the session's account no longer exists");
            return std::nullopt;
        }
        // Callers that need only the player id, such as Modify, pass null.
        if (customId) *customId = *subject;
        return player;
    }

    ApiResponse Login() {
        auto customId = TextOf(body_, "customId", standins::BackendDatabase::kMaxCustomIdLength);
        const json* create = Member(body_, "createAccount");
        if (!customId || customId->empty()) return BadRequest("customId must be a text of 1 to 100 characters");
        // A missing createAccount is refused rather than taken as false, so the client must state
        // whether an account may be made.
        if (!create || !create->is_boolean()) return BadRequest("createAccount must be true or false");
        auto outcome = c_.backend->Login(*customId, create->get<bool>());
        if (!outcome.Ok()) return Refuse(outcome.error);
        // The session is made only after the login succeeded, with the custom id as its subject,
        // which Player later reads back. An empty token means it was not stored.
        const std::string token = c_.accounts->CreateSession("player", *customId, now_, ServerApi::kSessionSeconds);
        if (token.empty()) return Refuse(500, "InternalError", "the session could not be stored");
        return Answer({{"playerId", outcome.value->PlayerId},
                       {"newlyCreated", outcome.value->NewlyCreated},
                       {"sessionToken", token}});
    }

    ApiResponse Modify(int sign, const char* api) {
        ApiResponse refusal;
        // The session comes before the fields, so a request without one gets 401 even when its
        // body is wrong too.
        auto player = Player(nullptr, &refusal);
        if (!player) return refusal;
        auto currency = TextOf(body_, "currency", 16);
        const json* amount = Member(body_, "amount");
        if (!currency) return BadRequest("currency must be a currency code");
        // The amount is never negative; the path alone sets the direction. An amount of 50 sent to
        // /backend/subtract becomes -50 below. The type is tested before the value is read, so 1.5
        // is refused and not cut to 1.
        if (!amount || !amount->is_number_integer() || amount->get<int64_t>() < 0 || amount->get<int64_t>() > INT_MAX)
            return BadRequest("amount must be a whole number from 0 to 2147483647");
        // Every change carries its request id, applied at most once.
        auto requestId = TextOf(body_, "requestId", 64);
        if (!requestId || !ValidBackendRequestId(*requestId))
            return BadRequest("requestId must have 1 to 64 letters, digits, '-', '_' or ':'");
        auto outcome = c_.backend->Modify(*player, *currency, sign * amount->get<int64_t>(), api, *requestId);
        if (!outcome.Ok()) return Refuse(outcome.error);
        return Answer({{"currency", outcome.value->VirtualCurrency},
                       {"balance", outcome.value->Balance},
                       {"change", outcome.value->BalanceChange},
                       {"replayed", outcome.value->Replayed}});
    }

    ApiResponse Inventory() {
        ApiResponse refusal;
        auto player = Player(nullptr, &refusal);
        if (!player) return refusal;
        auto outcome = c_.backend->Inventory(*player);
        if (!outcome.Ok()) return Refuse(outcome.error);
        return Answer({{"currencies", outcome.value->VirtualCurrency}});
    }

    // UPDATEINFO can be read without a session, as the game may ask for it before logging in.
    // PLAYERDATA needs a player session and a filter on that player's own id.
    ApiResponse Find() {
        auto className = TextOf(body_, "class", 64);
        if (!className) return BadRequest("class must be a class name");
        const json* field = Member(body_, "field");
        const json* value = Member(body_, "value");
        // True when exactly one of the two is present. Past this point fieldName and wanted are
        // either both set or both empty.
        if ((field == nullptr) != (value == nullptr)) return BadRequest("field and value go together");
        std::optional<std::string> fieldName;
        std::optional<DataStoreValue> wanted;
        if (field) {
            if (!field->is_string() || field->get<std::string>().size() > 64)
                return BadRequest("field must be a field name");
            fieldName = field->get<std::string>();
            wanted = ValueOf(*value);
            if (!wanted) return BadRequest("value must be a text or a whole number");
        }
        if (*className == kPlayerData) {
            // A player reads only its own backup.
            ApiResponse refusal;
            std::string customId;
            if (!Player(&customId, &refusal)) return refusal;
            // Without a filter the first comparison is already true, so the empty wanted is not
            // read. The value must be a text: the number 123 does not equal the id "123".
            if (fieldName != kOwnerField || *wanted != DataStoreValue(customId))
                return Refuse(403, "Forbidden", "a player reads only its own PLAYERDATA");
        } else if (*className != kUpdateInfo) {
            return Refuse(400, "UnknownClass", "the data store has no such class");
        }
        auto outcome = c_.dataStore->Find(*className, fieldName ? &*fieldName : nullptr, wanted ? &*wanted : nullptr);
        if (!outcome.Ok()) return Refuse(StatusOf(outcome.error), outcome.error.Code, outcome.error.Message);
        // Starts as an array so that no match is answered with [] and not null.
        json objects = json::array();
        for (const auto& o : *outcome.value) objects.push_back(ObjectJson(o));
        return Answer({{"objects", objects}});
    }

    // Every check comes before the single write at the end, so a refused save changes nothing. The
    // order is session, class, field values, owner, and last whether a given object id belongs to
    // the player.
    ApiResponse Save() {
        ApiResponse refusal;
        std::string customId;
        if (!Player(&customId, &refusal)) return refusal;
        const json* object = Member(body_, "object");
        if (!object || !object->is_object()) return BadRequest("object must be an object");
        auto className = TextOf(*object, "class", 64);
        if (!className) return BadRequest("object.class must be a class name");
        if (*className == kUpdateInfo) return Refuse(403, "Forbidden", "UPDATEINFO is written by the operator");
        if (*className != kPlayerData) return Refuse(400, "UnknownClass", "the data store has no such class");
        DataStoreObject o(*className);
        // A missing or null objectId leaves the object without an id, and the ownership lookup
        // further down is then skipped.
        if (const json* id = Member(*object, "objectId"); id && !id->is_null()) {
            if (!id->is_string() || id->get<std::string>().size() > 64)
                return BadRequest("object.objectId must be a text");
            o.SetObjectId(id->get<std::string>());
        }
        const json* fields = Member(*object, "fields");
        if (!fields || !fields->is_object() || fields->size() > kMaxFields)
            return BadRequest("object.fields must be an object of at most 64 fields");
        for (const auto& [name, v] : fields->items()) {
            auto value = ValueOf(v);
            if (!value) return BadRequest("a field value must be a text or a whole number");
            const std::string field = name;  // a binding cannot be captured (C++20 as clang 14 reads it)
            // The visit passes Set the value in its real type, text or whole number, so it is
            // stored as it was sent.
            std::visit([&](const auto& x) { o.Set(field, x); }, *value);
        }
        // at() throws when the field is missing, so it comes second, after the owner has compared
        // equal. It makes sure the owner is stored as a text, which the lookup in Find and below
        // compares with.
        if (o.GetString(kOwnerField) != customId || !std::holds_alternative<std::string>(o.Fields().at(kOwnerField)))
            return Refuse(403, "Forbidden", "a player saves only its own PLAYERDATA");
        if (!o.ObjectId().empty()) {
            // Only an object that is already this player's may be updated.
            const DataStoreValue own(customId);
            const std::string field = kOwnerField;
            // Fetches all objects owned by this player and looks for the id among them. An id of
            // another player and one that does not exist get the same 404.
            auto mine = c_.dataStore->Find(kPlayerData, &field, &own);
            if (!mine.Ok()) return Refuse(StatusOf(mine.error), mine.error.Code, mine.error.Message);
            bool found = false;
            for (const auto& m : *mine.value) found = found || m.ObjectId() == o.ObjectId();
            if (!found) return Refuse(404, "ObjectNotFound", "no object of this player has this id");
        }
        auto outcome = c_.dataStore->Save(o);
        if (!outcome.Ok()) return Refuse(StatusOf(outcome.error), outcome.error.Code, outcome.error.Message);
        return Answer({{"object", ObjectJson(*outcome.value)}});
    }

    ApiResponse PushRegister() {
        ApiResponse refusal;
        std::string customId;
        if (!Player(&customId, &refusal)) return refusal;
        if (!c_.accounts->RegisterPush(customId))
            return Refuse(500, "InternalError", "the device could not be registered");
        return Answer(json::object());
    }

    ApiResponse PushTake() {
        ApiResponse refusal;
        std::string customId;
        if (!Player(&customId, &refusal)) return refusal;
        auto taken = c_.accounts->TakePush(customId);
        // Null means the storage failed; a player with nothing waiting has an empty list and gets
        // [] with status 200.
        if (!taken) return Refuse(500, "InternalError", "the notifications could not be read");
        json list = json::array();
        for (const auto& [title, message] : *taken) list.push_back({{"title", title}, {"message", message}});
        return Answer({{"notifications", list}});
    }

    ApiResponse SignUp() {
        auto name = TextOf(body_, "userName", 64);
        auto email = TextOf(body_, "email", 300);
        auto password = TextOf(body_, "password", 1024);
        // Only types and sizes are checked here. Further rules for names and passwords come back
        // from accounts as error codes, which StatusOf maps.
        if (!name || !email || !password) return BadRequest("userName, email and password must be texts");
        auto outcome = c_.accounts->SignUp(*name, *email, *password);
        if (!outcome.Ok()) return Refuse(StatusOf(outcome.error), outcome.error.Code, outcome.error.Message);
        return UserSession(*outcome.value);
    }

    ApiResponse UserLogIn() {
        auto name = TextOf(body_, "userName", 64);
        auto password = TextOf(body_, "password", 1024);
        if (!name || !password) return BadRequest("userName and password must be texts");
        auto outcome = c_.accounts->LogIn(*name, *password, now_);
        if (!outcome.Ok()) return Refuse(StatusOf(outcome.error), outcome.error.Code, outcome.error.Message);
        return UserSession(*outcome.value);
    }

    // Last step of both SignUp and UserLogIn, so a new user is logged in at once. The kind "user"
    // sets these sessions apart from the "player" ones Login makes.
    ApiResponse UserSession(const std::string& name) {
        const std::string token = c_.accounts->CreateSession("user", name, now_, ServerApi::kSessionSeconds);
        if (token.empty()) return Refuse(500, "InternalError", "the session could not be stored");
        return Answer({{"userName", name}, {"sessionToken", token}});
    }

    ApiResponse UserLogOut() {
        ApiResponse refusal;
        // Logging out needs a live session: a second logout with the same token is answered by
        // Session's refusal if the token has ended.
        if (!Session("user", &refusal)) return refusal;
        c_.accounts->EndSession(Token(), "user");
        return Answer(json::object());
    }

    ApiResponse CurrentUser() {
        ApiResponse refusal;
        auto name = Session("user", &refusal);
        if (!name) return refusal;
        return Answer({{"userName", *name}});
    }

    StorageConnection& c_;
    const ApiRequest& request_;
    const json& body_;
    // One clock reading serves the whole request, so checking a session and creating one use the
    // same time.
    int64_t now_;
};
}  // namespace

ServerApi::ServerApi(ServerStorage& storage, std::function<int64_t()> now) : storage_(storage), now_(std::move(now)) {}

ApiResponse ServerApi::Handle(const ApiRequest& request) {
    if (request.body.size() > kMaxBodyBytes) return Refuse(413, "TooLarge", "the request body is too large");
    // Runs before the parser so that deep nesting costs one pass over the text and no tree is
    // built.
    if (!NestingWithin(request.body, kMaxDepth)) return BadRequest("the request is nested too deeply");
    // Without exceptions a parse error gives a discarded value. An empty body is one too, so even
    // requests that need no fields, such as /users/logout, must send at least {}.
    const json body = json::parse(request.body, nullptr, /*allow_exceptions=*/false);
    if (body.is_discarded()) return BadRequest("the request body is not JSON");
    if (!body.is_object()) return BadRequest("the request body must be a JSON object");
    // dump() throws on text that is not valid UTF-8. Trying it here gives a 400 now, instead of an
    // exception when a handler later writes the same text into its answer.
    try {
        (void)body.dump();
    } catch (const std::exception&) {
        return BadRequest("the request has text that is not valid UTF-8");
    }
    // Borrowed only once the body has passed its checks, so malformed requests do not take a
    // connection. The lease is held until Route has built the answer, since the Handler works on
    // its connection.
    auto lease = storage_.Borrow();
    if (!lease) return Refuse(503, "ServiceUnavailable", "the server's storage cannot be used");
    return Handler(*lease.operator->(), request, body, now_()).Route();
}

}  // namespace server

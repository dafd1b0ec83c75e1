// The sample account screens: what the player reads for every reason a
// request is refused, one request per press, and a password that leaves its
// field once sent and never reaches the log.
#include "core/GameManager.h"
#include "core/MasterDataService.h"
#include "engine/Engine.h"
#include "platform/DataStore.h"
#include "platform/GameObject.h"
#include "platform/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "services/CurrentUserLabel.h"
#include "services/LogOutController.h"
#include "services/LoginsigninController.h"
#include "tests/support/FakeAssetLoader.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Answers every user-account request with the error it is set to, or with success.
class ScriptedDataStore final : public IDataStore {
public:
    // An empty optional means success. Answer copies the value when the request arrives, so
    // changing it afterwards does not alter an answer that is already queued.
    std::optional<std::string> failWith;
    int requests = 0;
    // Written by a successful answer: a log-in or sign-up stores the name, a log-out stores the
    // empty string. A refusal leaves it as it was.
    std::string current;
    std::string lastPassword;

    void FindWhereEqual(const std::string&, const std::string&, const DataStoreValue&, Success<Objects>,
                        Failure) override {}
    void FindAll(const std::string&, Success<Objects>, Failure) override {}
    void Save(const DataStoreObject&, Success<DataStoreObject>, Failure) override {}
    void SignUpUser(const std::string& name, const std::string&, const std::string& password, Success<std::string> ok,
                    Failure fail) override {
        Answer(name, password, ok, fail);
    }
    void LogInUser(const std::string& name, const std::string& password, Success<std::string> ok,
                   Failure fail) override {
        Answer(name, password, ok, fail);
    }
    void LogOutUser(Success<std::string> ok, Failure fail) override { Answer("", "", ok, fail); }
    std::string CurrentUserName() const override { return current; }
    int AddRegistrationListener(RegistrationListener) override { return 0; }
    int AddNotificationListener(NotificationListener) override { return 0; }
    void RemoveListener(int) override {}

private:
    // Counts the request and keeps the password at once, but posts the answer to the main-thread
    // queue, so it arrives only with the next engine.Frame(). That gap is what lets the tests look
    // at the screen while a request is still under way.
    void Answer(const std::string& name, const std::string& password, Success<std::string> ok, Failure fail) {
        ++requests;
        lastPassword = password;
        // Name, callbacks and error are captured by value because the parameters are gone by the
        // time the queue runs. The store itself is captured by pointer, so it has to outlive the
        // queued answer.
        Platform::MainThread().Post([this, name, ok, fail, error = failWith] {
            if (error) {
                fail(DataStoreError{*error, "refused"});
                return;
            }
            current = name;
            ok(name);
        });
    }
};

class AccountScreensTest : public ::testing::Test {
protected:
    // The engine is built from the clock and queue inside tp, so tp must stay declared before it.
    // The service pointers are filled in before Install, and the master text is in place before
    // the load is requested.
    AccountScreensTest() : engine(tp.clock, tp.mainThread), settings(nlohmann::json{{"language", "en"}}) {
        tp.services.settings = &settings;
        tp.services.dataStore = &store;
        Platform::Install(tp.services);
        assets.Install();
        assets.SetText("GameMaster", ShippedMasterText());
        SVC::MasterData().LoadMasterDataAsyncIfNeeded();
        engine.Frame();

        auto& root = GameObject::Create("Root");
        // Both helpers create a child of Root and return a reference to its component, ready to be
        // assigned to a controller field.
        auto field = [&](const char* name, InputField::ContentType type) {
            auto& o = GameObject::Create(name, &root.transform());
            auto& f = o.AddComponent<InputField>();
            f.contentType = type;
            return MakeRef(&f);
        };
        auto button = [&](const char* name) {
            return MakeRef(&GameObject::Create(name, &root.transform()).AddComponent<Button>());
        };
        // The controllers are added first and wired afterwards. The frame at the end of the
        // constructor comes only once each button, field and label is assigned.
        signIn = &root.AddComponent<LoginsigninController>();
        signIn->userName = field("UserName", InputField::ContentType::Standard);
        signIn->email = field("Email", InputField::ContentType::EmailAddress);
        signIn->password = field("Password", InputField::ContentType::Password);
        signIn->signUpButton = button("SignUp");
        signIn->logInButton = button("LogIn");
        signIn->resultLabel = MakeRef(&GameObject::Create("Result", &root.transform()).AddComponent<Text>());
        logOut = &root.AddComponent<LogOutController>();
        logOut->logOutButton = button("LogOut");
        // Both controllers write to one label, so Result() shows the message of whichever acted
        // last.
        logOut->resultLabel = signIn->resultLabel;
        engine.Frame();
    }
    void Fill(const std::string& name, const std::string& mail, const std::string& password) {
        signIn->userName->SetText(name);
        signIn->email->SetText(mail);
        signIn->password->SetText(password);
    }
    std::string Result() const { return signIn->resultLabel->text; }

    TestPlatform tp;
    engine::Engine engine;
    Settings settings;
    FakeAssetLoader assets;
    ScriptedDataStore store;
    LoginsigninController* signIn = nullptr;
    LogOutController* logOut = nullptr;
};

TEST_F(AccountScreensTest, EveryRefusalReadsAsItsOwnReason) {
    struct Case {
        const char* request;  // "signup", "login" or "logout"
        const char* code;
        const char* shown;
    } cases[] = {
        {"signup", "NameTaken", "Sign-up failed: this user name is already taken"},
        {"signup", "InvalidEmail", "Sign-up failed: the e-mail address is not valid"},
        {"signup", "PasswordTooShort", "Sign-up failed: a password needs at least 8 characters"},
        {"signup", "InvalidPassword", "Sign-up failed: a password has at most 128 characters"},
        {"signup", "InvalidName", "Sign-up failed: a user name has 3 to 32 letters, digits, _, - or ."},
        {"signup", "ServiceUnavailable",
         "Sign-up failed: the server does not answer; check the connection and try again"},
        {"login", "WrongNameOrPassword", "Log-in failed: the user name or the password is wrong"},
        {"login", "TooManyAttempts", "Log-in failed: too many tries; wait a moment and try again"},
        {"login", "ServiceUnavailable",
         "Log-in failed: the server does not answer; check the connection and try again"},
        {"login", "InternalError", "Log-in failed: something went wrong"},
        {"logout", "NotLoggedIn", "Log-out failed: nobody is logged in"},
        {"logout", "ServiceUnavailable",
         "Log-out failed: the server does not answer; check the connection and try again"},
    };
    // Each case goes through the same steps: set the refusal, fill the fields, send, look before
    // the answer, run one frame, look again. ServiceUnavailable appears under all three requests
    // because the reason stays the same and only the prefix changes.
    for (const Case& c : cases) {
        const std::string request = c.request;
        store.failWith = c.code;
        // The fields are filled again for each case because a sent sign-up or log-in empties the
        // password.
        Fill("alice_1", "alice@example.com", "my-secret-9");
        if (request == "signup") signIn->SignUp();
        if (request == "login") signIn->LogIn();
        if (request == "logout") logOut->LogOut();
        // No frame has run yet, so the refusal is still queued and the label must show the
        // progress text.
        EXPECT_EQ(Result(), "Sending…") << c.code;
        engine.Frame();
        EXPECT_EQ(Result(), c.shown) << request << " " << c.code;
        // A refusal has to release all three buttons, not just the one that was used, or the
        // player could not try again.
        EXPECT_TRUE(signIn->signUpButton->interactable && signIn->logInButton->interactable &&
                    logOut->logOutButton->interactable)
            << c.code;
        // A log-out carries no password: the store records an empty string and the field keeps its
        // text, so these checks hold only for the other two requests.
        if (request != "logout") {
            EXPECT_EQ(store.lastPassword, "my-secret-9");
            EXPECT_EQ(signIn->password->text(), "") << "the password stays in its field after " << c.code;
            EXPECT_EQ(signIn->userName->text(), "alice_1");
        }
    }
    // The log is not cleared between cases, so this single check covers all the requests above.
    EXPECT_FALSE(tp.log.Contains("my-secret-9"));
}

TEST_F(AccountScreensTest, OnePressSendsOneRequestUntilTheAnswer) {
    Fill("alice_1", "alice@example.com", "my-secret-9");
    signIn->SignUp();
    EXPECT_FALSE(signIn->signUpButton->interactable);
    EXPECT_FALSE(signIn->logInButton->interactable);
    // Calling the methods directly bypasses the disabled buttons, so the controller itself has to
    // turn these two away while it is busy. The store counts synchronously, which makes the total
    // valid before any frame.
    signIn->SignUp();
    signIn->LogIn();
    EXPECT_EQ(store.requests, 1);
    engine.Frame();
    EXPECT_EQ(Result(), "Signed up");
    EXPECT_FALSE(signIn->Busy());
}

TEST_F(AccountScreensTest, TheCurrentUserLineFollowsTheStore) {
    EXPECT_EQ(CurrentUserLabel::LineFor(""), "Current user: nobody");
    EXPECT_EQ(CurrentUserLabel::LineFor("alice_1"), "Current user: alice_1");
    auto& o = GameObject::Create("UserLine");
    auto& label = o.AddComponent<CurrentUserLabel>();
    label.label = MakeRef(&o.AddComponent<Text>());
    engine.Frame();
    EXPECT_EQ(label.label->text, "Current user: nobody");
    // The name changes without any notification, and this store ignores listeners, so the label
    // can only notice by asking for the current name again during the frame.
    store.current = "alice_1";
    engine.Frame();
    EXPECT_EQ(label.label->text, "Current user: alice_1");
}

}  // namespace

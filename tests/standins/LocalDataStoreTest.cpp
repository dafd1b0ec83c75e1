// The data-store stand-in: finding objects by one field (value and kind) or
// all of a class, creating and updating, answers always in a later frame,
// injected faults that change nothing, names that never reach SQL unchecked,
// a foreign file left alone, and push registration and delivery.
#include "platform/DataStore.h"
#include "standins/DataStoreDatabase.h"
#include "standins/LocalDataStore.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Answers take two steps here: Pump() hands finished requests to the main-thread queue, and
// draining that queue runs the callbacks. The helpers do both before they return, so tests can
// read like plain calls. Each test has its own directory and database file, so counts start from
// zero.
class LocalDataStoreTest : public ::testing::Test {
protected:
    LocalDataStoreTest() : store(dir.File("datastore.db"), {0, false}) {}

    // Runs the stand-in and the main-thread queue as a frame would.
    void Settle() {
        store.Pump();
        tp.DrainMainThread();
    }
    // The callbacks write to locals by reference, so they have to run before this returns;
    // Settle() sees to that. An error counts as an answer too and leaves the list empty, so a
    // refusal and a search without matches look the same to the caller.
    IDataStore::Objects FindWhere(const std::string& cls, const std::string& field, const DataStoreValue& v) {
        IDataStore::Objects out;
        bool answered = false;
        store.FindWhereEqual(
            cls, field, v,
            [&](const IDataStore::Objects& o) {
                out = o;
                answered = true;
            },
            [&](const DataStoreError&) { answered = true; });
        Settle();
        EXPECT_TRUE(answered);
        return out;
    }
    // No error callback is passed, so a refused save shows up as a default-built object. A test
    // that needs the stored id checks it first, as the update test does.
    DataStoreObject SaveNow(const DataStoreObject& o) {
        DataStoreObject saved;
        store.Save(o, [&](const DataStoreObject& s) { saved = s; });
        Settle();
        return saved;
    }

    // store must come after dir, because it opens a file inside that directory while it is being
    // built.
    TestPlatform tp;
    TempDir dir;
    standins::LocalDataStore store;
};

TEST_F(LocalDataStoreTest, FindsByValueAndKindOnly) {
    DataStoreObject a("PLAYERDATA");
    a.Set("01_USERUUID", "u-1");
    a.Set("02_USERRANK", 5);
    DataStoreObject b("PLAYERDATA");
    b.Set("01_USERUUID", "u-2");
    b.Set("02_USERRANK", "5");
    DataStoreObject other("UPDATEINFO");
    other.Set("01_USERUUID", "u-1");
    SaveNow(a);
    SaveNow(b);
    SaveNow(other);

    // The value carries its kind, so 5 as a number finds u-1 and "5" as text finds u-2, though
    // both objects use the same field. The value with quotes and OR in it is compared as plain
    // text; as part of the query it would match objects, and the row expects none.
    struct Case {
        std::string field;
        DataStoreValue value;
        std::vector<std::string> uuids;
    } cases[] = {
        {"01_USERUUID", std::string("u-1"), {"u-1"}},
        {"01_USERUUID", std::string("u-3"), {}},
        {"02_USERRANK", int64_t{5}, {"u-1"}},        // the number 5
        {"02_USERRANK", std::string("5"), {"u-2"}},  // the text "5"
        {"01_USERUUID", std::string("u-1' OR '1'='1"), {}},
        {"03_PAPER", std::string(""), {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        for (const auto& o : FindWhere("PLAYERDATA", c.field, c.value)) {
            EXPECT_EQ(o.ClassName(), "PLAYERDATA");
            got.push_back(o.GetString("01_USERUUID"));
        }
        EXPECT_EQ(got, c.uuids) << c.field;
    }
}

TEST_F(LocalDataStoreTest, SavingWithAnIdUpdatesTheSameObject) {
    DataStoreObject a("PLAYERDATA");
    a.Set("01_USERUUID", "u-1");
    a.Set("02_USERRANK", 3);
    DataStoreObject stored = SaveNow(a);
    ASSERT_FALSE(stored.ObjectId().empty());
    // stored carries the id that the first save gave it, and that id is what turns the second save
    // into an update: the rank goes from 3 to 7 and the count stays at 1.
    stored.Set("02_USERRANK", 7);
    DataStoreObject again = SaveNow(stored);
    EXPECT_EQ(again.ObjectId(), stored.ObjectId());
    auto found = FindWhere("PLAYERDATA", "01_USERUUID", std::string("u-1"));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].GetInt("02_USERRANK"), 7);
    EXPECT_EQ(store.Database()->Count("PLAYERDATA"), 1);

    // A made-up id is refused and nothing is created.
    DataStoreObject ghost("PLAYERDATA");
    ghost.SetObjectId("ffffffffffffffff");
    ghost.Set("01_USERUUID", "u-9");
    std::string code;
    store.Save(ghost, nullptr, [&](const DataStoreError& e) { code = e.Code; });
    Settle();
    EXPECT_EQ(code, "ObjectNotFound");
    EXPECT_EQ(store.Database()->Count("PLAYERDATA"), 1);
}

TEST_F(LocalDataStoreTest, FindAllKeepsTheOrderOfCreation) {
    // These values are in neither rising nor falling order, so sorting by the field would fail the
    // test.
    for (const char* v : {"1.0", "1.2", "0.9"}) {
        DataStoreObject o("UPDATEINFO");
        o.Set("02_BUILDNUMBER", v);
        SaveNow(o);
    }
    std::vector<std::string> got;
    store.FindAll(
        "UPDATEINFO",
        [&](const IDataStore::Objects& objects) {
            for (const auto& o : objects) got.push_back(o.GetString("02_BUILDNUMBER"));
        },
        nullptr);
    Settle();
    EXPECT_EQ(got, (std::vector<std::string>{"1.0", "1.2", "0.9"}));
}

TEST_F(LocalDataStoreTest, AnswersComeInALaterFrameNeverInsideTheCall) {
    bool answered = false;
    store.FindAll(
        "UPDATEINFO", [&](const IDataStore::Objects&) { answered = true; }, nullptr);
    EXPECT_FALSE(answered);
    // Pumping alone must not run the callback; it just posts it. Code that makes a request can
    // thus finish its own work before the answer arrives.
    store.Pump();
    EXPECT_FALSE(answered);
    tp.DrainMainThread();
    EXPECT_TRUE(answered);
}

TEST_F(LocalDataStoreTest, AFailingStoreAnswersUnavailableAndChangesNothing) {
    store.SetFailing(true);
    DataStoreObject a("PLAYERDATA");
    a.Set("01_USERUUID", "u-1");
    std::vector<std::string> errors;
    bool succeeded = false;
    store.Save(
        a, [&](const DataStoreObject&) { succeeded = true; },
        [&](const DataStoreError& e) { errors.push_back(e.Code); });
    store.FindAll(
        "PLAYERDATA", [&](const IDataStore::Objects&) { succeeded = true; },
        [&](const DataStoreError& e) { errors.push_back(e.Code); });
    Settle();
    EXPECT_FALSE(succeeded);
    EXPECT_EQ(errors, (std::vector<std::string>{"ServiceUnavailable", "ServiceUnavailable"}));
    // Count reads the database directly, past the injected fault, so it can show that the refused
    // save wrote nothing.
    EXPECT_EQ(store.Database()->Count("PLAYERDATA"), 0);
}

TEST_F(LocalDataStoreTest, BadClassAndFieldNamesAreRefused) {
    for (const std::string& name :
         std::vector<std::string>{"", "PLAYER DATA", "X;DROP TABLE objects", std::string(65, 'A')}) {
        std::string code;
        store.FindAll(name, nullptr, [&](const DataStoreError& e) { code = e.Code; });
        Settle();
        EXPECT_EQ(code, "InvalidArgument") << name;
        DataStoreObject o("PLAYERDATA");
        o.Set(name, 1);
        // Without this the error of the search would still be in code, and the save could pass
        // without answering.
        code.clear();
        store.Save(o, nullptr, [&](const DataStoreError& e) { code = e.Code; });
        Settle();
        EXPECT_EQ(code, "InvalidArgument") << name;
    }
    EXPECT_EQ(store.Database()->Count("PLAYERDATA"), 0);
}

TEST_F(LocalDataStoreTest, AFileThatIsNotOursIsLeftAloneAndEveryRequestFails) {
    const std::string path = dir.File("notes.db");
    {
        std::ofstream f(path);
        f << "my notes";
    }
    standins::LocalDataStore broken(path, {0, false});
    EXPECT_EQ(broken.Database(), nullptr);
    std::string code;
    // A store without a database still answers through the same pump and drain, so callers get an
    // error rather than silence.
    broken.FindAll("UPDATEINFO", nullptr, [&](const DataStoreError& e) { code = e.Code; });
    broken.Pump();
    tp.DrainMainThread();
    EXPECT_EQ(code, "ServiceUnavailable");
    std::ifstream f(path);
    std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "my notes");
}

TEST_F(LocalDataStoreTest, PushRegistersOnceAndDeliversToListeners) {
    std::vector<std::string> registrations;
    std::vector<std::string> messages;
    store.AddRegistrationListener([&](const std::string& e) { registrations.push_back(e); });
    // The id returned here is what RemoveListener needs. After the removal a further push is sent
    // and settled, and the list still has one message.
    const int id = store.AddNotificationListener([&](const PushPayload& p) { messages.push_back(p.Message); });
    Settle();
    EXPECT_EQ(registrations, (std::vector<std::string>{""}));
    store.SendPush({"", "hello"});
    Settle();
    EXPECT_EQ(messages, (std::vector<std::string>{"hello"}));
    store.RemoveListener(id);
    store.SendPush({"", "again"});
    Settle();
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(LocalDataStoreTest, RegistrationWhileDownReportsItsError) {
    // The fault is set before the listener is added, so registration itself fails. The listener
    // still hears of it once, with a text, and the store doesn't count as registered.
    store.SetFailing(true);
    std::vector<std::string> registrations;
    store.AddRegistrationListener([&](const std::string& e) { registrations.push_back(e); });
    Settle();
    ASSERT_EQ(registrations.size(), 1u);
    EXPECT_FALSE(registrations[0].empty());
    EXPECT_FALSE(store.PushRegistered());
}

}  // namespace

/*
 * Checks a save store kept in an SQLite file against an in-memory store, and against files that
 * are damaged, foreign, unreadable or out of room. Set, Get and Same write, read and compare a
 * value of any of the five kinds through its variant index, so one table of cases can drive them
 * all. The fixture supplies a test platform with a log, a temporary folder and the save path; a
 * test prepares the file there first, then calls Open and examines the report and store it
 * returns. What reached the disk is judged by a second connection, by the raw bytes, or by
 * reopening after the first store is gone.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <variant>

#include "engine/MemorySaveStore.h"
#include "engine/SqliteSaveStore.h"
#include "tests/support/TestPlatform.h"

namespace fs = std::filesystem;
using engine::MemorySaveStore;
using engine::SqliteSaveStore;

namespace {
using Value = MemorySaveStore::Value;  // text, list, int, double, bool

// The case numbers follow the order of the alternatives in Value: a list has index 1 and goes to
// SetTextList. Reordering int, double and bool there could still compile through implicit
// conversions and yet call the wrong setter, so change both together.
void Set(ISaveStore& s, const std::string& key, const Value& v) {
    switch (v.index()) {
        case 0:
            s.SetText(key, std::get<0>(v));
            break;
        case 1:
            s.SetTextList(key, std::get<1>(v));
            break;
        case 2:
            s.SetInt(key, std::get<2>(v));
            break;
        case 3:
            s.SetDouble(key, std::get<3>(v));
            break;
        case 4:
            s.SetBool(key, std::get<4>(v));
            break;
    }
}

// Reads key as the kind with the given variant index.
std::optional<Value> Get(ISaveStore& s, const std::string& key, size_t kind) {
    // Each condition tests the optional and not the value inside, so a stored 0, false or empty
    // text still counts as found.
    switch (kind) {
        case 0:
            if (auto v = s.GetText(key)) return Value(*v);
            break;
        case 1:
            if (auto v = s.GetTextList(key)) return Value(*v);
            break;
        case 2:
            if (auto v = s.GetInt(key)) return Value(*v);
            break;
        case 3:
            if (auto v = s.GetDouble(key)) return Value(*v);
            break;
        case 4:
            if (auto v = s.GetBool(key)) return Value(*v);
            break;
    }
    // Reached when the store has nothing of this kind under key, and also for a kind above 4.
    return std::nullopt;
}

// Equal values; doubles compare by their bits, so -0.0 and NaN must survive exactly.
bool Same(const Value& a, const Value& b) {
    // Without this check std::get<3>(b) below would throw when only a holds a double.
    if (a.index() != b.index()) return false;
    // Plain == would fail both ways: a NaN differs from itself, and -0.0 equals 0.0.
    if (a.index() == 3) return std::bit_cast<uint64_t>(std::get<3>(a)) == std::bit_cast<uint64_t>(std::get<3>(b));
    return a == b;
}

// A file that cannot be opened reads as an empty string, the same as an empty file, so callers
// that care about the difference check for existence themselves.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole content, and the stream closes on return, so the next Open sees all the
// bytes.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Gives access to what only the file store offers, such as SetSizeLimit and FailedWrites. If
// opening fell back to memory, the throw fails the test with the reported reason instead of using
// a null pointer. The reference is valid only while r.store lives.
SqliteSaveStore& Sql(SqliteSaveStore::OpenResult& r) {
    auto* s = dynamic_cast<SqliteSaveStore*>(r.store.get());
    if (!s) throw std::runtime_error("not a file store: " + r.report.reason);
    return *s;
}

// GoogleTest builds a new fixture for each test, so no log lines or path changes carry over from
// one test to the next.
class SqliteSaveStoreTest : public ::testing::Test {
protected:
    SqliteSaveStore::OpenResult Open() { return SqliteSaveStore::Open(path); }
    // Opens, expecting a clean start on the file.
    SqliteSaveStore::OpenResult OpenOk() {
        // EXPECT is used because ASSERT returns without a value and so cannot stand in a function
        // that returns one. A failed open therefore does not stop the calling test here.
        auto r = Open();
        EXPECT_TRUE(r.report.Ok()) << r.report.reason;
        // The argument picks the language: false gives the English text, true the Japanese one.
        // Empty means there is nothing to tell the player.
        EXPECT_EQ(r.report.PlayerMessage(false), "");
        return r;
    }

    TestPlatform platform;
    TempDir dir;
    // Built from dir, so it must stay declared after it. Open reads it at the time of the call,
    // which lets a test point it elsewhere first.
    std::string path = dir.File("save.db");
};

struct RoundTripCase {
    // Serves as the save key and as the label on failure, so it must be unique in the table: a
    // duplicate would overwrite the earlier value and make the key count too low.
    const char* name;
    Value value;
};

// Edge values for each kind. Texts with nul bytes pass an explicit length, since a plain literal
// would end at the first nul: "a\0b\0" with length 4 keeps both. An empty list, a list of one
// empty text and a list of three are separate cases because a store that joins elements could
// confuse them.
const RoundTripCase kRoundTrips[] = {
    {"empty text", std::string()},
    {"record line", std::string("0,10,0,0,,,1,1,Home,,0,")},
    {"japanese", std::string("データをセーブします")},
    {"newlines", std::string("line1\nline2\r\n\n")},
    {"nul inside", std::string("a\0b\0", 4)},
    {"not utf-8", std::string("\xff\xfe\x80 raw")},
    {"quotes and sql", std::string("'); DROP TABLE save_values; --\"")},
    {"long text", std::string(200000, 'x')},
    {"empty list", std::vector<std::string>{}},
    {"one empty element", std::vector<std::string>{""}},
    {"only empty elements", std::vector<std::string>{"", "", ""}},
    {"commas newlines empties", std::vector<std::string>{"12,3", "", "a\nb", ",", "[\"x\"]", "\\"}},
    {"nul and bad bytes in list", std::vector<std::string>{std::string("x\0y", 3), "\xc3\x28"}},
    {"thousand items", std::vector<std::string>(1000, "101,2")},
    {"int zero", 0},
    {"int negative", -1},
    {"int max", INT_MAX},
    {"int min", INT_MIN},
    {"double half", 0.5},
    {"double local seconds", 1775044800.123456},
    {"double negative zero", -0.0},
    {"double tiny", 4.9e-324},
    {"double max", std::numeric_limits<double>::max()},
    {"double infinity", std::numeric_limits<double>::infinity()},
    {"double minus infinity", -std::numeric_limits<double>::infinity()},
    {"double nan", std::numeric_limits<double>::quiet_NaN()},
    {"bool true", true},
    {"bool false", false},
};

TEST_F(SqliteSaveStoreTest, EveryKindRoundTripsExactlyAndSurvivesReopening) {
    {
        auto r = OpenOk();
        // All values are written before any is read, so a write that disturbs another key shows up
        // as well. The block then ends and closes the store, so the second pass can only read what
        // the file holds.
        for (auto& c : kRoundTrips) Set(*r.store, c.name, c.value);
        for (auto& c : kRoundTrips) {
            auto got = Get(*r.store, c.name, c.value.index());
            ASSERT_TRUE(got) << c.name;
            EXPECT_TRUE(Same(*got, c.value)) << c.name;
        }
    }
    auto r = OpenOk();
    EXPECT_EQ(r.store->Keys().size(), std::size(kRoundTrips));
    for (auto& c : kRoundTrips) {
        auto got = Get(*r.store, c.name, c.value.index());
        ASSERT_TRUE(got) << c.name << " after reopening";
        EXPECT_TRUE(Same(*got, c.value)) << c.name << " after reopening";
    }
    // Odd but valid values, such as bad UTF-8 or NaN, must not be logged as damage.
    EXPECT_EQ(platform.log.Count(LogLevel::Error), 0);
}

// Tries all 25 pairs of written and read kind. For example 5 stored as int (index 2) and read as
// double (index 3) must give nothing, with no conversion to 5.0.
TEST_F(SqliteSaveStoreTest, ReadingAnotherKindGivesNothingLikeTheMemoryStore) {
    const Value samples[] = {std::string("5"), std::vector<std::string>{"5"}, 5, 5.0, true};
    auto r = OpenOk();
    MemorySaveStore reference;
    for (auto& written : samples) {
        for (size_t kind = 0; kind < 5; ++kind) {
            Set(*r.store, "k", written);
            Set(reference, "k", written);
            auto got = Get(*r.store, "k", kind);
            auto want = Get(reference, "k", kind);
            ASSERT_EQ(got.has_value(), want.has_value()) << "written " << written.index() << " read " << kind;
            // Comparing the two stores alone would pass if both were wrong in the same way, so the
            // rule itself is checked too.
            ASSERT_EQ(got.has_value(), kind == written.index());
            if (got) {
                EXPECT_TRUE(Same(*got, *want));
            }
        }
    }
    // The last sample written under "k" was true, so the caller's default comes back.
    EXPECT_EQ(r.store->Int("k", 7), 7);  // a bool is not an int
    EXPECT_EQ(r.store->Text("missing", "def"), "def");
}

// List elements sit in a table of their own, so each change of kind or length has to clear the
// earlier rows. If the three first items stayed behind, the later one-item list could read back
// too long.
TEST_F(SqliteSaveStoreTest, ReplacingAListLeavesNoOldElementsBehind) {
    auto r = OpenOk();
    auto& s = *r.store;
    s.SetTextList("player_items", {"1,1", "2,2", "3,3"});
    s.SetText("player_items", "now a text");
    EXPECT_FALSE(s.GetTextList("player_items"));
    s.SetTextList("player_items", {"9,9"});
    EXPECT_EQ(s.GetTextList("player_items"), (std::vector<std::string>{"9,9"}));
    // An empty list is a stored value and not a missing key: reading it gives an empty vector,
    // while after DeleteKey the key is gone.
    s.SetTextList("player_items", {});
    EXPECT_EQ(s.GetTextList("player_items"), std::vector<std::string>{});
    s.DeleteKey("player_items");
    EXPECT_FALSE(s.HasKey("player_items"));
    s.SetTextList("player_items", {"4,4"});
    EXPECT_EQ(s.GetTextList("player_items"), (std::vector<std::string>{"4,4"}));
}

TEST_F(SqliteSaveStoreTest, KeysDeleteKeyAndDeleteAllMatchTheMemoryStore) {
    auto r = OpenOk();
    MemorySaveStore reference;
    // Mixes upper and lower case, an underscore, Japanese and the empty key, because Keys() is
    // compared as a vector and so the order must match the memory store too.
    const std::pair<std::string, Value> writes[] = {
        {"player_data", std::string("0,10")},
        {"player_items", std::vector<std::string>{"1,2"}},
        {"ORIGINAL_UUID", std::string("abc")},
        {"timeFinish", 12.5},
        {"SS_00016", 1},
        {"_", false},
        {"kitune_Tops", std::string()},
        {"ねこ", 2},
        {"", std::string("empty key")},
    };
    for (auto* s : {static_cast<ISaveStore*>(r.store.get()), static_cast<ISaveStore*>(&reference)})
        for (auto& [k, v] : writes) Set(*s, k, v);
    EXPECT_EQ(r.store->Keys(), reference.Keys());
    EXPECT_EQ(r.store->Keys().size(), std::size(writes));

    for (auto* s : {static_cast<ISaveStore*>(r.store.get()), static_cast<ISaveStore*>(&reference)}) {
        s->DeleteKey("player_items");
        s->DeleteKey("SS_00016");
        // Deleting a key that does not exist must change nothing in either store.
        s->DeleteKey("never written");
    }
    EXPECT_EQ(r.store->Keys(), reference.Keys());
    EXPECT_FALSE(r.store->HasKey("player_items"));
    EXPECT_TRUE(r.store->HasKey("ORIGINAL_UUID"));
    EXPECT_TRUE(r.store->HasKey(""));

    r.store->DeleteAll();
    EXPECT_EQ(r.store->Keys(), std::vector<std::string>{});
    EXPECT_FALSE(r.store->HasKey("player_data"));
    // Closes the store first, so the next one shows that the deletion reached the file.
    r.store.reset();
    auto again = OpenOk();
    EXPECT_EQ(again.store->Keys(), std::vector<std::string>{});
    again.store->SetTextList("player_items", {"5,5"});
    EXPECT_EQ(again.store->GetTextList("player_items"), (std::vector<std::string>{"5,5"}));
}

TEST_F(SqliteSaveStoreTest, NestedBatchesAreStoredOnceWhenTheOutermostEnds) {
    auto r = OpenOk();
    auto watcher = OpenOk();  // a second reader of the same file sees only what is committed
    auto& s = *r.store;
    s.SetText("before", "1");
    EXPECT_EQ(watcher.store->Text("before"), "1");
    {
        SaveBatch outer(s);
        s.SetText("player_data", "new");
        {
            // When this inner batch ends, nothing may be committed yet, neither its own writes nor
            // its deletion. The watcher checks below would fail if the inner end closed the
            // transaction.
            SaveBatch inner(s);
            s.SetTextList("player_items", {"1,1"});
            s.DeleteKey("before");
        }
        EXPECT_EQ(s.Text("player_data"), "new");  // the writer sees its own batch
        EXPECT_FALSE(watcher.store->HasKey("player_data"));
        EXPECT_FALSE(watcher.store->HasKey("player_items"));
        EXPECT_TRUE(watcher.store->HasKey("before"));
        // Written after the inner batch ended, yet still part of the outer one, so the watcher
        // must not see it until the outer block closes.
        s.SetText("farm_key", "f");
        EXPECT_FALSE(watcher.store->HasKey("farm_key"));
    }
    EXPECT_EQ(watcher.store->Text("player_data"), "new");
    EXPECT_EQ(watcher.store->GetTextList("player_items"), (std::vector<std::string>{"1,1"}));
    EXPECT_EQ(watcher.store->Text("farm_key"), "f");
    EXPECT_FALSE(watcher.store->HasKey("before"));
    EXPECT_TRUE(Sql(r).LastWriteOk());
    EXPECT_EQ(Sql(r).FailedWrites(), 0);

    s.CommitBatch();  // one too many: ignored with a warning
    EXPECT_TRUE(platform.log.Contains("never begun"));
    // The extra CommitBatch must not upset the nesting count: a plain write afterwards is still
    // committed at once.
    s.SetText("after", "2");
    EXPECT_EQ(watcher.store->Text("after"), "2");
}

TEST_F(SqliteSaveStoreTest, CreatesMissingFoldersAndKeepsDataAcrossReopening) {
    path = dir.File("deeper/still/save.db");
    {
        auto r = OpenOk();
        // Declared after r, so it is destroyed first and the batch ends while the store is still
        // open. The same order matters wherever a batch and its store share a block.
        SaveBatch batch(*r.store);
        r.store->SetText("player_data", "5,2.5,100");
        r.store->SetTextList("player_unlockitem", {"3,1775044800.5", ""});
        r.store->SetDouble("timeFinish", 0.25);
        r.store->SetBool("BACKEND_ACCOUNT", true);
    }
    auto r = OpenOk();
    EXPECT_EQ(r.store->Text("player_data"), "5,2.5,100");
    EXPECT_EQ(r.store->GetTextList("player_unlockitem"), (std::vector<std::string>{"3,1775044800.5", ""}));
    EXPECT_EQ(r.store->Double("timeFinish"), 0.25);
    EXPECT_TRUE(r.store->Bool("BACKEND_ACCOUNT"));
}

TEST_F(SqliteSaveStoreTest, AnEmptyFileIsTakenAsANewSave) {
    // SQLite treats a file of zero bytes as an empty database, so this is a clean start and
    // nothing is moved aside.
    WriteBytes(path, "");
    auto r = OpenOk();
    r.store->SetInt("SS_00016", 3);
    EXPECT_EQ(r.store->Int("SS_00016"), 3);
}

// Ways a file at the save's place can be unusable.
struct BadFileCase {
    const char* name;
    std::function<void(const std::string& path)> make;
};

// Writes 200 values of 1000 characters, enough to spread over many pages so that later damage hits
// real data. The letter follows from the number: key27 gives 27 % 26 = 1, so 'b' repeated.
// BadSaveFile computes the same formula for recovered keys, so change both together. The store is
// closed on return and the file can then be altered.
void MakeSave(const std::string& path) {
    auto r = SqliteSaveStore::Open(path);
    SaveBatch batch(*r.store);
    for (int i = 0; i < 200; ++i) r.store->SetText("key" + std::to_string(i), std::string(1000, 'a' + i % 26));
}

// Works on the file behind the store's back, so no store should have it open. sqlite3_open creates
// a missing file, which the case with another program's database relies on.
void RunSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Each entry leaves one kind of unusable file at the path it is given. The last one creates only a
// -wal file and no save, so the test cannot assume that the main file exists.
const BadFileCase kBadFiles[] = {
    {"garbage bytes",
     [](const std::string& p) {
         // A fixed seed gives the same bytes on every run. The junk -wal and -shm beside the file
         // check that companions are moved along with it.
         std::mt19937 rng(7);
         std::string bytes(8192, '\0');
         for (auto& b : bytes) b = static_cast<char>(rng());
         WriteBytes(p, bytes);
         WriteBytes(p + "-wal", "junk wal");
         WriteBytes(p + "-shm", "junk shm");
     }},
    {"a text file", [](const std::string& p) { WriteBytes(p, "player_data=0,10,0\n"); }},
    {"truncated save",
     [](const std::string& p) {
         MakeSave(p);
         // The start of the file, with its valid header, survives, but pages that the header and
         // tree still refer to are gone.
         fs::resize_file(p, fs::file_size(p) / 2);
     }},
    {"scribbled page",
     [](const std::string& p) {
         MakeSave(p);
         std::string bytes = Bytes(p);
         // Overwrites bytes 12288 to 16383, the fourth block of 4096, and leaves the header before
         // it intact.
         for (size_t i = 4096 * 3; i < 4096 * 4 && i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
         WriteBytes(p, bytes);
     }},
    {"another program's database",
     [](const std::string& p) { RunSql(p, "CREATE TABLE users (name TEXT); INSERT INTO users VALUES ('x');"); }},
    {"a save with a changed table",
     [](const std::string& p) {
         MakeSave(p);
         // The database stays sound and its rows readable; only the shape of the table differs
         // from what the store creates.
         RunSql(p, "ALTER TABLE save_values ADD COLUMN extra TEXT;");
     }},
    {"a log left without its save", [](const std::string& p) { WriteBytes(p + "-wal", "orphaned log"); }},
};

class BadSaveFile : public SqliteSaveStoreTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadSaveFile, IsMovedAsideUntouchedReportedAndAFreshSaveStarts) {
    // The copies of the main file and its companions are taken before Open, because Open moves
    // them. The log is cleared afterwards, since some cases use a store of their own to build the
    // file.
    GetParam().make(path);
    const bool hasMain = fs::exists(path);
    const std::string original = hasMain ? Bytes(path) : "";
    const std::string wal = fs::exists(path + "-wal") ? Bytes(path + "-wal") : "";
    const std::string shm = fs::exists(path + "-shm") ? Bytes(path + "-shm") : "";
    platform.log.Clear();

    auto r = Open();
    const std::string kept = path + ".corrupt-20260401-120000";  // the fake clock's now
    EXPECT_TRUE(r.report.movedAside);
    EXPECT_TRUE(r.report.persistent);
    EXPECT_EQ(r.report.movedTo, kept);
    // Byte for byte as they were (compared without printing binary on failure).
    EXPECT_TRUE(!hasMain || Bytes(kept) == original) << "the file was changed";
    EXPECT_TRUE(wal.empty() || Bytes(kept + "-wal") == wal) << "its -wal was lost or changed";
    EXPECT_TRUE(shm.empty() || Bytes(kept + "-shm") == shm) << "its -shm was lost or changed";

    // The search is for the path followed by a space. The new name begins with the same path, so
    // without the space a line naming only the new file would pass as naming both.
    bool logged = false;
    for (auto& line : platform.log.lines)
        logged = logged || (line.level == LogLevel::Error && line.message.find(path + " ") != std::string::npos &&
                            line.message.find(kept) != std::string::npos);
    EXPECT_TRUE(logged) << "no error naming both files";
    EXPECT_NE(r.report.PlayerMessage(false).find("save.db.corrupt-20260401-120000"), std::string::npos);
    EXPECT_NE(r.report.PlayerMessage(true), "");

    // Whatever still read came back exactly as it was saved (MakeSave's values).
    for (const std::string& key : r.report.recovered)
        EXPECT_EQ(r.store->Text(key), std::string(1000, 'a' + std::stoi(key.substr(3)) % 26)) << key;
    // The new store must hold the recovered keys plus the one written here, and nothing else. The
    // list is sorted because Keys() is compared in order.
    std::vector<std::string> keys = r.report.recovered;
    Sql(r).SetText("player_data", "fresh");
    EXPECT_EQ(r.store->Text("player_data"), "fresh");
    keys.push_back("player_data");
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(r.store->Keys(), keys);
    r.store.reset();
    auto again = OpenOk();  // the new file is a good save
    EXPECT_EQ(again.store->Text("player_data"), "fresh");
}

INSTANTIATE_TEST_SUITE_P(Files, BadSaveFile, ::testing::ValuesIn(kBadFiles), [](const auto& info) {
    // GoogleTest accepts only letters, digits and underscores here, so "a text file" becomes
    // a_text_file. The cast matters because isalnum is undefined for negative char values.
    std::string n = info.param.name;
    for (auto& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
});

TEST_F(SqliteSaveStoreTest, ASaveOfANewerFormatIsLeftUntouchedAndRefused) {
    MakeSave(path);
    RunSql(path, "PRAGMA user_version = 2;");
    // Taken after the format number was raised, so it is the state that Open must leave alone.
    const std::string before = Bytes(path);
    auto r = Open();
    EXPECT_TRUE(r.report.newerFormat);
    EXPECT_FALSE(r.report.movedAside);
    EXPECT_FALSE(r.report.Ok());
    EXPECT_NE(r.report.reason.find("newer version of the game (format 2"), std::string::npos) << r.report.reason;
    EXPECT_NE(r.report.PlayerMessage(false).find("newer version"), std::string::npos);
    EXPECT_NE(r.report.PlayerMessage(true).find("新しいバージョン"), std::string::npos);
    // The game may still call the store it was given, but the write must not reach the file. The
    // reset comes before the comparison so that a write made on closing would show as well.
    r.store->SetText("key0", "written by mistake");
    r.store.reset();
    EXPECT_TRUE(Bytes(path) == before) << "the newer save was changed";
    EXPECT_FALSE(fs::exists(path + ".corrupt-20260401-120000"));
}

// A damaged save of this game: the installation's identity and every record
// that still reads come back into the new save; the player is told so.
TEST_F(SqliteSaveStoreTest, ADamagedSaveGivesBackItsIdentityAndEveryRecordThatStillReads) {
    {
        auto r = OpenOk();
        SaveBatch batch(*r.store);
        r.store->SetText("ORIGINAL_UUID", "5f0c1d2e-3a4b-4c5d-8e6f-708192a3b4c5");
        r.store->SetBool("BACKEND_ACCOUNT", true);
        r.store->SetText("player_data", "64500,10,64500,4998650,,,1,1,Home,,7,");
        r.store->SetTextList("player_items", {"101,3", "102,1"});
        r.store->SetInt("T1_00001", 2);
        r.store->SetDouble("timeFinish", 1775044800.5);
        // With the six records above this makes 306 keys. The filler is written last and its keys
        // sort after the others, which keeps it away from the records that must survive.
        for (int i = 0; i < 300; ++i) r.store->SetText("zz" + std::to_string(i), std::string(900, 'z'));
    }
    // Scribble over a page of the filler rows near the end of the file.
    std::string bytes = Bytes(path);
    // Starts three blocks before the end. With 4096-byte pages, a file of 80 pages would lose page
    // 78. The size is a multiple of the page size, so the scribble covers exactly one page.
    const size_t page = bytes.size() - 4096 * 3;
    for (size_t i = page; i < page + 4096; ++i) bytes[i] = static_cast<char>(i * 13);
    WriteBytes(path, bytes);

    auto r = Open();
    ASSERT_TRUE(r.report.movedAside) << r.report.reason;
    EXPECT_TRUE(r.report.IdentityKept());
    EXPECT_EQ(r.store->Text("ORIGINAL_UUID"), "5f0c1d2e-3a4b-4c5d-8e6f-708192a3b4c5");
    EXPECT_EQ(r.store->GetBool("BACKEND_ACCOUNT"), true);
    EXPECT_EQ(r.store->Text("player_data"), "64500,10,64500,4998650,,,1,1,Home,,7,");
    EXPECT_EQ(r.store->GetTextList("player_items"), (std::vector<std::string>{"101,3", "102,1"}));
    EXPECT_EQ(r.store->GetInt("T1_00001"), 2);
    EXPECT_EQ(r.store->GetDouble("timeFinish"), 1775044800.5);
    // At least the six named records must return, and fewer than all 306, or the damage hit
    // nothing.
    EXPECT_GE(r.report.recovered.size(), 6u);
    EXPECT_LT(r.report.recovered.size(), 306u) << "the scribbled page cannot have come back";
    EXPECT_NE(r.report.PlayerMessage(false).find("including this device's id"), std::string::npos);
    EXPECT_NE(r.report.PlayerMessage(true).find("端末ID"), std::string::npos);
    EXPECT_TRUE(Bytes(r.report.movedTo) == bytes) << "the damaged file was changed";
    r.store.reset();
    auto again = OpenOk();  // the recovered values are on disk
    EXPECT_EQ(again.store->Text("ORIGINAL_UUID"), "5f0c1d2e-3a4b-4c5d-8e6f-708192a3b4c5");
}

TEST_F(SqliteSaveStoreTest, ASecondBadFileInTheSameSecondGetsItsOwnName) {
    WriteBytes(path, "first bad file");
    auto first = Open();
    // Closes the fresh save that the first Open started, so that its file can be overwritten with
    // the second bad one. The report stays usable without the store.
    first.store.reset();
    WriteBytes(path, "second bad file");
    auto second = Open();
    EXPECT_EQ(first.report.movedTo, path + ".corrupt-20260401-120000");
    // The test clock gives the same second both times, so the plain name is taken and a counter is
    // added, starting at 2.
    EXPECT_EQ(second.report.movedTo, path + ".corrupt-20260401-120000-2");
    EXPECT_EQ(Bytes(first.report.movedTo), "first bad file");
    EXPECT_EQ(Bytes(second.report.movedTo), "second bad file");
}

TEST_F(SqliteSaveStoreTest, AFolderInTheSavesPlaceIsLeftAloneAndNothingIsSaved) {
    // The subfolder makes the folder non-empty, so the last check shows that its content survived
    // too.
    fs::create_directories(path + "/inside");
    auto r = Open();
    EXPECT_FALSE(r.report.persistent);
    EXPECT_FALSE(r.report.movedAside);
    EXPECT_NE(dynamic_cast<MemorySaveStore*>(r.store.get()), nullptr);
    EXPECT_TRUE(fs::exists(path + "/inside"));
    EXPECT_TRUE(platform.log.Contains(path + " is a folder"));
}

TEST_F(SqliteSaveStoreTest, AFolderThatCannotBeCreatedFallsBackToMemory) {
    // An ordinary file takes the name the folder needs, so creating the folder has to fail, even
    // for root.
    WriteBytes(dir.File("data"), "a file where the save folder should be");
    path = dir.File("data/save.db");
    auto r = Open();
    EXPECT_FALSE(r.report.persistent);
    EXPECT_FALSE(r.report.Ok());
    ASSERT_NE(dynamic_cast<MemorySaveStore*>(r.store.get()), nullptr);
    EXPECT_NE(r.report.PlayerMessage(false).find("nothing will be saved"), std::string::npos);
    EXPECT_NE(r.report.PlayerMessage(true), "");
    EXPECT_TRUE(platform.log.Contains(dir.File("data")));
    EXPECT_EQ(platform.log.Count(LogLevel::Error), 1);
    EXPECT_EQ(r.store->Health().problem, SaveHealth::Problem::NotWritable) << "the game can tell the player";
    r.store->SetText("player_data", "x");  // the game still runs
    EXPECT_EQ(r.store->Text("player_data"), "x");
    EXPECT_EQ(Bytes(dir.File("data")), "a file where the save folder should be");
}

TEST_F(SqliteSaveStoreTest, AReadOnlyFolderFallsBackToMemoryAndLeavesTheSaveAlone) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    MakeSave(path);
    const std::string before = Bytes(path);
    // Without write permission on the folder SQLite cannot create its companion files, although
    // the save itself can still be read.
    chmod(dir.Path().c_str(), 0555);
    auto r = Open();
    // Restored right after Open, before any check, because files in a folder without write
    // permission could not be deleted at cleanup.
    chmod(dir.Path().c_str(), 0755);
    EXPECT_FALSE(r.report.persistent);
    EXPECT_FALSE(r.report.movedAside);
    EXPECT_NE(dynamic_cast<MemorySaveStore*>(r.store.get()), nullptr);
    EXPECT_EQ(Bytes(path), before);
}

TEST_F(SqliteSaveStoreTest, AnUnreadableFileIsMovedAside) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    WriteBytes(path, "x");
    // Renaming needs permission on the folder and not on the file, so even a file with no access
    // rights can be moved aside.
    chmod(path.c_str(), 0);
    auto r = Open();
    EXPECT_TRUE(r.report.movedAside);
    EXPECT_TRUE(r.report.persistent);
    EXPECT_TRUE(fs::exists(r.report.movedTo));
}

// The text under key as the file itself holds it (another connection, so
// nothing the open store keeps in memory shows), or "(none)".
std::string FileText(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    std::string out = "(none)";
    // If the table is missing or the file did not open, prepare fails and the answer stays
    // "(none)", the same as for an absent key.
    if (sqlite3_prepare_v2(db, "SELECT value FROM save_values WHERE key = ?1", -1, &s, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        // The text is copied into out here because SQLite's pointer ends with the statement.
        if (sqlite3_step(s) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    }
    // Must come before the close: sqlite3_close refuses while a statement is open. Finalizing a
    // null statement does nothing.
    sqlite3_finalize(s);
    sqlite3_close(db);
    return out;
}

TEST_F(SqliteSaveStoreTest, AFailedWriteIsLoggedCountedKeptInMemoryAndStoredOnceThereIsRoom) {
    auto r = OpenOk();
    auto& s = Sql(r);
    s.SetText("player_data", "old");
    EXPECT_TRUE(s.Health().Ok());
    s.SetSizeLimit(0);  // the file cannot grow any more: as a full disk
    s.SetText("player_data", std::string(300000, 'n'));
    EXPECT_FALSE(s.LastWriteOk());
    EXPECT_EQ(s.FailedWrites(), 1);
    EXPECT_EQ(s.Health().problem, SaveHealth::Problem::DiskFull);
    EXPECT_NE(s.Health().detail, "");
    EXPECT_TRUE(platform.log.Contains("\"player_data\" was not saved"));
    EXPECT_EQ(platform.log.Count(LogLevel::Error), 1);
    EXPECT_EQ(s.Text("player_data").size(), 300000u) << "the game reads what it wrote";
    // Asks the file over another connection, since the store itself already answers with the new
    // text from memory.
    EXPECT_EQ(FileText(path, "player_data"), "old") << "the file keeps its last good value";
    EXPECT_EQ(s.UnsavedWrites(), 1);

    EXPECT_EQ(s.RetrySaving().problem, SaveHealth::Problem::DiskFull);  // still no room
    // 64 << 20 is 67108864, far above the 300000 characters waiting.
    s.SetSizeLimit(64 << 20);                                           // room again
    EXPECT_TRUE(s.RetrySaving().Ok());
    EXPECT_TRUE(s.LastWriteOk());
    EXPECT_EQ(s.UnsavedWrites(), 0);
    EXPECT_EQ(FileText(path, "player_data").size(), 300000u);
    EXPECT_TRUE(platform.log.Contains("saving works again"));
}

TEST_F(SqliteSaveStoreTest, ABatchWithAFailedWriteIsRolledBackWholeAndRetriedWhole) {
    {
        auto r = OpenOk();
        auto& s = Sql(r);
        s.SetText("player_data", "old player");
        s.SetText("farm_key", "old farm");
        s.SetSizeLimit(0);
        {
            SaveBatch batch(s);
            s.SetText("player_data", "new player");
            // 3000 texts of 100 characters make 300000. The small writes before and after it must
            // be held back as well, and the batch counts as one failed write, not three.
            s.SetTextList("player_items", std::vector<std::string>(3000, std::string(100, 'i')));  // does not fit
            s.SetText("farm_key", "new farm");
        }
        EXPECT_FALSE(s.LastWriteOk());
        EXPECT_EQ(s.FailedWrites(), 1);
        EXPECT_TRUE(platform.log.Contains("a batch of 3 writes was not saved"));
        EXPECT_EQ(FileText(path, "player_data"), "old player");
        EXPECT_EQ(FileText(path, "farm_key"), "old farm");
        EXPECT_EQ(FileText(path, "player_items"), "(none)");
        // The game plays on with what it wrote.
        EXPECT_EQ(s.Text("player_data"), "new player");
        EXPECT_TRUE(s.HasKey("player_items"));
        // Keys() combines what is in the file with what waits in memory: player_items is listed
        // although the file has no such key.
        EXPECT_EQ(s.Keys(), (std::vector<std::string>{"farm_key", "player_data", "player_items"}));

        s.SetText("costume_data", "neko");  // a later write retries everything, still without room
        EXPECT_FALSE(s.LastWriteOk());
        EXPECT_EQ(FileText(path, "costume_data"), "(none)");
        EXPECT_EQ(FileText(path, "player_data"), "old player");

        s.SetSizeLimit(64 << 20);
        // The waiting "new farm" and this deletion concern the same key, so the order must hold:
        // stored the other way round, farm_key would reappear after reopening.
        s.DeleteKey("farm_key");  // the next write stores all that waited, in one transaction
        EXPECT_TRUE(s.LastWriteOk());
        EXPECT_TRUE(s.Health().Ok());
    }
    auto r = OpenOk();
    EXPECT_EQ(r.store->Text("player_data"), "new player");
    EXPECT_FALSE(r.store->HasKey("farm_key"));
    EXPECT_EQ(r.store->GetTextList("player_items")->size(), 3000u);
    EXPECT_EQ(r.store->Text("costume_data"), "neko");
}

TEST_F(SqliteSaveStoreTest, WhatWaitsInMemoryIsStoredWhenTheStoreCloses) {
    {
        auto r = OpenOk();
        auto& s = Sql(r);
        s.SetText("player_data", "old");
        s.SetSizeLimit(0);
        s.SetText("player_data", std::string(300000, 'n'));
        // Must also cancel the long text still waiting in memory. If that write were replayed
        // after the deletion, player_data would be back in the reopened save.
        s.DeleteAll();
        s.SetText("farm_key", "farm");
        EXPECT_EQ(s.Keys(), std::vector<std::string>{"farm_key"});
        EXPECT_FALSE(s.HasKey("player_data"));
        s.SetSizeLimit(64 << 20);  // room comes back before the game closes, with no save in between
    }
    auto r = OpenOk();
    EXPECT_EQ(r.store->Keys(), std::vector<std::string>{"farm_key"});
}

TEST_F(SqliteSaveStoreTest, ADamagedValueReadsAsNothingAndIsLogged) {
    {
        auto r = OpenOk();
        r.store->SetInt("SS_00016", 2);
        r.store->SetTextList("player_items", {"1,1", "2,2"});
    }
    // Puts text where an int belongs and removes the first of two list rows, leaving a gap at the
    // start of the list.
    RunSql(path,
           "UPDATE save_values SET value = 'two' WHERE key = 'SS_00016';"
           "DELETE FROM save_list_items WHERE key = 'player_items' AND pos = 0;");
    // Opening is still clean because the database and its tables are sound; the damage shows only
    // when these keys are read.
    auto r = OpenOk();
    EXPECT_FALSE(r.store->GetInt("SS_00016"));
    // The whole list reads as nothing rather than as the remaining "2,2", which would pass a
    // shortened list off as the saved one.
    EXPECT_FALSE(r.store->GetTextList("player_items"));
    EXPECT_TRUE(platform.log.Contains("\"SS_00016\""));
    EXPECT_TRUE(platform.log.Contains("\"player_items\""));
}
}  // namespace

/*
 * Checks the thin layer over SQLite against real files in a temporary directory: telling a
 * database by its first bytes, opening with hardened settings, reporting errors, and binding and
 * reading texts. Each handle goes into a DatabasePtr right after opening, and statements are
 * declared after it, so they are finalized before the connection closes.
 */
#include "sqlite/Database.h"
#include "sqlite/Statement.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// The temporary stream closes at the end of the statement, so the bytes are in the file before
// anyone reads it.
void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The size is given separately because the header contains a NUL, where a plain C string would
// end.
struct Head {
    const char* name;
    const char* bytes;  // nullptr: no file at all
    size_t size;
    bool looksLikeDatabase;
};

// The header is 16 bytes with its closing NUL, so 13 bytes or a "!" in the last place fail. A
// missing or empty file passes, since SQLite can make a database of it.
TEST(SqliteDatabase, LooksLikeADatabaseOnlyByItsHeader) {
    const Head heads[] = {
        {"no file", nullptr, 0, true},  // SQLite creates it or says why not
        {"empty file", "", 0, true},
        {"the header", "SQLite format 3\0 and the rest", 29, true},
        {"the header alone", "SQLite format 3\0", 16, true},
        {"the header cut short", "SQLite format", 13, false},
        {"the header without its NUL", "SQLite format 3!", 16, false},
        {"a text file", "player_data = 12\n", 17, false},
    };
    TempDir dir;
    for (const Head& h : heads) {
        const std::string path = dir.File(std::string(h.name) + ".db");
        if (h.bytes) Write(path, std::string(h.bytes, h.size));
        EXPECT_EQ(sqlite::LooksLikeDatabase(path), h.looksLikeDatabase) << h.name;
    }
}

TEST(SqliteDatabase, OpensDefensiveWithExtendedCodesAndAnUntrustedSchema) {
    TempDir dir;
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite::Open(dir.File("a.db"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &raw), SQLITE_OK);
    sqlite::DatabasePtr db(raw);
    ASSERT_EQ(sqlite::Exec(raw, "CREATE TABLE t (k TEXT PRIMARY KEY)"), SQLITE_OK);
    ASSERT_EQ(sqlite::Exec(raw, "INSERT INTO t VALUES ('a')"), SQLITE_OK);
    // Extended: the kind of constraint, not only SQLITE_CONSTRAINT.
    EXPECT_EQ(sqlite::Exec(raw, "INSERT INTO t VALUES ('a')"), SQLITE_CONSTRAINT_PRIMARYKEY);
    // Defensive: SQL cannot rewrite the schema, even when it asks to.
    sqlite::Exec(raw, "PRAGMA writable_schema=ON");
    EXPECT_NE(sqlite::Exec(raw, "UPDATE sqlite_master SET sql = 'garbage' WHERE name = 't'"), SQLITE_OK);
    sqlite::Statement trusted(raw, "PRAGMA trusted_schema");
    ASSERT_EQ(trusted.Step(), SQLITE_ROW);
    EXPECT_EQ(trusted.Int(0), 0);
}

// SQLite hands out a handle even when opening fails, and it carries the message, so it is wrapped
// before any check and still gets closed.
TEST(SqliteDatabase, AFileThatCannotBeOpenedKeepsItsMessage) {
    TempDir dir;
    sqlite3* raw = nullptr;
    const int rc = sqlite::Open(dir.File("missing/a.db"), SQLITE_OPEN_READWRITE, &raw);
    sqlite::DatabasePtr db(raw);
    // The low byte is the primary code; extended codes add detail above it.
    EXPECT_EQ(rc & 0xff, SQLITE_CANTOPEN);
    EXPECT_NE(sqlite::Error(raw), "");
    EXPECT_EQ(sqlite::Error(nullptr), "no database");
}

TEST(SqliteStatement, TextsRoundTripByteForByteAndResetClearsTheBindings) {
    TempDir dir;
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite::Open(dir.File("a.db"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &raw), SQLITE_OK);
    sqlite::DatabasePtr db(raw);
    // Six bytes with a NUL in the middle and a three-byte character; the explicit length keeps the
    // text from ending at the NUL.
    const std::string text("a\0b\xe3\x81\x82", 6);
    sqlite::Statement s(raw, "SELECT ?1, typeof(?1)");
    ASSERT_TRUE(s.Ok());
    ASSERT_EQ(s.BindText(1, text), SQLITE_OK);
    ASSERT_EQ(s.Step(), SQLITE_ROW);
    EXPECT_EQ(std::string(s.Text(0)), text);
    EXPECT_EQ(s.Step(), SQLITE_DONE);
    // Plain sqlite3_reset keeps bindings. This Reset clears them too, so the parameter reads as
    // NULL on the next run.
    s.Reset();
    ASSERT_EQ(s.Step(), SQLITE_ROW);
    EXPECT_EQ(s.Type(0), SQLITE_NULL);
    EXPECT_EQ(s.Text(1), "null");
}

// Step on a failed statement returns the prepare error, and the same object can be prepared again.
TEST(SqliteStatement, OneThatDoesNotPrepareAnswersItsError) {
    TempDir dir;
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite::Open(dir.File("a.db"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &raw), SQLITE_OK);
    sqlite::DatabasePtr db(raw);
    sqlite::Statement s(raw, "SELECT * FROM no_such_table");
    EXPECT_FALSE(s.Ok());
    EXPECT_EQ(s.Step(), SQLITE_ERROR);
    EXPECT_EQ(s.Prepare(raw, "SELECT 7"), SQLITE_OK);
    ASSERT_EQ(s.Step(), SQLITE_ROW);
    EXPECT_EQ(s.Int(0), 7);
}

}  // namespace

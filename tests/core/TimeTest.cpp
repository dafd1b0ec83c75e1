/*
 * Checks the time and version helpers: conversion between DateTime and seconds, the two date text
 * forms, term checks, the remaining-time text, the weekday search, version gates and the
 * correction of stored moments that lie ahead. Most tests run a table of cases in a loop. Where a
 * helper needs the clock or the log, a TestPlatform is built first; its clock starts at kNoon and
 * is moved with BeginFrame, and its log is counted for errors and warnings. Utils::Time works in
 * whole seconds, while TimeUtil keeps the fraction.
 */
#include "core/TimeUtil.h"
#include "core/Utils.h"
#include "platform/AppInfo.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using UT = Utils::Time;

// Serves both as an explicit now and as the value expected from the clock, so it has to stay equal
// to the start time of TestPlatform's clock.
const DateTime kNoon = DateTime::FromCivil(2026, 4, 1, 12, 0, 0);  // the test clock's start, a Wednesday

TEST(UtilsTimeTest, LocalSecondsCountFromTheLocalEpoch) {
    TestPlatform tp;
    EXPECT_EQ(UT::GetUnixTime(DateTime::FromCivil(1970, 1, 1)), 0);
    EXPECT_EQ(UT::GetUnixTime(DateTime::FromCivil(1970, 1, 2, 0, 0, 1)), 86401);
    // The input is -1.5 seconds. Rounding down would give -2, so this case separates the two ways
    // of dropping a fraction for moments before 1970.
    EXPECT_EQ(UT::GetUnixTime(DateTime::FromMicros(-1500000)), -1) << "cut toward zero";
    EXPECT_EQ(UT::GetNow(), UT::GetUnixTime(kNoon));
    // Moves the clock 2.75 seconds on. The whole-second reading then shows 2 more and the TimeUtil
    // reading 2.75 more.
    tp.clock.BeginFrame(2.75);
    EXPECT_EQ(UT::GetNow(), UT::GetUnixTime(kNoon) + 2);
    EXPECT_DOUBLE_EQ(TimeUtil::GetNow(), TimeUtil::GetUnixTime(kNoon) + 2.75);
}

TEST(UtilsTimeTest, DateTimeRoundTripDropsTheFraction) {
    TestPlatform tp;
    // 999999 microseconds would reach the next second if the fraction were rounded. The others are
    // a leap day in a century year and the first second that no longer fits a signed 32-bit count.
    const DateTime cases[] = {DateTime::FromCivil(2026, 4, 1, 9, 5, 7, 999999), DateTime::FromCivil(2000, 2, 29),
                              DateTime::FromCivil(2038, 1, 19, 3, 14, 8, 1)};
    for (DateTime t : cases) EXPECT_EQ(UT::GetDateTime(UT::GetUnixTime(t)), t.TruncatedToSecond());
    // Because 0 is taken as now, the epoch itself does not survive the round trip: its count is 0,
    // which reads back as the current time.
    EXPECT_EQ(UT::GetDateTime(0), kNoon) << "0 stands for now";
    EXPECT_EQ(UT::GetDateTime(), kNoon);
}

TEST(UtilsTimeTest, SecondsFarOutsideAnyDateAreHeldAtTheEdgeInsteadOfOverflowing) {
    TestPlatform tp;
    // In microseconds this is 9e18, just under the signed 64-bit limit of about 9.22e18. Larger
    // second counts would overflow when multiplied by a million, so they must land on this same
    // edge.
    const DateTime top = UT::GetDateTime(9'000'000'000'000);
    const DateTime bottom = UT::GetDateTime(-9'000'000'000'000);
    EXPECT_EQ(UT::GetDateTime(INT64_MAX), top);
    EXPECT_EQ(UT::GetDateTime(3328491277211545649), top);
    EXPECT_EQ(UT::GetDateTime(INT64_MIN), bottom);
    // The edges lie outside the years 1 to 9999, so holding values there does not alter a date
    // within those years.
    EXPECT_LT(bottom, DateTime::FromCivil(1, 1, 1));
    EXPECT_GT(top, DateTime::FromCivil(9999, 12, 31));
}

TEST(TimeUtilTest, FractionalSecondsRoundTrip) {
    TestPlatform tp;
    const DateTime t = DateTime::FromCivil(2026, 4, 1, 9, 5, 7, 123456);
    // A double near 1.8e9 has steps of about 0.24 microseconds, fine enough to bring back all six
    // decimals as long as the way back goes to the nearest microsecond.
    EXPECT_EQ(TimeUtil::GetDateTime(TimeUtil::GetUnixTime(t)), t);
    tp.clock.BeginFrame(0.5);
    EXPECT_EQ(TimeUtil::GetDateTime(), kNoon.AddSeconds(0.5));
    EXPECT_EQ(TimeUtil::GetDateTime(1.5), DateTime::FromMicros(1500000));
}

TEST(UtilsTimeTest, IsDurgingTerm) {
    TestPlatform tp;
    struct C {
        const char* start;
        const char* end;
        bool expected;
    };
    // An empty bound leaves its side open. The nearest misses are one second wide: an end at
    // 11:59:59 and a start at 12:00:01 both exclude noon.
    const C cases[] = {
        {"", "", true},
        {"2026-4-1 12:00:00", "2026-4-1 12:00:00", true},  // both bounds inclusive
        {"", "2026-4-1 11:59:59", false},
        {"2026-4-1 12:00:01", "", false},
        {"2026-3-31 0:00:00", "2026-4-30 23:59:59", true},
        {"2026-04-01 12:00:00", "", true},  // leading zeros fit M, d and H too
        {"2026-4-2 0:00:00", "2026-4-30 0:00:00", false},
        {"2025-1-1 0:00:00", "2026-4-1 11:00:00", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UT::IsDurgingTerm(c.start, c.end, kNoon), c.expected) << c.start << " / " << c.end;
    }
    EXPECT_EQ(tp.log.Count(LogLevel::Error), 0);
    // Without a third argument the moment comes from the platform clock. Start and end are equal
    // here, so this passes only while the clock stands exactly at noon.
    EXPECT_TRUE(UT::IsDurgingTerm("2026-4-1 12:00:00", "2026-4-1 12:00:00")) << "now from the clock";
}

TEST(UtilsTimeTest, MalformedTermBoundIsAnErrorAndFalse) {
    // Month, day and hour may have one digit, but minutes and seconds need two and the year four.
    // Impossible dates, hour 24, minute 60, a missing time and a trailing blank are refused too.
    const char* bad[] = {"2026/4/1 12:00:00", "2026-4-1",          "2026-4-1 12:0:00",
                         "2026-13-1 0:00:00", "2026-2-30 0:00:00", "2026-4-1 24:00:00",
                         "26-4-1 0:00:00",    "2026-4-1 0:00:00 ", "2026-4-1 0:60:00"};
    for (const char* text : bad) {
        // A fresh platform for each text starts the error count at zero, so the 2 below means one
        // error as start and one as end. The open other side does not rescue the result.
        TestPlatform tp;
        EXPECT_FALSE(UT::IsDurgingTerm(text, "", kNoon)) << text;
        EXPECT_FALSE(UT::IsDurgingTerm("", text, kNoon)) << text;
        EXPECT_EQ(tp.log.Count(LogLevel::Error), 2) << text;
    }
}

TEST(UtilsTimeTest, TermTextForm) {
    DateTime t;
    ASSERT_TRUE(UT::TryParseTermText("2026-4-1 9:05:07", t));
    EXPECT_EQ(t, DateTime::FromCivil(2026, 4, 1, 9, 5, 7));
    // Writing leaves month, day and hour unpadded but pads minutes and seconds, so the parsed text
    // comes back unchanged.
    EXPECT_EQ(UT::ToTermText(t), "2026-4-1 9:05:07");
    EXPECT_EQ(UT::ToTermText(DateTime::FromCivil(2026, 12, 31, 23, 59, 59)), "2026-12-31 23:59:59");
}

TEST(UtilsTimeTest, StoredTextForm) {
    const DateTime t = DateTime::FromCivil(2026, 4, 1, 9, 5, 7, 750000);
    EXPECT_EQ(UT::ToStoredText(t), "2026/04/01 09:05:07");
    DateTime back;
    ASSERT_TRUE(UT::TryParseStoredText(UT::ToStoredText(t), back));
    EXPECT_EQ(back, t.TruncatedToSecond());

    // Unlike the term form, the stored form has fixed widths: slashes, padded fields, one blank in
    // the middle and nothing around it.
    const char* bad[] = {"",
                         "2026/4/1 9:05:07",
                         "2026/04/01 09:05",
                         "2026/04/01T09:05:07",
                         "2026/02/29 00:00:00",  // not a leap year
                         "2026/04/31 00:00:00",
                         "2026/04/01 24:00:00",
                         "2026/04/01 09:05:07 ",
                         " 2026/04/01 09:05:07",
                         "2026-04-01 09:05:07",
                         "04/01/2026 09:05:07"};
    for (const char* text : bad) {
        DateTime out = kNoon;
        EXPECT_FALSE(UT::TryParseStoredText(text, out)) << text;
        EXPECT_EQ(out, kNoon) << "a failed read leaves the target alone";
    }
    DateTime leap;
    EXPECT_TRUE(UT::TryParseStoredText("2028/02/29 23:59:59", leap));
    EXPECT_EQ(UT::ToStoredText(leap).find(','), std::string::npos);
}

TEST(UtilsTimeTest, EndTermText) {
    TestPlatform tp;
    struct C {
        double ahead;  // seconds after now
        const char* expected;
    };
    // The largest unit present picks the form: days, hours and minutes from a day on; hours,
    // minutes and seconds from an hour on; then minutes and seconds; then seconds alone. 90061
    // seconds therefore loses its last second and reads 1日1時間1分, while a zero below the leading
    // unit is still written. Ends already past read 0秒.
    const C cases[] = {
        {86400 + 3600 + 60 + 1, "1日1時間1分"},
        {86400 + 5 * 60, "1日0時間5分"},
        {2 * 86400, "2日0時間0分"},
        {3600, "1時間0分0秒"},
        {2 * 60 + 7, "2分7秒"},
        {9, "9秒"},
        {0, "0秒"},
        {-1, "0秒"},
        {-86400, "0秒"},
        {59.9, "59秒"},
    };
    for (const auto& c : cases) EXPECT_EQ(UT::GetEndTermText(kNoon.AddSeconds(c.ahead)), c.expected) << c.ahead;
}

TEST(UtilsTimeTest, EndTermTextMeasuresFromTheWholeSecond) {
    TestPlatform tp;
    tp.clock.BeginFrame(0.9);  // now is 12:00:00.9; the text counts from 12:00:00
    // Only 9.1 seconds really remain. Counting from the unrounded now would cut that to 9.
    EXPECT_EQ(UT::GetEndTermText(kNoon.AddSeconds(10)), "10秒");
}

TEST(UtilsTimeTest, NearestDayOfWeek) {
    const DateTime wed = DateTime::FromCivil(2026, 4, 1, 8, 30, 0);
    const DateTime sun = DateTime::FromCivil(2026, 4, 5, 8, 30, 0);
    const DateTime sat = DateTime::FromCivil(2026, 4, 4);
    // Pins the numbering, Sunday 0 and Wednesday 3, before the table relies on these dates.
    ASSERT_EQ(wed.DayOfWeek(), 3);
    ASSERT_EQ(sun.DayOfWeek(), 0);
    struct C {
        DateTime day;
        DayOfWeek want;
        bool withToday;
        DateTime expected;
    };
    // From Wednesday (3), Tuesday (2) gives -1, and adding a week makes it 6 days ahead. The
    // withToday flag decides whether a match on the day itself gives that day or the one a week
    // later. The time of day, 8:30, is carried over.
    const C cases[] = {
        {wed, DayOfWeek::Wednesday, true, wed},
        {wed, DayOfWeek::Wednesday, false, wed.AddDays(7)},
        {wed, DayOfWeek::Thursday, true, wed.AddDays(1)},
        {wed, DayOfWeek::Tuesday, true, wed.AddDays(6)},
        {wed, DayOfWeek::Sunday, true, wed.AddDays(4)},
        {sun, DayOfWeek::Monday, true, sun.AddDays(8)},
        {sun, DayOfWeek::Monday, false, sun.AddDays(8)},
        {sun, DayOfWeek::Sunday, true, sun.AddDays(1)},  // a Sunday counts from the Monday after it
        {sun, DayOfWeek::Tuesday, true, sun.AddDays(2)},
        {sat, DayOfWeek::Saturday, false, sat.AddDays(7)},
        {sat, DayOfWeek::Sunday, true, sat.AddDays(1)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UT::GetNearestDayOfWeek(c.day, c.want, c.withToday), c.expected)
            << c.day.Day() << " want " << static_cast<int>(c.want) << " withToday " << c.withToday;
    }
}

// ---- Versions ----

class FakeApp final : public IAppInfo {
public:
    // Public so that a test can change the reported version between two calls.
    std::string version = "1.2.3";
    std::string Version() const override { return version; }
    std::string DataPath() const override { return "."; }
    std::string Platform() const override { return "Desktop"; }
    bool IsOnline() const override { return true; }
    void SetTargetFrameRate(int fps) override { fps_ = fps; }
    int TargetFrameRate() const override { return fps_; }

private:
    int fps_ = 60;
};

TEST(UtilsCommonTest, ParseVer) {
    struct C {
        const char* text;
        int major, minor, patch;
        int errors;
    };
    // Each unreadable piece logs two errors, hence 2 for one bad piece and 6 for three; an empty
    // text counts as one bad piece. Absent pieces log nothing and keep their incoming value, a
    // fourth piece is ignored, and blanks around a number are accepted.
    const C cases[] = {
        {"1.2.3", 1, 2, 3, 0},
        {"10.0.25", 10, 0, 25, 0},
        {"1.x.5", 1, -1, 5, 2},  // the bad piece keeps its
                                 // incoming value
        {"2", 2, -1, -1, 0},
        {"2.7", 2, 7, -1, 0},
        {"1.2.3.4", 1, 2, 3, 0},
        {"", -1, -1, -1, 2},
        {"a.b.c", -1, -1, -1, 6},
        {" 3 .4.5", 3, 4, 5, 0},
    };
    for (const auto& c : cases) {
        TestPlatform tp;
        // The outputs start at -1, so a piece left untouched can be told from one parsed as 0.
        int major = -1, minor = -1, patch = -1;
        Utils::Common::ParseVer(c.text, major, minor, patch);
        EXPECT_EQ(major, c.major) << c.text;
        EXPECT_EQ(minor, c.minor) << c.text;
        EXPECT_EQ(patch, c.patch) << c.text;
        EXPECT_EQ(tp.log.Count(LogLevel::Error), c.errors) << c.text;
    }
    TestPlatform tp;
    int a = 0, b = 0, p = 0;
    Utils::Common::ParseVer("1.x.5", a, b, p);
    ASSERT_FALSE(tp.log.lines.empty());
    EXPECT_EQ(tp.log.lines[0].message, "parse error at 'x' in 1.x.5");
}

TEST(UtilsCommonTest, IsUnlockTargetAppVer) {
    struct C {
        const char* target;
        const char* app;
        bool expected;
    };
    // Pieces compare as numbers from the left: 1.10.0 is above 1.9.0 because 10 exceeds 9, though
    // plain text order says otherwise. An absent third piece weighs the same as 0. The targets
    // without a dot, 10, v1 and the empty text, expect true even against 0.0.1.
    const C cases[] = {
        {"1.2.3", "1.2.3", true},   {"1.3.0", "1.2.9", false}, {"1.2.4", "1.2.3", false}, {"1.2.3", "1.2.4", true},
        {"1.2.3", "1.3.0", true},   {"1.9.9", "2.0.0", true},  {"2.0.0", "1.9.9", false}, {"1.2", "1.2.0", true},
        {"1.2.1", "1.2", false},    {"10", "0.0.1", true},     {"", "0.0.1", true},       {"v1", "0.0.1", true},
        {"1.10.0", "1.9.0", false},
    };
    for (const auto& c : cases) {
        TestPlatform tp;
        EXPECT_EQ(Utils::Common::IsUnlockTargetAppVer(c.target, c.app), c.expected) << c.target << " vs " << c.app;
    }
}

TEST(UtilsCommonTest, IsUnlockTargetAppVerUsesTheRunningAppsVersion) {
    TestPlatform tp;
    FakeApp app;
    // The one-argument call asks the installed app info for its version, so the fake has to be in
    // place before the first check.
    tp.services.app = &app;
    Platform::Install(tp.services);
    EXPECT_TRUE(Utils::Common::IsUnlockTargetAppVer("1.2.3"));
    EXPECT_FALSE(Utils::Common::IsUnlockTargetAppVer("1.2.4"));
    // Changing the version between calls shows that it is read again for each check and not
    // remembered.
    app.version = "1.3.0";
    EXPECT_TRUE(Utils::Common::IsUnlockTargetAppVer("1.2.4"));
    EXPECT_FALSE(Utils::Common::IsUnlockTargetAppVer("1.2.4", "1.0.0")) << "a given version wins";
}

}  // namespace

namespace {
// A clock set a year ahead and back again: stored moments beyond a day ahead count as now.
TEST(StoredMomentsAhead, MoreThanADayAheadCountsAsNowAndIsRewritten) {
    TestPlatform tp;
    const DateTime now = DateTime::FromCivil(2026, 4, 1, 12, 0, 0);
    struct Case {
        DateTime stored;
        bool clamped;
    } cases[] = {
        {DateTime::FromCivil(2027, 4, 1, 12, 0, 0), true},  // a year ahead
        {now.AddSeconds(86401), true},                      // just over a day
        {now.AddSeconds(86400), false},                     // a day: a time zone trip, kept
        {now.AddSeconds(-3600), false},                     // in the past, kept
    };
    for (const auto& c : cases) {
        // The stored form holds whole seconds, so the 86401 case is the smallest step past the
        // limit that can be written.
        std::string text = Utils::Time::ToStoredText(c.stored);
        const std::string before = text;
        // The text is both input and output: a true result means it was replaced by now, a false
        // one that it was left as it was.
        EXPECT_EQ(Utils::Time::ClampFutureStoredText(text, now, "BokinbakoTime"), c.clamped) << before;
        EXPECT_EQ(text, c.clamped ? Utils::Time::ToStoredText(now) : before);
    }
    // One warning for each of the two clamped cases; the kept ones log none.
    EXPECT_EQ(tp.log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(tp.log.Contains("[BokinbakoTime] the stored moment 2027/04/01 12:00:00 lies more than a day ahead"));
    std::string unreadable = "not a time", empty;
    EXPECT_FALSE(Utils::Time::ClampFutureStoredText(unreadable, now, "x"));
    EXPECT_FALSE(Utils::Time::ClampFutureStoredText(empty, now, "x"));
    EXPECT_EQ(unreadable, "not a time");
}
}  // namespace

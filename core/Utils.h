#pragma once
// Time and version helpers. Utils only groups the nested static classes.
//
// All times are taken on the local wall clock (Platform::Clock().Now()) and
// counted from 1970-01-01 00:00:00 on that same clock, with no time zone.
#include "core/DayOfWeek.h"
#include "platform/DateTime.h"

#include <cstdint>
#include <string>

struct Utils {
    struct Time {
        // The term date pattern: 4-digit year, month, day and hour without
        // leading zero, 2-digit minutes and seconds ("2026-4-1 9:05:00").
        static inline const std::string DateFormat = "yyyy-M-d H:mm:ss";
        // The pattern of every stored date-time text (planting time, donation
        // box, ad draw): "yyyy/MM/dd HH:mm:ss", the same on every device.
        static inline const std::string StoredFormat = "yyyy/MM/dd HH:mm:ss";
        static constexpr DateTime UnixEpoch{0};

        // Whole seconds from the epoch to dateTime, cut toward zero.
        static int64_t GetUnixTime(DateTime dateTime);
        // GetUnixTime of the local now.
        static int64_t GetNow();
        // The epoch plus unixTime seconds; 0 stands for now.
        static DateTime GetDateTime(int64_t unixTime = 0);

        // Whether now lies within [StartDate, EndDate], both in the term date
        // pattern and both inclusive; an empty bound is open. A bound that does
        // not match the pattern is the caller's mistake: it is logged as an
        // error and the answer is false.
        static bool IsDurgingTerm(const std::string& StartDate, const std::string& EndDate);
        static bool IsDurgingTerm(const std::string& StartDate, const std::string& EndDate, DateTime Now);

        // Time left until endDate, e.g. "1日0時間5分", "2分7秒", "9秒"; "0秒" once it has passed.
        static std::string GetEndTermText(DateTime endDate);

        // The next day that falls on wantDayOfWeek (1 to 7 days ahead), or day
        // itself when it already is that weekday and withToday is set. A Sunday
        // counts from the Monday after it.
        static DateTime GetNearestDayOfWeek(DateTime day, DayOfWeek wantDayOfWeek, bool withToday = true);

        // Term date texts (exact match of DateFormat).
        static std::string ToTermText(DateTime dateTime);
        static bool TryParseTermText(const std::string& text, DateTime& out);

        // Stored date-time texts (exact match of StoredFormat, fields range-checked;
        // the fraction of a second is not kept).
        static std::string ToStoredText(DateTime dateTime);
        static bool TryParseStoredText(const std::string& text, DateTime& out);
        // A stored moment more than a day ahead of now comes from a clock that
        // was set forward and then back: it counts as now (logged as what), and
        // storedText is rewritten to now. True when it was rewritten.
        static bool ClampFutureStoredText(std::string& storedText, DateTime now, const std::string& what);
        static constexpr double FutureToleranceSeconds = 86400;
    };

    struct Common {
        // Reads "major.minor.patch" into the three numbers. A missing piece leaves
        // its number as it was; a piece that is not a number is logged as an error
        // and leaves its number as it was too; further pieces are ignored.
        static void ParseVer(const std::string& BaseStr, int& Major, int& Minor, int& Patch);
        // Whether the app's version (AppVer, or the running app's own when "") is at
        // least Target. A Target that holds no dotted version at all is always met.
        static bool IsUnlockTargetAppVer(const std::string& Target, const std::string& AppVer = "");
    };
};

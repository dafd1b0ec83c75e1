/*
 * Keeps a moment as one signed 64-bit count and works out calendar fields only when asked, so
 * comparing and shifting are plain integer arithmetic. Reading floors the count to a day number;
 * CivilFromDays turns that into year, month and day, while the clock fields come from the
 * remainder within the day. FromCivil takes the opposite path through DaysFromCivil. IsValidCivil
 * is called by neither path, so callers run it before FromCivil.
 */
#pragma once
// A zone-less local date-time: microseconds counted from 1970-01-01 00:00:00
// on the local wall clock. Everything the game stores about time is taken on
// the device's own clock and read back on it, so no time-zone math happens.
#include <cstdint>
#include <string>

struct DateTime {
    int64_t micros = 0;  // since 1970-01-01 00:00:00 local

    static constexpr int64_t kPerSecond = 1000000;
    static constexpr int64_t kPerDay = 86400 * kPerSecond;

    static DateTime FromMicros(int64_t us) { return DateTime{us}; }
    static DateTime FromSeconds(double s) {
        // The cast cuts toward zero, so fractions below a microsecond are dropped.
        return DateTime{static_cast<int64_t>(s * static_cast<double>(kPerSecond))};
    }
    // Civil fields to a value; month 1..12, day 1..31. No range checks: callers
    // pass real dates (parsers validate first).
    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              int64_t micro = 0) {
        return DateTime{DaysFromCivil(year, month, day) * kPerDay +
                        (static_cast<int64_t>(hour) * 3600 + minute * 60 + second) * kPerSecond + micro};
    }

    int64_t Days() const { return FloorDiv(micros, kPerDay); }
    // Flooring keeps this in 0..kPerDay-1 before 1970 too: micros -1 is day -1 with 86399999999
    // left, read as 23:59:59.
    int64_t MicrosOfDay() const { return micros - Days() * kPerDay; }
    int Year() const {
        int y, m, d;
        CivilFromDays(Days(), y, m, d);
        return y;
    }
    int Month() const {
        int y, m, d;
        CivilFromDays(Days(), y, m, d);
        return m;
    }
    int Day() const {
        int y, m, d;
        CivilFromDays(Days(), y, m, d);
        return d;
    }
    int Hour() const { return static_cast<int>(MicrosOfDay() / (3600 * kPerSecond)); }
    int Minute() const { return static_cast<int>(MicrosOfDay() / (60 * kPerSecond) % 60); }
    int Second() const { return static_cast<int>(MicrosOfDay() / kPerSecond % 60); }
    int64_t Microsecond() const { return MicrosOfDay() % kPerSecond; }
    // 0 = Sunday .. 6 = Saturday (1970-01-01 was a Thursday).
    int DayOfWeek() const { return static_cast<int>(((Days() % 7) + 7 + 4) % 7); }

    DateTime AddSeconds(double s) const {
        return DateTime{micros + static_cast<int64_t>(s * static_cast<double>(kPerSecond))};
    }
    DateTime AddDays(int64_t d) const { return DateTime{micros + d * kPerDay}; }
    double SecondsSince(DateTime other) const {
        return static_cast<double>(micros - other.micros) / static_cast<double>(kPerSecond);
    }
    DateTime TruncatedToSecond() const { return DateTime{FloorDiv(micros, kPerSecond) * kPerSecond}; }

    friend bool operator==(DateTime a, DateTime b) { return a.micros == b.micros; }
    friend auto operator<=>(DateTime a, DateTime b) { return a.micros <=> b.micros; }

    static int64_t FloorDiv(int64_t a, int64_t b) {
        // Integer division cuts toward zero, so a remainder with differing signs needs one less:
        // -7 / 2 gives -3, corrected to -4.
        int64_t q = a / b;
        if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
        return q;
    }
    // Howard Hinnant's days-from-civil algorithm (proleptic Gregorian).
    static int64_t DaysFromCivil(int y, int m, int d) {
        // January and February count as months of the previous year, which puts the leap day last.
        y -= m <= 2;
        const int64_t era = (y >= 0 ? y : y - 399) / 400;
        const unsigned yoe = static_cast<unsigned>(y - era * 400);
        // Days since 1 March: for 1 April this is (153 * 1 + 2) / 5 + 1 - 1 = 31.
        const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
        const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        return era * 146097 + static_cast<int64_t>(doe) - 719468;
    }
    static void CivilFromDays(int64_t z, int& y, int& m, int& d) {
        z += 719468;
        const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
        const unsigned doe = static_cast<unsigned>(z - era * 146097);
        // Takes out the leap days before dividing by 365; the last term keeps day 146096, the
        // final one of the 400-year cycle, in year 399 instead of 400.
        const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
        const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
        const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
        const unsigned mp = (5 * doy + 2) / 153;
        d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
        // Month 0 is March here, so mp 10 becomes January and the year below moves on by one.
        m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
        y = static_cast<int>(yy + (m <= 2));
    }
    static bool IsValidCivil(int y, int m, int d) {
        // The month test must come first because it guards the table index below.
        if (m < 1 || m > 12 || d < 1) return false;
        static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        int dim = kDays[m - 1];
        if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) dim = 29;
        return d <= dim;
    }
};

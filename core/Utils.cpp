/*
 * Turns moments into whole local seconds and two text forms and back, judges date terms and
 * compares app versions. The current time comes from Platform::Clock(), cut to whole seconds by
 * GetNow. Both date parsers chain ReadDigits and ReadChar over one shared position, then let
 * MakeDateTime check the ranges. They report bad text only by returning false; IsDurgingTerm logs
 * it, while ClampFutureStoredText leaves it alone.
 */
#include "core/Utils.h"

#include "core/RecordCodec.h"
#include "platform/AppInfo.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Platform.h"

#include <algorithm>
#include <tuple>

namespace {
// Reads minDigits..maxDigits decimal digits at text[pos]; advances pos.
bool ReadDigits(const std::string& text, size_t& pos, int minDigits, int maxDigits, int& value) {
    int count = 0;
    int v = 0;
    while (count < maxDigits && pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        v = v * 10 + (text[pos] - '0');
        ++pos;
        ++count;
    }
    // On failure value is untouched, but pos may already have moved, so a caller has to give up
    // rather than retry from pos.
    if (count < minDigits) return false;
    value = v;
    return true;
}

bool ReadChar(const std::string& text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

// Ranges of civil fields; builds the value when they are all valid.
bool MakeDateTime(int year, int month, int day, int hour, int minute, int second, DateTime& out) {
    // The date is checked before FromCivil sees it, and out is written only when the time fields
    // pass too. A leap second (60) is refused.
    if (!DateTime::IsValidCivil(year, month, day)) return false;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return false;
    out = DateTime::FromCivil(year, month, day, hour, minute, second);
    return true;
}

std::string Pad(int value, int width) {
    std::string s = std::to_string(value);
    while (static_cast<int>(s.size()) < width) s.insert(s.begin(), '0');
    return s;
}

// Whether a digit, at least one more character and a later digit occur on one
// line of text (the version pattern "[0-9]..*[0-9]").
bool HasDottedNumber(const std::string& text) {
    size_t lineStart = 0;
    while (lineStart <= text.size()) {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos) lineEnd = text.size();
        size_t first = std::string::npos, last = std::string::npos;
        for (size_t i = lineStart; i < lineEnd; ++i) {
            if (text[i] >= '0' && text[i] <= '9') {
                if (first == std::string::npos) first = i;
                last = i;
            }
        }
        // The gap of two leaves room for one character of any kind between the digits: "1.2" and
        // "123" pass, "12" and "v10" do not.
        if (first != std::string::npos && last >= first + 2) return true;
        lineStart = lineEnd + 1;
    }
    return false;
}
}  // namespace

int64_t Utils::Time::GetUnixTime(DateTime dateTime) {
    return (dateTime.micros - UnixEpoch.micros) / DateTime::kPerSecond;  // toward zero
}

int64_t Utils::Time::GetNow() { return GetUnixTime(Platform::Clock().Now()); }

DateTime Utils::Time::GetDateTime(int64_t unixTime) {
    if (unixTime == 0) unixTime = GetNow();
    // Far outside any real date: held at the edge of what DateTime can count.
    constexpr int64_t kLimit = 9'000'000'000'000;
    // Keeps the multiplication below inside 64 bits: 9e12 seconds are 9e18 microseconds, just
    // under the limit of about 9.22e18.
    unixTime = std::clamp(unixTime, -kLimit, kLimit);
    return DateTime::FromMicros(UnixEpoch.micros + unixTime * DateTime::kPerSecond);
}

bool Utils::Time::IsDurgingTerm(const std::string& StartDate, const std::string& EndDate) {
    return IsDurgingTerm(StartDate, EndDate, GetDateTime(GetNow()));
}

// Both ends are inclusive, and an empty text leaves that side open. Text that does not parse
// closes the term. A start still in the future does not return early, so a malformed end is logged
// even then.
bool Utils::Time::IsDurgingTerm(const std::string& StartDate, const std::string& EndDate, DateTime Now) {
    bool result = true;
    if (!StartDate.empty()) {
        DateTime start;
        if (!TryParseTermText(StartDate, start)) {
            Log::Error("[IsDurgingTerm] Error: the start '" + StartDate + "' does not match " + DateFormat);
            return false;
        }
        result = start <= Now;
    }
    if (EndDate.empty()) return result;
    DateTime end;
    if (!TryParseTermText(EndDate, end)) {
        Log::Error("[IsDurgingTerm] Error: the end '" + EndDate + "' does not match " + DateFormat);
        return false;
    }
    return result && end >= Now;
}

std::string Utils::Time::GetEndTermText(DateTime endDate) {
    static const std::string kDay = "日", kHour = "時間", kMinute = "分", kSecond = "秒";
    // Now has no fraction, so an end later within the current second still counts as not passed
    // and shows zero seconds through the normal path.
    const DateTime now = GetDateTime(GetNow());
    if (endDate < now) return "0" + kSecond;

    const int64_t span = endDate.micros - now.micros;
    const int64_t totalSeconds = span / DateTime::kPerSecond;
    const int64_t days = totalSeconds / 86400;
    const int64_t hours = totalSeconds / 3600 % 24;
    const int64_t minutes = totalSeconds / 60 % 60;
    const int64_t seconds = totalSeconds % 60;

    std::string text;
    // Once a larger unit is shown, the smaller ones follow even at zero: 3605 seconds give 1 hour,
    // 0 minutes, 5 seconds. From one day up the seconds are dropped, so 90061 seconds end at the
    // minutes.
    if (days > 0) text += std::to_string(days) + kDay;
    if (days > 0 || hours > 0) text += std::to_string(hours) + kHour;
    if (days > 0 || hours > 0 || minutes > 0) text += std::to_string(minutes) + kMinute;
    if (days > 0) return text;
    return text + std::to_string(seconds) + kSecond;
}

DateTime Utils::Time::GetNearestDayOfWeek(DateTime day, DayOfWeek wantDayOfWeek, bool withToday) {
    const int want = static_cast<int>(wantDayOfWeek);
    const int d = day.DayOfWeek();
    if (d == static_cast<int>(DayOfWeek::Sunday)) day = day.AddDays(1);
    if (want == d && withToday) return day;
    const int d2 = day.DayOfWeek();
    // Gives 1 to 7 days, never 0: a weekday two ahead gives (2 + 6) % 7 + 1 = 2, and the same
    // weekday gives 6 + 1 = 7, a full week on.
    return day.AddDays(((want - d2 + 6) % 7 + 7) % 7 + 1);
}

std::string Utils::Time::ToTermText(DateTime t) {
    // Month, day and hour stay unpadded, as in "2026-4-1 9:05:00"; TryParseTermText takes one or
    // two digits there.
    return Pad(t.Year(), 4) + "-" + std::to_string(t.Month()) + "-" + std::to_string(t.Day()) + " " +
           std::to_string(t.Hour()) + ":" + Pad(t.Minute(), 2) + ":" + Pad(t.Second(), 2);
}

bool Utils::Time::TryParseTermText(const std::string& text, DateTime& out) {
    size_t pos = 0;
    int y, mo, d, h, mi, s;
    // The chain stops at the first mismatch, and the final size test refuses trailing text. The
    // numbers are all set only when ok is true, so MakeDateTime must stay behind that test.
    bool ok = ReadDigits(text, pos, 4, 4, y) && ReadChar(text, pos, '-') && ReadDigits(text, pos, 1, 2, mo) &&
              ReadChar(text, pos, '-') && ReadDigits(text, pos, 1, 2, d) && ReadChar(text, pos, ' ') &&
              ReadDigits(text, pos, 1, 2, h) && ReadChar(text, pos, ':') && ReadDigits(text, pos, 2, 2, mi) &&
              ReadChar(text, pos, ':') && ReadDigits(text, pos, 2, 2, s) && pos == text.size();
    return ok && MakeDateTime(y, mo, d, h, mi, s, out);
}

std::string Utils::Time::ToStoredText(DateTime t) {
    // Fixed widths matter here: TryParseStoredText demands two digits in each field after the
    // year, so "2026/4/1" style dates would not read back. Fractions of a second are lost.
    return Pad(t.Year(), 4) + "/" + Pad(t.Month(), 2) + "/" + Pad(t.Day(), 2) + " " + Pad(t.Hour(), 2) + ":" +
           Pad(t.Minute(), 2) + ":" + Pad(t.Second(), 2);
}

bool Utils::Time::TryParseStoredText(const std::string& text, DateTime& out) {
    size_t pos = 0;
    int y, mo, d, h, mi, s;
    bool ok = ReadDigits(text, pos, 4, 4, y) && ReadChar(text, pos, '/') && ReadDigits(text, pos, 2, 2, mo) &&
              ReadChar(text, pos, '/') && ReadDigits(text, pos, 2, 2, d) && ReadChar(text, pos, ' ') &&
              ReadDigits(text, pos, 2, 2, h) && ReadChar(text, pos, ':') && ReadDigits(text, pos, 2, 2, mi) &&
              ReadChar(text, pos, ':') && ReadDigits(text, pos, 2, 2, s) && pos == text.size();
    return ok && MakeDateTime(y, mo, d, h, mi, s, out);
}

bool Utils::Time::ClampFutureStoredText(std::string& storedText, DateTime now, const std::string& what) {
    DateTime stored;
    // Unreadable text also returns false and stays as it is, so false does not mean the text holds
    // a valid moment.
    if (!TryParseStoredText(storedText, stored) || stored <= now.AddSeconds(FutureToleranceSeconds)) return false;
    Log::Warning("[" + what + "] the stored moment " + storedText + " lies more than a day ahead of the clock (" +
                 ToStoredText(now) + "); it counts as now");
    // Overwrites the caller's text, so this comes after the warning that quotes the old moment.
    storedText = ToStoredText(now);
    return true;
}

void Utils::Common::ParseVer(const std::string& BaseStr, int& Major, int& Minor, int& Patch) {
    const std::vector<std::string> pieces = RecordCodec::Split(BaseStr, '.');
    int* targets[] = {&Major, &Minor, &Patch};
    // Pieces past the third are ignored, and a missing one leaves its target alone: "1.4" does not
    // touch Patch. A bad piece is logged and the later ones are still read.
    for (size_t i = 0; i < 3 && i < pieces.size(); ++i) {
        if (RecordCodec::TryParseInt(pieces[i], *targets[i])) continue;
        Log::Error("parse error at '" + pieces[i] + "' in " + BaseStr);
        Log::Error("  at Utils::Common::ParseVer: version piece " + std::to_string(i) + " of \"" + BaseStr +
                   "\" is not a decimal number");
    }
}

bool Utils::Common::IsUnlockTargetAppVer(const std::string& Target, const std::string& AppVer) {
    // A target without a usable number sets no condition, so it counts as unlocked.
    if (Target.empty() || !HasDottedNumber(Target)) return true;
    const std::string app = AppVer.empty() ? Platform::App().Version() : AppVer;

    // Zeros stand in for pieces ParseVer does not find, so "1.4" compares as 1.4.0.
    int appMajor = 0, appMinor = 0, appPatch = 0;
    int major = 0, minor = 0, patch = 0;
    ParseVer(app, appMajor, appMinor, appPatch);
    ParseVer(Target, major, minor, patch);
    // Compares major first, then minor, then patch, as numbers: 1.10.0 meets a target of 1.9.5
    // because 10 is above 9. Equal versions count as unlocked.
    return std::tie(appMajor, appMinor, appPatch) >= std::tie(major, minor, patch);
}

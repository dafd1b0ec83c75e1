#include "core/TimeUtil.h"

#include "platform/Clock.h"
#include "platform/Platform.h"

#include <cmath>

double TimeUtil::GetUnixTime(DateTime dateTime) { return dateTime.SecondsSince(UnixEpoch); }

double TimeUtil::GetNow() { return GetUnixTime(Platform::Clock().Now()); }

DateTime TimeUtil::GetDateTime(double unixTime) {
    if (unixTime == 0) unixTime = GetNow();
    // Far outside any real date: held at the edge of what DateTime can count.
    constexpr double kLimit = 9.0e12;
    if (!(unixTime < kLimit)) unixTime = kLimit;
    if (!(unixTime > -kLimit)) unixTime = -kLimit;
    return DateTime::FromMicros(UnixEpoch.micros + std::llround(unixTime * static_cast<double>(DateTime::kPerSecond)));
}

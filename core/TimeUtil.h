#pragma once
// Local seconds with their fraction (unlock moments). See Utils::Time for the
// whole-second forms; both count from 1970-01-01 00:00:00 on the local wall clock.
#include "platform/DateTime.h"

class TimeUtil {
public:
    static constexpr DateTime UnixEpoch{0};

    // Seconds with fraction from the epoch to dateTime.
    static double GetUnixTime(DateTime dateTime);
    // GetUnixTime of the local now.
    static double GetNow();
    // The epoch plus unixTime seconds (to the microsecond); 0 stands for now.
    static DateTime GetDateTime(double unixTime = 0);
};

/*
 * Builds the local date and its microseconds from one clock reading, so both belong to the same
 * second.
 */
#include "engine/GameClock.h"

#include <chrono>
#include <ctime>

namespace engine {
DateTime GameClock::SystemLocalNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const auto micro = duration_cast<microseconds>(now.time_since_epoch()).count() % 1000000;
    // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    return DateTime::FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                               local.tm_sec, micro < 0 ? 0 : micro);
}
}  // namespace engine

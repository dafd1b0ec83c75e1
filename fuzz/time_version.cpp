// Stored date-time texts, term dates and version texts: any text either reads
// or is refused without a crash or undefined behaviour, and a text that reads
// writes back as the same moment. The first line is the text; all of the input
// also counts as raw numbers for the moment conversions.
#include "core/TimeUtil.h"
#include "core/Utils.h"
#include "platform/Clock.h"
#include "platform/Platform.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
class FixedClock : public IClock {
public:
    double DeltaTime() const override { return 1.0 / 60; }
    double RealtimeSinceStartup() const override { return 0; }
    DateTime Now() const override { return DateTime::FromCivil(2026, 4, 1, 12, 0, 0); }
    long long FrameCount() const override { return 0; }
};

template <class T>
T Raw(const uint8_t* data, size_t size) {
    T v{};
    std::memcpy(&v, data, size < sizeof v ? size : sizeof v);
    return v;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FixedClock clock;
    static bool installed = [] {
        PlatformServices s;
        s.clock = &clock;
        Platform::Install(s);
        return true;
    }();
    (void)installed;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string text = input.substr(0, input.find('\n'));
    const DateTime now = clock.Now();

    DateTime t;
    if (Utils::Time::TryParseStoredText(text, t)) {
        if (Utils::Time::ToStoredText(t) != text) std::abort();
        std::string stored = text;
        const bool clamped = Utils::Time::ClampFutureStoredText(stored, now, "fuzz");
        if (clamped != (t > now.AddSeconds(Utils::Time::FutureToleranceSeconds))) std::abort();
        (void)Utils::Time::GetEndTermText(t);
        (void)Utils::Time::GetNearestDayOfWeek(t, DayOfWeek::Friday);
        if (TimeUtil::GetDateTime(TimeUtil::GetUnixTime(t)) != t) std::abort();
    }
    if (Utils::Time::TryParseTermText(text, t)) {
        DateTime back;
        if (!Utils::Time::TryParseTermText(Utils::Time::ToTermText(t), back) || back != t) std::abort();
    }
    (void)Utils::Time::IsDurgingTerm(text, "", now);
    (void)Utils::Time::IsDurgingTerm("", text, now);

    int major = 1, minor = 2, patch = 3;
    Utils::Common::ParseVer(text, major, minor, patch);
    const bool met = Utils::Common::IsUnlockTargetAppVer(text, "1.0.0");
    if (Utils::Common::IsUnlockTargetAppVer(text, text) != true) std::abort();  // a version meets itself
    (void)met;

    // Stored moments as numbers (unlock times, whole seconds).
    (void)TimeUtil::GetDateTime(Raw<double>(data, size));
    (void)Utils::Time::GetDateTime(Raw<int64_t>(data, size));
    return 0;
}

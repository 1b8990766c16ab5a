/*
 * Converts between nanoseconds and timer ticks in whole numbers, does calendar arithmetic on wall
 * times, and builds the clock on both. A real clock measures from a monotonic starting point,
 * while a virtual one derives its elapsed time from a tick counter that only advance() moves. Wall
 * time and BIOS count are a starting value plus what has elapsed, except that a clock without a
 * given start reads its wall time from the system at each call.
 */
#include "platform/clock/tick_clock.h"

#include <chrono>
#include <ctime>

namespace qrv::clock {

namespace {

// ticks = ns * 1193180 / (65536 * 10^9) = ns * 298295 / (16384 * 10^9), split so that no
// intermediate product leaves 64 bits.
constexpr std::uint64_t kNum = 298295;
constexpr std::uint64_t kDen = 16384ull * 1000000000ull;

using namespace std::chrono;

sys_days to_days(const WallTime& t) {
    return sys_days(year_month_day(year(t.year), month(static_cast<unsigned>(t.month)),
                                   std::chrono::day(static_cast<unsigned>(t.day))));
}

} // namespace

std::uint64_t ticks_in_nanoseconds(std::uint64_t ns) {
    // Whole multiples of kDen are converted apart from the remainder. The remainder is below
    // 1.6384e13, so its product with kNum stays under 4.9e18 and fits in 64 bits. One second gives
    // 18.2, cut to 18.
    return (ns / kDen) * kNum + (ns % kDen) * kNum / kDen;
}

std::uint64_t nanoseconds_for_ticks(std::uint64_t ticks) {
    std::uint64_t q = ticks / kNum;
    std::uint64_t r = ticks % kNum;
    // Rounds up, so that converting the result back yields the same tick count: one tick is
    // 54925493.7 ns and becomes 54925494, while 54925493 would still count as 0 ticks.
    return q * kDen + (r * kDen + kNum - 1) / kNum;
}

std::optional<WallTime> parse_wall_time(std::string_view s) {
    // YYYY-MM-DDTHH:MM:SS
    if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' ||
        s[16] != ':') {
        return std::nullopt;
    }
    auto number = [&](std::size_t pos, std::size_t len) -> int {
        int v = 0;
        for (std::size_t i = pos; i < pos + len; ++i) {
            if (s[i] < '0' || s[i] > '9') {
                // The range tests below reject -1 in every field, so a stray character needs no
                // separate error path.
                return -1;
            }
            v = v * 10 + (s[i] - '0');
        }
        return v;
    };
    WallTime t;
    t.year = number(0, 4);
    t.month = number(5, 2);
    t.day = number(8, 2);
    t.hour = number(11, 2);
    t.minute = number(14, 2);
    t.second = number(17, 2);
    if (t.year < 1980 || t.year > 2099 || t.hour < 0 || t.hour > 23 || t.minute < 0 ||
        t.minute > 59 || t.second < 0 || t.second > 59 || t.month < 1 || t.day < 1) {
        return std::nullopt;
    }
    year_month_day ymd(year(t.year), month(static_cast<unsigned>(t.month)),
                       std::chrono::day(static_cast<unsigned>(t.day)));
    // Catches what depends on the calendar, such as month 13, April 31 or February 29 in a common
    // year.
    if (!ymd.ok()) {
        return std::nullopt;
    }
    return t;
}

WallTime add_nanoseconds(const WallTime& t, std::uint64_t ns) {
    // Anything below a hundredth of a second is dropped, and full hundreds carry into the seconds.
    // Adding 45 s to 23:59:30 gives 86415 s, which is one day and 15 s.
    std::uint64_t total_cs = static_cast<std::uint64_t>(t.hundredths) + ns / 10000000ull;
    std::uint64_t secs =
        static_cast<std::uint64_t>(t.hour * 3600 + t.minute * 60 + t.second) + total_cs / 100;
    WallTime out;
    sys_days days = to_days(t) + std::chrono::days(static_cast<long>(secs / 86400));
    year_month_day ymd(days);
    out.year = static_cast<int>(ymd.year());
    out.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    out.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    secs %= 86400;
    out.hour = static_cast<int>(secs / 3600);
    out.minute = static_cast<int>(secs / 60 % 60);
    out.second = static_cast<int>(secs % 60);
    out.hundredths = static_cast<int>(total_cs % 100);
    return out;
}

int day_of_week(const WallTime& t) {
    return static_cast<int>(weekday(to_days(t)).c_encoding());
}

std::uint32_t ticks_since_midnight(const WallTime& t) {
    std::uint64_t ns =
        (static_cast<std::uint64_t>(t.hour * 3600 + t.minute * 60 + t.second) * 100ull +
         static_cast<std::uint64_t>(t.hundredths)) *
        10000000ull;
    // The last hundredth of a day gives 1573039, just below kTicksPerDay. A leap second, 23:59:60,
    // would reach the limit and wraps to 0.
    return static_cast<std::uint32_t>(ticks_in_nanoseconds(ns) % kTicksPerDay);
}

std::uint64_t monotonic_nanoseconds() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::uint64_t>(ts.tv_sec) * 1000000000ull +
           static_cast<std::uint64_t>(ts.tv_nsec);
}

Clock Clock::real(std::optional<WallTime> start) {
    Clock c;
    // Must be set before wall_time() is called below, because a given start time is advanced by
    // the time elapsed since this reading.
    c.start_mono_ns_ = monotonic_nanoseconds();
    if (start) {
        c.system_wall_ = false;
        c.start_wall_ = *start;
    }
    c.start_bios_ticks_ = ticks_since_midnight(c.wall_time());
    return c;
}

// The start is the wall time at tick 0, not at ticks_already: noon with 500 ticks reads
// 12:00:27.46.
Clock Clock::virtual_time(const WallTime& start, std::uint64_t ticks_already) {
    Clock c;
    c.virtual_ = true;
    c.virtual_ticks_ = ticks_already;
    c.system_wall_ = false;
    c.start_wall_ = start;
    c.start_bios_ticks_ = ticks_since_midnight(start);
    return c;
}

std::uint64_t Clock::elapsed_ns() const {
    return virtual_ ? nanoseconds_for_ticks(virtual_ticks_)
                    : monotonic_nanoseconds() - start_mono_ns_;
}

std::uint64_t Clock::ticks() const {
    return virtual_ ? virtual_ticks_ : ticks_in_nanoseconds(elapsed_ns());
}

void Clock::advance(std::uint64_t ticks) {
    if (virtual_) {
        virtual_ticks_ += ticks;
    }
}

std::uint64_t Clock::nanoseconds_until(std::uint64_t tick) const {
    // Nothing is gained by sleeping on a virtual clock, so the answer is 0 even for a tick still
    // to come; the caller has to advance it.
    if (virtual_) {
        return 0;
    }
    std::uint64_t target = nanoseconds_for_ticks(tick);
    std::uint64_t now = elapsed_ns();
    // The comparison keeps the unsigned subtraction from wrapping once the tick has passed.
    return target > now ? target - now : 0;
}

WallTime Clock::wall_time() const {
    if (system_wall_) {
        timespec ts{};
        ::clock_gettime(CLOCK_REALTIME, &ts);
        std::tm tm{};
        ::localtime_r(&ts.tv_sec, &tm);
        WallTime t;
        // The C library counts years from 1900 and months from 0.
        t.year = tm.tm_year + 1900;
        t.month = tm.tm_mon + 1;
        t.day = tm.tm_mday;
        t.hour = tm.tm_hour;
        t.minute = tm.tm_min;
        t.second = tm.tm_sec;
        t.hundredths = static_cast<int>(ts.tv_nsec / 10000000);
        return t;
    }
    return add_nanoseconds(start_wall_, elapsed_ns());
}

std::uint32_t Clock::bios_tick_count() const {
    return static_cast<std::uint32_t>((start_bios_ticks_ + ticks()) % kTicksPerDay);
}

} // namespace qrv::clock

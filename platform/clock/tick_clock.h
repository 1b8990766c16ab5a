// The timer tick of the PC: 1193180 / 65536 ticks a second (about 18.2), counted from the
// monotonic clock or, in headless runs, virtually (time passes only when it is advanced). Also the
// wall clock, which QRV_CLOCK can set at start.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace qrv::clock {

inline constexpr std::uint64_t kPitHz = 1193180;
inline constexpr std::uint64_t kTickDivisor = 65536;
// The BIOS tick count since midnight rolls over at this value.
inline constexpr std::uint32_t kTicksPerDay = 0x1800B0;

// Whole ticks in a duration, and the shortest duration that holds n ticks. Exact for any 64-bit
// value (no floating point).
std::uint64_t ticks_in_nanoseconds(std::uint64_t ns);
std::uint64_t nanoseconds_for_ticks(std::uint64_t ticks);

struct WallTime {
    int year = 1980;
    int month = 1; // 1-12
    int day = 1;   // 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int hundredths = 0;
    friend bool operator==(const WallTime&, const WallTime&) = default;
};

// "YYYY-MM-DDTHH:MM:SS", a real date and time; nothing for anything else.
std::optional<WallTime> parse_wall_time(std::string_view text);
// The time plus a number of nanoseconds, across days, months and years.
WallTime add_nanoseconds(const WallTime& t, std::uint64_t ns);
// Day of the week, 0 for Sunday.
int day_of_week(const WallTime& t);
// The BIOS tick count of the time of day.
std::uint32_t ticks_since_midnight(const WallTime& t);

class Clock {
public:
    // Real time: ticks from the monotonic clock since now, the wall clock from the system (local
    // time) or from `start` when given.
    static Clock real(std::optional<WallTime> start = std::nullopt);
    // Virtual time: no tick passes until advance(); the wall clock starts at `start`.
    static Clock virtual_time(const WallTime& start, std::uint64_t ticks_already = 0);

    bool is_virtual() const { return virtual_; }
    std::uint64_t ticks() const;
    // Virtual clocks only; a real clock ignores it.
    void advance(std::uint64_t ticks);
    // Nanoseconds until the tick count reaches `tick` (0 when it has).
    std::uint64_t nanoseconds_until(std::uint64_t tick) const;

    WallTime wall_time() const;
    // The tick count since midnight, as the BIOS keeps it: the time of day at start plus the
    // ticks since, rolling over at kTicksPerDay.
    std::uint32_t bios_tick_count() const;

private:
    Clock() = default;
    std::uint64_t elapsed_ns() const;

    bool virtual_ = false;
    std::uint64_t start_mono_ns_ = 0;
    std::uint64_t virtual_ticks_ = 0;
    bool system_wall_ = true;
    WallTime start_wall_;
    std::uint32_t start_bios_ticks_ = 0;
};

std::uint64_t monotonic_nanoseconds();

} // namespace qrv::clock

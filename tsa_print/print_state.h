// The printed presentation's state record "QRV0D90" in DATA.QRV and the 403(b) values file
// TSAX.QRV that the slide show keeps in the current directory.
//
// Both are 67 bytes, little-endian. Bytes 15 to 60 of TSAX.QRV are the plan values; the state
// record keeps a copy of them at the same offsets, after the store's 15-byte record header, and
// adds the main screen's field (61), the page mask (63) and a word cleared with it (65).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>

namespace tsaxprnt {

inline constexpr char kPrintStateTag[] = "QRV0D90";
inline constexpr std::uint16_t kPrintStateTotalLength = 67;
inline constexpr std::uint16_t kPrintStateSecondWord = 46;
inline constexpr std::size_t kRecordHeaderSize = 15;
inline constexpr std::size_t kPlanValuesSize = 67;
inline constexpr std::size_t kPlanFieldsFirst = 15; // first byte of the plan values
inline constexpr std::size_t kPlanFieldsEnd = 61;   // one past the last
inline constexpr std::uint16_t kAllPages = 0xFFFF;

// The plan values at offsets 15 to 60 of TSAX.QRV.
struct PlanFields {
    std::int16_t RetireAge = 0;
    std::int16_t RateTenths = 0;
    std::int16_t CurrentAge = 0;
    std::int32_t AnnualAmount = 0;
    std::int16_t WhatIfYearsWaited = 0;
    std::int32_t WhatIfEarlyValue = 0;
    std::int16_t WhatIfLateStartAge = 0;
    std::int16_t WhatIfLateYears = 0;
    std::int32_t WhatIfLateValue = 0;
    std::int16_t CowRateTenths = 0;
    std::int16_t CowStartAge = 0;
    std::int16_t CowLaterStartAge = 0;
    std::int32_t CowAmount = 0;
    std::int32_t CowCapitalNow = 0;
    std::int32_t CowCapitalLater = 0;
    std::int32_t CowCost = 0;

    bool operator==(const PlanFields&) const = default;
};

struct PrintState {
    // The store's record header, kept as read so that a round trip leaves it unchanged.
    std::array<std::uint8_t, kRecordHeaderSize> header{};
    PlanFields plan;
    std::int16_t MainField = 0; // the main screen's Y/N field
    std::uint16_t PageMask = kAllPages;
    std::uint16_t MaskWord = 0;

    bool operator==(const PrintState&) const = default;
};

using PrintStateBytes = std::array<std::uint8_t, kPrintStateTotalLength>;

PrintStateBytes encode_print_state(const PrintState& state);
// `bytes` must hold the whole record; returns false and leaves `state` alone otherwise.
bool decode_print_state(std::span<const std::uint8_t> bytes, PrintState& state);

// Copies the plan fields that lie wholly inside `bytes` (a TSAX.QRV image, possibly short) into
// `plan`; the others keep their values. Returns how many of the sixteen fields were taken.
int copy_plan_fields(std::span<const std::uint8_t> bytes, PlanFields& plan);

// Page mask := every page, the word beside it := 0.
void app_select_all_pages(PrintState& state);

enum class PlanFileResult {
    read,       // all 67 bytes were there
    short_file, // fewer: the fields inside the file were taken, the rest kept
    missing,    // the file could not be opened: nothing changed
};
struct PlanFileRead {
    PlanFileResult result = PlanFileResult::missing;
    std::size_t bytes = 0; // bytes the file held (at most 67 read)
    int fields = 0;        // fields taken
};

// Reads the first 67 bytes of the values file at `host_path` into `plan`.
PlanFileRead read_plan_file(const std::filesystem::path& host_path, PlanFields& plan);

} // namespace tsaxprnt

namespace tsaxprnt {
// The program's state record, in memory for the whole run.
extern PrintState g_print_state;
} // namespace tsaxprnt

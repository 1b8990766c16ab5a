// The printed presentation's state record "QRV0D90" in DATA.QRV, and the 403(b) values file
// TSAX.QRV that the slide show keeps in the current directory (its codec:
// source/tsa_values/tsax_values.h).
//
// The record is 67 bytes, little-endian: the store's 15-byte record header, a copy of the plan
// fields of TSAX.QRV at the same offsets (15 to 60), then the main screen's field (61), the page
// mask (63) and a word cleared with it (65).
#pragma once

#include "lib/store/store_record.h"
#include "source/tsa_values/tsax_values.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>

namespace qrv::tsaxprnt {

inline constexpr char kPrintStateTag[] = "QRV0D90";
inline constexpr std::uint16_t kPrintStateTotalLength = 67;
inline constexpr std::uint16_t kPrintStateSecondWord = 46;
using qrv::kPlanFieldsEnd;
using qrv::kPlanFieldsFirst;
using qrv::kPlanValuesSize;
using qrv::kRecordHeaderSize;
inline constexpr std::uint16_t kAllPages = 0xFFFF;

// The plan values (only the fields at offsets 15 to 60 are used here; the reserved stretches
// stay zero in the state record).
using PlanFields = qrv::PlanValues;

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

// Page mask := every page, the word beside it := 0.
void app_select_all_pages(PrintState& state);

enum class PlanFileResult {
    read,       // all 67 bytes were there
    short_file, // fewer: the bytes present were taken, the rest kept
    missing,    // the file could not be opened: nothing changed
};
struct PlanFileRead {
    PlanFileResult result = PlanFileResult::missing;
    std::size_t bytes = 0; // bytes the file held (at most 67 read)
};

// Reads the first 67 bytes of the values file at `host_path` into `plan`.
PlanFileRead read_plan_file(const std::filesystem::path& host_path, PlanFields& plan);

} // namespace qrv::tsaxprnt

namespace qrv::tsaxprnt {
// The program's state record, in memory for the whole run.
extern PrintState g_print_state;
} // namespace qrv::tsaxprnt

#include "tsa_print/print_state.h"

#include <algorithm>
#include <fstream>

namespace tsaxprnt {

namespace {

// One field of the plan values: its offset in the 67-byte layout and its width.
struct FieldPlace {
    std::size_t offset;
    std::size_t width;
};

// The sixteen fields in their order, with the member they fill.
template <typename Fn>
void for_each_plan_field(PlanFields& p, Fn&& fn) {
    fn(FieldPlace{15, 2}, &p.RetireAge, nullptr);
    fn(FieldPlace{17, 2}, &p.RateTenths, nullptr);
    fn(FieldPlace{19, 2}, &p.CurrentAge, nullptr);
    fn(FieldPlace{21, 4}, nullptr, &p.AnnualAmount);
    fn(FieldPlace{25, 2}, &p.WhatIfYearsWaited, nullptr);
    fn(FieldPlace{27, 4}, nullptr, &p.WhatIfEarlyValue);
    fn(FieldPlace{31, 2}, &p.WhatIfLateStartAge, nullptr);
    fn(FieldPlace{33, 2}, &p.WhatIfLateYears, nullptr);
    fn(FieldPlace{35, 4}, nullptr, &p.WhatIfLateValue);
    fn(FieldPlace{39, 2}, &p.CowRateTenths, nullptr);
    fn(FieldPlace{41, 2}, &p.CowStartAge, nullptr);
    fn(FieldPlace{43, 2}, &p.CowLaterStartAge, nullptr);
    fn(FieldPlace{45, 4}, nullptr, &p.CowAmount);
    fn(FieldPlace{49, 4}, nullptr, &p.CowCapitalNow);
    fn(FieldPlace{53, 4}, nullptr, &p.CowCapitalLater);
    fn(FieldPlace{57, 4}, nullptr, &p.CowCost);
}

std::uint32_t get_le(std::span<const std::uint8_t> b, std::size_t at, std::size_t width) {
    std::uint32_t v = 0;
    for (std::size_t i = width; i-- > 0;) {
        v = (v << 8) | b[at + i];
    }
    return v;
}

void put_le(std::span<std::uint8_t> b, std::size_t at, std::size_t width, std::uint32_t v) {
    for (std::size_t i = 0; i < width; ++i) {
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

} // namespace

int copy_plan_fields(std::span<const std::uint8_t> bytes, PlanFields& plan) {
    int taken = 0;
    for_each_plan_field(plan, [&](FieldPlace f, std::int16_t* s16, std::int32_t* s32) {
        if (f.offset + f.width > bytes.size()) {
            return;
        }
        const std::uint32_t v = get_le(bytes, f.offset, f.width);
        if (s16 != nullptr) {
            *s16 = static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
        } else {
            *s32 = static_cast<std::int32_t>(v);
        }
        ++taken;
    });
    return taken;
}

PrintStateBytes encode_print_state(const PrintState& state) {
    PrintStateBytes b{};
    std::copy(state.header.begin(), state.header.end(), b.begin());
    PlanFields plan = state.plan;
    for_each_plan_field(plan, [&](FieldPlace f, std::int16_t* s16, std::int32_t* s32) {
        const std::uint32_t v =
            s16 != nullptr ? static_cast<std::uint16_t>(*s16) : static_cast<std::uint32_t>(*s32);
        put_le(b, f.offset, f.width, v);
    });
    put_le(b, 61, 2, static_cast<std::uint16_t>(state.MainField));
    put_le(b, 63, 2, state.PageMask);
    put_le(b, 65, 2, state.MaskWord);
    return b;
}

bool decode_print_state(std::span<const std::uint8_t> bytes, PrintState& state) {
    if (bytes.size() < kPrintStateTotalLength) {
        return false;
    }
    PrintState s;
    std::copy(bytes.begin(), bytes.begin() + kRecordHeaderSize, s.header.begin());
    copy_plan_fields(bytes.first(kPlanFieldsEnd), s.plan);
    s.MainField = static_cast<std::int16_t>(get_le(bytes, 61, 2));
    s.PageMask = static_cast<std::uint16_t>(get_le(bytes, 63, 2));
    s.MaskWord = static_cast<std::uint16_t>(get_le(bytes, 65, 2));
    state = s;
    return true;
}

void app_select_all_pages(PrintState& state) {
    state.PageMask = kAllPages;
    state.MaskWord = 0;
}

PrintState g_print_state;

PlanFileRead read_plan_file(const std::filesystem::path& host_path, PlanFields& plan) {
    PlanFileRead r;
    std::ifstream in(host_path, std::ios::binary);
    if (!in) {
        return r;
    }
    std::array<std::uint8_t, kPlanValuesSize> bytes{};
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    r.bytes = static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount()));
    r.fields = copy_plan_fields(std::span<const std::uint8_t>(bytes.data(), r.bytes), plan);
    r.result = r.bytes == kPlanValuesSize ? PlanFileResult::read : PlanFileResult::short_file;
    return r;
}

} // namespace tsaxprnt

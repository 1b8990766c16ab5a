#include "tsa_calc/allowance_record.h"

#include <algorithm>

namespace qrv::tsax {
namespace {

// The twelve 32-bit fields from PriorTsaContribs to ResultCatchup15, in record order.
constexpr std::array<std::int32_t AllowanceRecord::*, 12> kMoneyFields = {
    &AllowanceRecord::PriorTsaContribs, &AllowanceRecord::IncludeAsPrior,
    &AllowanceRecord::Compensation,     &AllowanceRecord::PriorContribs,
    &AllowanceRecord::Prior10,          &AllowanceRecord::SalaryReductionTotal,
    &AllowanceRecord::ExcessContribs,   &AllowanceRecord::ResultStandard,
    &AllowanceRecord::ResultElectionA,  &AllowanceRecord::ResultElectionB,
    &AllowanceRecord::ResultElectionC,  &AllowanceRecord::ResultCatchup15};

class Writer {
public:
    explicit Writer(AllowanceBytes& out) : out_(out) {}
    void i16(std::int16_t v) { u(static_cast<std::uint16_t>(v), 2); }
    void i32(std::int32_t v) { u(static_cast<std::uint32_t>(v), 4); }

private:
    void u(std::uint32_t v, int width) {
        for (int i = 0; i < width; ++i) {
            out_[pos_++] = static_cast<std::uint8_t>(v >> (8 * i));
        }
    }
    AllowanceBytes& out_;
    std::size_t pos_ = kRecordHeaderSize;
};

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> in) : in_(in) {}
    std::int16_t i16() { return static_cast<std::int16_t>(u(2)); }
    std::int32_t i32() { return static_cast<std::int32_t>(u(4)); }

private:
    std::uint32_t u(int width) {
        std::uint32_t v = 0;
        for (int i = 0; i < width; ++i) {
            v |= static_cast<std::uint32_t>(in_[pos_++]) << (8 * i);
        }
        return v;
    }
    std::span<const std::uint8_t> in_;
    std::size_t pos_ = kRecordHeaderSize;
};

} // namespace

AllowanceBytes encode_allowance(const AllowanceRecord& r) {
    AllowanceBytes out{};
    std::copy(r.header.begin(), r.header.end(), out.begin());
    Writer w(out);
    w.i16(r.Age);
    w.i16(r.Sex);
    w.i16(r.RetirementAge);
    w.i16(r.YearsOfService);
    w.i16(r.StateTeacher);
    w.i32(r.AnnualPension);
    w.i16(r.PensionForm);
    w.i16(r.PlanYears);
    for (auto field : kMoneyFields) {
        w.i32(r.*field);
    }
    return out;
}

bool decode_allowance(std::span<const std::uint8_t> bytes, AllowanceRecord& record) {
    if (bytes.size() < kAllowanceTotalLength) {
        return false;
    }
    AllowanceRecord r;
    std::copy_n(bytes.begin(), kRecordHeaderSize, r.header.begin());
    Reader in(bytes);
    r.Age = in.i16();
    r.Sex = in.i16();
    r.RetirementAge = in.i16();
    r.YearsOfService = in.i16();
    r.StateTeacher = in.i16();
    r.AnnualPension = in.i32();
    r.PensionForm = in.i16();
    r.PlanYears = in.i16();
    for (auto field : kMoneyFields) {
        r.*field = in.i32();
    }
    record = r;
    return true;
}

void ea_set_defaults(AllowanceRecord& r) {
    r.Sex = 1;
    r.RetirementAge = 65;
    r.StateTeacher = 0;
    r.AnnualPension = 0;
    r.PensionForm = 0;
    r.YearsOfService = 5;
    r.PlanYears = 5;
    for (auto field : kMoneyFields) {
        r.*field = 0;
    }
}

} // namespace qrv::tsax

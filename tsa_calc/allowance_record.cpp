/*
 * Converts an AllowanceRecord to and from its 81-byte stored form and fills in the defaults of a
 * new client. Encoding and decoding go through the fields in the same order, sharing kMoneyFields
 * for the last twelve, so a change of order or width in one must be matched in the other.
 */
#include "tsa_calc/allowance_record.h"

#include <algorithm>
#include <vector>

#include "platform/bytes/le_bytes.h"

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

} // namespace

// The sizes add up as 15 header bytes, 10 for five 16-bit fields, 4 for the pension, 4 for two
// more 16-bit fields and 48 for the money fields: 81.
AllowanceBytes encode_allowance(const AllowanceRecord& r) {
    std::vector<std::uint8_t> bytes(r.header.begin(), r.header.end());
    ByteWriter w(bytes);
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
    AllowanceBytes out{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), out.size()), out.begin());
    return out;
}

bool decode_allowance(std::span<const std::uint8_t> bytes, AllowanceRecord& record) {
    if (bytes.size() < kAllowanceTotalLength) {
        return false;
    }
    // Decoding fills a local record that is assigned only at the end. Bytes past the 81st are
    // ignored.
    AllowanceRecord r;
    std::copy_n(bytes.begin(), kRecordHeaderSize, r.header.begin());
    ByteReader in(bytes, kRecordHeaderSize);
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
    // This clears the computed results as well as the money inputs. The header is not touched.
    for (auto field : kMoneyFields) {
        r.*field = 0;
    }
}

} // namespace qrv::tsax

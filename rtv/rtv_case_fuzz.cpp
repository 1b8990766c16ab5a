// The case record as another program may leave it in DATA.QRV: any bytes, decoded, turned into a
// ledger and formatted into the summary lines; the record written back keeps its length.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "rtv/number_field.h"
#include "rtv/retirement_case.h"
#include "rtv/retirement_summary.h"
#include "source/ledger/policy_ledger.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qrv::rtv::RetirementCase c;
    for (std::size_t i = 0; i < c.bytes.size() && i < size; ++i) {
        c.bytes[i] = data[i];
    }
    qrv::rtv::case_decode(c);
    qrv::PolicyLedger ledger{};
    qrv::ledger_build(c.Illustration, &ledger, 0, c.TaxRate / 100.0);
    qrv::rtv::SummaryText s;
    qrv::rtv::ret_format_summary(c, ledger, s);
    for (const auto& line : s.figures) {
        if (line.size() > 200) {
            std::abort();
        }
    }
    // Keys after the record drive the tax-rate field.
    qrv::rtv::NumberField field(c.TaxRate, 2);
    for (std::size_t i = c.bytes.size(); i < size; ++i) {
        if (field.key(data[i]) == qrv::rtv::NumberField::Answer::ends) {
            break;
        }
    }
    if (field.text().size() > 6 || field.value() < -32768 || field.value() > 32767) {
        std::abort();
    }
    c.TaxRate = static_cast<std::int16_t>(field.value());
    qrv::rtv::ret_format_retirement_lines(c, ledger, s);
    qrv::rtv::case_encode(c);
    return 0;
}

// Generates the demo case from the sources in assets/demo: four life illustrations of one
// insured, one in each life format and each a different policy or amount (the executive's plan
// itself is DEMO.ILX, from DEMO.ADT), a disability illustration in the old block layout, a
// long-term-care illustration in both block forms, and the case record that ties them together
// (DEMOCASE.QRV, see demo_case_record.h).
//
// usage: democase SOURCE_DIR OUTPUT_DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "source/fixtures/illustration_writers.h"
#include "source/illustration/adt_format.h"
#include "source/illustration/ast_blocks.h"
#include "source/illustration/ast_fields.h"
#include "source/illustration/host_files.h"
#include "source/illustration/ilx_format.h"
#include "source/illustration/ltc_illustration.h"
#include "source/old_asd/disability_illustration.h"
#include "tools/democase/demo_case_record.h"

namespace {

using qrv::fixtures::Bytes;

bool write(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

int fail(const std::string& what) {
    std::fprintf(stderr, "democase: %s\n", what.c_str());
    return 1;
}

// The DISABIL block of the plan source: version, benefit to age, waiting days, benefit period,
// monthly benefit, annual premium in cents.
bool read_disability(std::span<const std::uint8_t> text, qrv::DisabilityBlock& block) {
    qrv::TextLines lines(text);
    if (!qrv::ill_ast_find_block(lines, "CLIENT1") || !qrv::ill_ast_skip_block(lines, "CLIENT1") ||
        !qrv::ill_ast_find_block(lines, "DISABIL")) {
        return false;
    }
    std::string line;
    if (lines.next(line) != qrv::TextLines::Got::Line) {
        return false;
    }
    qrv::AstFields f(line);
    block.Version = ill_ast_parse_short(f);
    block.BenefitToAge = ill_ast_parse_short(f);
    block.WaitingDays = ill_ast_parse_short(f);
    block.BenefitPeriodAge = ill_ast_parse_short(f);
    block.MonthlyBenefit = ill_ast_parse_long(f);
    block.AnnualPremiumCents = ill_ast_parse_long(f);
    return f.valid();
}

// Another policy for the same insured: the amounts scaled, the product renamed.
qrv::PolicyIllustration variant(const qrv::PolicyIllustration& base, const char* product,
                                double scale) {
    qrv::PolicyIllustration p = base;
    const auto scaled = [scale](std::int32_t v) {
        return static_cast<std::int32_t>(static_cast<double>(v) * scale + 0.5);
    };
    p.ProductName.set(product);
    p.FaceAmount = scaled(p.FaceAmount);
    p.InitialPremium = scaled(p.InitialPremium);
    for (std::size_t k = 0; k < p.Years.size(); ++k) {
        qrv::PolicyYearRow& y = p.Years[k];
        y.Premium = scaled(y.Premium);
        y.Withdrawals = scaled(y.Withdrawals);
        y.SurrenderValue = scaled(y.SurrenderValue);
        y.DeathBenefit = scaled(y.DeathBenefit);
        y.AccumulationValue = scaled(y.AccumulationValue);
        for (auto* values : {&p.Dividends, &p.Loans, &p.SecondLoans, &p.SecondWithdrawals}) {
            (*values)[k] = scaled((*values)[k]);
        }
    }
    return p;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        return fail("usage: democase SOURCE_DIR OUTPUT_DIR");
    }
    const std::filesystem::path source = argv[1];
    const std::filesystem::path output = argv[2];
    std::error_code ec;
    std::filesystem::create_directories(output, ec);

    const qrv::FileBytes adt = qrv::read_whole_file((source / "DEMO.ADT").string());
    const qrv::FileBytes plans = qrv::read_whole_file((source / "DEMOPLAN.AST").string());
    if (!adt.ok || !plans.ok) {
        return fail("cannot read the sources in " + source.string());
    }
    qrv::PolicyIllustration life;
    if (!qrv::ill_parse_adt(adt.bytes, life, qrv::Messages::Show)) {
        return fail("DEMO.ADT does not load");
    }
    life.Client.RiskClass.set("Preferred");
    life.PremiumModeText.set("Annual");
    qrv::LtcIllustration ltc;
    if (!qrv::ltc_parse_file(plans.bytes, ltc, qrv::BlockForm::Text, qrv::Messages::Show)) {
        return fail("DEMOPLAN.AST has no long-term-care plan");
    }
    qrv::DisabilityBlock disability;
    if (!read_disability(plans.bytes, disability)) {
        return fail("DEMOPLAN.AST has no disability plan");
    }

    const struct {
        const char* name;
        Bytes bytes;
    } files[] = {
        {"DEMO.ILX", qrv::ill_encode_ilx(life, life.is_mec())},
        {"DEMO.ASD",
         qrv::fixtures::asd_policy_file(variant(life, "Executive Universal Life", 0.8))},
        {"DEMO.AST", qrv::fixtures::to_bytes(qrv::fixtures::ast_policy_file(
                         variant(life, "Executive Whole Life 95", 1.5)))},
        {"DEMO.ADT", qrv::fixtures::to_bytes(qrv::fixtures::adt_file(
                         variant(life, "Executive Whole Life 95", 0.5), 1))},
        {"DEMODI.ASD", qrv::fixtures::old_asd_disability_file(life, disability)},
        {"DEMOLTC.ASD", qrv::fixtures::asd_ltc_file(ltc)},
        {"DEMOLTC.AST", plans.bytes},
    };
    for (const auto& f : files) {
        if (!write(output / f.name, f.bytes)) {
            return fail("cannot write " + (output / f.name).string());
        }
    }
    if (const std::string error = write_demo_case_record(output); !error.empty()) {
        return fail(error);
    }
    return 0;
}

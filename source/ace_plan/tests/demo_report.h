// The demo case as the program sets it up (illustrations loaded, policy ledger built, flags and
// defaults applied), and a bench that prints the report through the built-in text driver to a
// file on LPT1.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "lib/config/client_config.h"
#include "lib/output/tests/output_fixture.h"
#include "source/ace_plan/pictures.h"
#include "source/ace_plan/plan_case.h"
#include "source/ace_plan/plan_defaults.h"
#include "source/ace_plan/report_frame.h"
#include "source/ace_plan/report_run.h"
#include "source/fixtures/mapped_drive.h"
#include "source/illustration/load_by_extension.h"
#include "source/illustration/ltc_illustration.h"
#include "source/old_asd/disability_illustration.h"
#include "tests/support/suite_run.h"

namespace qrv::ace::testing {

inline std::string demo_dir() {
    return qrv::test_support::suite_file("DEMO").string() + "/";
}

// The suite's pictures where the printed presentation finds them: the suite directory is drive S:
// and the remembered picture directory, until the object goes.
class SuitePictures {
public:
    SuitePictures() { gph_remember_picture_dir(drive_.dir()); }
    ~SuitePictures() { gph_forget_picture_dir(); }
    SuitePictures(const SuitePictures&) = delete;
    SuitePictures& operator=(const SuitePictures&) = delete;

private:
    qrv::fixtures::MappedDrive drive_{'S', qrv::test_support::suite_dir().string()};
};

inline std::filesystem::path golden_dir() {
    return qrv::test_support::source_dir() / "source/ace_plan/tests/golden";
}

// Loads the demo case into g_case, with the policies to include, and runs the computing step of
// a pass. False when the demo files are missing.
inline bool load_demo_case(std::int16_t policies = POLICIES_ALL) {
    g_case = PlanCase{};
    g_policy_ledger = qrv::PolicyLedger{};
    if (!qrv::ill_load_by_extension(demo_dir() + "DEMO.ILX", g_case.life, qrv::Messages::Silent)) {
        return false;
    }
    if (!qrv::ill_load_disability(demo_dir() + "DEMODI.ASD", g_case.disability)) {
        return false;
    }
    if (!qrv::ltc_load_by_extension(demo_dir() + "DEMOLTC.ASD", g_case.ltc,
                                    qrv::Messages::Silent)) {
        return false;
    }
    g_case.life.FileName.set("DEMO");
    g_case.BusinessName.set("Demo Manufacturing Co.");
    g_case.Policies = policies;
    // What the agent enters on the Setup form.
    g_case.RetirementAge = 65;
    g_case.YearsToIllustrate = 40;
    plan_apply_defaults();
    const auto compute = [] {
        qrv::ledger_build(g_case.life, &g_policy_ledger, 0, g_case.PersonalBracket * 0.01);
        g_case.HasDistributions = plan_scan_policy_ledger();
        g_case.HasTaxableDistributions = plan_has_taxable_distributions();
        g_case.HasRetirementIncome = plan_update_benefit_flags();
        plan_apply_defaults();
        qrv::ledger_build(g_case.life, &g_policy_ledger, 0, g_case.PersonalBracket * 0.01);
    };
    compute();
    return true;
}

struct ReportBench : qrv::OutputFixture {
    ReportBench() {
        qrv::out_set_date_source([] { return qrv::OutDate{2026, 12, 26}; });
        qrv::config_set_text(qrv::g_config.personalization, "Pat Agent, CLU");
        for (auto& line : qrv::g_config.cover) {
            qrv::config_set_text(line, "");
        }
        qrv::config_set_text(qrv::g_config.cover[0], "Prepared MM/DD/YY for the board");
        qrv::config_set_text(qrv::g_config.cover[2], "Agency of Example Life");
        rpt_set_company_line("Example Life Insurance Company");
    }
    ~ReportBench() override {
        qrv::out_set_date_source(nullptr);
        rpt_set_company_line("");
        g_case = PlanCase{};
    }
    // Prints the report with the given pages and returns what reached LPT1.
    std::string print(std::uint32_t pages) {
        std::filesystem::remove(dir / "lpt1.out");
        g_case.PrintedPages = pages;
        rpt_run_report();
        return file("lpt1.out");
    }
};

// Compares with the golden file; QRV_UPDATE_GOLDEN=1 writes it instead.
inline ::testing::AssertionResult matches_golden(const std::string& name, const std::string& text) {
    const auto path = golden_dir() / name;
    if (std::getenv("QRV_UPDATE_GOLDEN") != nullptr) {
        std::ofstream out(path, std::ios::binary);
        out << text;
        return ::testing::AssertionSuccess();
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return ::testing::AssertionFailure() << "no golden file " << path;
    }
    std::ostringstream s;
    s << in.rdbuf();
    if (s.str() != text) {
        return ::testing::AssertionFailure() << name << " differs; printed:\n" << text;
    }
    return ::testing::AssertionSuccess();
}

} // namespace qrv::ace::testing

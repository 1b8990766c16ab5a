#include "tools/democase/demo_case_record.h"

#include <system_error>

#include "lib/store/store.h"
#include "source/ace_plan/plan_case.h"
#include "source/ace_plan/plan_defaults.h"
#include "source/ace_plan/plan_state.h"
#include "source/ace_plan/report_run.h"
#include "source/illustration/load_by_extension.h"
#include "source/illustration/ltc_illustration.h"
#include "source/old_asd/disability_illustration.h"

namespace {

// Where the suite's drive C: keeps the demo case.
constexpr const char* kDemoDosDir = "C:\\DEMO\\";
constexpr const char* kRecordFile = "DEMOCASE.QRV";

} // namespace

std::string write_demo_case_record(const std::filesystem::path& demo_dir) {
    using namespace qrv::ace;
    const std::filesystem::path target = demo_dir / kRecordFile;
    std::error_code ec;
    std::filesystem::remove(target, ec);
    qrv::g_data_dir = kDemoDosDir;
    // The data file of the run is DEMOCASE.QRV here; the build's date never enters it.
    qrv::store_set_resolver([target](const std::string& dos_path) {
        return dos_path == qrv::g_data_dir + std::string(qrv::kStoreFileName) ? target.string()
                                                                              : std::string();
    });
    qrv::store_set_today([] { return std::pair<std::uint16_t, std::uint16_t>(1, 2026); });
    plan_install_state_hooks();
    qrv::store_open(); // a new file: a fresh configuration and a zero-filled case record

    const auto at = [&](const char* name) { return (demo_dir / name).string(); };
    if (!qrv::ill_load_by_extension(at("DEMO.ILX"), g_case.life, qrv::Messages::Silent)) {
        return "DEMO.ILX does not load";
    }
    g_case.life.Directory.set(kDemoDosDir);
    g_case.life.FileName.set("DEMO.ILX");
    if (!qrv::ill_load_disability(at("DEMODI.ASD"), g_case.disability)) {
        return "DEMODI.ASD does not load";
    }
    g_case.disability.set_directory(kDemoDosDir);
    g_case.disability.set_file_name("DEMODI");
    if (!qrv::ltc_load_by_extension(at("DEMOLTC.ASD"), g_case.ltc, qrv::Messages::Silent)) {
        return "DEMOLTC.ASD does not load";
    }
    g_case.ltc_directory.set(kDemoDosDir);
    g_case.ltc_file_name.set("DEMOLTC.ASD");

    g_case.BusinessName.set("Demo Manufacturing Co.");
    g_case.Policies = POLICIES_ALL;
    g_case.PrintedPages = kAllPrintedPages;
    g_case.PageNumbers = 1;
    plan_apply_defaults();
    // The retirement age and the years to illustrate follow from the illustration.
    plan_derive_from_life();
    qrv::store_save();
    qrv::store_set_resolver(nullptr);
    if (!std::filesystem::exists(target)) {
        return "cannot write " + target.string();
    }
    return {};
}

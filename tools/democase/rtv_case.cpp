// Writes the retirement slide show's demo case into the suite's data file, as the program that
// prepares that show's cases does: the record QRV0D70 of DATA.QRV, found or added through the
// store (which builds a new data file when there is none), with the demo insured's illustration,
// every slide, retirement at 65 with ten years of income at 28 % tax, and death benefits shown
// for policy year 10 and age 65. The other records of an existing data file stay as they are.
//
// usage: rtvcase DEMO.ADT SUITE_DIR   (the data file is SUITE_DIR/VORAND/DATA.QRV)
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "lib/bios/video.h"
#include "lib/store/store.h"
#include "lib/trap/trap.h"
#include "platform/dos/dos_drives.h"
#include "rtv/retirement_case.h"
#include "source/illustration/adt_format.h"
#include "source/illustration/host_files.h"

namespace {

// Slides 1 to 5 and 8 to 14: the whole show.
constexpr std::uint32_t kEverySlide = (0x1Fu << 1) | (0x7Fu << 8);

struct Failed {};

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: rtvcase DEMO.ADT SUITE_DIR\n");
        return 2;
    }
    const qrv::FileBytes adt = qrv::read_whole_file(argv[1]);
    qrv::rtv::RetirementCase demo;
    if (!adt.ok || !qrv::ill_parse_adt(adt.bytes, demo.Illustration, qrv::Messages::Silent)) {
        std::fprintf(stderr, "rtvcase: %s does not load\n", argv[1]);
        return 1;
    }
    demo.SlideSelection = kEverySlide;
    demo.RetirementAge = 65;
    demo.TaxRate = 28;
    demo.IncomeYears = 10;
    demo.DeathBenefitPoints = {10, qrv::rtv::kAgeFlag | 65, 0, 0, 0};

    // The store keeps its file as DATA.QRV in the data directory: the file is worked on there,
    // in a directory of its own, and put back.
    const std::filesystem::path target = std::filesystem::absolute(argv[2]);
    const std::filesystem::path work =
        std::filesystem::temp_directory_path() / ("rtvcase_" + std::to_string(::getpid()));
    std::error_code ec;
    std::filesystem::remove_all(work, ec);
    std::filesystem::create_directories(work, ec);
    if (std::filesystem::exists(target)) {
        std::filesystem::copy_file(target, work / "DATA.QRV", ec);
    }
    qrv::dos::DriveConfig drives;
    drives.roots[2] = work.string();
    qrv::dos::configure(drives);
    qrv::g_data_dir = "C:\\";
    qrv::g_mono = 0;
    qrv::rt_set_abort_hook([] { throw Failed(); });
    qrv::store_set_app_hooks(
        {[&demo](int drive, qrv::StoreFile&) {
             qrv::rtv::RetirementCase found;
             qrv::store_load_or_create(qrv::rtv::kCaseTag, found.bytes, qrv::rtv::kCaseTotalLength,
                                       qrv::rtv::kCaseSecondWord, drive);
             demo.bytes = found.bytes; // the header, today's date and the bytes kept as they are
             qrv::rtv::case_encode(demo);
         },
         [&demo](qrv::StoreFile& file) {
             qrv::store_rewrite(file, qrv::rtv::kCaseTag, demo.bytes);
         }});
    bool written = true;
    try {
        qrv::store_open();
        qrv::store_save();
    } catch (const Failed&) {
        written = false;
    }
    written = written &&
              std::filesystem::copy_file(work / "DATA.QRV", target,
                                         std::filesystem::copy_options::overwrite_existing, ec);
    std::filesystem::remove_all(work, ec);
    if (!written) {
        std::fprintf(stderr, "rtvcase: %s cannot be written\n", target.string().c_str());
        return 1;
    }
    return 0;
}

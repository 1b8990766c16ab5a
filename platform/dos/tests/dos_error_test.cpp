// Errors: every failing operation leaves the DOS error, class, locus and run-time number; a
// success clears them; hardware-like failures go through the critical-error handler.
#include "platform/dos/dos_dir.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/tests/temp_tree.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <stdexcept>
#include <sys/stat.h>

namespace {

using dos_test::TempTree;

void setup_tree(const TempTree& t) {
    t.file(t.c() / "DIR" / "FILE.TXT", "data");
    t.file(t.c() / "FULL" / "X.TXT");
    t.file(t.c() / "RO.TXT");
    ::chmod((t.c() / "RO.TXT").c_str(), 0444);
    t.file(t.d() / "OTHER.TXT");
}

TEST(DosErrors, OperationsReportDosErrors) {
    TempTree t;
    setup_tree(t);
    struct Case {
        const char* what;
        std::function<bool()> op;
        std::uint16_t code;
        int runtime;
    };
    const Case cases[] = {
        {"open missing", [] { return bool(dos::open("C:\\DIR\\NONE.TXT", dos::Access::read)); },
         dos::err_file_not_found, dos::rt_enoent},
        {"open in missing dir",
         [] { return bool(dos::open("C:\\NODIR\\FILE.TXT", dos::Access::read)); },
         dos::err_path_not_found, dos::rt_enoent},
        {"open through a file",
         [] { return bool(dos::open("C:\\DIR\\FILE.TXT\\X", dos::Access::read)); },
         dos::err_path_not_found, dos::rt_enoent},
        {"open a directory", [] { return bool(dos::open("C:\\DIR", dos::Access::read)); },
         dos::err_access_denied, dos::rt_eacces},
        {"write a read-only file", [] { return bool(dos::open("C:\\RO.TXT", dos::Access::write)); },
         dos::err_access_denied, dos::rt_eacces},
        {"create over read-only", [] { return bool(dos::create("C:\\RO.TXT")); },
         dos::err_access_denied, dos::rt_eacces},
        {"create_new existing", [] { return bool(dos::create_new("C:\\DIR\\FILE.TXT")); },
         dos::err_file_exists, dos::rt_eexist},
        {"create with wildcard", [] { return bool(dos::create("C:\\DIR\\A*.TXT")); },
         dos::err_path_not_found, dos::rt_enoent},
        {"bad drive", [] { return bool(dos::open("Q:\\X", dos::Access::read)); },
         dos::err_invalid_drive, dos::rt_enoent},
        {"mkdir existing", [] { return dos::mkdir("C:\\DIR"); }, dos::err_access_denied,
         dos::rt_eacces},
        {"mkdir over a file", [] { return dos::mkdir("C:\\RO.TXT"); }, dos::err_access_denied,
         dos::rt_eacces},
        {"mkdir without parent", [] { return dos::mkdir("C:\\NO\\NEW"); }, dos::err_path_not_found,
         dos::rt_enoent},
        {"rmdir not empty", [] { return dos::rmdir("C:\\FULL"); }, dos::err_access_denied,
         dos::rt_eacces},
        {"rmdir missing", [] { return dos::rmdir("C:\\GONE"); }, dos::err_path_not_found,
         dos::rt_enoent},
        {"rmdir a root", [] { return dos::rmdir("C:\\"); }, dos::err_access_denied, dos::rt_eacces},
        {"remove missing", [] { return dos::remove("C:\\DIR\\NONE.TXT"); }, dos::err_file_not_found,
         dos::rt_enoent},
        {"remove read-only", [] { return dos::remove("C:\\RO.TXT"); }, dos::err_access_denied,
         dos::rt_eacces},
        {"remove a directory", [] { return dos::remove("C:\\DIR"); }, dos::err_access_denied,
         dos::rt_eacces},
        {"rename across drives", [] { return dos::rename("C:\\DIR\\FILE.TXT", "D:\\F.TXT"); },
         dos::err_not_same_device, dos::rt_exdev},
        {"rename onto existing", [] { return dos::rename("C:\\DIR\\FILE.TXT", "C:\\RO.TXT"); },
         dos::err_access_denied, dos::rt_eacces},
        {"rename missing", [] { return dos::rename("C:\\DIR\\NONE", "C:\\X"); },
         dos::err_file_not_found, dos::rt_enoent},
        {"set directory bit", [] { return dos::set_attributes("C:\\RO.TXT", dos::attr_directory); },
         dos::err_access_denied, dos::rt_eacces},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(dos::exists("C:\\DIR\\FILE.TXT")); // leaves a clean error first
        EXPECT_TRUE(dos::last_error().ok());
        EXPECT_FALSE(c.op()) << c.what;
        EXPECT_EQ(dos::last_error().code, c.code) << c.what;
        EXPECT_EQ(dos::last_error().runtime_errno, c.runtime) << c.what;
        EXPECT_EQ(dos::last_error().locus, dos::locus_block_device) << c.what;
    }
    // Nothing was changed by the failures.
    EXPECT_EQ(TempTree::read(t.c() / "DIR" / "FILE.TXT"), "data");
    EXPECT_TRUE(std::filesystem::exists(t.c() / "RO.TXT"));
}

TEST(DosErrors, CurrentDirectoryCannotBeRemoved) {
    TempTree t;
    t.dir(t.c() / "WORK");
    t.dir(t.d() / "HERE");
    ASSERT_TRUE(dos::chdir("C:\\WORK"));
    EXPECT_FALSE(dos::rmdir("C:\\WORK"));
    EXPECT_EQ(dos::last_error().code, dos::err_remove_current_directory);
    ASSERT_TRUE(dos::chdir("D:\\HERE")); // D: is not the current drive
    EXPECT_FALSE(dos::rmdir("D:\\HERE"));
    EXPECT_EQ(dos::last_error().code, dos::err_remove_current_directory);
    ASSERT_TRUE(dos::chdir("D:\\"));
    EXPECT_TRUE(dos::rmdir("D:\\HERE"));
}

TEST(DosErrors, SuccessfulOperationsWork) {
    TempTree t;
    setup_tree(t);
    EXPECT_TRUE(dos::rename("C:\\DIR\\FILE.TXT", "C:\\FULL\\MOVED.TXT"));
    EXPECT_EQ(TempTree::read(t.c() / "FULL" / "MOVED.TXT"), "data");
    EXPECT_TRUE(dos::rename("c:\\full\\moved.txt", "C:\\FULL\\MOVED.TXT")); // same file
    EXPECT_TRUE(dos::remove("C:\\FULL\\MOVED.TXT"));
    EXPECT_FALSE(dos::exists("C:\\FULL\\MOVED.TXT"));
    EXPECT_EQ(dos::get_attributes("C:\\RO.TXT"), dos::attr_read_only | dos::attr_archive);
    EXPECT_TRUE(dos::set_attributes("C:\\RO.TXT", dos::attr_archive));
    EXPECT_EQ(dos::get_attributes("C:\\RO.TXT"), dos::attr_archive);
    EXPECT_TRUE(dos::remove("C:\\RO.TXT"));
    EXPECT_TRUE(dos::set_attributes("D:\\OTHER.TXT", dos::attr_read_only));
    EXPECT_EQ(dos::get_attributes("D:\\OTHER.TXT"), dos::attr_read_only | dos::attr_archive);
    EXPECT_EQ(dos::get_attributes("C:\\FULL"), dos::attr_directory);
    EXPECT_FALSE(dos::get_attributes("C:\\NONE"));
    EXPECT_TRUE(dos::mkdir("C:\\NEWDIR"));
    EXPECT_TRUE(dos::rmdir("C:\\NEWDIR"));
    EXPECT_TRUE(dos::last_error().ok());
}

TEST(DosErrors, HostErrnoMapping) {
    struct Case {
        int host;
        bool dir_part;
        std::uint16_t code;
        std::uint8_t error_class;
        int runtime;
    };
    const Case cases[] = {
        {ENOENT, false, 2, dos::class_not_found, 2},
        {ENOENT, true, 3, dos::class_not_found, 2},
        {ENOTDIR, false, 3, dos::class_not_found, 2},
        {EACCES, false, 5, dos::class_authorization, 13},
        {EMFILE, false, 4, dos::class_out_of_resource, 24},
        {ENOMEM, false, 8, dos::class_out_of_resource, 12},
        {ENOSPC, false, 39, dos::class_out_of_resource, 28},
        {EROFS, false, 19, dos::class_media, 13},
        {EEXIST, false, 80, dos::class_already_exists, 17},
        {EBUSY, false, 32, dos::class_locked, 13},
        {EIO, false, 31, dos::class_hardware, 13},
    };
    for (const auto& c : cases) {
        dos::Error e = dos::error_from_host(c.host, c.dir_part);
        EXPECT_EQ(e.code, c.code) << c.host;
        EXPECT_EQ(e.error_class, c.error_class) << c.host;
        EXPECT_EQ(e.runtime_errno, c.runtime) << c.host;
    }
    EXPECT_TRUE(dos::error_from_host(0).ok());
    EXPECT_EQ(dos::make_error(dos::err_insufficient_memory).locus, dos::locus_memory);
    EXPECT_EQ(dos::make_error(dos::err_write_fault, dos::locus_serial_device).locus,
              dos::locus_serial_device);
}

TEST(DosCritical, NotReadyDriveAsksTheHandler) {
    TempTree t;
    std::vector<dos::CriticalError> seen;
    dos::set_critical_handler([&](const dos::CriticalError& ce) {
        seen.push_back(ce);
        EXPECT_EQ(dos::last_error().code, dos::err_drive_not_ready); // what 59h reports
        return dos::CriticalAnswer::fail;
    });
    EXPECT_FALSE(dos::open("B:\\DATA.QRV", dos::Access::read));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].is_disk());
    EXPECT_EQ(seen[0].drive(), 1);
    EXPECT_EQ(seen[0].error_code, 2);
    EXPECT_EQ(seen[0].extended.code, dos::err_drive_not_ready);
    EXPECT_EQ(seen[0].extended.locus, dos::locus_block_device);
    EXPECT_EQ(dos::last_error().code, dos::err_drive_not_ready);
}

TEST(DosCritical, RetryTriesAgain) {
    TempTree t;
    auto floppy = t.root() / "floppy";
    ::setenv("QRVDRIVES", ("A=" + floppy.string() + ";C=" + t.c().string()).c_str(), 1);
    dos::reset_from_environment();
    int asked = 0;
    dos::set_critical_handler([&](const dos::CriticalError&) {
        ++asked;
        // The user puts the diskette in and answers Y.
        t.file(floppy / "DATA.QRV", "disk");
        return dos::CriticalAnswer::retry;
    });
    dos::File f = dos::open("A:\\DATA.QRV", dos::Access::read);
    EXPECT_TRUE(f);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(dos::last_error().ok());
}

TEST(DosCritical, HandlerMayThrowToTheRecoveryPoint) {
    TempTree t;
    dos::set_critical_handler(
        [](const dos::CriticalError&) -> dos::CriticalAnswer { throw std::runtime_error("N"); });
    EXPECT_THROW(dos::find_all("A:\\*.*", 0), std::runtime_error);
    EXPECT_EQ(dos::last_error().code, dos::err_drive_not_ready);
    // The layer stays usable afterwards.
    dos::set_critical_handler({});
    EXPECT_TRUE(dos::mkdir("C:\\AFTER"));
}

TEST(DosErrors, DescribeIsOneLine) {
    EXPECT_EQ(dos::describe(dos::make_error(dos::err_file_not_found)),
              "DOS error 2 class 8 action 3 locus 2 errno 2");
}

} // namespace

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

using qrv::dos_test::TempTree;

// Builds the fixture that the error table and the success test share, and each entry has a role in
// them. FULL holds a file so that rmdir must refuse it, FILE.TXT has contents so that damage or a
// move can be seen, and RO.TXT has no write permission, which the DOS layer reports as the
// read-only attribute.
void setup_tree(const TempTree& t) {
    t.file(t.c() / "DIR" / "FILE.TXT", "data");
    t.file(t.c() / "FULL" / "X.TXT");
    // Mode 0444, set just below, takes the write bits away, and nothing more is needed to make the
    // file read-only in DOS terms.
    t.file(t.c() / "RO.TXT");
    ::chmod((t.c() / "RO.TXT").c_str(), 0444);
    t.file(t.d() / "OTHER.TXT");
}

// Runs operations that must fail against one shared tree. Since no row may change anything, later
// rows can rely on what earlier ones used: "rename onto existing" needs the RO.TXT that "remove
// read-only" failed to delete.
TEST(DosErrors, OperationsReportDosErrors) {
    TempTree t;
    setup_tree(t);
    // The operation is held as a callable so that it runs inside the loop, after the error state
    // has been checked. For open and create the lambda reduces the returned File to a bool, and
    // the temporary File ends with it.
    struct Case {
        const char* what;
        std::function<bool()> op;
        std::uint16_t code;
        int runtime;
    };
    // A missing last part gives file not found, while a missing or non-directory earlier part
    // gives path not found. The run-time number is coarser: file not found, path not found and
    // invalid drive all come out as rt_enoent, so both values are checked.
    const Case cases[] = {
        {"open missing",
         [] { return bool(qrv::dos::open("C:\\DIR\\NONE.TXT", qrv::dos::Access::read)); },
         qrv::dos::err_file_not_found, qrv::dos::rt_enoent},
        {"open in missing dir",
         [] { return bool(qrv::dos::open("C:\\NODIR\\FILE.TXT", qrv::dos::Access::read)); },
         qrv::dos::err_path_not_found, qrv::dos::rt_enoent},
        {"open through a file",
         [] { return bool(qrv::dos::open("C:\\DIR\\FILE.TXT\\X", qrv::dos::Access::read)); },
         qrv::dos::err_path_not_found, qrv::dos::rt_enoent},
        {"open a directory", [] { return bool(qrv::dos::open("C:\\DIR", qrv::dos::Access::read)); },
         qrv::dos::err_access_denied, qrv::dos::rt_eacces},
        {"write a read-only file",
         [] { return bool(qrv::dos::open("C:\\RO.TXT", qrv::dos::Access::write)); },
         qrv::dos::err_access_denied, qrv::dos::rt_eacces},
        {"create over read-only", [] { return bool(qrv::dos::create("C:\\RO.TXT")); },
         qrv::dos::err_access_denied, qrv::dos::rt_eacces},
        {"create_new existing", [] { return bool(qrv::dos::create_new("C:\\DIR\\FILE.TXT")); },
         qrv::dos::err_file_exists, qrv::dos::rt_eexist},
        {"create with wildcard", [] { return bool(qrv::dos::create("C:\\DIR\\A*.TXT")); },
         qrv::dos::err_path_not_found, qrv::dos::rt_enoent},
        {"bad drive", [] { return bool(qrv::dos::open("Q:\\X", qrv::dos::Access::read)); },
         qrv::dos::err_invalid_drive, qrv::dos::rt_enoent},
        {"mkdir existing", [] { return qrv::dos::mkdir("C:\\DIR"); }, qrv::dos::err_access_denied,
         qrv::dos::rt_eacces},
        {"mkdir over a file", [] { return qrv::dos::mkdir("C:\\RO.TXT"); },
         qrv::dos::err_access_denied, qrv::dos::rt_eacces},
        {"mkdir without parent", [] { return qrv::dos::mkdir("C:\\NO\\NEW"); },
         qrv::dos::err_path_not_found, qrv::dos::rt_enoent},
        {"rmdir not empty", [] { return qrv::dos::rmdir("C:\\FULL"); }, qrv::dos::err_access_denied,
         qrv::dos::rt_eacces},
        {"rmdir missing", [] { return qrv::dos::rmdir("C:\\GONE"); }, qrv::dos::err_path_not_found,
         qrv::dos::rt_enoent},
        {"rmdir a root", [] { return qrv::dos::rmdir("C:\\"); }, qrv::dos::err_access_denied,
         qrv::dos::rt_eacces},
        {"remove missing", [] { return qrv::dos::remove("C:\\DIR\\NONE.TXT"); },
         qrv::dos::err_file_not_found, qrv::dos::rt_enoent},
        {"remove read-only", [] { return qrv::dos::remove("C:\\RO.TXT"); },
         qrv::dos::err_access_denied, qrv::dos::rt_eacces},
        {"remove a directory", [] { return qrv::dos::remove("C:\\DIR"); },
         qrv::dos::err_access_denied, qrv::dos::rt_eacces},
        {"rename across drives", [] { return qrv::dos::rename("C:\\DIR\\FILE.TXT", "D:\\F.TXT"); },
         qrv::dos::err_not_same_device, qrv::dos::rt_exdev},
        {"rename onto existing", [] { return qrv::dos::rename("C:\\DIR\\FILE.TXT", "C:\\RO.TXT"); },
         qrv::dos::err_access_denied, qrv::dos::rt_eacces},
        {"rename missing", [] { return qrv::dos::rename("C:\\DIR\\NONE", "C:\\X"); },
         qrv::dos::err_file_not_found, qrv::dos::rt_enoent},
        {"set directory bit",
         [] { return qrv::dos::set_attributes("C:\\RO.TXT", qrv::dos::attr_directory); },
         qrv::dos::err_access_denied, qrv::dos::rt_eacces},
    };
    for (const auto& c : cases) {
        // Neighbouring rows often expect the same code, such as the two that write to RO.TXT.
        // Without a success in between, an operation that forgot to set its error would pass on
        // the code left by the row before.
        ASSERT_TRUE(qrv::dos::exists("C:\\DIR\\FILE.TXT")); // leaves a clean error first
        EXPECT_TRUE(qrv::dos::last_error().ok());
        EXPECT_FALSE(c.op()) << c.what;
        EXPECT_EQ(qrv::dos::last_error().code, c.code) << c.what;
        EXPECT_EQ(qrv::dos::last_error().runtime_errno, c.runtime) << c.what;
        // The locus is the block device for the whole table, even for drive Q:, which does not
        // exist.
        EXPECT_EQ(qrv::dos::last_error().locus, qrv::dos::locus_block_device) << c.what;
    }
    // Nothing was changed by the failures.
    EXPECT_EQ(TempTree::read(t.c() / "DIR" / "FILE.TXT"), "data");
    // RO.TXT was the target of a create, a remove and a rename, so its presence shows that the
    // refusals came before any deletion.
    EXPECT_TRUE(std::filesystem::exists(t.c() / "RO.TXT"));
}

// Each drive keeps its own current directory, and rmdir must refuse that directory on whichever
// drive it lies.
TEST(DosErrors, CurrentDirectoryCannotBeRemoved) {
    TempTree t;
    t.dir(t.c() / "WORK");
    t.dir(t.d() / "HERE");
    ASSERT_TRUE(qrv::dos::chdir("C:\\WORK"));
    EXPECT_FALSE(qrv::dos::rmdir("C:\\WORK"));
    EXPECT_EQ(qrv::dos::last_error().code, qrv::dos::err_remove_current_directory);
    // chdir with a drive letter sets that drive's directory without making the drive current, so
    // this covers a directory that is protected although the program is not working on D:.
    ASSERT_TRUE(qrv::dos::chdir("D:\\HERE")); // D: is not the current drive
    EXPECT_FALSE(qrv::dos::rmdir("D:\\HERE"));
    EXPECT_EQ(qrv::dos::last_error().code, qrv::dos::err_remove_current_directory);
    // Moving D: back to its root releases HERE. The same rmdir then succeeds, which shows that the
    // current directory was the sole obstacle.
    ASSERT_TRUE(qrv::dos::chdir("D:\\"));
    EXPECT_TRUE(qrv::dos::rmdir("D:\\HERE"));
}

// The steps build on each other: the file moved first is the one renamed and removed next, and
// RO.TXT must lose its read-only bit before it can be removed.
TEST(DosErrors, SuccessfulOperationsWork) {
    TempTree t;
    setup_tree(t);
    EXPECT_TRUE(qrv::dos::rename("C:\\DIR\\FILE.TXT", "C:\\FULL\\MOVED.TXT"));
    EXPECT_EQ(TempTree::read(t.c() / "FULL" / "MOVED.TXT"), "data");
    // The target exists, which would normally be refused with access denied. Here source and
    // target name the same file once case is ignored, so the rename is accepted.
    EXPECT_TRUE(qrv::dos::rename("c:\\full\\moved.txt", "C:\\FULL\\MOVED.TXT")); // same file
    EXPECT_TRUE(qrv::dos::remove("C:\\FULL\\MOVED.TXT"));
    EXPECT_FALSE(qrv::dos::exists("C:\\FULL\\MOVED.TXT"));
    EXPECT_EQ(qrv::dos::get_attributes("C:\\RO.TXT"),
              qrv::dos::attr_read_only | qrv::dos::attr_archive);
    // Setting the archive bit alone drops read-only, because the given attributes replace the old
    // ones. The remove below depends on this, since a read-only file cannot be removed.
    EXPECT_TRUE(qrv::dos::set_attributes("C:\\RO.TXT", qrv::dos::attr_archive));
    EXPECT_EQ(qrv::dos::get_attributes("C:\\RO.TXT"), qrv::dos::attr_archive);
    EXPECT_TRUE(qrv::dos::remove("C:\\RO.TXT"));
    // The archive bit is not given here, yet it is read back below: a plain file reports it in
    // either case.
    EXPECT_TRUE(qrv::dos::set_attributes("D:\\OTHER.TXT", qrv::dos::attr_read_only));
    EXPECT_EQ(qrv::dos::get_attributes("D:\\OTHER.TXT"),
              qrv::dos::attr_read_only | qrv::dos::attr_archive);
    // A directory reports the directory bit alone, without the archive bit that files carry.
    EXPECT_EQ(qrv::dos::get_attributes("C:\\FULL"), qrv::dos::attr_directory);
    // A missing path gives an empty result, which differs from a result holding attributes of
    // zero.
    EXPECT_FALSE(qrv::dos::get_attributes("C:\\NONE"));
    EXPECT_TRUE(qrv::dos::mkdir("C:\\NEWDIR"));
    EXPECT_TRUE(qrv::dos::rmdir("C:\\NEWDIR"));
    EXPECT_TRUE(qrv::dos::last_error().ok());
}

// Checks the table from host errno to DOS error. The codes and run-time numbers are written as
// literals, so a changed constant in the header is noticed too.
TEST(DosErrors, HostErrnoMapping) {
    struct Case {
        int host;
        // Tells whether the failure concerned a directory part of the path. It separates the two
        // ENOENT rows: false gives 2, file not found, and true gives 3, path not found.
        bool dir_part;
        std::uint16_t code;
        std::uint8_t error_class;
        int runtime;
    };
    // Several host errors share run-time number 13 while their DOS codes and classes differ, as
    // with EACCES (5), EROFS (19) and EBUSY (32). Code that needs the cause must therefore look at
    // the DOS code.
    const Case cases[] = {
        {ENOENT, false, 2, qrv::dos::class_not_found, 2},
        {ENOENT, true, 3, qrv::dos::class_not_found, 2},
        {ENOTDIR, false, 3, qrv::dos::class_not_found, 2},
        {EACCES, false, 5, qrv::dos::class_authorization, 13},
        {EMFILE, false, 4, qrv::dos::class_out_of_resource, 24},
        {ENOMEM, false, 8, qrv::dos::class_out_of_resource, 12},
        {ENOSPC, false, 39, qrv::dos::class_out_of_resource, 28},
        {EROFS, false, 19, qrv::dos::class_media, 13},
        {EEXIST, false, 80, qrv::dos::class_already_exists, 17},
        {EBUSY, false, 32, qrv::dos::class_locked, 13},
        {EIO, false, 31, qrv::dos::class_hardware, 13},
    };
    for (const auto& c : cases) {
        qrv::dos::Error e = qrv::dos::error_from_host(c.host, c.dir_part);
        EXPECT_EQ(e.code, c.code) << c.host;
        EXPECT_EQ(e.error_class, c.error_class) << c.host;
        EXPECT_EQ(e.runtime_errno, c.runtime) << c.host;
    }
    // Host errno 0 means no failure and must give a clean error.
    EXPECT_TRUE(qrv::dos::error_from_host(0).ok());
    // With no locus passed, the code decides it, here memory; in the next check the locus passed
    // in is the one stored.
    EXPECT_EQ(qrv::dos::make_error(qrv::dos::err_insufficient_memory).locus,
              qrv::dos::locus_memory);
    EXPECT_EQ(qrv::dos::make_error(qrv::dos::err_write_fault, qrv::dos::locus_serial_device).locus,
              qrv::dos::locus_serial_device);
}

// The handler is called from inside open, before it returns, so the records it collects can be
// checked straight afterwards.
TEST(DosCritical, NotReadyDriveAsksTheHandler) {
    TempTree t;
    std::vector<qrv::dos::CriticalError> seen;
    qrv::dos::set_critical_handler([&](const qrv::dos::CriticalError& ce) {
        seen.push_back(ce);
        // The DOS error is already set when the handler runs, so a handler may query it to build
        // its message.
        EXPECT_EQ(qrv::dos::last_error().code, qrv::dos::err_drive_not_ready); // what 59h reports
        // Answering fail ends the operation: open returns an empty File, the handler is not asked
        // again and the error stays set.
        return qrv::dos::CriticalAnswer::fail;
    });
    EXPECT_FALSE(qrv::dos::open("B:\\DATA.QRV", qrv::dos::Access::read));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].is_disk());
    // Drives count from 0 for A:, so B: is 1.
    EXPECT_EQ(seen[0].drive(), 1);
    // error_code has its own numbering, in which 2 stands for a drive that is not ready. The DOS
    // code for the same event is carried in extended.
    EXPECT_EQ(seen[0].error_code, 2);
    EXPECT_EQ(seen[0].extended.code, qrv::dos::err_drive_not_ready);
    EXPECT_EQ(seen[0].extended.locus, qrv::dos::locus_block_device);
    EXPECT_EQ(qrv::dos::last_error().code, qrv::dos::err_drive_not_ready);
}

// A: gets a root folder that does not exist yet, which acts as a drive without a diskette until
// the handler creates it.
TEST(DosCritical, RetryTriesAgain) {
    TempTree t;
    auto floppy = t.root() / "floppy";
    ::setenv("QRVDRIVES", ("A=" + floppy.string() + ";C=" + t.c().string()).c_str(), 1);
    // The new A: root counts only after the environment has been read again, so this follows the
    // setenv.
    qrv::dos::reset_from_environment();
    int asked = 0;
    qrv::dos::set_critical_handler([&](const qrv::dos::CriticalError&) {
        ++asked;
        // The user puts the diskette in and answers Y.
        t.file(floppy / "DATA.QRV", "disk");
        // Creating the file also creates its folder, so the repeated attempt finds A: ready. Were
        // it still missing, the handler would be asked again and the count below would exceed 1.
        return qrv::dos::CriticalAnswer::retry;
    });
    qrv::dos::File f = qrv::dos::open("A:\\DATA.QRV", qrv::dos::Access::read);
    EXPECT_TRUE(f);
    EXPECT_EQ(asked, 1);
    // The not-ready error was set before the handler ran, and the successful retry has to clear
    // it.
    EXPECT_TRUE(qrv::dos::last_error().ok());
}

// A handler may leave by an exception instead of an answer, and the layer must let it pass through
// to the caller.
TEST(DosCritical, HandlerMayThrowToTheRecoveryPoint) {
    TempTree t;
    // The return type is spelled out because the body only throws; it would otherwise be deduced
    // as void and not fit the handler type.
    qrv::dos::set_critical_handler([](const qrv::dos::CriticalError&) -> qrv::dos::CriticalAnswer {
        throw std::runtime_error("N");
    });
    EXPECT_THROW(qrv::dos::find_all("A:\\*.*", 0), std::runtime_error);
    // The error survives the unwinding, so code at the recovery point can still read the reason.
    EXPECT_EQ(qrv::dos::last_error().code, qrv::dos::err_drive_not_ready);
    // The layer stays usable afterwards.
    qrv::dos::set_critical_handler({});
    // A normal operation succeeds with the handler removed, so the interrupted search left nothing
    // behind that blocks the next call.
    EXPECT_TRUE(qrv::dos::mkdir("C:\\AFTER"));
}

// Only the code is given to make_error; class, action, locus and run-time number are derived from
// it, and all five appear in the text.
TEST(DosErrors, DescribeIsOneLine) {
    EXPECT_EQ(qrv::dos::describe(qrv::dos::make_error(qrv::dos::err_file_not_found)),
              "DOS error 2 class 8 action 3 locus 2 errno 2");
}

} // namespace

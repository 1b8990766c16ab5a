// Exec of a DOS program path and the exit-routine registry.
#include "platform/dos/dos_dir.h"
#include "platform/dos/dos_exec.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/tests/temp_tree.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using qrv::dos_test::TempTree;
namespace fs = std::filesystem;

// Puts a runnable copy of the stub under the given host name, making its folders first and
// replacing an older copy. The owner permissions include execute, which program lookup requires.
void install_stub(const fs::path& to) {
    fs::create_directories(to.parent_path());
    fs::copy_file(DOS_EXEC_STUB, to, fs::copy_options::overwrite_existing);
    fs::permissions(to, fs::perms::owner_all);
}

// Runs exec in a child process; returns the child's exit code (99: exec returned).
int exec_in_child(const std::string& program, const std::vector<std::string>& argv,
                  const std::string& cwd) {
    // A successful exec replaces the whole process, so it has to happen in a child or the test
    // runner itself would be lost.
    pid_t pid = ::fork();
    if (pid == 0) {
        // chdir sets the directory of one drive only, so the drive must be made current as well
        // for the program to start there. Code 98 marks a failed setup, apart from 99 for a failed
        // exec; _exit keeps the child from running the exit handlers it inherited.
        if (!qrv::dos::chdir(cwd) || !qrv::dos::set_current_drive(qrv::dos::path_drive(cwd))) {
            ::_exit(98);
        }
        // Control comes back from this call only when the program could not be started.
        qrv::dos::exec(program, argv);
        ::_exit(99);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal has no exit code and gives -1, which cannot be mistaken for a real
    // one.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The stub writes what it received to the file named by DOS_STUB_OUT. The variables are set before
// the fork and reach the stub by inheritance.
TEST(DosExec, StubGetsArgvCwdAndEnvironment) {
    TempTree t;
    install_stub(t.c() / "suite" / "tsaxprnt");
    t.dir(t.d() / "Work Dir");
    auto out = t.root() / "stub.out";
    ::setenv("DOS_STUB_OUT", out.c_str(), 1);
    ::setenv("DOS_STUB_MARK", "passed on", 1);
    // The argument with a space and the empty one would be split or lost if the list were ever
    // joined into a command line, so they show that each argument is passed on separately.
    std::vector<std::string> argv = {"C:\\SUITE\\TSAXPRNT.EXE", "/EXEC=C:\\SUITE\\TSAX.EXE",
                                     "two words", ""};
    // WORKDI~1 is the alias of "Work Dir": the space is dropped, the first six letters are kept
    // and ~1 is added. The stub must nevertheless see the real host folder as its working
    // directory.
    EXPECT_EQ(exec_in_child("C:\\SUITE\\TSAXPRNT.EXE", argv, "D:\\WORKDI~1"), 0);
    // argv[0] stays the DOS path as given, although the host file that runs is called tsaxprnt.
    EXPECT_EQ(TempTree::read(out), "argc=4\n"
                                   "argv[0]=C:\\SUITE\\TSAXPRNT.EXE\n"
                                   "argv[1]=/EXEC=C:\\SUITE\\TSAX.EXE\n"
                                   "argv[2]=two words\n"
                                   "argv[3]=\n"
                                   "cwd=" +
                                       (t.d() / "Work Dir").string() +
                                       "\n"
                                       "mark=passed on\n");
    ::unsetenv("DOS_STUB_OUT");
    ::unsetenv("DOS_STUB_MARK");
}

TEST(DosExec, ResolvesProgramNames) {
    TempTree t;
    install_stub(t.c() / "suite" / "tsaxprnt");
    install_stub(t.c() / "suite" / "Other.Exe");
    t.file(t.c() / "suite" / "TSAX.EXE", "not a host program"); // not executable
    // TSAX.EXE exists but is not executable, so the lookup must pass over it and take this file.
    // RTV.EXE has no such partner and counts as not found.
    install_stub(t.c() / "suite" / "tsax");
    t.file(t.c() / "suite" / "RTV.EXE", "not a host program");
    struct Case {
        const char* dos;
        const char* host; // below the suite directory; nullptr: not found
        // Compared only in rows without a host name; the zeros in the other rows are placeholders.
        std::uint16_t code;
    };
    const Case cases[] = {
        {"C:\\SUITE\\TSAXPRNT.EXE", "tsaxprnt", 0},
        {"c:\\suite\\tsaxprnt.exe", "tsaxprnt", 0},
        {"C:\\SUITE\\OTHER.EXE", "Other.Exe", 0},
        {"C:\\SUITE\\TSAX.EXE", "tsax", 0},
        {"C:\\SUITE\\RTV.EXE", nullptr, qrv::dos::err_file_not_found},
        {"C:\\SUITE\\NONE.EXE", nullptr, qrv::dos::err_file_not_found},
        {"C:\\NOWHERE\\TSAX.EXE", nullptr, qrv::dos::err_path_not_found},
        {"Q:\\TSAX.EXE", nullptr, qrv::dos::err_invalid_drive},
    };
    for (const auto& c : cases) {
        auto r = qrv::dos::resolve_program(c.dos);
        // A null host marks a row that must fail, and there the DOS error tells a missing file, a
        // missing directory and a bad drive apart.
        if (c.host == nullptr) {
            EXPECT_FALSE(r) << c.dos;
            EXPECT_EQ(qrv::dos::last_error().code, c.code) << c.dos;
        } else {
            EXPECT_EQ(r, (t.c() / "suite" / c.host).string()) << c.dos;
        }
    }
}

// Both calls run without a fork because both must fail; a success would replace the test process.
TEST(DosExec, FailureReturnsWithTheReason) {
    TempTree t;
    t.dir(t.c() / "suite");
    qrv::dos::exec("C:\\SUITE\\MISSING.EXE", {"C:\\SUITE\\MISSING.EXE"});
    EXPECT_EQ(qrv::dos::last_error().code, qrv::dos::err_file_not_found);
    // A file the host cannot run.
    t.file(t.c() / "suite" / "bad", "\x01\x02\x03 no format");
    // The execute permission gets the file through the lookup, so the failure comes from the host
    // refusing its contents and is reported as a format error.
    fs::permissions(t.c() / "suite" / "bad", fs::perms::owner_all);
    qrv::dos::exec("C:\\SUITE\\BAD.EXE", {"BAD"});
    EXPECT_EQ(qrv::dos::last_error().code, qrv::dos::err_invalid_format);
}

// Running the routines takes them out of the registry, so a second run adds nothing, and the
// registry accepts new ones afterwards.
TEST(DosExitRoutines, ReverseOrderEachOnceWithoutEnding) {
    std::vector<int> ran;
    for (int i = 1; i <= 3; ++i) {
        // The number is captured by value, since the routine runs after the loop variable is gone.
        qrv::dos::add_exit_routine([&ran, i] { ran.push_back(i); });
    }
    qrv::dos::run_exit_routines();
    EXPECT_EQ(ran, (std::vector<int>{3, 2, 1}));
    qrv::dos::run_exit_routines();
    EXPECT_EQ(ran.size(), 3u);
    qrv::dos::add_exit_routine([&ran] { ran.push_back(4); });
    qrv::dos::run_exit_routines();
    EXPECT_EQ(ran, (std::vector<int>{3, 2, 1, 4}));
}

// Traced from the newest: the third routine records 3 and registers another, which is now the
// newest and records 5; the second throws and is passed over; the first records 1.
TEST(DosExitRoutines, ThrowingAndRegisteringRoutines) {
    std::vector<int> ran;
    qrv::dos::add_exit_routine([&ran] { ran.push_back(1); });
    qrv::dos::add_exit_routine([] { throw std::runtime_error("cleanup failed"); });
    qrv::dos::add_exit_routine([&ran] {
        ran.push_back(3);
        qrv::dos::add_exit_routine([&ran] { ran.push_back(5); }); // registered while running
    });
    qrv::dos::run_exit_routines();
    EXPECT_EQ(ran, (std::vector<int>{3, 5, 1}));
}

// Nobody calls run_exit_routines here; ending the process normally must be enough to run what is
// still registered.
TEST(DosExitRoutines, RemainingRoutinesRunAtProcessEnd) {
    // The child ends without unwinding: the directory is removed by this process alone.
    const qrv::test_support::ScratchDir scratch("dos_exit");
    const fs::path out = scratch / "routines.txt";
    pid_t pid = ::fork();
    if (pid == 0) {
        std::string path = out.string();
        qrv::dos::add_exit_routine([path] {
            // Append mode keeps both lines in the order the routines ran, and closing the file
            // writes each line out before the next routine starts.
            std::FILE* f = std::fopen(path.c_str(), "a");
            std::fputs("first\n", f);
            std::fclose(f);
        });
        qrv::dos::add_exit_routine([path] {
            std::FILE* f = std::fopen(path.c_str(), "a");
            std::fputs("second\n", f);
            std::fclose(f);
        });
        // std::exit runs the registered exit handlers, which _exit would skip.
        std::exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_EQ(TempTree::read(out), "second\nfirst\n");
}

} // namespace

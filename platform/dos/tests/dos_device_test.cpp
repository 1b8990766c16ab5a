// Devices: where LPT1-LPT3, COM1, COM2, CON and NUL go, and how their failures show.
#include "platform/dos/dos_device.h"
#include "platform/dos/dos_dir.h"
#include "platform/dos/dos_drives.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/tests/temp_tree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using qrv::dos_test::TempTree;

// Sets an environment variable for one test.
class EnvGuard {
public:
    // The old value is copied, since setenv() may invalidate the pointer that getenv() returned.
    // had_ tells a variable that was unset from one that was empty, so the destructor can restore
    // either.
    EnvGuard(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
            had_ = true;
        }
        ::setenv(name, value.c_str(), 1);
    }
    ~EnvGuard() {
        if (had_) {
            ::setenv(name_, old_.c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    // A copy would restore the variable a second time, perhaps over a newer value.
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the guard; the tests pass string
    // literals.
    const char* name_;
    std::string old_;
    bool had_ = false;
};

// Opens, writes and closes a device in one go. The result of close() counts as well, because a
// program target may report its failure only there.
bool print(const std::string& device, const std::string& text) {
    qrv::dos::File f = qrv::dos::open(device, qrv::dos::Access::write);
    if (!f) {
        return false;
    }
    if (f.write(text.data(), text.size()) != static_cast<long>(text.size())) {
        return false;
    }
    return f.close();
}

TEST(DosDevices, FileTargetsAppend) {
    TempTree t;
    auto out = t.root() / "printer.out";
    EnvGuard g("QRV_LPT2", out.string());
    EXPECT_TRUE(print("LPT2", "page one\n"));
    EXPECT_TRUE(print("c:\\any\\dir\\lpt2.txt", "page two\n")); // a device in any directory
    // Opening for writing and closing without output must not cut the file, which the read below
    // confirms.
    qrv::dos::File f = qrv::dos::open("LPT2", qrv::dos::Access::write);
    EXPECT_TRUE(f.is_device());
    f.close();
    EXPECT_EQ(TempTree::read(out), "page one\npage two\n");
}

TEST(DosDevices, ProgramTargetsGetTheOutputOnStandardInput) {
    TempTree t;
    auto out = t.root() / "piped.out";
    // The leading '|' makes the target a program. The quotes keep the path one word even if the
    // temporary directory has blanks in it.
    EnvGuard g("QRV_LPT3", "|tee \"" + out.string() + "\"");
    EXPECT_TRUE(print("LPT3", "through the pipe\n"));
    // Reading straight away works only if close() waits until the program has ended.
    EXPECT_EQ(TempTree::read(out), "through the pipe\n");
}

TEST(DosDevices, FallbackFilesInTheDataDirectory) {
    TempTree t;
    t.dir(t.c() / "vorand");
    // Given as a DOS path, in another case than the host directory "vorand" that it has to match.
    qrv::dos::set_data_directory("C:\\VORAND\\");
    EnvGuard path("PATH", (t.root() / "empty-path").string()); // no lp anywhere
    ::unsetenv("QRV_LPT1");
    ::unsetenv("QRV_COM1");
    EXPECT_TRUE(print("LPT1", "first"));
    // PRN is LPT1 under another name, so its text lands after the first in the same file.
    EXPECT_TRUE(print("PRN", "+second"));
    EXPECT_TRUE(print("COM1", "serial"));
    EXPECT_EQ(TempTree::read(t.c() / "vorand" / "LPT1.PRN"), "first+second");
    EXPECT_EQ(TempTree::read(t.c() / "vorand" / "COM1.PRN"), "serial");
}

TEST(DosDevices, LpOnThePathIsTheDefaultPrinter) {
    TempTree t;
    auto bin = t.root() / "bin";
    auto out = t.root() / "lp.out";
    // A stand-in lp that keeps what it is given.
    t.file(bin / "lp", "#!/bin/sh\ncat > '" + out.string() + "'\n");
    // The script must be executable to be found as a program.
    std::filesystem::permissions(bin / "lp", std::filesystem::perms::owner_all);
    // The test's own directory comes first so that its lp wins; the system directories are still
    // needed for cat.
    EnvGuard path("PATH", bin.string() + ":/usr/bin:/bin");
    ::unsetenv("QRV_LPT1");
    EXPECT_EQ(qrv::dos::detail::default_device_target("LPT1"), "|lp");
    EXPECT_TRUE(print("LPT1", "to lp"));
    EXPECT_EQ(TempTree::read(out), "to lp");
}

TEST(DosDevices, NulAndCon) {
    TempTree t;
    EXPECT_TRUE(print("NUL", "gone"));
    EXPECT_TRUE(print("C:\\DIR\\NUL.TXT", "gone"));
    EXPECT_TRUE(qrv::dos::exists("NUL"));
    qrv::dos::File n = qrv::dos::open("NUL", qrv::dos::Access::read);
    char c;
    // NUL reads as an empty file: 0 bytes, not an error.
    EXPECT_EQ(n.read(&c, 1), 0);
    qrv::dos::File con = qrv::dos::open("CON", qrv::dos::Access::write);
    EXPECT_TRUE(con);
    EXPECT_TRUE(con.is_device());
    // With a console writer installed, CON writes reach it whole and nothing else does.
    std::string screen;
    // con was opened before the writer was installed, and its later writes must still reach it.
    qrv::dos::set_console_writer([&](std::string_view bytes) { screen += bytes; });
    EXPECT_EQ(con.write("Line 1\r\n", 8), 8);
    qrv::dos::File moved = std::move(con);
    // A moved File keeps its device, so the output goes on where it was.
    EXPECT_EQ(moved.write("2", 1), 1);
    EXPECT_TRUE(print("C:\\DIR\\CON.TXT", "also"));
    EXPECT_TRUE(print("NUL", "not this"));
    EXPECT_EQ(screen, "Line 1\r\n2also");
    // The writer refers to the local screen and must be gone before that string is.
    qrv::dos::set_console_writer({});
    // Devices cannot be deleted or renamed.
    EXPECT_FALSE(qrv::dos::remove("LPT1"));
    EXPECT_EQ(qrv::dos::last_error().code, qrv::dos::err_access_denied);
}

TEST(DosDevices, ProgramThatCannotStartIsNotReady) {
    TempTree t;
    EnvGuard g("QRV_COM2", "|no-such-printer-program --now");
    std::vector<qrv::dos::CriticalError> seen;
    qrv::dos::set_critical_handler([&](const qrv::dos::CriticalError& ce) {
        seen.push_back(ce);
        // With this answer the open fails at once; the single entry checked below shows that it
        // was asked only once.
        return qrv::dos::CriticalAnswer::fail;
    });
    EXPECT_FALSE(qrv::dos::open("COM2", qrv::dos::Access::write));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].is_disk());
    EXPECT_EQ(seen[0].error_code, 2);
    EXPECT_EQ(seen[0].extended.code, qrv::dos::err_drive_not_ready);
    EXPECT_EQ(seen[0].extended.locus, qrv::dos::locus_serial_device);
    // The locus must also survive into last_error(), for callers that look only there.
    EXPECT_EQ(qrv::dos::last_error().locus, qrv::dos::locus_serial_device);
}

TEST(DosDevices, ProgramThatStopsReadingIsAWriteFault) {
    TempTree t;
    // true exits without reading its input, which breaks the pipe.
    EnvGuard g("QRV_LPT1", "|true");
    int asked = 0;
    qrv::dos::set_critical_handler([&](const qrv::dos::CriticalError& ce) {
        ++asked;
        EXPECT_FALSE(ce.is_disk());
        EXPECT_EQ(ce.error_code, 10);
        return qrv::dos::CriticalAnswer::fail;
    });
    qrv::dos::File f = qrv::dos::open("LPT1", qrv::dos::Access::write);
    ASSERT_TRUE(f);
    // These 1048576 bytes cannot all wait in the pipe's buffer, so the write has to notice that
    // the reader is gone. A few bytes might have been accepted without an error.
    std::string block(1 << 20, 'x'); // more than a pipe holds
    // Either a short count or a negative result is accepted, as some bytes may go through first.
    EXPECT_EQ(f.write(block.data(), block.size()) < static_cast<long>(block.size()), true);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(qrv::dos::last_error().code, qrv::dos::err_write_fault);
    // This process is still here (no SIGPIPE), and closing reports the loss.
    EXPECT_FALSE(f.close());
}

TEST(DosDevices, ProgramFailureShowsAtClose) {
    TempTree t;
    EnvGuard g("QRV_LPT2", "|false");
    qrv::dos::File f = qrv::dos::open("LPT2", qrv::dos::Access::write);
    ASSERT_TRUE(f);
    // The result is not checked: one byte may fit in the pipe before false ends, or arrive too
    // late. The failure that must show is the one at close().
    f.write("x", 1);
    EXPECT_FALSE(f.close());
    EXPECT_EQ(qrv::dos::last_error().code, qrv::dos::err_write_fault);
}

TEST(DosDevices, CommandWords) {
    struct Case {
        const char* command;
        std::vector<std::string> words;
    };
    // Blanks and tabs separate words, and any number of them counts as one gap. Double quotes hold
    // a word together and are removed, and an empty pair still gives an empty word.
    const Case cases[] = {
        {"lp", {"lp"}},
        {"lp -d office", {"lp", "-d", "office"}},
        {"  lp\t-s  ", {"lp", "-s"}},
        {"lp -d \"Front Desk\"", {"lp", "-d", "Front Desk"}},
        {"tee \"\"", {"tee", ""}},
        {"a;b|c", {"a;b|c"}}, // no shell: these are plain characters
        {"", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qrv::dos::detail::split_command(c.command), c.words) << c.command;
    }
}

} // namespace

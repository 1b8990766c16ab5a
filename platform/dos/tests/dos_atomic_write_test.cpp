// Rewriting a file through write_atomically: whole old or whole new contents, never through a
// planted link, with the host's mode rules, and nothing lost when the disk is full.
#include "platform/dos/dos_atomic_write.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/tests/small_disk.h"
#include "platform/dos/tests/temp_tree.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using qrv::dos_test::TempTree;

unsigned mode_of(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    // Keeps the permission bits with set-id and sticky, and drops the file type.
    return st.st_mode & 07777;
}

bool is_link(const fs::path& p) {
    std::error_code ec;
    // symlink_status() looks at the link itself, so a dangling link is seen too; a missing name
    // gives false.
    return fs::is_symlink(fs::symlink_status(p, ec));
}

// A type of its own, so that the catch below takes only the hook's exception and lets others fail
// the test.
struct Interrupted {};

TEST(WriteAtomically, AnInterruptionAtAnyStepLeavesTheOldFileOrTheNewOneWhole) {
    TempTree t;
    const fs::path file = t.c() / "DATA.BIN";
    const std::string old_bytes(700, 'o');
    const std::string new_bytes(1500, 'n'); // three pieces
    // Each round stops one step later, until a run gets through without being stopped. The test
    // thus covers every step without knowing how many there are.
    for (int stop = 1;; ++stop) {
        // Puts the old contents back, so that each round starts from the same state.
        t.file(file, old_bytes);
        int steps = 0;
        qrv::dos::AtomicWrite how;
        how.step = [&] {
            // Throws at the call numbered stop; with stop at 3, two steps pass and the third is
            // cut off.
            if (++steps == stop) {
                throw Interrupted{};
            }
        };
        bool interrupted = false;
        try {
            EXPECT_EQ(qrv::dos::write_atomically(file.string(), new_bytes, how), 0);
        } catch (const Interrupted&) {
            interrupted = true;
        }
        const std::string now = TempTree::read(file);
        EXPECT_TRUE(now == old_bytes || now == new_bytes) << "stopped at step " << stop;
        // No temporary is left beside the file, whatever happened.
        for (const auto& e : fs::directory_iterator(t.c())) {
            EXPECT_EQ(e.path().filename(), "DATA.BIN") << "stopped at step " << stop;
        }
        // stop is now past the last step, so the write ran to its end and the loop is done.
        if (!interrupted) {
            EXPECT_EQ(now, new_bytes);
            break;
        }
        // This also pins down where the hook may be called: a step after the rename would leave
        // the new contents and fail here.
        EXPECT_EQ(now, old_bytes) << "an interruption before the rename keeps the old file";
    }
}

TEST(WriteAtomically, APlantedLinkIsNeverFollowed) {
    TempTree t;
    const fs::path file = t.c() / "DATA.QRV";
    const fs::path victim = t.d() / "VICTIM.TXT";
    t.file(file, "old");
    t.file(victim, "precious");
    // Links planted on the first temporary names, one of them dangling.
    fs::create_symlink(victim, t.c() / "DATA.QRV.$$$");
    fs::create_symlink(t.d() / "NEW.TXT", t.c() / "DATA.QRV.$$$0");
    qrv::dos::AtomicWrite how;
    // Fixes the temporary's first name, so that the links above lie exactly where the writer will
    // try.
    how.temp_path = (t.c() / "DATA.QRV.$$$").string();
    // The write must still succeed, which means passing over both taken names to a free one.
    ASSERT_EQ(qrv::dos::write_atomically(file.string(), std::string_view("new"), how), 0);

    EXPECT_EQ(TempTree::read(file), "new");
    EXPECT_FALSE(is_link(file)) << "the data file became a link";
    EXPECT_EQ(TempTree::read(victim), "precious");
    // Opening the dangling link for creation would have made this file.
    EXPECT_FALSE(fs::exists(t.d() / "NEW.TXT"));
    EXPECT_TRUE(is_link(t.c() / "DATA.QRV.$$$")) << "the planted link is not ours to remove";
}

TEST(WriteAtomically, NewFilesFollowTheUmaskAndRewrittenOnesKeepTheirMode) {
    TempTree t;
    // The umask belongs to the whole process, so the old one is kept and put back at the end.
    const mode_t saved = ::umask(027);
    const fs::path fresh = t.c() / "NEW.DAT";
    EXPECT_EQ(qrv::dos::write_atomically(fresh.string(), std::string_view("x")), 0);
    // 0666 without the bits of 027 is 0640.
    EXPECT_EQ(mode_of(fresh), 0640u);

    const fs::path kept = t.c() / "KEPT.DAT";
    t.file(kept, "old");
    ::chmod(kept.c_str(), 0604);
    EXPECT_EQ(qrv::dos::write_atomically(kept.string(), std::string_view("new")), 0);
    // Under this umask a new file could not have the read bit for others, so 0604 shows that the
    // old mode was carried over.
    EXPECT_EQ(mode_of(kept), 0604u);
    EXPECT_EQ(TempTree::read(kept), "new");
    ::umask(saved);
}

TEST(WriteAtomically, AReadOnlyFileIsNeverRewritten) {
    TempTree t;
    const fs::path file = t.c() / "RO.DAT";
    t.file(file, "keep");
    ::chmod(file.c_str(), 0444);
    // Also as root, who could write it: no write bit is the read-only attribute.
    EXPECT_EQ(qrv::dos::write_atomically(file.string(), std::string_view("lost")), EACCES);
    EXPECT_EQ(TempTree::read(file), "keep");
    // The same refusal through the DOS path, where the reason is in last_error() and not in the
    // result.
    EXPECT_FALSE(qrv::dos::write_file_atomically("C:\\RO.DAT", {}));
    EXPECT_EQ(qrv::dos::last_error().code, qrv::dos::err_access_denied);
}

TEST(WriteAtomically, WithoutReplaceAnExistingNameIsNeverTaken) {
    TempTree t;
    const fs::path file = t.c() / "REPORT.TXT";
    t.file(file, "first");
    qrv::dos::AtomicWrite how;
    how.replace = false;
    EXPECT_EQ(qrv::dos::write_atomically(file.string(), std::string_view("second"), how), EEXIST);
    EXPECT_EQ(TempTree::read(file), "first");
    const fs::path other = t.c() / "OTHER.TXT";
    // With replace off a free name is still written as usual.
    EXPECT_EQ(qrv::dos::write_atomically(other.string(), std::string_view("second"), how), 0);
    EXPECT_EQ(TempTree::read(other), "second");
}

TEST(WriteAtomically, AFullDiskKeepsTheOldFile) {
    qrv::dos_test::SmallDisk disk(64);
    // Where the small file system cannot be mounted, the test is skipped and does not count as a
    // failure.
    if (!disk.mounted()) {
        GTEST_SKIP() << disk.why();
    }
    const fs::path file = disk.dir() / "DATA.QRV";
    const std::string old_bytes(20 * 1024, 'o');
    { std::ofstream(file, std::ios::binary) << old_bytes; }
    // The old file stays until the new one is complete, so both need room at once: 20 KB and 60 KB
    // make 80 KB.
    const std::string big(60 * 1024, 'n'); // old + new do not fit
    const int e = qrv::dos::write_atomically(file.string(), big);
    EXPECT_EQ(e, ENOSPC);
    EXPECT_EQ(TempTree::read(file), old_bytes);
    // One entry means that only DATA.QRV is there.
    EXPECT_EQ(std::distance(fs::directory_iterator(disk.dir()), fs::directory_iterator()), 1)
        << "the temporary was left behind";
}

TEST(TempLeftovers, OnlyTheExactNamesGo) {
    TempTree t;
    const std::string temp = (t.c() / "LIB.$$$").string();
    t.file(temp, "");
    t.file(temp + "7", "");
    t.file(t.c() / "LIB.$$$X", "");   // not one of ours
    t.file(t.c() / "LIB.$$$100", ""); // past the numbered names
    t.dir(temp + "3");                // a directory is never removed
    // The two are the bare name and the one ending in 7.
    EXPECT_EQ(qrv::dos::remove_temp_leftovers(temp), 2);
    EXPECT_FALSE(fs::exists(temp));
    EXPECT_FALSE(fs::exists(temp + "7"));
    EXPECT_TRUE(fs::exists(t.c() / "LIB.$$$X"));
    EXPECT_TRUE(fs::exists(t.c() / "LIB.$$$100"));
    EXPECT_TRUE(fs::exists(temp + "3"));
}

} // namespace

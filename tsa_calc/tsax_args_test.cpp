/*
 * Checks how the argument file and the command line share the ten slots and what the switch scan
 * makes of them. The fixture writes a real file into a scratch directory; the tests then either
 * call args_file_read on their own slots to look at single entries, or go through run() to see the
 * resulting ExecRequest. The reader deletes the file, so a test that needs it writes it first, and
 * the missing-file test simply writes none. The last test uses no file and passes a reader that
 * reports 0 filled slots.
 */
#include "tsa_calc/tsax_args.h"

#include <gtest/gtest.h>

#include "tests/support/scratch_dir.h"

namespace qrv::tsax {
namespace {

namespace fs = std::filesystem;

class ArgsFile : public ::testing::Test {
protected:
    void write(const std::string& text) { test_support::write_file(file_, text); }
    qrv::ExecRequest run(const std::vector<std::string>& args) {
        return process_arguments(
            args, [&](ArgSlots& slots) { return args_file_read(file_, slots, kArgSlots); });
    }
    test_support::ScratchDir dir_{"tsax_args"};
    // Declared after dir_ because its initialiser uses dir_, and members are built in the order of
    // declaration.
    fs::path file_ = dir_ / "args.lst";
};

TEST_F(ArgsFile, LinesComeBeforeTheCommandLineAndTheFileIsDeleted) {
    write("/EXEC=C:\\KDWTSA.EXE\r\n/EXEARGS=/A\r\n");
    const qrv::ExecRequest r = run({"@args.lst", "/EXEARGS=B"});
    EXPECT_EQ(r.ExecPath, "C:\\KDWTSA.EXE");
    EXPECT_EQ(r.values, (std::vector<std::string>{"/A", "B"}));
    EXPECT_FALSE(fs::exists(file_));
}

TEST_F(ArgsFile, LastLineWithLineFeedIsOneEntry) {
    write("/EXEARGS=ONE\n");
    ArgSlots slots{};
    EXPECT_EQ(args_file_read(file_, slots, kArgSlots), 1);
    EXPECT_EQ(slots[0], "/EXEARGS=ONE");
    EXPECT_FALSE(slots[1]);
}

TEST_F(ArgsFile, LastLineWithoutLineEndCounts) {
    write("/EXEC=A.EXE\n/EXEARGS=X");
    ArgSlots slots{};
    EXPECT_EQ(args_file_read(file_, slots, kArgSlots), 2);
    EXPECT_EQ(slots[1], "/EXEARGS=X");
}

TEST_F(ArgsFile, TwelveLinesGiveTenAndTheFileIsStillDeleted) {
    std::string text;
    for (int i = 0; i < 12; ++i) {
        text += "/EXEARGS=" + std::to_string(i) + "\n";
    }
    write(text);
    ArgSlots slots{};
    EXPECT_EQ(args_file_read(file_, slots, kArgSlots), 10);
    EXPECT_EQ(slots[9], "/EXEARGS=9");
    EXPECT_FALSE(fs::exists(file_));
}

// The "/X=" lines are no switches the test looks for, yet they use up the slots, so the /EXEC=
// that follows finds none free and the path stays empty.
TEST_F(ArgsFile, FullSlotsLeaveNoRoomForTheCommandLine) {
    std::string text;
    for (int i = 0; i < 10; ++i) {
        text += "/X=" + std::to_string(i) + "\n";
    }
    write(text);
    EXPECT_EQ(run({"@ARGS.LST", "/EXEC=P.EXE"}).ExecPath, "");
}

TEST_F(ArgsFile, MissingFileStillTakesTheCommandLine) {
    const qrv::ExecRequest r = run({"@ARGS.LST", "/EXEC=P.EXE"});
    EXPECT_EQ(r.ExecPath, "P.EXE");
}

// The first line has 6 + 300 = 306 characters, above the limit of 255, and takes no slot: the next
// line lands in slot 0.
TEST_F(ArgsFile, OverlongLineIsSkippedNotSplit) {
    write("/EXEC=" + std::string(300, 'Q') + "\n/EXEARGS=Z\n");
    ArgSlots slots{};
    EXPECT_EQ(args_file_read(file_, slots, kArgSlots), 1);
    EXPECT_EQ(slots[0], "/EXEARGS=Z");
}

// Two limits apply in turn: of twelve arguments ten reach the slots, and of those ten values the
// first eight, "0" to "7", are kept.
TEST(Switches, OnlyTenArgumentsAndEightValuesAreTaken) {
    std::vector<std::string> args;
    for (int i = 0; i < 12; ++i) {
        args.push_back("/EXEARGS=" + std::to_string(i));
    }
    const qrv::ExecRequest r = process_arguments(args, [](ArgSlots&) { return 0; });
    ASSERT_EQ(r.values.size(), kExecLimits.max_values);
    EXPECT_EQ(r.values.front(), "0");
    EXPECT_EQ(r.values.back(), "7");

    args.push_back("/EXEC=LATE.EXE"); // the 13th argument is past the ten slots
    EXPECT_EQ(process_arguments(args, [](ArgSlots&) { return 0; }).ExecPath, "");
}

} // namespace
} // namespace qrv::tsax

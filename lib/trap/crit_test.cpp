#include "lib/trap/crit.h"
#include "lib/trap/test_ui.h"
#include "lib/trap/trap.h"

#include <gtest/gtest.h>

namespace qrv {
namespace {

// Flattens each line to "row,column:text", so that a failed comparison prints readable strings.
// The form matches the entries the user interface log holds for positioned texts.
std::vector<std::string> as_text(const std::vector<MsgLine>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines)
        out.push_back(std::to_string(l.row) + "," + std::to_string(l.column) + ":" + l.text);
    return out;
}

TEST(CritDialog, TextsTable) {
    using V = std::vector<std::string>;
    const struct {
        // The rows fill this by position: device word, error code, header word, extended error,
        // class, locus. Inserting a field in CritInfo would shift the values without necessarily
        // failing to compile.
        CritInfo info;
        int dos;
        // Extended errors 19 and 36 are the two ends of the text table. 18 lies just below it and
        // 50 beyond it, so they print as hex 12 and 32. The DOS 2 rows for a non-disk device
        // expect two lines, as no heading is made for them.
        V expected;
    } cases[] = {
        // DOS 3: a disk error names the drive and the extended error's text.
        {{0x0001, 0, 0, 19, 11, 2},
         3,
         V{"1,3:Error on drive B", "2,3:Disk is write protected", "3,3:Try again? (Y/N)"}},
        {{0x0002, 2, 0, 36, 1, 2},
         3,
         V{"1,3:Error on drive C", "2,3:Sharing Buffer Overflow", "3,3:Try again? (Y/N)"}},
        {{0x0000, 2, 0, 50, 0x0C, 2},
         3,
         V{"1,3:Error on drive A", "2,3:: Ext. Code=32  Class=c", "3,3:Try again? (Y/N)"}},
        {{0x0000, 2, 0, 18, 0x0B, 2},
         3,
         V{"1,3:Error on drive A", "2,3:: Ext. Code=12  Class=b", "3,3:Try again? (Y/N)"}},
        // A device other than a disk shows its locus.
        {{0x8000, 9, 0, 28, 5, 4},
         3,
         V{"1,3:Printer or Device Error", "2,3:Printer out of paper", "3,3:Try again? (Y/N)"}},
        {{0x8000, 12, 0, 31, 5, 3},
         3,
         V{"1,3:Network Error", "2,3:General failure", "3,3:Try again? (Y/N)"}},
        {{0x8000, 12, 0, 31, 5, 2},
         3,
         V{"1,3:Block Device Error", "2,3:General failure", "3,3:Try again? (Y/N)"}},
        {{0x8000, 12, 0, 31, 5, 5},
         3,
         V{"1,3:Memory Error", "2,3:General failure", "3,3:Try again? (Y/N)"}},
        {{0x8000, 12, 0, 31, 5, 1},
         3,
         V{"1,3:Unknown Device Error", "2,3:General failure", "3,3:Try again? (Y/N)"}},
        // DOS 2: the error code itself.
        {{0x8000, 2, 0, 0, 0, 0}, 2, V{"2,3:Printer not ready", "3,3:Try again? (Y/N)"}},
        {{0x0003, 2, 0, 0, 0, 0},
         2,
         V{"1,3:Error on drive D", "2,3:Disk drive not ready", "3,3:Try again? (Y/N)"}},
        {{0x0000, 10, 0, 0, 0, 0},
         2,
         V{"1,3:Error on drive A", "2,3:Write fault", "3,3:Try again? (Y/N)"}},
        {{0x8000, 0x1F, 0xC0DE, 0, 0, 0}, 2, V{"2,3:E=1f DA=c0de AX=8000", "3,3:Try again? (Y/N)"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(as_text(crit_dialog_lines(c.info, c.dos)), c.expected);
}

TEST(CritDialog, AllEighteenTexts) {
    EXPECT_STREQ(crit_error_text(0), "Disk is write protected");
    EXPECT_STREQ(crit_error_text(13), "File Sharing Violation");
    EXPECT_STREQ(crit_error_text(17), "Sharing Buffer Overflow");
    // One step past either end gives an empty text rather than a null pointer, so callers can
    // build a string from the result.
    EXPECT_STREQ(crit_error_text(18), "");
    EXPECT_STREQ(crit_error_text(-1), "");
}

TEST(CritDialog, AnswerKeys) {
    const struct {
        std::vector<std::uint16_t> keys;
        bool retry;
        // One entry for each key read, since the answer is drawn before the key is fetched. That
        // is why Esc after Y still shows Y last, although the result is no.
        std::vector<std::string> shown;
    } cases[] = {
        {{UI_KEY_ENTER}, true, {"3,20:Y"}},
        {{UI_KEY_ESC}, false, {"3,20:Y"}},
        {{0x316E /* n */, UI_KEY_ENTER}, false, {"3,20:Y", "3,20:N"}},
        {{0x314E /* N */, 0x1579 /* y */, UI_KEY_ENTER}, true, {"3,20:Y", "3,20:N", "3,20:Y"}},
        {{0x1E61 /* a */, 0x3920 /* space */, UI_KEY_ENTER}, true, {"3,20:Y", "3,20:Y", "3,20:Y"}},
        {{0x1559 /* Y */, UI_KEY_ESC}, false, {"3,20:Y", "3,20:Y"}},
    };
    for (const auto& c : cases) {
        // A new interface for each row keeps the log and unread keys of one case out of the next.
        TestUi ui;
        ui.install();
        ui.keys.assign(c.keys.begin(), c.keys.end());
        EXPECT_EQ(crit_ask_retry(), c.retry);
        EXPECT_EQ(ui.texts(), c.shown);
        // The flush must come before the first drawing and key read, or keys typed earlier could
        // be taken as the answer.
        EXPECT_EQ(ui.log.front(), "flush");
    }
}

TEST(CritDialog, EnterRetriesAndEscAbandons) {
    TestUi ui;
    ui.install();
    // Differs from the normal shape 0607 in the log, so the last entry can only come from
    // restoring the saved shape.
    ui.cursor = 0x2000;
    // Device word 1 is drive B, and extended error 21 less 19 picks entry 2, "Device not ready".
    // The error code 2 plays no part with the default DOS version.
    const CritInfo b_drive{0x0001, 2, 0, 21, 2, 2};
    ui.keys = {UI_KEY_ENTER};
    EXPECT_TRUE(crit_handler(b_drive));
    EXPECT_EQ(ui.log,
              (std::vector<std::string>{"open", "1,3:Error on drive B", "2,3:Device not ready",
                                        "3,3:Try again? (Y/N)", "cursor=0607", "flush", "3,20:Y",
                                        "key", "close", "cursor=2000"}));

    // Emptied so that the last two entries checked below belong to the abandoned run.
    ui.log.clear();
    ui.keys = {UI_KEY_ESC};
    bool after = false;
    // Catches the abort that Esc causes. The flag after the call stays false only if control
    // really left the handler there.
    const int r = trap_protect([&] {
        crit_handler(b_drive);
        after = true;
    });
    EXPECT_EQ(r, -1);
    EXPECT_FALSE(after);
    EXPECT_EQ(ui.log.back(), "cursor=2000"); // box closed and cursor restored before the return
    EXPECT_EQ(ui.log[ui.log.size() - 2], "close");
}

} // namespace
} // namespace qrv

// The illustration lists driven by keys on the virtual DOS: the life and long-term-care
// selection, the value view's scrolling, the disability list and the deletion list, over
// illustration files written by the fixtures into a mapped drive.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ace_out/ill_file_manager.h"
#include "ace_out/ill_list_dialog.h"
#include "ace_out/ill_view.h"
#include "lib/bios/keyboard.h"
#include "lib/path/tests/dos_tree.h"
#include "source/fixtures/illustration_writers.h"
#include "source/fixtures/sample_case.h"
#include "source/illustration/ilx_format.h"

namespace qrv {
namespace {

namespace fs = std::filesystem;

// Runs the illustration lists from opening to close: files are encoded into a directory mapped as
// drive C, keys are queued, and one blocking call then takes the keys until its list ends. The
// screen is kept at each key wait, so screens[i] is what stood there when keys[i] was taken.
// Results are read from the return value, the filled record, the files left on disk and those
// screens. File ages matter because they set the order of the lines and the entry highlighted
// first. The scroll and line-text tests call plain functions and need no drive.
struct ListFixture : DosTree, ScriptedKeys {
    ListFixture() { answer_waits(port); }

    // Writes bytes to c/<rel> with a modification time `age` hours before a fixed moment.
    void write(const std::string& rel, const std::vector<std::uint8_t>& bytes, int hours_old) {
        // The tests write lower-case names on the host and get upper-case DOS names back, such as
        // NEWER.ILX for newer.ilx.
        const fs::path p = root / "c" / rel;
        fs::create_directories(p.parent_path());
        // The unnamed stream is closed at the end of this statement, before the time is set; a
        // stream still open could write later and bring the time back to now.
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        // Ages count back from the clock at each call, so files stand in the order of hours_old as
        // long as their ages differ.
        const auto when = fs::file_time_type::clock::now() - std::chrono::hours(hours_old);
        fs::last_write_time(p, when);
    }
    void life(const std::string& rel, const PolicyIllustration& ill, int hours_old) {
        write(rel, ill_encode_ilx(ill, false), hours_old);
    }
    bool exists(const std::string& rel) const { return fs::exists(root / "c" / rel); }
    // at() throws when the run had fewer key waits than the test expects, which fails the test
    // instead of reading past the end.
    const std::string& screen_at(std::size_t i) const { return screens.at(i); }
};

// The premium and the 25 years of values come from sample_life, which is why the expected lines
// show 4,200 for a face of 100,000 and of 500,000 alike.
PolicyIllustration named(const char* product, const char* insured, int age, int face) {
    PolicyIllustration p = fixtures::sample_life(age, 25);
    p.ProductName.set(product);
    p.Client.Name.set(insured);
    p.FaceAmount = face;
    return p;
}

TEST(IllLifeSelection, OpensOnTheNewestAndLoadsTheChoice) {
    ListFixture f;
    f.life("ill/older.ilx", named("Term 20", "Ann Older", 50, 100000), 48);
    f.life("ill/newer.ilx", named("Universal Life", "Bob Newer", 45, 500000), 1);
    f.write("ill/junk.ilx", {1, 2, 3}, 2);
    PolicyIllustration ill;
    ill.Directory.set("C:\\ILL\\");
    // Enter alone takes the entry highlighted at the start: newer.ilx, 1 hour old, although it
    // stands last in the list.
    f.keys = {KEY_ENTER};
    ASSERT_EQ(ill_choose_life(ill), 1);
    EXPECT_EQ(ill.Client.Name.str(), "Bob Newer");
    EXPECT_EQ(ill.Directory.str(), "C:\\ILL\\");
    EXPECT_EQ(ill.FileName.str(), "NEWER.ILX");
    const std::string& s = f.screen_at(0);
    EXPECT_NE(s.find("Life Policy Selection"), std::string::npos) << s;
    EXPECT_NE(s.find(std::string(29, ' ') + "C:\\ILL\\"), std::string::npos) << s;
    // The lines, oldest first after the empty entry; the damaged file is not listed.
    EXPECT_NE(s.find(kIllExitEntry), std::string::npos);
    const std::string older =
        "Term 20               Ann Older              50       100,000     4,200";
    const std::string newer =
        "Universal Life        Bob Newer              45       500,000     4,200";
    ASSERT_NE(s.find(older), std::string::npos) << s;
    ASSERT_NE(s.find(newer), std::string::npos) << s;
    // The screen text runs from the top row down, so a smaller offset means a higher line.
    EXPECT_LT(s.find(kIllExitEntry), s.find(older));
    EXPECT_LT(s.find(older), s.find(newer));
    EXPECT_EQ(s.find("JUNK"), std::string::npos);
}

TEST(IllLifeSelection, TheExitEntryLeavesTheIllustrationAlone) {
    ListFixture f;
    f.life("ill/a.ilx", named("Term 20", "Ann Older", 50, 100000), 5);
    PolicyIllustration ill = named("Kept", "Kept Insured", 40, 1);
    ill.Directory.set("C:\\ILL\\");
    ill.FileName.set("KEPT.ILX");
    const PolicyIllustration before = ill;
    // The list holds the exit entry and then a.ilx, which is highlighted first; one Up therefore
    // reaches the exit entry.
    f.keys = {KEY_UP, KEY_ENTER};
    EXPECT_EQ(ill_choose_life(ill), 0);
    EXPECT_EQ(ill, before);
}

TEST(IllLifeSelection, AnEmptyDirectorySaysSoAndEscLeaves) {
    ListFixture f;
    f.mkdir("c/empty");
    PolicyIllustration ill;
    ill.Directory.set("C:\\EMPTY\\");
    f.keys = {KEY_ESC};
    EXPECT_EQ(ill_choose_life(ill), 0);
    // back() on an empty vector is undefined, so the run must have waited for a key at least once.
    ASSERT_FALSE(f.screens.empty());
    EXPECT_NE(f.screens.back().find("No Illustration Files found."), std::string::npos);
    EXPECT_NE(f.screens.back().find("Press ESC to exit or ENTER for new directory"),
              std::string::npos);
}

TEST(IllLifeSelection, AfterAnEmptyDirectoryEnterAsksForAnother) {
    ListFixture f;
    f.mkdir("c/empty");
    f.life("ill/a.ilx", named("Term 20", "Ann Older", 50, 100000), 5);
    PolicyIllustration ill;
    ill.Directory.set("C:\\EMPTY\\");
    // Enter on the box; the drive menu, C:, then C:\ILL in its list; the list of C:\ILL\.
    f.keys = {KEY_ENTER, KEY_DOWN, KEY_DOWN,  KEY_ENTER, KEY_DOWN,
              KEY_DOWN,  KEY_DOWN, KEY_ENTER, KEY_ENTER};
    // Nine keys: one Enter for the box, two Downs and Enter for the drive, three Downs and Enter
    // for the directory, and the last Enter for the file. The Down counts are positions in those
    // menus.
    EXPECT_EQ(ill_choose_life(ill), 1);
    EXPECT_EQ(ill.Directory.str(), "C:\\ILL\\");
    EXPECT_EQ(ill.Client.Name.str(), "Ann Older");
    const std::string& list = f.screens.back();
    EXPECT_NE(list.find(std::string(29, ' ') + "C:\\ILL\\"), std::string::npos) << list;
    EXPECT_NE(list.find("Term 20"), std::string::npos) << list;
}

TEST(IllLtcSelection, ListsOnlyTheLifeIssueAge) {
    ListFixture f;
    const ClientBlock c45 = fixtures::sample_life(45, 25).Client;
    LtcIllustration a = fixtures::sample_ltc(c45);
    a.Block.PlanName.set("Care 45");
    ClientBlock c50 = c45;
    // The two clients differ in age only, which leaves the issue age as the reason for Care 50 to
    // stay out of the list.
    c50.Age = 50;
    LtcIllustration b = fixtures::sample_ltc(c50);
    b.Block.PlanName.set("Care 50");
    f.write("ltc/a.asd", fixtures::asd_ltc_file(a), 3);
    f.write("ltc/b.asd", fixtures::asd_ltc_file(b), 2);
    LtcIllustration ltc;
    FixedText<64> dir;
    dir.set("C:\\LTC\\");
    FixedText<13> name;
    f.keys = {KEY_ENTER};
    // The call fills the caller's own variables, which are read back below, so they must outlive
    // it; 45 is the life issue age to match.
    ASSERT_EQ(ill_choose_ltc({ltc, dir, name, 45}), 1);
    EXPECT_EQ(ltc.Block.PlanName.str(), "Care 45");
    EXPECT_EQ(name.str(), "A.ASD");
    const std::string& s = f.screen_at(0);
    EXPECT_NE(s.find("Care 45"), std::string::npos);
    EXPECT_EQ(s.find("Care 50"), std::string::npos) << s;
    EXPECT_NE(s.find(" MDB "), std::string::npos);
}

TEST(IllValueView, ScrollsByTheYearsThatExist) {
    const PolicyIllustration ill = fixtures::sample_life(45, 25);
    struct Case {
        // Zero-based row of the year at the top: 0 shows year 1 first, and with 25 years the last
        // row is 24.
        int first;
        KeyCode key;
        int expect;
        bool beep;
    };
    // A page is 10 rows. Page Up stops at 0, so 5 goes to 0 and 12 to 2. Page Down moves only if
    // the target row has a year: 10 goes to 20, but 20 would need row 30, so it beeps and stays.
    // Down can bring the last year to the top, at 24. End goes to 16, which leaves the nine years
    // 17 to 25 on view.
    const Case cases[] = {
        {0, KEY_UP, 0, true},     {0, KEY_PGUP, 0, true},   {5, KEY_PGUP, 0, false},
        {12, KEY_PGUP, 2, false}, {0, KEY_DOWN, 1, false},  {23, KEY_DOWN, 24, false},
        {24, KEY_DOWN, 24, true}, {0, KEY_PGDN, 10, false}, {10, KEY_PGDN, 20, false},
        {20, KEY_PGDN, 20, true}, {0, KEY_END, 16, false},  {16, KEY_HOME, 0, false},
    };
    for (const Case& c : cases) {
        // Starts false for each case, so a beep cannot carry over from the case before.
        bool beep = false;
        EXPECT_EQ(ill_view_scroll(ill, c.first, c.key, beep), c.expect)
            << "from " << c.first << " key " << int(c.key);
        EXPECT_EQ(beep, c.beep) << "from " << c.first << " key " << int(c.key);
    }
}

TEST(IllValueView, F9ShowsTheYearsOfTheHighlightedFile) {
    ListFixture f;
    f.life("ill/a.ilx", named("Term 20", "Ann Older", 50, 100000), 5);
    PolicyIllustration ill;
    ill.Directory.set("C:\\ILL\\");
    // F9 turns the list of screen 0 into the view of screen 1, and End gives screen 2; the first
    // Esc closes the view and the second the list, which then answers 0.
    f.keys = {KEY_F9, KEY_END, KEY_ESC, KEY_ESC};
    EXPECT_EQ(ill_choose_life(ill), 0);
    ASSERT_GE(f.screens.size(), 3u);
    const std::string& view = f.screen_at(1);
    EXPECT_NE(view.find("Product: Term 20"), std::string::npos) << view;
    EXPECT_NE(view.find("Face Amount: $   100,000"), std::string::npos) << view;
    EXPECT_NE(view.find(" 1    4,200       300"), std::string::npos) << view;
    const std::string& end = f.screen_at(2);
    EXPECT_NE(end.find("17    4,200       700"), std::string::npos) << end;
    EXPECT_EQ(end.find(" 1    4,200       300"), std::string::npos) << end;
}

TEST(IllDeletion, F4F10YesDeletesEveryListedFile) {
    ListFixture f;
    f.life("ill/a.ilx", named("Term 20", "Ann", 50, 100000), 5);
    f.life("ill/b.ilx", named("Term 10", "Bob", 50, 100000), 4);
    f.write("ill/keep.txt", {1}, 3);
    // F4 marks the listed files, F10 asks, and Up moves from No to Yes. Without the Up, Enter
    // would keep the files, since the question opens on No.
    f.keys = {KEY_F4, KEY_F10, KEY_UP, KEY_ENTER};
    EXPECT_EQ(ill_delete_files("C:\\ILL\\"), 1);
    EXPECT_FALSE(f.exists("ill/a.ilx"));
    EXPECT_FALSE(f.exists("ill/b.ilx"));
    EXPECT_TRUE(f.exists("ill/keep.txt"));
    const std::string marked = f.screen_at(1);
    // A hex escape swallows the hex digits that follow it. The T of Term ends it, but a product
    // name starting with a digit or a letter from A to F would need a separate literal.
    EXPECT_NE(marked.find("\xAF\xAFTerm 20"), std::string::npos) << marked;
    // This text is already up while the question waits for its answer, so seeing it does not mean
    // that a file is gone.
    EXPECT_NE(f.screen_at(2).find("Deleting Marked Illustration Files. . ."), std::string::npos);
}

TEST(IllDeletion, NothingMarkedBeepsAndMarksCanBeCleared) {
    ListFixture f;
    f.life("ill/a.ilx", named("Term 20", "Ann", 50, 100000), 5);
    f.life("ill/b.ilx", named("Term 10", "Bob", 50, 100000), 4);
    // Enter marks and moves, F5 clears every mark, F10 then beeps; "No" keeps the files.
    f.keys = {KEY_ENTER, KEY_F5, KEY_F10, KEY_F3, KEY_F10, KEY_ENTER, KEY_ESC};
    // F3 sets a mark again, which lets the second F10 reach the question; Enter takes No there and
    // Esc leaves the list with 0.
    EXPECT_EQ(ill_delete_files("C:\\ILL\\"), 0);
    EXPECT_TRUE(f.exists("ill/a.ilx"));
    EXPECT_TRUE(f.exists("ill/b.ilx"));
    // Screen 1 follows the first Enter, screen 2 the F5 and screen 5 the second F10.
    EXPECT_NE(f.screen_at(1).find("\xAF\xAFTerm 20"), std::string::npos);
    EXPECT_EQ(f.screen_at(2).find("\xAF"), std::string::npos) << f.screen_at(2);
    EXPECT_EQ(f.port.tones().size(), 1u) << "F10 with nothing marked";
    EXPECT_NE(f.screen_at(5).find("Are you sure?"), std::string::npos) << f.screen_at(5);
}

// Issue age 45 lets in the first two files, so the list reads exit entry, FIRST, SECOND and opens
// on SECOND, the newer one. OTHER is the newest of the three but was written for age 60.
struct DisabilityFixture : ListFixture {
    DisabilityIllustration record;
    DisabilityFixture() {
        // The block changes between the writes: first.asd gets the sample as it is, the two later
        // files get the new premium and period, so the order of these steps matters.
        DisabilityBlock block = fixtures::sample_disability();
        write("di/first.asd",
              fixtures::old_asd_disability_file(fixtures::sample_life(45, 25), block), 5);
        PolicyIllustration no_life = fixtures::sample_life(45, 25);
        // With no life face the line shows the disability premium, here 123456 cents as 1,234.
        no_life.FaceAmount = 0;
        block.AnnualPremiumCents = 123456;
        block.BenefitPeriodAge = -100;
        write("di/second.asd", fixtures::old_asd_disability_file(no_life, block), 3);
        write("di/other.asd",
              fixtures::old_asd_disability_file(fixtures::sample_life(60, 25), block), 2);
        record.set_directory("C:\\DI\\");
        record.set_file_name("CURRENT");
    }
    // The callback accepts a record as soon as it has a directory and reads no file, so these
    // tests see what the list itself puts in the record.
    int run() {
        return ill_file_manager(0, record, 45,
                                [](DisabilityIllustration& r) { return !r.directory().empty(); });
    }
};

TEST(IllDisabilityList, EscLeavesTheRecordAsItWas) {
    DisabilityFixture f;
    const auto before = std::make_unique<DisabilityIllustration>(f.record);
    f.keys = {KEY_ESC};
    EXPECT_EQ(f.run(), 0);
    EXPECT_TRUE(f.record == *before);
    const std::string& s = f.screen_at(0);
    EXPECT_NE(s.find("Disability Illustration Selection"), std::string::npos);
    EXPECT_NE(s.find("Life  "), std::string::npos);
    EXPECT_NE(s.find("1,234"), std::string::npos) << "premium in dollars without a life face\n"
                                                  << s;
}

TEST(IllDisabilityList, TheExitEntryKeepsTheRecordAndAnswersOne) {
    DisabilityFixture f;
    const auto before = std::make_unique<DisabilityIllustration>(f.record);
    // Two Ups pass FIRST and reach the exit entry. It answers 1, as a choice does, where the life
    // list answers 0, so the return value alone does not tell a caller that a file was chosen.
    f.keys = {KEY_UP, KEY_UP, KEY_ENTER};
    EXPECT_EQ(f.run(), 1);
    EXPECT_TRUE(f.record == *before);
}

TEST(IllDisabilityList, AChoiceNamesTheFileWithoutExtension) {
    DisabilityFixture f;
    f.keys = {KEY_UP, KEY_ENTER};
    EXPECT_EQ(f.run(), 1);
    // The record gets the bare name, unlike the life list, which returns the name with its
    // extension.
    EXPECT_EQ(f.record.file_name(), "FIRST");
    EXPECT_EQ(f.record.directory(), "C:\\DI\\");
    EXPECT_EQ(f.screen_at(0).find("OTHER"), std::string::npos);
}

// The texts are six characters wide, with Life padded by two blanks, so they fill a column evenly.
// Besides 65, a period of 0 also reads as Age 65.
TEST(IllDisabilityList, LineTexts) {
    EXPECT_STREQ(ill_fm_period_text(2), "2 Yrs.");
    EXPECT_STREQ(ill_fm_period_text(5), "5 Yrs.");
    EXPECT_STREQ(ill_fm_period_text(-100), "Life  ");
    EXPECT_STREQ(ill_fm_period_text(65), "Age 65");
    EXPECT_STREQ(ill_fm_period_text(0), "Age 65");
}

} // namespace
} // namespace qrv

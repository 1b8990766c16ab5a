// The policy values editor: its row bookkeeping as tables, and whole edits driven by keys over a
// mapped drive, down to the .ILX file it writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ace_out/ill_list_dialog.h"
#include "ace_out/values_editor.h"
#include "lib/bios/keyboard.h"
#include "lib/path/tests/dos_tree.h"
#include "source/fixtures/sample_case.h"
#include "source/illustration/ilx_format.h"
#include "source/illustration/load_by_extension.h"

namespace qrv {
namespace {

namespace fs = std::filesystem;

TEST(ValuesEditorRows, FillDownStopsAtTheFirstOtherValue) {
    PolicyIllustration ill;
    // Premiums 0 everywhere: 1000 typed in year 1 fills every year; 1200 in year 5 then
    // changes years 5 on only.
    ill.Years[0].Premium = 1000;
    EXPECT_EQ(ill_values_fill_down(ill, 0, 0, 0, 100), 99);
    ill.Years[4].Premium = 1200;
    EXPECT_EQ(ill_values_fill_down(ill, 4, 0, 1000, 100), 95);
    EXPECT_EQ(ill.Years[3].Premium, 1000);
    EXPECT_EQ(ill.Years[4].Premium, 1200);
    EXPECT_EQ(ill.Years[99].Premium, 1200);
    // A row with another value stops the fill; the row count bounds it.
    ill.Loans[3] = 7;
    ill.Loans[1] = 5;
    EXPECT_EQ(ill_values_fill_down(ill, 1, 5, 0, 100), 1);
    EXPECT_EQ(ill.Loans[2], 5);
    EXPECT_EQ(ill.Loans[3], 7);
    ill.Dividends[0] = 9;
    EXPECT_EQ(ill_values_fill_down(ill, 0, 6, 0, 3), 2);
    EXPECT_EQ(ill.Dividends[3], 0);
}

TEST(ValuesEditorRows, EveryColumnHasItsField) {
    PolicyIllustration ill;
    for (int c = 0; c < 7; ++c) {
        ill_values_cell(ill, 2, c) = 10 + c;
    }
    const PolicyYearRow& y = ill.Years[2];
    EXPECT_EQ(y.Premium, 10);
    EXPECT_EQ(y.SurrenderValue, 11);
    EXPECT_EQ(y.AccumulationValue, 12);
    EXPECT_EQ(y.DeathBenefit, 13);
    EXPECT_EQ(y.Withdrawals, 14);
    EXPECT_EQ(ill.Loans[2], 15);
    EXPECT_EQ(ill.Dividends[2], 16);
}

TEST(ValuesEditorRows, RenumberMovesRowsToTheirYears) {
    PolicyIllustration ill;
    ill.Years[0] = {3, 300, 0, 1, 1, 1};
    ill.Years[1] = {1, 100, 0, 1, 1, 1};
    ill.Years[2] = {0, 0, 0, 0, 0, 0};
    ill_values_renumber(ill);
    for (int r = 0; r < 100; ++r) {
        EXPECT_EQ(ill.Years[static_cast<std::size_t>(r)].Year, r + 1);
    }
    EXPECT_EQ(ill.Years[2].Premium, 300) << "year 3 moved to its row";
    EXPECT_EQ(ill.Years[0].Premium, 0) << "its old row is cleared";
    EXPECT_EQ(ill.Years[1].Premium, 100);
}

TEST(ValuesEditorRows, CompactKeepsRowsWithValue) {
    PolicyIllustration ill;
    ill_values_renumber(ill);
    ill.Years[0].DeathBenefit = 100;
    ill.Years[1].Premium = 500; // no value: dropped, with its premium
    ill.Years[2].SurrenderValue = -5;
    ill.Years[2].AccumulationValue = 6;
    ill.Years[3].SurrenderValue = -5; // sum below 0
    ill.Years[4].DeathBenefit = 2147483647;
    ill.Years[4].SurrenderValue = 1; // the 32-bit sum wraps below 0: dropped
    ill.Years[5].AccumulationValue = 1;
    ill_values_compact(ill);
    EXPECT_EQ(ill.Years[0].Year, 1);
    EXPECT_EQ(ill.Years[1].Year, 3);
    EXPECT_EQ(ill.Years[1].AccumulationValue, 6);
    EXPECT_EQ(ill.Years[2].Year, 6);
    EXPECT_EQ(ill.Years[3].Year, 0) << "the row after the kept ones ends the table";
}

struct EditorFixture : DosTree, ScriptedKeys {
    EditorFixture() {
        mkdir("c/ed");
        file("c/ed/notes.txt");
        answer_waits(port);
    }
    void type(const std::string& text) {
        for (char c : text) {
            keys.push_back(static_cast<unsigned char>(c));
        }
    }
    std::vector<fs::path> ilx_files() const {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(root / "c" / "ed")) {
            if (e.path().extension() == ".ILX" || e.path().extension() == ".ilx") {
                found.push_back(e.path());
            }
        }
        return found;
    }
};

TEST(ValuesEditor, ANewIllustrationIsTypedSavedAndLoaded) {
    EditorFixture f;
    // "Create New Policy Illustration", the name, then the grid: premium 1000 and death benefit
    // 50000 filled down, F10 saves, Esc leaves, "Yes with current presentation".
    f.keys = {KEY_ENTER};
    f.type("Nora New");
    f.keys.insert(f.keys.end(), {KEY_ENTER, KEY_PGDN});
    f.type("1000");
    f.keys.insert(f.keys.end(), {KEY_ENTER, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT});
    f.type("50000");
    f.keys.insert(f.keys.end(), {KEY_ENTER, KEY_F10, KEY_ESC, KEY_UP, KEY_ENTER});
    EXPECT_EQ(ill_edit_policy_values("C:\\ED\\"), kValuesLoadCurrent);
    const PolicyIllustration& ill = g_ill_scratch;
    EXPECT_EQ(ill.Client.Name.str(), "Nora New");
    // The death benefit went in from year 2 on (Enter moved down): year 1 has no value and is
    // dropped at the end, its premium with it; a new illustration has issue age 0, so the grid
    // offered all 100 years.
    EXPECT_EQ(ill.Years[0].Year, 2);
    EXPECT_EQ(ill.Years[0].Premium, 1000);
    EXPECT_EQ(ill.Years[0].DeathBenefit, 50000);
    EXPECT_EQ(ill.Years[98].Year, 100);
    EXPECT_EQ(ill.Years[98].Premium, 1000);
    EXPECT_EQ(ill.Years[99].Year, 0);
    const auto files = f.ilx_files();
    ASSERT_EQ(files.size(), 1u);
    PolicyIllustration written;
    ASSERT_TRUE(
        ill_load_by_extension("C:\\ED\\" + files[0].filename().string(), written, Messages::Silent)
            .loaded());
    EXPECT_EQ(written.Client.Name.str(), "Nora New");
    EXPECT_EQ(written.Years[50].Premium, 1000);
    bool grid_seen = false;
    for (const std::string& s : f.screens) {
        grid_seen = grid_seen || s.find("Cash Accum") != std::string::npos;
    }
    EXPECT_TRUE(grid_seen);
}

TEST(ValuesEditor, EscWithoutAChangeNeitherAsksNorWrites) {
    EditorFixture f;
    fs::copy_file(f.root / "c" / "ed" / "notes.txt", f.root / "c" / "ed" / "keep.txt");
    {
        const auto bytes = ill_encode_ilx(fixtures::sample_life(45, 25), false);
        std::ofstream(f.root / "c" / "ed" / "OLD.ILX", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    f.keys = {KEY_ENTER, KEY_PGDN, KEY_ESC};
    EXPECT_EQ(ill_edit_policy_values("C:\\ED\\"), kValuesNoLoad);
    EXPECT_EQ(f.ilx_files().size(), 1u);
    for (const std::string& s : f.screens) {
        EXPECT_EQ(s.find("Load this illustration now ?"), std::string::npos) << s;
    }
}

struct ExistingFixture : EditorFixture {
    ExistingFixture() {
        const auto bytes = ill_encode_ilx(fixtures::sample_life(45, 25), false);
        std::ofstream(root / "c" / "ed" / "OLD.ILX", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    PolicyIllustration on_disk() const {
        PolicyIllustration p;
        EXPECT_TRUE(ill_load_by_extension("C:\\ED\\OLD.ILX", p, Messages::Silent).loaded());
        return p;
    }
    // The first key wait whose screen shows the text (-1 for none).
    int first(const std::string& text) const {
        for (std::size_t i = 0; i < screens.size(); ++i) {
            if (screens[i].find(text) != std::string::npos) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    bool saw(const std::string& text) const {
        for (const std::string& s : screens) {
            if (s.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

TEST(ValuesEditor, AChangedFileIsReplacedWhenTheAgentSaysSo) {
    ExistingFixture f;
    // The file (below the create entry), the age changed, Esc: "Replace the previous
    // illustration" (two up from "Do not save"), then "No, do not load".
    f.keys = {KEY_DOWN, KEY_ENTER, KEY_DOWN};
    f.type("50");
    f.keys.insert(f.keys.end(), {KEY_ENTER, KEY_ESC, KEY_UP, KEY_UP, KEY_ENTER, KEY_ENTER});
    EXPECT_EQ(ill_edit_policy_values("C:\\ED\\"), kValuesNoLoad);
    const int asked = f.first("This illustration has been modified:");
    ASSERT_GE(asked, 0);
    EXPECT_EQ(f.first("Load this illustration now ?"), asked + 3)
        << "the Esc that started the save leaves the editor after the question";
    EXPECT_EQ(f.ilx_files().size(), 1u) << "replaced, not added";
    const PolicyIllustration p = f.on_disk();
    EXPECT_EQ(p.Client.Age, 50);
    EXPECT_EQ(p.Years[24].Year, 25) << "the years survive the edit";
    EXPECT_EQ(p.Years[25].Year, 0);
}

TEST(ValuesEditor, DoNotSaveLeavesTheFileAndStillOffersTheLoad) {
    ExistingFixture f;
    f.keys = {KEY_DOWN, KEY_ENTER, KEY_DOWN};
    f.type("50");
    // "Do not save", then "Yes with current presentation" (one up from "No").
    f.keys.insert(f.keys.end(), {KEY_ENTER, KEY_ESC, KEY_ENTER, KEY_UP, KEY_ENTER});
    EXPECT_EQ(ill_edit_policy_values("C:\\ED\\"), kValuesLoadCurrent);
    EXPECT_EQ(f.on_disk().Client.Age, 45);
    EXPECT_EQ(g_ill_scratch.Client.Age, 50) << "the edited copy is what gets loaded";
    EXPECT_EQ(g_ill_scratch.FileName.str(), "OLD.ILX");
}

TEST(ValuesEditor, ANewNameOnAFileAsksNewClient) {
    ExistingFixture f;
    // A new name, "Yes" to "New Client ?": age, sex, class and the years are cleared.
    f.keys = {KEY_DOWN, KEY_ENTER};
    f.type("Zed");
    f.keys.insert(f.keys.end(),
                  {KEY_ENTER, KEY_UP, KEY_ENTER, KEY_ESC, KEY_ENTER, KEY_UP, KEY_ENTER});
    EXPECT_EQ(ill_edit_policy_values("C:\\ED\\"), kValuesLoadCurrent);
    EXPECT_TRUE(f.saw("New Client ?"));
    EXPECT_EQ(g_ill_scratch.Client.Age, 0);
    EXPECT_TRUE(g_ill_scratch.Client.Sex.empty());
    EXPECT_EQ(g_ill_scratch.Years[0].Year, 0) << "no year keeps a value";
    EXPECT_EQ(f.on_disk().Client.Age, 45);
}

} // namespace
} // namespace qrv

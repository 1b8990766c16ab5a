// The slides as the client sees them: every step of the show taken headless, with the record of
// the texts drawn, and the facts of its layout checked on each: no two texts meet, the status
// line's letters stand over their underlines, and the Cost of Waiting's cells cover the ages
// written under them and sit on their labels' lines.
#include <gtest/gtest.h>

#include "tests/layout/layout_facts.h"
#include "tests/support/suite_run.h"

#include <algorithm>
#include <string>
#include <vector>

namespace qrv::kdwtsa {
namespace {

namespace fs = std::filesystem;
using qrv::layout::Install;
using qrv::layout::Shot;
using qrv::layout::ShownText;

Install show_install() {
    Install in;
    in.program = "kdwtsa";
    in.folder = "SUITE";
    in.cwd = "WORK";
    in.pick = [](const fs::path& name) {
        const std::string ext = name.extension().string();
        return name == "kdwtsa" || ext == ".GFT" || ext == ".GXL" || ext == ".PCX";
    };
    return in;
}

using qrv::layout::pgdn;

std::vector<ShownText> shown(const Shot& shot, qrv::layout::Fonts& fonts) {
    return qrv::layout::shown_texts(shot.texts, shot.snap, fonts);
}

// An underline from x1 to x2 on row y stands under the letter at index i of the text: the
// underline is on the screen in the text's colour, its middle is under the letter, it covers at
// least half of the letter's dots across, and a neighbour has at most a quarter as much of it.
void expect_underlined(const Shot& shot, const ShownText& t, std::size_t i, int x1, int x2, int y) {
    for (int x = x1; x <= x2; ++x) {
        EXPECT_EQ(shot.snap.at(x, y), t.drawn.colour) << "underline dot " << x;
    }
    const auto& l = t.at(i);
    ASSERT_FALSE(l.visible.empty()) << l.c;
    const auto under = [&](const qrv::layout::Letter& o) {
        return o.visible.empty()
                   ? 0
                   : std::max(0, std::min(x2, o.visible.x2) - std::max(x1, o.visible.x1) + 1);
    };
    const std::string where = "the underline " + std::to_string(x1) + "-" + std::to_string(x2) +
                              " and " + l.c + " at " + std::to_string(l.visible.x1) + "-" +
                              std::to_string(l.visible.x2);
    EXPECT_GE(under(l) * 2, l.visible.x2 - l.visible.x1 + 1) << where;
    EXPECT_GE((x1 + x2) / 2, l.visible.x1) << where;
    EXPECT_LE((x1 + x2) / 2, l.visible.x2) << where;
    if (i > 0) {
        EXPECT_LE(under(t.at(i - 1)) * 4, under(l)) << where << ": the letter before";
    }
    if (i + 1 < t.letters.size()) {
        EXPECT_LE(under(t.at(i + 1)) * 4, under(l)) << where << ": the letter after";
    }
}

TEST(KdwtsaLayout, NoTwoTextsOfAnyStepMeet) {
    const std::vector<Shot> shots =
        qrv::layout::take_shots(show_install(), qrv::layout::step_scripts(70));
    qrv::layout::Fonts fonts(qrv::test_support::suite_dir());
    int taken = 0;
    for (const Shot& shot : shots) {
        if (!shot.taken) {
            continue;
        }
        ++taken;
        const auto texts = shown(shot, fonts);
        EXPECT_FALSE(texts.empty()) << shot.keys;
        for (const std::string& o : qrv::layout::overlapping_texts(texts)) {
            ADD_FAILURE() << "after \"" << shot.keys << "\": " << o;
        }
    }
    // The show has more steps than slides, and it ends before the last script.
    EXPECT_GT(taken, 17);
    EXPECT_FALSE(shots.back().taken);
}

TEST(KdwtsaLayout, StatusLinesStandOverTheirUnderlines) {
    const std::vector<Shot> shots = qrv::layout::take_shots(show_install(), {"", "End"});
    qrv::layout::Fonts fonts(qrv::test_support::suite_dir());
    for (const Shot& shot : shots) {
        ASSERT_TRUE(shot.taken) << shot.keys;
        const auto texts = shown(shot, fonts);
        const ShownText* print = qrv::layout::find_text(texts, "Print");
        ASSERT_NE(print, nullptr) << shot.keys;
        const std::string& s = print->drawn.text;
        SCOPED_TRACE(s);
        expect_underlined(shot, *print, s.find("Print"), 383, 392, 465);
        expect_underlined(shot, *print, s.find("Exclusion"), 433, 442, 465);
        // The status line sits on the underlines' row: its letters end just above it.
        EXPECT_LT(print->at(s.find("Print")).visible.y2, 465);
        EXPECT_GE(print->at(s.find("Print")).visible.y2, 461);
    }
}

TEST(KdwtsaLayout, CostOfWaitingCellsCoverTheirPlaceholdersAndSitOnTheirLines) {
    const std::vector<Shot> shots =
        qrv::layout::take_shots(show_install(), {"End PgUp PgUp", "End PgUp PgUp Tab \"85\""});
    qrv::layout::Fonts fonts(qrv::test_support::suite_dir());
    for (const Shot& shot : shots) {
        ASSERT_TRUE(shot.taken) << shot.keys << ": " << shot.exit_code << " " << shot.err;
        SCOPED_TRACE(shot.keys);
        const auto texts = shown(shot, fonts);
        // The ages the labels carry under the cells are covered whole by the cells.
        for (const char* label : {"starting at age 35", "starting at age 36"}) {
            const ShownText* t = qrv::layout::find_text(texts, label);
            ASSERT_NE(t, nullptr) << label;
            const std::size_t at = std::string(label).size() - 2;
            EXPECT_EQ(t->at(at).visible_dots, 0) << label << ": its 3 shows";
            EXPECT_EQ(t->at(at + 1).visible_dots, 0) << label << ": its age's last digit shows";
            // "starting at age" ends before the cell at x 291.
            EXPECT_LT(t->at(at - 2).visible.x2, 291) << label;
        }
        // Each value sits on the line of its label (the same baseline), and so does the "%".
        struct Row {
            const char* label;
            const char* value;
        } rows[] = {{"Amount deferred", "2,000"},
                    {"Interest rate", shot.keys.find("85") != std::string::npos ? "8.5" : "7.0"},
                    {"Interest rate", "%"},
                    {"starting at age 35", "38"},
                    {"starting at age 36", "39"}};
        for (const Row& r : rows) {
            const ShownText* label = qrv::layout::find_text(texts, r.label);
            const ShownText* value = nullptr;
            for (const ShownText& t : texts) {
                const std::string& v = t.drawn.text;
                const auto first = v.find_first_not_of(' ');
                if (first != std::string::npos &&
                    v.substr(first, v.find_last_not_of(' ') + 1 - first) == r.value) {
                    value = &t;
                }
            }
            ASSERT_NE(label, nullptr) << r.label;
            ASSERT_NE(value, nullptr) << r.value;
            EXPECT_NEAR(value->baseline(), label->baseline(), 2)
                << r.value << " and the line of " << r.label;
        }
    }
}

TEST(KdwtsaLayout, TheCellCursorNeverCoversACharacter) {
    // Each input cell of the Cost of Waiting: the screen while the cursor is hidden and one tick
    // later, when it shows.
    const std::vector<std::string> cells = {"End PgUp PgUp", "End PgUp PgUp Tab",
                                            "End PgUp PgUp Tab Tab"};
    std::vector<std::string> scripts;
    for (const std::string& c : cells) {
        scripts.push_back(c);
        scripts.push_back(c + " wait:1");
    }
    const std::vector<Shot> shots = qrv::layout::take_shots(show_install(), scripts);
    qrv::layout::Fonts fonts(qrv::test_support::suite_dir());
    for (std::size_t i = 0; i < shots.size(); i += 2) {
        const Shot& hidden = shots[i];
        const Shot& shown_cursor = shots[i + 1];
        ASSERT_TRUE(hidden.taken && shown_cursor.taken) << hidden.keys;
        SCOPED_TRACE(hidden.keys);
        std::vector<std::pair<int, int>> cursor;
        for (int y = 0; y < hidden.snap.height; ++y) {
            for (int x = 0; x < hidden.snap.width; ++x) {
                if (!(hidden.snap.at(x, y) == shown_cursor.snap.at(x, y))) {
                    cursor.push_back({x, y});
                }
            }
        }
        EXPECT_GE(cursor.size(), 8u) << "no cursor shows";
        for (const ShownText& t : shown(shown_cursor, fonts)) {
            for (const auto& l : t.letters) {
                if (l.visible_dots == 0) {
                    continue; // a letter covered by the cell, like the age under it
                }
                for (const auto& d : cursor) {
                    EXPECT_TRUE(std::find(l.dots.begin(), l.dots.end(), d) == l.dots.end())
                        << "the cursor covers " << l.c << " of " << t.drawn.text << " at "
                        << d.first << "," << d.second;
                }
            }
        }
    }
}

TEST(KdwtsaLayout, TheRisingColumnsShowTheirDollarSigns) {
    // Slide 3 with both columns risen: inside the green and the yellow column a "$" of another
    // colour shows.
    const std::vector<Shot> shots = qrv::layout::take_shots(show_install(), {pgdn(2)});
    ASSERT_TRUE(shots[0].taken);
    const qrv::video::RgbImage& snap = shots[0].snap;
    for (const qrv::video::Rgb column :
         {qrv::video::Rgb{0, 128, 64}, qrv::video::Rgb{255, 255, 85}}) {
        qrv::layout::Box box;
        for (int y = 130; y < snap.height; ++y) {
            for (int x = 120; x < snap.width; ++x) {
                if (snap.at(x, y) == column) {
                    box.add(x, y);
                }
            }
        }
        ASSERT_FALSE(box.empty());
        // The "$" lies inside the column: dots of neither the column's nor the panel's colour.
        int sign = 0;
        for (int y = box.y1; y <= box.y2; ++y) {
            for (int x = box.x1 + 8; x <= box.x2 - 8; ++x) {
                const qrv::video::Rgb c = snap.at(x, y);
                sign += !(c == column) && !(c == qrv::video::Rgb{0, 0, 0}) &&
                                !(c == qrv::video::Rgb{255, 255, 255})
                            ? 1
                            : 0;
            }
        }
        EXPECT_GT(sign, 30) << int(column.r) << "," << int(column.g) << "," << int(column.b);
    }
}

} // namespace
} // namespace qrv::kdwtsa

// The editor's screens as the agent sees them on both displays, taken headless with the record
// of the texts drawn: no two texts overlap on the start screen, with a biography typed, or with
// the help shown, and the detail field holds the seven lines its legend offers on 640x200 (and
// more on VGA).
#include <gtest/gtest.h>

#include "tests/layout/layout_facts.h"
#include "tests/support/suite_run.h"

#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using qrv::layout::Install;
using qrv::layout::Shot;

struct Display {
    const char* name;
    std::vector<std::string> args;
    int detail_lines; // lines the detail field holds
};

Install editor_install(const Display& d) {
    Install in;
    in.program = "vitalog";
    in.args = d.args;
    in.pick = [](const fs::path& name) {
        return name == "vitalog" || name == "BIOVHELP.PCX" || name.extension() == ".GFT";
    };
    in.files = {{"AGENTBIO.DAT", ""}};
    in.env = {{"QRV_CLOCK", qrv::test_support::kClock}};
    return in;
}

// Ten detail lines typed one by one ("Line 1" ... "Line 10"), each ended by Enter.
std::string ten_lines() {
    std::string s = "\"Pat Agent\" Tab \"CLU, ChFC\" Tab";
    for (int i = 1; i <= 10; ++i) {
        s += " \"Line " + std::to_string(i) + "\" Enter";
    }
    return s;
}

class VitalogLayout : public ::testing::TestWithParam<Display> {};

TEST_P(VitalogLayout, NoTwoTextsOverlapAndTheDetailHoldsItsLines) {
    const std::vector<std::string> scripts = {
        "", "\"Pat Agent\" Tab \"CLU, ChFC\" Tab \"Licensed since 1990.\" Enter \"Fellow.\"",
        ten_lines(), "F1", "F1 PgDn"};
    const std::vector<Shot> shots = qrv::layout::take_shots(editor_install(GetParam()), scripts);
    qrv::layout::Fonts fonts(qrv::test_support::suite_dir());
    for (const Shot& shot : shots) {
        ASSERT_TRUE(shot.taken) << shot.keys << ": " << shot.exit_code << " " << shot.err;
        const auto texts = qrv::layout::shown_texts(shot.texts, shot.snap, fonts);
        EXPECT_FALSE(texts.empty()) << shot.keys;
        for (const std::string& o : qrv::layout::overlapping_texts(texts)) {
            ADD_FAILURE() << "after \"" << shot.keys << "\": " << o;
        }
    }
    // The typed lines: as many lines show as the field holds, "Line 1" to "Line n"; the Enter
    // after the last was refused, so what followed went on at the end of the last line.
    const auto typed = qrv::layout::shown_texts(shots[2].texts, shots[2].snap, fonts);
    std::vector<std::string> lines;
    for (const auto& t : typed) {
        if (t.drawn.text.starts_with("Line ")) {
            lines.push_back(t.drawn.text);
        }
    }
    const int n = GetParam().detail_lines;
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) {
        EXPECT_TRUE(lines[static_cast<std::size_t>(i - 1)].starts_with("Line " + std::to_string(i)))
            << lines[static_cast<std::size_t>(i - 1)];
    }
}

INSTANTIATE_TEST_SUITE_P(BothDisplays, VitalogLayout,
                         ::testing::Values(Display{"VGA", {}, 10}, Display{"CGA", {"cga"}, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

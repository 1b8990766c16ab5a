// Line cutting and the mark-up of the printed pages' texts, with one font pixel a character.
#include <gtest/gtest.h>

#include <vector>

#include "tsa_print/markup_text.h"

namespace qrv::tsaxprnt {
namespace {

// Widths in the cases below are therefore plain character counts.
int one_per_char(std::string_view s) {
    return static_cast<int>(s.size());
}

TEST(NextLine, CutsAtBlanksAndLineEnds) {
    struct Case {
        const char* text;
        int width;
        const char* line;
        const char* rest;
    };
    // The character cut at is treated in two ways: a blank or a line end is swallowed, while a '|'
    // stays at the head of the rest so that the caller can still read the code group. "hello big
    // world" in 9 keeps "hello big", which fills the width exactly.
    const Case cases[] = {
        {"", 10, "", ""},
        {"hello world", 20, "hello world", ""},
        {"hello world", 8, "hello", "world"},
        {"hello world", 5, "hello", "world"},
        {"hello big world", 9, "hello big", "world"},
        {"one\ntwo", 20, "one", "two"},
        {"one\rtwo", 20, "one", "two"},
        {"\n\nx", 20, "", "\nx"},
        {"one|<S|two", 20, "one", "|<S|two"},
        {"abcdefgh", 3, "abc", "defgh"}, // a word wider than the box is cut
        {"abcdefgh ij", 3, "abc", "defgh ij"},
        {"ab -- cd", 5, "ab", "-- cd"},   // a blank after punctuation alone is no break
        {"ab --x cd", 7, "ab --x", "cd"}, // a letter after punctuation starts a word
        {"$2,000", 3, "$2,", "000"},
        {"x", 0, "x", ""}, // at least one character
    };
    for (const Case& c : cases) {
        // The old content shows that the line is replaced and not appended to, even by the empty
        // text, which must leave it empty.
        std::string line = "junk";
        const std::string_view rest = lay_next_line(line, c.text, c.width, one_per_char);
        EXPECT_EQ(line, c.line) << '"' << c.text << "\" in " << c.width;
        EXPECT_EQ(rest, c.rest) << '"' << c.text << "\" in " << c.width;
    }
}

// Slots of three sizes: T 15 points (line 18), X 20 (24), S 10 (12); wrap width in characters
// is the box width in points / 10.
struct FakeTarget final : TextTarget {
    // One add_line call as received: x, y and w in decipoints, and the slot that was selected at
    // that moment.
    struct Line {
        int x, y, w;
        Align align;
        int slot;
        std::string text;
    };
    std::vector<Line> lines;
    int slot = -1;
    int wrap = 0;
    int selects = 0;
    void select_slot(int s, int width_dp) override {
        slot = s;
        // A box of 150 points comes in as 1500 decipoints and holds 15 characters.
        wrap = width_dp / 100;
        ++selects;
    }
    int wrap_width() const override { return wrap; }
    int line_height_pt() const override { return slot == kSlotT ? 18 : slot == kSlotX ? 24 : 12; }
    int point_size() const override { return slot == kSlotT ? 15 : slot == kSlotX ? 20 : 10; }
    int string_width(std::string_view s) const override { return static_cast<int>(s.size()); }
    int add_line(int x, int y, int w, Align a, std::uint8_t, const std::string& t) override {
        lines.push_back({x, y, w, a, slot, t});
        return 0;
    }
};

TEST(DrawText, AlignmentSlotsAndLineAdvance) {
    FakeTarget t;
    // One code group governs the lines after it until another group comes, so all three lines stay
    // right-aligned in slot S. Each of them moves down by the slot's line height of 12 points:
    // 3520, 3640, 3760 decipoints.
    const DrawTextResult r =
        lay_draw_text_on(t, 15, 352, 150, 0, "|>S|Income\nBefore\nRetirement", 0);
    ASSERT_EQ(t.lines.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(t.lines[i].align, Align::right);
        EXPECT_EQ(t.lines[i].slot, kSlotS);
        EXPECT_EQ(t.lines[i].x, 150);
        EXPECT_EQ(t.lines[i].w, 1500);
        EXPECT_EQ(t.lines[i].y, 3520 + 120 * static_cast<int>(i));
    }
    EXPECT_EQ(t.lines[2].text, "Retirement");
    // The returned position is in points and lies below the last line, 352 + 3 x 12 = 388, where a
    // following text could start.
    EXPECT_EQ(r.y_pt, 352 + 36);

    FakeTarget g;
    lay_draw_text_on(g, 80, 80, 400, 0, "|<T|hat are your retirement goals?", 0);
    ASSERT_EQ(g.lines.size(), 1u);
    EXPECT_EQ(g.lines[0].align, Align::left);
    EXPECT_EQ(g.lines[0].slot, kSlotT);
    EXPECT_EQ(g.lines[0].text, "hat are your retirement goals?");
}

TEST(DrawText, EmptyLinesGroupsAndTheStartState) {
    FakeTarget t;
    // Starts in slot S, centred; "\n\n" leaves an empty line of the slot's point size; a code
    // group mid-text starts a new line.
    const DrawTextResult r = lay_draw_text_on(t, 0, 100, 480, 0, "a\n\nb|<X|c|=|d", 48);
    ASSERT_EQ(t.lines.size(), 4u);
    EXPECT_EQ(t.lines[0].align, Align::centre);
    EXPECT_EQ(t.lines[0].slot, kSlotS);
    EXPECT_EQ(t.lines[0].x, 480) << "the page offset moves the text";
    EXPECT_EQ(t.lines[1].text, "b");
    EXPECT_EQ(t.lines[1].y, 1000 + 120 + 100);
    EXPECT_EQ(t.lines[2].text, "c");
    EXPECT_EQ(t.lines[2].align, Align::left);
    EXPECT_EQ(t.lines[2].slot, kSlotX);
    EXPECT_EQ(t.lines[2].y, 1000 + 120 + 100 + 120);
    EXPECT_EQ(t.lines[3].align, Align::centre);
    EXPECT_EQ(t.lines[3].slot, kSlotX);
    EXPECT_EQ(r.y_pt, 100 + 12 + 10 + 12 + 24 + 24);
}

TEST(DrawText, WrapsLongTextsToTheBox) {
    FakeTarget t;
    // 100 points hold 10 characters. "illustrative" has 12, so it is cut after 10, and the
    // left-over "ve" stands alone because "ve purposes" would need 11.
    lay_draw_text_on(t, 30, 500, 100, 0, "|<S|The amounts shown are for illustrative purposes", 0);
    std::vector<std::string> texts;
    for (const auto& l : t.lines) {
        texts.push_back(l.text);
        EXPECT_LE(static_cast<int>(l.text.size()), 10);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"The", "amounts", "shown are", "for", "illustrati",
                                               "ve", "purposes"}));
}

TEST(DrawText, UnclosedGroupAndEmptyText) {
    FakeTarget t;
    // With nothing to print the position must come back unchanged; a group that is never closed is
    // swallowed and not printed as text.
    EXPECT_EQ(lay_draw_text_on(t, 0, 10, 100, 0, "", 0).y_pt, 10);
    EXPECT_EQ(lay_draw_text_on(t, 0, 10, 100, 0, "|<T", 0).y_pt, 10);
    EXPECT_TRUE(t.lines.empty());
}

} // namespace
} // namespace qrv::tsaxprnt

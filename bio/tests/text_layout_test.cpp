// Word wrap by pixel widths: where the soft breaks go, and that a second layout keeps them.
#include "bio/text_layout.h"

#include "bio/tests/fake_device.h"

#include <gtest/gtest.h>

namespace qrv::bio {
namespace {

using bio_test::fake_width;

// starts has one entry more than there are lines. The extra one is where the text after the last
// line would begin, and it equals the text size when everything fits.
struct WrapCase {
    const char* what;
    std::string text;
    int width;
    int lines;
    std::string laid_out;
    std::vector<std::size_t> starts;
};

TEST(TextLayout, PlacesSoftBreaksByPixelWidth) {
    // In the second case "aaa bbb" fills all 70 dots, so the space at 7 becomes 0xFF and the next
    // line starts at 8. A 0xFF replaces a space and keeps the length, while a 0xFE is inserted and
    // shifts all later positions: "efghi" runs from 5 to 9, its break is at 10 and "j" starts at
    // 11. Lines that stay unused start at the text's end, as in {0, 7, 7}.
    const WrapCase cases[] = {
        {"fits exactly on one line", "aaa bbb", 70, 2, "aaa bbb", {0, 7, 7}},
        {"the word that does not fit moves down; its space becomes 0xFF",
         "aaa bbb ccc",
         70,
         2,
         "aaa bbb\xFF"
         "ccc",
         {0, 8, 11}},
        {"narrow letters fit more on a line",
         "iiiii iiiii iiiii",
         80,
         2,
         "iiiii iiiii iiiii",
         {0, 17, 17}},
        {"wide letters fit fewer",
         "mmm mmm",
         70,
         2,
         "mmm\xFF"
         "mmm",
         {0, 4, 7}},
        {"a word wider than the field is split before the first letter that does not fit",
         "abcdefghij",
         45,
         3,
         "abcd\xFE"
         "efghi\xFE"
         "j",
         {0, 5, 11, 12}}, // "efghi" fits: the "i" is narrow
        {"punctuation stays with its word; a letter after it gets an inserted break",
         "end.Next word",
         60,
         2,
         "end.\xFE"
         "Next\xFFword",
         {0, 5, 10}},
        {"a hard break ends the line", "ab\rcd", 100, 3, "ab\rcd", {0, 3, 5, 5}},
        {"two hard breaks give an empty line", "a\r\rb", 100, 3, "a\r\rb", {0, 2, 3, 4}},
        {"an old 0xFF that now fits is a space again",
         "aaa\xFF"
         "bbb",
         100,
         2,
         "aaa bbb",
         {0, 7, 7}},
        {"an old 0xFE that now fits joins the word again",
         "ab\xFE"
         "cd",
         100,
         2,
         "abcd",
         {0, 4, 4}},
        {"text past the last line is not wrapped",
         "aaa bbb ccc ddd\xFF"
         "eee",
         30,
         2,
         "aaa\xFF"
         "bbb\xFF"
         "ccc ddd\xFF"
         "eee",
         {0, 4, 8}},
        {"an empty text gives empty lines", "", 100, 2, "", {0, 0, 0}},
    };
    for (const WrapCase& c : cases) {
        std::string text = c.text;
        // The breaks are written into the string itself, so the case's text is copied first.
        const auto starts = textfield_layout_lines(text, c.lines, c.width, fake_width);
        EXPECT_EQ(text, c.laid_out) << c.what;
        EXPECT_EQ(starts, c.starts) << c.what;
        // Laying the result out again changes nothing.
        std::string again = text;
        // The second run meets the breaks of the first and must arrive at the same ones; otherwise
        // a text would shift each time it is laid out.
        EXPECT_EQ(textfield_layout_lines(again, c.lines, c.width, fake_width), c.starts) << c.what;
        EXPECT_EQ(again, text) << c.what;
    }
}

TEST(TextLayout, LineTextStopsAtEveryKindOfLineEnd) {
    const std::string text = "ab\rcd\xFF"
                             "ef\xFE"
                             "gh";
    // The starts skip the break before them: the breaks are at 2, 5 and 8. Position 11 is the
    // text's size and gives an empty line instead of a read past the end.
    EXPECT_EQ(line_text(text, 0), "ab");
    EXPECT_EQ(line_text(text, 3), "cd");
    EXPECT_EQ(line_text(text, 6), "ef");
    EXPECT_EQ(line_text(text, 9), "gh");
    EXPECT_EQ(line_text(text, 11), "");
}

TEST(TextLayout, RewrappingANarrowerFieldMovesBreaksAndAWiderOneTakesThemBack) {
    std::string text = "one two three four";
    // "one two" needs 70 of 80 dots and "three four" would need 100, so both later words start
    // lines of their own.
    textfield_layout_lines(text, 4, 80, fake_width);
    EXPECT_EQ(text, "one two\xFFthree\xFF"
                    "four");
    // All 18 characters need 180 dots, so both 0xFF become spaces again and the typed text is
    // back.
    textfield_layout_lines(text, 4, 300, fake_width);
    EXPECT_EQ(text, "one two three four");
}

} // namespace
} // namespace qrv::bio

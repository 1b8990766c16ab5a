// The field's editing keys as a table: text and cursor before, keys, text and cursor after,
// and how many keys were refused (each refusal beeps).
#include "bio/text_field.h"

#include "bio/bio_document.h"
#include "bio/tests/fake_device.h"

#include <gtest/gtest.h>

namespace qrv::bio {
namespace {

using bio_test::FakeDevice;

// Positions count bytes of the text, and every break takes one position. An inserted 0xFE
// therefore moves the cursor by one more than the typed character does.
struct KeyCase {
    const char* what;
    std::string text;
    std::size_t cursor;
    int lines;
    int width;
    std::vector<int> keys;
    std::string text_after;
    std::size_t cursor_after;
    int refused;
};

// The key code of a printable character is its character value. The scripts hold plain ASCII;
// where char is signed, a byte above 0x7F would become a negative key.
std::vector<int> typed(const std::string& s) {
    return std::vector<int>(s.begin(), s.end());
}

TEST(TextField, EditingKeys) {
    // Letters here are 10 dots wide except "i" and "m". In the Down case the cursor stands at x 20
    // on "abc", and the first position that far right on "defg" is 4 + 2 = 6. In the split case
    // "abcde" needs 50 of 45 dots, so a 0xFE goes in at 4, the "e" lands at 5 and the cursor at 6.
    // In the last case the space fails first, as a tenth column needs 100 of 90 dots, and then the
    // "c" fails too.
    const KeyCase cases[] = {
        {"typing inserts and moves the cursor", "", 0, 2, 100, typed("ab"), "ab", 2, 0},
        {"typing never overwrites", "ac", 1, 2, 100, typed("b"), "abc", 2, 0},
        {"Enter puts a hard break in", "ab", 1, 2, 100, {kKeyEnter}, "a\rb", 2, 0},
        {"Backspace deletes to the left", "abc", 2, 2, 100, {kKeyBackspace}, "ac", 1, 0},
        {"Backspace at the text start is refused", "abc", 0, 2, 100, {kKeyBackspace}, "abc", 0, 1},
        {"Del deletes at the cursor", "abc", 1, 2, 100, {kKeyDel}, "ac", 1, 0},
        {"Del at the end is refused", "abc", 3, 2, 100, {kKeyDel}, "abc", 3, 1},
        {"Left and Right move one position",
         "abc",
         1,
         2,
         100,
         {kKeyRight, kKeyRight, kKeyLeft},
         "abc",
         2,
         0},
        {"Left at the start is refused", "abc", 0, 2, 100, {kKeyLeft}, "abc", 0, 1},
        {"Right at the end is refused", "abc", 3, 2, 100, {kKeyRight}, "abc", 3, 1},
        {"Home goes to the start of the cursor's line",
         "ab\rcde",
         5,
         2,
         100,
         {kKeyHome},
         "ab\rcde",
         3,
         0},
        {"End goes onto the line's break", "ab\rcde", 0, 2, 100, {kKeyEnd}, "ab\rcde", 2, 0},
        {"End on the last line goes after its last character",
         "ab\rcde",
         3,
         2,
         100,
         {kKeyEnd},
         "ab\rcde",
         6,
         0},
        {"Down takes the first position at least as far right",
         "abc\rdefg",
         2,
         2,
         100,
         {kKeyDown},
         "abc\rdefg",
         6,
         0},
        {"Up to a shorter line stops at its end",
         "ab\rdefg",
         7,
         2,
         100,
         {kKeyUp},
         "ab\rdefg",
         2,
         0},
        {"Up from the first line is refused", "ab\rcd", 1, 2, 100, {kKeyUp}, "ab\rcd", 1, 1},
        {"Down from the last line is refused", "ab\rcd", 4, 2, 100, {kKeyDown}, "ab\rcd", 4, 1},
        {"Down from the last line holding text is refused",
         "ab",
         1,
         3,
         100,
         {kKeyDown},
         "ab",
         1,
         1},
        {"keys the field does not know are refused", "ab", 1, 2, 100, {kKeyF1, 1, 210}, "ab", 1, 3},
        {"typing past the right edge moves the whole word down", "aaa bb", 6, 2, 60, typed("b"),
         "aaa\xFF"
         "bbb",
         7, 0},
        {"deleting the space that became a soft break joins the lines again",
         "aaa\xFF"
         "bbb",
         3,
         2,
         60,
         {kKeyDel},
         "aaabbb",
         3,
         0},
        {"a word wider than the field is split where it stops fitting", "abcd", 4, 2, 45,
         typed("e"),
         "abcd\xFE"
         "e",
         6, 0},
        {"Enter on the last line of a full field is refused and changes nothing",
         "ab\rcd",
         5,
         2,
         100,
         {kKeyEnter},
         "ab\rcd",
         5,
         1},
        {"a character that would need a third line is refused",
         "aaaaaaaaa\xFF"
         "bbbbbbbbb",
         19, 2, 90, typed(" c"),
         "aaaaaaaaa\xFF"
         "bbbbbbbbb",
         19, 2},
    };
    for (const KeyCase& c : cases) {
        // The field edits the string behind its pointer, so each case works on a copy.
        std::string text = c.text;
        FakeDevice dev;
        TextFieldDesc d;
        d.text = &text;
        // The rectangle is top, left, bottom, right, and the fake device's lines are 10 rows high,
        // so the field gets exactly c.lines lines.
        d.rect = {0, 0, c.lines * 10, c.width};
        TextField field(d, dev);
        // The lines have to be laid out before the cursor is placed, since Home, End, Up and Down
        // depend on the line starts.
        field.layout(false);
        field.set_cursor(c.cursor);
        int refused = 0;
        for (int k : c.keys) {
            // A false result means the key was refused. The remaining keys still run, so one case
            // can count several refusals.
            refused += field.handle_key(k) ? 0 : 1;
        }
        EXPECT_EQ(text, c.text_after) << c.what;
        EXPECT_EQ(field.cursor(), c.cursor_after) << c.what;
        EXPECT_EQ(refused, c.refused) << c.what;
    }
}

TEST(TextField, AFullTextDropsItsLastCharacterForANewOneButNotAtItsEnd) {
    std::string text(kSectionMax, 'a');
    // Different letters at both ends show which character is lost when the text is full.
    text[0] = 'x';
    text.back() = 'z';
    FakeDevice dev;
    TextFieldDesc d;
    d.text = &text;
    d.rect = {0, 0, 500, 10000}; // 50 lines of 10000 dots: room for every character
    TextField field(d, dev);
    field.layout(false);
    field.set_cursor(1);
    // The "b" goes in at position 1 and the length stays at the maximum, so the character at the
    // far end has to go.
    EXPECT_TRUE(field.handle_key('b'));
    EXPECT_EQ(text.size(), kSectionMax);
    EXPECT_EQ(text.substr(0, 3), "xba");
    EXPECT_EQ(text.back(), 'a'); // the "z" gave way
    field.set_cursor(text.size());
    // With the cursor behind the last character there is nothing after it to give up, so the key
    // is refused and the length stays.
    EXPECT_FALSE(field.handle_key('c'));
    EXPECT_EQ(text.size(), kSectionMax);
}

TEST(TextField, SetUpCentresTheLinesAndCentredTextPutsTheCursorAfterItsOffset) {
    std::string text = "ab";
    FakeDevice dev;
    TextFieldDesc d;
    d.text = &text;
    d.alignment = 'C';
    d.rect = {100, 330, 125, 430}; // 25 rows: two lines of 10, 5 rows left over
    TextField field(d, dev);
    EXPECT_EQ(field.lines(), 2);
    // Of the 5 spare rows, half rounded down go above the text: 100 + 2 = 102.
    EXPECT_EQ(field.top(), 102);
    field.layout(true);
    field.set_cursor(1);
    // The cursor's x counts from the field's left edge: 40 dots of margin plus one character give
    // 50. Painting uses device coordinates instead, so the same line starts at 330 + 40 = 370.
    EXPECT_EQ(field.cursor_x(), (100 - 20) / 2 + 10);
    // The line was painted centred at its row.
    EXPECT_NE(dev.painted.find("370,102:ab"), std::string::npos) << dev.painted;
}

TEST(TextField, EditEndsOnEscOrWhenTheHookSaysSoAndBeepsForRefusedKeys) {
    std::string text = "ab";
    FakeDevice dev;
    TextFieldDesc d;
    d.text = &text;
    d.rect = {0, 0, 20, 100};
    int hooked = 0;
    // The hook sees each key before the field does: -1 ends the edit with that key, 1 means the
    // key is used up, and 0 passes it on. F1 would be refused by the field, so the beep count also
    // shows that it never got there.
    d.key_hook = [&](int& key) {
        if (key == kKeyTab) {
            return -1;
        }
        if (key == kKeyF1) {
            ++hooked;
            return 1;
        }
        return 0;
    };
    TextField field(d, dev);
    // "x" puts the cursor at 1, the first Left takes it to 0 and the second has nowhere to go. Tab
    // ends the edit, so the "y" stays unread in the queue.
    dev.keys = {'x', kKeyF1, kKeyLeft, kKeyLeft, kKeyTab, 'y'};
    EXPECT_EQ(field.edit(), kKeyTab);
    EXPECT_EQ(text, "xab");
    EXPECT_EQ(hooked, 1);
    EXPECT_EQ(dev.beeps, 1); // the second Left, at the start
    // Assigning the list drops the unread "y", so the one typed here is the only one.
    dev.keys = {'y', kKeyEsc};
    EXPECT_EQ(field.edit(), kKeyEsc);
    EXPECT_EQ(text, "yxab"); // the cursor starts on the text start again
}

} // namespace
} // namespace qrv::bio

namespace qrv::bio {
namespace {

// Typing and deleting rewrap only a few lines; the lines and breaks they leave must be the ones
// a layout of the whole text gives.
TEST(TextField, EditsLeaveTheSameLinesAsAWholeLayout) {
    struct Script {
        const char* what;
        std::string text;
        std::size_t cursor;
        std::vector<int> keys;
    };
    std::vector<int> long_typing;
    for (char c : std::string("We plan retirement income, protect families and businesses, "
                              "and review every policy each year. Supercalifragilistic!")) {
        long_typing.push_back(c);
    }
    // Forty deletions starting from position 60 go back over line starts, so words have to move up
    // again from the lines below.
    std::vector<int> deleting(40, kKeyBackspace);
    // The cursor begins at 12, inside "gamma", whose line starts at 11 because "alpha beta gamma"
    // is wider than 120 dots. Home goes there, "X" widens the word, Enter splits the line and the
    // Del keys remove characters after moving down.
    std::vector<int> mixed = {kKeyHome, 'X', kKeyEnter, kKeyDown, kKeyDel,      kKeyDel,
                              'y',      'z', kKeyUp,    kKeyEnd,  ' ',          'w',
                              'o',      'r', 'd',       kKeyLeft, kKeyBackspace};
    const Script scripts[] = {
        {"typing a long paragraph", "", 0, long_typing},
        {"typing in front of wrapped text",
         "aaa bbb ccc ddd eee fff ggg hhh iii jjj kkk lll mmm nnn ooo ppp", 0, long_typing},
        {"deleting back through wrapped lines",
         "one two three four five six seven eight nine "
         "ten eleven twelve thirteen fourteen",
         60, deleting},
        {"moving, breaking and joining lines", "alpha beta gamma delta epsilon zeta eta theta", 12,
         mixed},
    };
    for (const Script& s : scripts) {
        std::string text = s.text;
        FakeDevice dev;
        TextFieldDesc d;
        d.text = &text;
        d.rect = {0, 0, 80, 120}; // 8 lines of 120 dots
        TextField field(d, dev);
        field.layout(false);
        field.set_cursor(s.cursor);
        for (std::size_t i = 0; i < s.keys.size(); ++i) {
            // The result is ignored on purpose: a refused key must leave a consistent layout too.
            field.handle_key(s.keys[i]);
            // The copy still holds the field's soft breaks. The full layout first takes back those
            // that are no longer needed, so an equal text means each break is where it belongs.
            std::string whole = text;
            const auto starts =
                textfield_layout_lines(whole, field.lines(), 120, bio_test::fake_width);
            // These assertions stop at the first key that differs, which the message names.
            ASSERT_EQ(text, whole) << s.what << ", key " << i;
            ASSERT_EQ(field.line_starts(), starts) << s.what << ", key " << i;
            // The cursor may stand behind the last character, so the text size is allowed, while
            // its line must be one of the field's lines.
            ASSERT_LE(field.cursor(), text.size()) << s.what << ", key " << i;
            ASSERT_LT(field.cursor_line(), field.lines()) << s.what << ", key " << i;
        }
    }
}

} // namespace
} // namespace qrv::bio

/*
 * Checks the key word tables and the key queue against fixed values. Named keys are compared
 * through their one-byte code, which covers the choice of modifier column and the cut to 8 bits;
 * character keys are compared as whole words, so their scan codes count too. The queue tests cover
 * the break flag, the reading order and the behaviour when full.
 */
#include "platform/input/key_word.h"

#include <gtest/gtest.h>

#include "platform/input/key_queue.h"

namespace qrv::input {
namespace {

// The one-byte codes the library's key readers make of each key.
TEST(KeyWord, CodesOfTheNamedKeys) {
    struct Case {
        Key key;
        unsigned mods;
        int code;
    };
    // For a word with ASCII 0 the expected code is the scan code plus 128, cut to 8 bits:
    // Ctrl-PgUp is 0x84, and 132 + 128 = 260 leaves 4. The rows with two modifiers pin the
    // precedence: F2 with Ctrl and Alt gives the Alt code 233.
    const Case cases[] = {
        {Key::backspace, 0, 8},
        {Key::tab, 0, 9},
        {Key::enter, 0, 13},
        {Key::esc, 0, 27},
        {Key::tab, kShift, 143},
        {Key::f1, 0, 187},
        {Key::f10, 0, 196},
        {Key::home, 0, 199},
        {Key::up, 0, 200},
        {Key::page_up, 0, 201},
        {Key::left, 0, 203},
        {Key::right, 0, 205},
        {Key::end, 0, 207},
        {Key::down, 0, 208},
        {Key::page_down, 0, 209},
        {Key::insert, 0, 210},
        {Key::del, 0, 211},
        {Key::end, kCtrl, 245},
        {Key::page_down, kCtrl, 246},
        {Key::home, kCtrl, 247},
        {Key::page_up, kCtrl, 4},
        {Key::f1, kShift, 212},
        {Key::f1, kCtrl, 222},
        {Key::f1, kAlt, 232},
        {Key::f12, 0, 6}, // scan 134 + 128 cut to 8 bits
        {Key::up, kShift, 200},
        {Key::f2, kCtrl | kAlt, 233},
        {Key::f3, kCtrl | kShift, 224},
    };
    for (const Case& c : cases) {
        auto w = key_word(c.key, c.mods);
        ASSERT_TRUE(w) << int(c.key);
        EXPECT_EQ(key_code(*w), c.code) << "key " << int(c.key) << " mods " << c.mods;
    }
}

TEST(KeyWord, CharacterKeysCarryTheirScanCodes) {
    struct Case {
        std::uint8_t ch;
        unsigned mods;
        KeyWord word;
    };
    // Characters on the same key share a scan code and differ in the low byte: 'a' is 0x1E61 and
    // 'A' is 0x1E41. With Alt the low byte is 0, so 'x' and 'X' give the same word.
    const Case cases[] = {
        {'a', 0, 0x1E61},    {'A', 0, 0x1E41},    {'z', 0, 0x2C7A},    {'1', 0, 0x0231},
        {'!', 0, 0x0221},    {' ', 0, 0x3920},    {'~', 0, 0x297E},    {'/', 0, 0x352F},
        {3, 0, 0x2E03},      {4, 0, 0x2004},      {8, 0, 0x0E08},      {127, 0, 0x0E08},
        {9, 0, 0x0F09},      {13, 0, 0x1C0D},     {27, 0, 0x011B},     {10, 0, 0x240A},
        {0x82, 0, 0x0082},   {'x', kAlt, 0x2D00}, {'X', kAlt, 0x2D00}, {'1', kAlt, 0x7800},
        {'0', kAlt, 0x8100}, {'=', kAlt, 0x8300}, {127, kAlt, 0x0E00}, {'[', kAlt, 0x1A00},
    };
    for (const Case& c : cases) {
        auto w = char_key_word(c.ch, c.mods);
        ASSERT_TRUE(w) << int(c.ch);
        EXPECT_EQ(*w, c.word) << "char " << int(c.ch) << " mods " << c.mods;
    }
    // '!' sits on the '1' key, but only the unshifted character has an Alt word.
    EXPECT_FALSE(char_key_word('!', kAlt));
    EXPECT_EQ(key_code(*char_key_word('x', kAlt)), 173); // Alt-X
}

TEST(KeyQueue, CtrlCAndCtrlBreakRaiseTheBreakFlag) {
    KeyQueue q;
    q.push(0x1E61);
    EXPECT_FALSE(q.break_pending());
    q.push(kWordCtrlC);
    EXPECT_TRUE(q.take_break());
    // The first call cleared the flag, although the Ctrl-C word is still in the queue.
    EXPECT_FALSE(q.take_break());
    q.push(kWordCtrlBreak);
    EXPECT_TRUE(q.break_pending());
    // Taking the flag removed no keys, so the three words come out in the order they were pushed.
    EXPECT_EQ(q.pop(), 0x1E61);
    EXPECT_EQ(q.pop(), kWordCtrlC);
    // peek() leaves the word in place, which is why the size below is still 1.
    EXPECT_EQ(q.peek(), kWordCtrlBreak);
    EXPECT_EQ(q.size(), 1u);
}

TEST(KeyQueue, KeysBeyondTheCapacityAreDropped) {
    KeyQueue q;
    for (std::size_t i = 0; i < KeyQueue::kCapacity; ++i) {
        // Each word is different, so the last check can tell which key is at the front.
        ASSERT_TRUE(q.push(static_cast<KeyWord>(0x1E00 + i)));
    }
    EXPECT_FALSE(q.push(0x3920));
    EXPECT_EQ(q.size(), KeyQueue::kCapacity);
    // The new key was the one dropped; the oldest is still first.
    EXPECT_EQ(q.pop(), 0x1E00);
}

} // namespace
} // namespace qrv::input

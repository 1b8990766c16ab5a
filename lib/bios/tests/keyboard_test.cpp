/*
 * Checks the key conversion on a table and the key readers on a ScopedMemoryPort. A reader test
 * queues keys, some due only after a number of ticks, calls a reader, and then looks at the code
 * returned, the port's tick count and the keys still queued. The tick count shows how long the
 * call waited, and the queue shows what it consumed.
 */
#include "lib/bios/keyboard.h"
#include "lib/bios/testing.h"

#include <gtest/gtest.h>

namespace qrv {
namespace {

struct Conversion {
    uint16_t word;
    KeyCode code;
    const char* what;
};

TEST(KeyConversion, BiosWordsGiveTheLibraryCodes) {
    // A non-zero low byte wins over the scan code, so 0x1E61 gives 0x61, the letter a. The ext()
    // words have a zero low byte and take the other path: ext(59) gives 59 + 128 = 187, F1.
    const Conversion cases[] = {
        {0x1C0D, KEY_ENTER, "Enter"},
        {0x011B, KEY_ESC, "Esc"},
        {0x0E08, KEY_BS, "Backspace"},
        {0x0F09, KEY_TAB, "Tab"},
        {0x3920, KEY_SPACE, "Space"},
        {0x1E61, 'a', "letter as typed"},
        {0x1E41, 'A', "shifted letter"},
        {0x2004, 4, "Ctrl-D"},
        {bios::ext(132), KEY_CTRL_PGUP, "Ctrl-PgUp cut to 8 bits"},
        {bios::ext(15), KEY_SHIFT_TAB, "Shift-Tab"},
        {bios::ext(45), KEY_ALT_X, "Alt-X"},
        {bios::ext(59), KEY_F1, "F1"},
        {bios::ext(68), KEY_F10, "F10"},
        {bios::ext(71), KEY_HOME, "Home"},
        {bios::ext(72), KEY_UP, "Up"},
        {bios::ext(73), KEY_PGUP, "PgUp"},
        {bios::ext(75), KEY_LEFT, "Left"},
        {bios::ext(77), KEY_RIGHT, "Right"},
        {bios::ext(79), KEY_END, "End"},
        {bios::ext(80), KEY_DOWN, "Down"},
        {bios::ext(81), KEY_PGDN, "PgDn"},
        {bios::ext(83), KEY_DEL, "Del"},
        {bios::ext(117), KEY_CTRL_END, "Ctrl-End"},
        {bios::ext(118), KEY_CTRL_PGDN, "Ctrl-PgDn"},
        {bios::ext(119), KEY_CTRL_HOME, "Ctrl-Home"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kbd_convert(c.word), c.code) << c.what;
    }
    EXPECT_EQ(KEY_CTRL_PGUP, kbd_convert(0x2004)) << "Ctrl-PgUp and Ctrl-D are one code";
}

// Both Inserts convert to 82 + 128 = 210 and are skipped within one call; the empty queue shows
// that they were read and not merely passed over.
TEST(KeyReaders, InsertIsConsumedAndNeverReturned) {
    bios::ScopedMemoryPort port;
    port.push_key(bios::ext(82)); // Insert
    port.push_key(bios::ext(82));
    port.push_key(0x1E61);
    EXPECT_EQ(kbd_get_key(), static_cast<KeyCode>('a'));
    EXPECT_EQ(port.keys_left(), 0u);
}

TEST(KeyReaders, TimeoutCountsTickChanges) {
    struct Case {
        unsigned seconds;
        uint32_t ticks_passed; // seconds x 183 / 10, then the tick change that finds 0
    };
    // No key is queued, so each wait runs out. For 2 s the count starts at 366 / 10 = 36; 36 tick
    // changes bring it to 0 and the 37th returns the default. For 0 s the first change does so.
    const Case cases[] = {{0, 1}, {1, 19}, {2, 37}, {10, 184}};
    for (const auto& c : cases) {
        // A new port for each case starts the ticks at 0 again, so they can be compared with
        // ticks_passed directly.
        bios::ScopedMemoryPort port;
        EXPECT_EQ(kbd_get_key_timeout(c.seconds, 'x'), static_cast<KeyCode>('x'))
            << c.seconds << " s";
        EXPECT_EQ(port.ticks(), c.ticks_passed) << c.seconds << " s";
    }
}

TEST(KeyReaders, TimeoutReturnsAKeyThatArrivesInTime) {
    bios::ScopedMemoryPort port;
    port.push_key(0x1C0D, 30); // due after 30 ticks; the wait for 2 s lasts 37
    EXPECT_EQ(kbd_get_key_timeout(2, KEY_ESC), KEY_ENTER);
    EXPECT_EQ(port.ticks(), 30u);

    port.push_key(0x1C0D, 100); // too late for 1 s (19 ticks from 30)
    EXPECT_EQ(kbd_get_key_timeout(1, KEY_ESC), KEY_ESC);
    EXPECT_EQ(port.ticks(), 49u);
    // The timed wait ended on its default without touching the late key, which stays queued.
    EXPECT_EQ(port.keys_left(), 1u);
}

TEST(KeyReaders, IdleCallbackRunsAtEveryTickChangeAndItsAnswerIsTheKey) {
    bios::ScopedMemoryPort port;
    int calls = 0;
    // With no key queued, only the callback can end the wait: it answers 0 four times, which means
    // go on, and 250 at the fifth tick change.
    const KeyCode key = kbd_wait_key_idle([&calls] { return ++calls == 5 ? 250 : 0; });
    EXPECT_EQ(key, 250u);
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(port.ticks(), 5u);
}

TEST(KeyReaders, FlushDiscardsOnlyWaitingKeys) {
    bios::ScopedMemoryPort port;
    port.type_ahead("abc");
    port.push_key('z');
    // Flush reads only while a key is waiting, so it takes a, b and c and stops at z.
    kbd_flush();
    EXPECT_EQ(port.keys_left(), 1u) << "a key not yet typed is not type-ahead";
    EXPECT_EQ(port.ticks(), 0u) << "flush does not wait";
}

TEST(KeyReaders, WaitAnyLeavesTheKeyButSwallowsEsc) {
    bios::ScopedMemoryPort port;
    port.push_key('q', 3);
    kbd_wait_any();
    EXPECT_EQ(port.ticks(), 3u);
    EXPECT_EQ(port.keys_left(), 1u);
    EXPECT_EQ(kbd_get_key(), static_cast<KeyCode>('q'));

    // If Esc were left in the queue, the next kbd_get_key() would return it instead of r.
    port.push_key(0x011B);
    port.push_key('r');
    kbd_wait_any();
    EXPECT_EQ(kbd_get_key(), static_cast<KeyCode>('r'));
}

TEST(KeyReaders, InstalledReadersReplaceTheLibrarysUntilRemoved) {
    bios::ScopedMemoryPort port;
    int flushes = 0;
    // The library's own loop can't return Insert, so getting KEY_INS proves which reader ran.
    kbd_install_readers({[] { return KEY_INS; }, [&flushes] { ++flushes; }});
    port.type_ahead("ab");
    EXPECT_EQ(kbd_get_key(), KEY_INS) << "the program's reader, not the library's";
    kbd_flush();
    EXPECT_EQ(flushes, 1);
    EXPECT_EQ(port.keys_left(), 2u) << "the library's flush did not run";

    // The readers are kept outside the port and outlive it. Without this call, later tests would
    // run these lambdas, one of which refers to the local flushes.
    kbd_install_readers({});
    EXPECT_EQ(kbd_get_key(), static_cast<KeyCode>('a'));
    kbd_flush();
    EXPECT_EQ(port.keys_left(), 0u);
    EXPECT_EQ(flushes, 1);
}

} // namespace
} // namespace qrv

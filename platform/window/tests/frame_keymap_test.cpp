/*
 * Checks the parts of the window code that work without SDL running: drawing a frame from the
 * video state, translating keys, and generating the speaker wave. The frame tests set up a
 * video::Video, call render_frame and look at single dots of the result. The key and speaker tests
 * call plain functions and compare what they return or write, so no display or sound device is
 * needed.
 */
#include "platform/window/frame.h"
#include "platform/window/keymap.h"
#include "platform/window/square_wave.h"

#include "platform/gfx/font.h"

#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

namespace qrv::window {
namespace {

TEST(Frame, TextCellsAreDrawnWithTheBuiltInFont) {
    video::Video v;
    v.set_mode(video::kModeText80Colour);
    // A visible cursor would paint over dots that the loops below compare.
    v.text().set_cursor_shape(video::kCursorHidden);
    v.text().set_cursor(0, 0);
    v.text().write_char_attr('A', 0x1E); // yellow on blue
    // The last cell of the 80x25 screen: its dots are columns 632 to 639 and rows 384 to 399, so
    // an error in the cell arithmetic shows here.
    v.text().set_cursor(24, 79);
    v.text().write_char_attr(0xC4, 0x8F); // blinking white frame line on black
    Frame f;
    render_frame(v, true, f);
    ASSERT_EQ(f.width, 640);
    ASSERT_EQ(f.height, 400);
    const gfx::Font& font = gfx::builtin_font_8x16();
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8; ++x) {
            const std::uint32_t want = font.dot('A', x, y) ? text_colour(14) : text_colour(1);
            ASSERT_EQ(f.at(x, y), want) << x << "," << y;
        }
    }
    // The blinking cell shows only its background in the off phase.
    Frame off;
    render_frame(v, false, off);
    int lit_on = 0, lit_off = 0;
    for (int y = 384; y < 400; ++y) {
        for (int x = 632; x < 640; ++x) {
            lit_on += f.at(x, y) == text_colour(15) ? 1 : 0;
            lit_off += off.at(x, y) == text_colour(15) ? 1 : 0;
        }
    }
    // The horizontal line character crosses the full cell, so at least one row of 8 dots is lit.
    EXPECT_GE(lit_on, 8);
    EXPECT_EQ(lit_off, 0);
}

TEST(Frame, TheCursorFollowsItsShape) {
    video::Video v;
    v.set_mode(video::kModeText80Colour);
    v.text().set_cursor(3, 5);
    // The high byte is the first scan line and the low byte the last, here 6 and 7.
    v.text().set_cursor_shape(0x0607);
    Frame f;
    render_frame(v, true, f);
    // Scan lines 6 and 7 of the 8-line cell are rows 12 to 15 of the 16-line cell.
    for (int y = 0; y < 16; ++y) {
        const bool cursor = y >= 12;
        // Row 3, column 5 starts at dot (40, 48); the test follows dot column 43 down the cell,
        // and the rows above the cursor must not have its colour.
        EXPECT_EQ(f.at(5 * 8 + 3, 3 * 16 + y) == text_colour(7), cursor) << y;
    }
}

TEST(Frame, GraphicsGoThroughThePalette) {
    video::Video v;
    v.set_mode(video::kModeVga640x480);
    // Three different values, so that swapped colour channels would show: red ends up in the
    // highest of the three bytes, giving 0x010203.
    v.graphics().set_palette_entry(5, video::Rgb{1, 2, 3});
    v.graphics().set_pixel(639, 479, 5);
    Frame f;
    render_frame(v, true, f);
    ASSERT_EQ(f.width, 640);
    ASSERT_EQ(f.height, 480);
    EXPECT_EQ(f.at(639, 479), 0x010203u);
    // The same Frame is used again on purpose: it must shrink from 480 rows to 200 with the mode.
    v.set_mode(video::kModeCga640);
    v.graphics().set_pixel(10, 199, 1);
    render_frame(v, true, f);
    EXPECT_EQ(f.height, 200);
    EXPECT_EQ(f.at(10, 199), 0xFFFFFFu);
    EXPECT_EQ(f.at(11, 199), 0u);
}

TEST(Keymap, WindowKeysGiveTheBiosWords) {
    using input::Key;
    // One key press with its modifiers and the word it must give; nullopt stands for a press that
    // queues nothing.
    struct Case {
        std::int32_t key;
        bool shift, ctrl, alt;
        std::optional<input::KeyWord> want;
    } cases[] = {
        {SDLK_ESCAPE, false, false, false, input::key_word(Key::esc)},
        {SDLK_RETURN, false, false, false, input::key_word(Key::enter)},
        {SDLK_KP_ENTER, false, false, false, input::key_word(Key::enter)},
        {SDLK_PAGEUP, false, false, false, input::key_word(Key::page_up)},
        {SDLK_PAGEDOWN, false, true, false, input::key_word(Key::page_down, input::kCtrl)},
        {SDLK_TAB, true, false, false, input::key_word(Key::tab, input::kShift)},
        {SDLK_F10, false, false, false, input::key_word(Key::f10)},
        {SDLK_F1, false, false, true, input::key_word(Key::f1, input::kAlt)},
        {SDLK_INSERT, false, false, false, input::key_word(Key::insert)},
        {SDLK_c, false, true, false, input::kWordCtrlC},
        {SDLK_a, false, true, false, input::char_key_word(1)},
        {SDLK_x, false, false, true, input::char_key_word('x', input::kAlt)},
        {SDLK_PAUSE, false, true, false, input::kWordCtrlBreak},
        {SDLK_a, false, false, false, std::nullopt}, // comes as text
        {SDLK_LSHIFT, true, false, false, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(key_press_word(c.key, c.shift, c.ctrl, c.alt), c.want) << c.key;
    }
    EXPECT_EQ(text_key_word('a'), input::char_key_word('a'));
    EXPECT_EQ(text_key_word('~'), input::char_key_word('~'));
    // Above 126 and, on the next line, below 32: both ends of the accepted range are tried.
    EXPECT_EQ(text_key_word(U'\u00e9'), std::nullopt);
    EXPECT_EQ(text_key_word('\n'), std::nullopt);
}

TEST(Speaker, ASquareWaveOfTheFrequency) {
    for (std::uint32_t hz : {440u, 880u, 1000u, 3000u}) {
        // One second of samples, so the number of periods in it equals the frequency.
        std::vector<std::int16_t> buf(speaker_sample_rate);
        std::uint32_t phase = 0;
        // Two buffers of half a second: the phase carries over.
        fill_square_wave(buf.data(), speaker_sample_rate / 2, hz, phase);
        fill_square_wave(buf.data() + speaker_sample_rate / 2, speaker_sample_rate / 2, hz, phase);
        int rises = 0;
        int high = 0;
        for (std::size_t i = 0; i < buf.size(); ++i) {
            ASSERT_TRUE(buf[i] == speaker_level || buf[i] == -speaker_level);
            high += buf[i] > 0 ? 1 : 0;
            rises += i > 0 && buf[i] > 0 && buf[i - 1] < 0 ? 1 : 0;
        }
        // The phase gains hz with each sample and wraps at 44100, so 44100 samples at 440 Hz wrap
        // 440 times, each wrap being one step from low to high.
        EXPECT_NEAR(rises, static_cast<int>(hz), 1) << hz << " Hz over one second";
        // The halves need not be exactly equal: at 3000 Hz the phase repeats after 147 samples, 74
        // of them high, which makes 22200 instead of 22050. The tolerance is 441.
        EXPECT_NEAR(high, speaker_sample_rate / 2, speaker_sample_rate / 100) << hz;
    }
    // Filled with 7 so that the zeros below must have been written by the call.
    std::vector<std::int16_t> quiet(100, 7);
    std::uint32_t phase = 0;
    fill_square_wave(quiet.data(), 100, 0, phase);
    for (std::int16_t s : quiet) {
        EXPECT_EQ(s, 0);
    }
}

} // namespace
} // namespace qrv::window

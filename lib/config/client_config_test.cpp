/*
 * Checks the byte layout of the stored configuration, the bounded text helpers and the colour
 * rules of the display types. The layout tests encode a known record or send a patterned one
 * through decode and encode. The colour and menu tests touch g_config_state, so they run in a
 * fixture that resets it around each test. A lambda stands in for the pop-up menu and records what
 * it was asked.
 */
#include "lib/config/client_config.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

namespace qrv {
namespace {

using ConfigBytes = std::array<std::uint8_t, kClientConfigSize>;

// Because 7 is odd, the values repeat only after 256 bytes, and neighbours always differ (3, 10,
// 17 and so on). A field moved by a few bytes therefore shows up as a mismatch.
ConfigBytes patterned_record() {
    ConfigBytes bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>((i * 7 + 3) & 0xFF);
    return bytes;
}

// Each field sits at its stored offset, little-endian.
TEST(ClientConfigLayout, FieldsAtTheirOffsets) {
    ConfigBytes bytes{};
    ClientConfig c;
    c.header.total = 869;
    // 0x02B3 is 691, the value of kClientConfigVersion.
    c.header.second = 0x02B3;
    c.header.set_tag("QRVCLNT");
    c.header.month = 12;
    c.header.year = 2026;
    // The first and last lines pin down the whole array: the sixth starts at 15 + 5 * 76 = 395.
    config_set_text(c.cover[0], "Line one");
    config_set_text(c.cover[5], "Line six");
    // From here on each word has two different bytes and no two words are alike, so swapped bytes
    // and swapped fields both fail the comparison.
    c.display_type = 0x0102;
    c.colour_screen = 0x0304;
    c.colour_backdrop = 0x0506;
    c.colour_479 = 0x0708;
    c.colour_481 = 0x090A;
    c.colour_popup = 0x0B0C;
    c.colour_bar_menu = 0x0D0E;
    c.colour_message = 0x0F10;
    c.colour_help_box = 0x1112;
    c.created = 0x1314;
    c.colour_help_2 = 0x1516;
    c.colour_help_1 = 0x1718;
    c.output_option = 0x191A;
    config_set_text(c.personalization, "Personal");
    c.print_quality = 0x1B;
    c.output_dest = 0x1C1D;
    config_set_text(c.output_name, "LPT2");
    config_set_text(c.prepared_for, "Prepared");
    c.rtv_word = 0x1E1F;
    config_encode(c, bytes);

    auto u16 = [&](std::size_t off) { return get_u16(bytes, off); };
    // Reads up to the first NUL, which the zero fill of config_set_text provides.
    auto text = [&](std::size_t off) { return std::string(reinterpret_cast<char*>(&bytes[off])); };
    EXPECT_EQ(u16(0), 869);
    EXPECT_EQ(u16(2), 0x02B3);
    // The tag takes offsets 4 to 10 and the month follows at 11 with no NUL between them, so the
    // length is given explicitly.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&bytes[4]), 7), "QRVCLNT");
    EXPECT_EQ(u16(11), 12);
    EXPECT_EQ(u16(13), 2026);
    EXPECT_EQ(text(15), "Line one");
    EXPECT_EQ(text(395), "Line six");
    const struct {
        std::size_t offset;
        std::uint16_t value;
    } words[] = {{471, 0x0102}, {475, 0x0304}, {477, 0x0506}, {479, 0x0708}, {481, 0x090A},
                 {483, 0x0B0C}, {485, 0x0D0E}, {487, 0x0F10}, {489, 0x1112}, {491, 0x1314},
                 {517, 0x1516}, {519, 0x1718}, {521, 0x191A}, {613, 0x1C1D}, {706, 0x1E1F}};
    for (const auto& w : words)
        EXPECT_EQ(u16(w.offset), w.value) << w.offset;
    EXPECT_EQ(bytes[471], 0x02); // low byte first
    EXPECT_EQ(text(523), "Personal");
    EXPECT_EQ(bytes[554], 0x1B);
    EXPECT_EQ(text(615), "LPT2");
    EXPECT_EQ(text(680), "Prepared");
    // Everything not set is zero, the reserved stretches included.
    for (std::size_t off : {473u, 474u, 493u, 516u, 555u, 612u, 708u, 868u})
        EXPECT_EQ(bytes[off], 0) << off;
}

// Reading and writing back keeps every byte, reserved ones included; only the last byte of a
// text field is forced to NUL.
TEST(ClientConfigLayout, RoundTripKeepsReservedBytes) {
    auto bytes = patterned_record();
    const ClientConfig c = config_decode(bytes);
    ConfigBytes out;
    // A filler other than zero lets a stretch that the encoder skipped stand out from the pattern
    // and from the forced NULs.
    out.fill(0xEE);
    config_encode(c, out);
    // Each entry is a text field's offset plus its size minus one: 15 + 76 - 1 = 90 for the first
    // cover line, 680 + 26 - 1 = 705 for prepared_for.
    const std::size_t text_ends[] = {90, 166, 242, 318, 394, 470, 553, 679, 705};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bool is_end = false;
        for (std::size_t e : text_ends)
            is_end = is_end || e == i;
        EXPECT_EQ(out[i], is_end ? 0 : bytes[i]) << "offset " << i;
    }
    EXPECT_LE(config_text(c.cover[0]).size(), 75u);
}

TEST(ClientConfigText, BoundedAndTerminated) {
    std::array<char, 5> field;
    // With no NUL in the field, config_text has to stop at the array's end and return all five
    // characters.
    field.fill('x');
    EXPECT_EQ(config_text(field), "xxxxx");
    // Eight characters are cut to N - 1 = 4, which leaves room for the NUL.
    config_set_text(field, "abcdefgh");
    EXPECT_EQ(config_text(field), "abcd");
    EXPECT_EQ(field[4], '\0');
    // The shorter text must also clear the old "bcd" behind it, not just end after one character.
    config_set_text(field, "a");
    EXPECT_EQ(field[1], '\0');
    EXPECT_EQ(field[3], '\0');
}

// The member order matters: slots_of and the expected rows below fill this by position. The first
// ten come from the configuration, the last three from the program colour words.
struct Slots {
    std::uint16_t screen, backdrop, s479, s481, popup, bar, message, help_box, help_2, help_1;
    std::uint16_t field, del, show;
};

Slots slots_of(const ClientConfig& c) {
    return {c.colour_screen,    c.colour_backdrop, c.colour_479,     c.colour_481,
            c.colour_popup,     c.colour_bar_menu, c.colour_message, c.colour_help_box,
            c.colour_help_2,    c.colour_help_1,   g_field_colour,   g_delete_colour,
            g_show_setup_colour};
}

// The type is only printed with a failure, to tell which table row it came from. EXPECT lets one
// run report every slot that differs.
void expect_slots(const Slots& a, const Slots& b, int type) {
    EXPECT_EQ(a.screen, b.screen) << type;
    EXPECT_EQ(a.backdrop, b.backdrop) << type;
    EXPECT_EQ(a.s479, b.s479) << type;
    EXPECT_EQ(a.s481, b.s481) << type;
    EXPECT_EQ(a.popup, b.popup) << type;
    EXPECT_EQ(a.bar, b.bar) << type;
    EXPECT_EQ(a.message, b.message) << type;
    EXPECT_EQ(a.help_box, b.help_box) << type;
    EXPECT_EQ(a.help_2, b.help_2) << type;
    EXPECT_EQ(a.help_1, b.help_1) << type;
    EXPECT_EQ(a.field, b.field) << type;
    EXPECT_EQ(a.del, b.del) << type;
    EXPECT_EQ(a.show, b.show) << type;
}

// Cases that use the module's state start from the state at program start (no colours saved,
// no display change) and leave it so.
struct ConfigStateTest : ::testing::Test {
    // The constructor runs before each test body and the destructor after it, even when an
    // expectation failed, so no saved colours leak into the next test.
    ConfigStateTest() { g_config_state.reset(); }
    ~ConfigStateTest() override { g_config_state.reset(); }
};
using DisplayColours = ConfigStateTest;
using DisplayTypeMenu = ConfigStateTest;

TEST_F(DisplayColours, TableByDisplayType) {
    const struct {
        std::uint16_t type;
        Slots expected;
    } cases[] = {
        {0, {0x07, 0x70, 0x70, 0x70, 0x70, 0x70, 0x70, 0x70, 0x70, 0x0F, 0x70, 0x70, 0x07}},
        {1, {0x1B, 0x1E, 0x30, 0x30, 0x21, 0x71, 0x4E, 0x30, 0x71, 0x1F, 0x1F, 0x47, 0x5F}},
        // LCD and any other value leave the help viewer's two attributes as they were.
        {2, {0x07, 0x70, 0x70, 0x70, 0x70, 0x70, 0x70, 0x70, 0xAB, 0xCD, 0x70, 0x70, 0x07}},
        {9, {0x07, 0x70, 0x70, 0x70, 0x70, 0x70, 0x70, 0x70, 0xAB, 0xCD, 0x70, 0x70, 0x07}},
    };
    // The state is reset per test, not per row, so only the first row makes a save. The rows stay
    // independent because each has a fresh configuration and every branch sets all three program
    // colour words.
    for (const auto& c : cases) {
        ClientConfig config;
        // Values found in none of the colour tables, so an attribute left alone can be told from
        // one that was set.
        config.colour_help_2 = 0xAB;
        config.colour_help_1 = 0xCD;
        config.display_type = c.type;
        scr_set_colours(config);
        expect_slots(slots_of(config), c.expected, c.type);
    }
}

TEST_F(DisplayColours, DefaultsOnlyWhenUnsetOrMono) {
    ClientConfig c;
    c.display_type = DISPLAY_COLOR;
    scr_default_colours(c, false); // colour_screen 0: monochrome defaults whatever the type
    EXPECT_EQ(c.colour_screen, 0x07);
    // The defaults give 0x07 here, while scr_set_colours gives 0x70 for the monochrome type, so
    // this shows which of the two ran.
    EXPECT_EQ(c.colour_backdrop, 0x07);
    EXPECT_EQ(c.colour_message, 0x70);
    EXPECT_EQ(c.colour_help_2, 0x70);
    EXPECT_EQ(c.colour_help_1, 0x5F);

    ClientConfig set;
    set.colour_screen = 0x1B;
    set.colour_message = 0x4E;
    scr_default_colours(set, false);
    EXPECT_EQ(set.colour_screen, 0x1B);
    EXPECT_EQ(set.colour_message, 0x4E);
    scr_default_colours(set, true);
    EXPECT_EQ(set.colour_screen, 0x07);
    EXPECT_EQ(set.colour_message, 0x70);
}

TEST_F(DisplayColours, FirstSetSavesAndRestorePutsBack) {
    ClientConfig c;
    scr_restore_colours(c); // no save yet: nothing
    EXPECT_EQ(c.colour_screen, 0);
    c.colour_screen = 0x11;
    c.colour_backdrop = 0x22;
    c.colour_help_1 = 0x33;
    c.display_type = DISPLAY_COLOR;
    scr_set_colours(c);
    c.display_type = DISPLAY_MONO;
    scr_set_colours(c); // second call: no new save
    EXPECT_EQ(c.colour_screen, 0x07);
    scr_restore_colours(c);
    EXPECT_EQ(c.colour_screen, 0x11);
    EXPECT_EQ(c.colour_backdrop, 0x22);
    EXPECT_EQ(c.colour_help_1, 0x33);
    // This slot was 0 at the first call, and restoring brings that back as faithfully as a set
    // colour, replacing the 0x70 of the monochrome type.
    EXPECT_EQ(c.colour_popup, 0);

    // A new run (the state reset) has no save to put back.
    g_config_state.reset();
    ClientConfig next;
    next.colour_screen = 0x44;
    scr_restore_colours(next);
    EXPECT_EQ(next.colour_screen, 0x44);
}

TEST_F(DisplayTypeMenu, ChoiceSetsColoursAndEscKeepsThem) {
    MenuRequest seen;
    // 99 is no display type, so the check below fails if the menu function was never called.
    std::uint16_t type_during_menu = 99;
    ClientConfig c;
    c.display_type = DISPLAY_COLOR;
    c.colour_screen = 0x1B;
    c.colour_help_2 = 0x71;
    // Builds a menu that gives a fixed answer. `answer` and `esc` are captured by value because
    // they are gone once `choose` returns; the test's own variables are captured by reference so
    // the menu can report into them.
    auto choose = [&](int answer, bool esc) {
        return [&, answer, esc](const MenuRequest& r, bool& escaped) {
            seen = r;
            type_during_menu = c.display_type;
            escaped = esc;
            return answer;
        };
    };

    // The answer 2 comes together with Esc and must be ignored, so the type stays DISPLAY_COLOR.
    scr_display_type_menu(c, false, choose(2, true));
    EXPECT_EQ(seen.lines[0], "Select Display Type");
    EXPECT_EQ(seen.lines[2], "Color     ");
    EXPECT_EQ(seen.row, 8);
    EXPECT_EQ(seen.column, 40 - 19 / 2);
    EXPECT_EQ(seen.start, 1);
    EXPECT_EQ(type_during_menu, DISPLAY_MONO);
    EXPECT_EQ(c.display_type, DISPLAY_COLOR);
    EXPECT_EQ(c.colour_screen, 0x1B);
    EXPECT_EQ(g_display_changed, 0);

    // LCD: colour_screen reset, monochrome defaults, then the LCD table; help attributes from
    // the defaults stay.
    scr_display_type_menu(c, false, choose(2, false));
    EXPECT_EQ(c.display_type, DISPLAY_LCD);
    EXPECT_EQ(c.colour_screen, 0x07);
    // This was 0x71 before the call; the 0x70 can only come from the defaults, since the LCD
    // branch does not touch it.
    EXPECT_EQ(c.colour_help_2, 0x70);
    EXPECT_EQ(c.colour_help_1, 0x5F);
    EXPECT_EQ(g_display_changed, 1);
}

} // namespace
} // namespace qrv

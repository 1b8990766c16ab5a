/*
 * Checks the mapping from a stored destination to its list index, the status text, and the chooser
 * as driven by typed keys. Keys are queued before the chooser is called, because it keeps reading
 * them until it closes; the outcome is then read back from g_config.
 */
#include "lib/output/output_dest.h"
#include "lib/output/tests/output_fixture.h"

namespace qrv {
namespace {

TEST_F(OutputFixture, DestinationIndex) {
    struct Case {
        int code;
        const char* name;
        int index;
    };
    // Code 1 wins over the name "LPT2", the unknown code 7 is handled as named, and an empty name
    // counts as a file.
    const Case cases[] = {{0, "", 0},      {1, "LPT2", 1},     {3, "lpt2", 2},
                          {3, "LPT3", 3},  {3, "com1", 4},     {3, "COM2", 5},
                          {3, "C:\\A", 6}, {7, "anything", 6}, {3, "", 6}};
    for (const auto& c : cases) {
        EXPECT_EQ(out_dest_index(c.code, c.name), c.index) << c.code << " " << c.name;
    }
}

TEST_F(OutputFixture, StatusLine) {
    g_config.output_dest = OUT_DEST_NAMED;
    config_set_text(g_config.output_name, "c:\\out.txt");
    const std::string line = out_dest_status(' ', 78);
    EXPECT_EQ(line.size(), 78u);
    EXPECT_NE(line.find("(Print to C:\\OUT.TXT)"), std::string::npos);
    EXPECT_EQ(config_text(g_config.output_name), "c:\\out.txt") << "only the shown text changes";

    g_config.output_dest = OUT_DEST_SCREEN;
    EXPECT_NE(out_dest_status(' ', 78).find("(Illustration directed to Screen)"),
              std::string::npos);
    g_config.output_dest = OUT_DEST_LPT1;
    EXPECT_NE(out_dest_status(' ', 78).find("(Print to DEFAULT or unsupported printer (LPT1))"),
              std::string::npos);
    g_config.output_dest = OUT_DEST_NAMED;
    config_set_text(g_config.output_name, "COM2");
    // The first closing parenthesis ends the port and the second the whole text; the printer name
    // before them is not checked.
    EXPECT_NE(out_dest_status(' ', 78).find("(COM2))"), std::string::npos);
}

TEST_F(OutputFixture, ChooserLettersAndChoices) {
    struct Case {
        const char* name;
        bool with_screen;
        std::uint16_t dest;
        const char* start_name;
        std::string keys;
        std::uint16_t result;
        const char* result_name;
    };
    // In the first case the stored Screen is not listed, so the bar starts on item 0, the printer.
    // P then searches from 1 and wraps through the six items back to 0.
    const Case cases[] = {
        {"P selects the printer", false, OUT_DEST_SCREEN, "", "P\r", OUT_DEST_LPT1, ""},
        {"C on COM1 moves to COM2", false, OUT_DEST_NAMED, "COM1", "C\r", OUT_DEST_NAMED, "COM2"},
        {"L on LPT3 wraps to LPT2", true, OUT_DEST_NAMED, "LPT3", "L\r", OUT_DEST_NAMED, "LPT2"},
        {"S selects the screen", true, OUT_DEST_LPT1, "", "s\r", OUT_DEST_SCREEN, ""},
        {"Esc changes nothing", true, OUT_DEST_LPT1, "", "\x1b", OUT_DEST_LPT1, ""},
    };
    for (const auto& c : cases) {
        g_config.output_dest = c.dest;
        config_set_text(g_config.output_name, c.start_name);
        screen.port.type(c.keys);
        if (c.with_screen) {
            out_choose_destination();
        } else {
            out_choose_print_dest();
        }
        EXPECT_EQ(g_config.output_dest, c.result) << c.name;
        EXPECT_EQ(config_text(g_config.output_name), c.result_name) << c.name;
        EXPECT_EQ(win_depth(), 0) << c.name;
    }
}

TEST_F(OutputFixture, FileChoiceWithEscKeepsTheListOpen) {
    g_config.output_dest = OUT_DEST_LPT1;
    screen.port.type("F\r"); // File...
    key(KEY_ESC);            // leaves the name window
    bool list_open_after = false;
    screen.port.on_wait = [&] {
        // The queue is empty only once F, Enter and the first Esc have been read, so this wait
        // shows the screen after the name window closed. The second Esc is added here because the
        // list must still be waiting when its title is looked for.
        if (screen.port.keys_left() == 0 && !list_open_after) {
            list_open_after = screen.port.text().find("Print To") != std::string::npos;
            key(KEY_ESC); // now leaves the list
        }
    };
    out_choose_destination();
    EXPECT_TRUE(list_open_after);
    EXPECT_EQ(g_config.output_dest, OUT_DEST_LPT1);
}

} // namespace
} // namespace qrv

/*
 * Replays short scripts of calls on a PlainText writer and compares the bytes it emits with an
 * exact expected string. A table row holds a list of steps; run() feeds them in order to a writer
 * made for that row alone, so no margin, width or line state passes between rows. The steps mix
 * bytes sent through put() with direct calls, since both can end a line or return the carriage.
 */
#include "platform/printers/plain_text.h"

#include <gtest/gtest.h>

#include <string>

namespace qrv::printers {
namespace {

struct Step {
    // The kind decides which field run() reads; the table still fills in all three, with "" or 0
    // for those ignored.
    enum Kind { Put, Newline, Cr, Tab, Margin, Wide, Narrow, Reset } kind;
    std::string text; // for Put
    int n = 0;        // for Tab and Margin
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    std::string expected;
};

std::string run(const std::vector<Step>& steps) {
    std::string out;
    // Declared after out, because its callback keeps a reference to out and writes there
    // throughout the script.
    PlainText t([&out](std::uint8_t b) { out.push_back(static_cast<char>(b)); });
    for (const Step& s : steps) {
        switch (s.kind) {
        case Step::Put:
            for (char c : s.text) {
                t.put(static_cast<std::uint8_t>(c));
            }
            break;
        case Step::Newline:
            t.newline();
            break;
        case Step::Cr:
            t.carriage_return();
            break;
        case Step::Tab:
            t.tab(s.n);
            break;
        case Step::Margin:
            t.set_margin(s.n);
            break;
        case Step::Wide:
            t.set_wide(true);
            break;
        case Step::Narrow:
            t.set_wide(false);
            break;
        case Step::Reset:
            t.reset();
            break;
        }
    }
    return out;
}

TEST(PlainText, LinesLeaveAsMarginTextCarriageReturnLineFeed) {
    // Margins stay pending until something printable arrives, so blank lines and control codes
    // come out without one. A tab on a used line returns first and counts from the margin: margin
    // 2 and tab 3 give "\r" and five spaces before the C. The escape row splits its literal
    // because "\x1bA" would read as a single hex escape.
    const Case cases[] = {
        {"margin five", {{Step::Margin, "", 5}, {Step::Put, "AB\r\n", 0}}, "     AB\r\n"},
        {"wide spaces out",
         {{Step::Margin, "", 5}, {Step::Wide, "", 0}, {Step::Put, "AB\r\n", 0}},
         "     A B \r\n"},
        {"line feed alone gets its carriage return", {{Step::Put, "AB\n", 0}}, "AB\r\n"},
        {"form feed too", {{Step::Put, "AB\f", 0}}, "AB\r\f"},
        {"repeated returns collapse", {{Step::Put, "AB\r\r\r\n", 0}}, "AB\r\n"},
        {"return at line start writes nothing", {{Step::Put, "\r\rX", 0}}, "X"},
        {"blank line has no margin",
         {{Step::Margin, "", 3}, {Step::Put, "\n\nX", 0}},
         "\r\n\r\n   X"},
        {"control characters take no margin",
         {{Step::Margin, "", 2},
          {Step::Put,
           "\x1b"
           "A",
           0}},
         "\x1b  A"},
        {"wide does not space control codes",
         {{Step::Wide, "", 0}, {Step::Put, "\x07", 0}},
         "\x07"},
        {"newline ends the line", {{Step::Put, "AB", 0}, {Step::Newline, "", 0}}, "AB\r\n"},
        {"newline at line start", {{Step::Newline, "", 0}}, "\r\n"},
        {"newline after a return", {{Step::Put, "AB\r", 0}, {Step::Newline, "", 0}}, "AB\r\n"},
        {"tab on a fresh line",
         {{Step::Margin, "", 2}, {Step::Put, "AB", 0}, {Step::Tab, "", 3}, {Step::Put, "C", 0}},
         "  AB\r     C"},
        {"tab at line start", {{Step::Tab, "", 2}, {Step::Put, "C", 0}}, "  C"},
        {"reset clears margin and wide",
         {{Step::Margin, "", 4}, {Step::Wide, "", 0}, {Step::Reset, "", 0}, {Step::Put, "AB", 0}},
         "AB"},
        {"negative margin is none", {{Step::Margin, "", -3}, {Step::Put, "A", 0}}, "A"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.steps), c.expected) << c.name;
    }
}

} // namespace
} // namespace qrv::printers

/*
 * Draws what surrounds the editor's text fields and reads its keys, all through the shared
 * graphics kit and the BIOS port. Each drawing function picks its sizes and colours by whether the
 * display has 16 colours; the other branch serves the 640x200 display. The kit's drawing and text
 * settings are shared state: fills and markers put the drawing settings back, while bio_text
 * leaves its text settings in place. The message box and the help overlay therefore save the
 * settings and the pixels beneath them, run until a key ends them, and restore both.
 */
#include "bio/bio_screen.h"

#include "lib/bios/bios_port.h"
#include "lib/bios/keyboard.h"
#include "platform/gfx/kit.h"

#include <algorithm>

namespace qrv::bio {

using qrv::gfx::kit;
namespace gfx = qrv::gfx;

namespace {

bool sixteen_colours() {
    return kit().colours() == 16;
}

} // namespace

int bio_get_key() {
    return qrv::kbd_convert(qrv::bios::port().read_key());
}

void bio_flush_keys() {
    while (qrv::bios::port().key_waiting()) {
        qrv::bios::port().read_key();
    }
}

void bio_beep() {
    kit().tone(880, 15);
    // Dropping the waiting keys keeps a held key from setting off a long run of beeps.
    bio_flush_keys();
}

void bio_fill(int x1, int y1, int x2, int y2, int colour, int pattern) {
    gfx::DrawState& d = kit().draw();
    // A full copy, because d refers to the kit's live settings; assigning it back at the end
    // undoes every change made for this fill.
    const gfx::DrawState saved = d;
    d.fill_colour = colour;
    d.fill_pattern = pattern;
    // With pattern 1 the background equals the fill colour, so the area comes out in one colour;
    // any other pattern mixes the colour with 0.
    d.background = pattern == 1 ? colour : 0;
    d.write_mode = gfx::WriteMode::copy;
    kit().rectangle(x1, y1, x2, y2, gfx::filled);
    d = saved;
}

void bio_text(const gfx::Font& font, int x, int y, int halign, int valign, std::string_view s,
              int colour, int background) {
    gfx::TextState& t = kit().text();
    // The kit keeps a pointer to the font, and these settings stay after the call. The font must
    // outlive their use, and a caller that needs the old settings has to save them itself.
    t.font = &font;
    t.colour = colour;
    t.background = background;
    t.halign = halign;
    t.valign = valign;
    t.face = 0;
    kit().put_text(x, y, s);
}

void KitFieldDevice::fill(int x1, int y1, int x2, int y2, int colour) {
    bio_fill(x1, y1, x2, y2, colour);
}

void KitFieldDevice::text(int x, int y, std::string_view s, int colour, int background) {
    bio_text(font_, x, y, gfx::align_left, gfx::align_top, s, colour, background);
}

const gfx::Font& bio_builtin_font() {
    return sixteen_colours() ? gfx::builtin_font_8x16() : gfx::builtin_font_8x8();
}

void bio_draw_marker(int row, MarkerLook look, bool shadow) {
    // Alternating x and y offsets from the arrow's tip, eight points in all, the last two both at
    // the tip. With row 100 the first VGA point is (299, 91). The second table has the same x
    // values and smaller y values for the 200-row display.
    static const int vga[] = {-13, -9, -13, -4, -36, -4, -36, 4, -13, 4, -13, 9, 0, 0, 0, 0};
    static const int cga[] = {-13, -5, -13, -2, -36, -2, -36, 2, -13, 2, -13, 5, 0, 0, 0, 0};
    const bool v = sixteen_colours();
    auto points = [&](int dx, int dy) {
        std::vector<int> xy;
        for (int i = 0; i < 16; i += 2) {
            xy.push_back(312 + (v ? vga[i] : cga[i]) + dx);
            xy.push_back(row + (v ? vga[i + 1] : cga[i + 1]) + dy);
        }
        return xy;
    };
    gfx::DrawState& d = kit().draw();
    const gfx::DrawState saved = d;
    d.colour = 0;
    d.write_mode = gfx::WriteMode::copy;
    d.thickness = 1;
    d.line_style = gfx::LineStyle::solid;
    // The shadow has to be drawn first so that the marker covers all but its right and lower
    // edges.
    if (shadow) {
        d.fill_colour = 0;
        d.fill_pattern = 1;
        kit().polygon(points(2, 2), gfx::filled_outline);
    }
    // Set before the switch because the greyed look may replace the pattern; the zero background
    // is what pattern 10 mixes with.
    d.fill_pattern = 1;
    d.background = 0;
    switch (look) {
    case MarkerLook::active:
        d.fill_colour = v ? 14 : 1;
        break;
    case MarkerLook::inactive:
        d.fill_colour = v ? 4 : 0;
        break;
    case MarkerLook::greyed:
        d.fill_colour = v ? 7 : 1;
        // Without a grey to use, the two-colour display shows this look as a pattern of colour 1
        // on 0, which sets it apart from the plain active and inactive fills.
        d.fill_pattern = v ? 1 : 10;
        break;
    }
    kit().polygon(points(0, 0), gfx::filled_outline);
    d = saved;
}

void bio_page_indicator(int page, int count, int page_colour) {
    const gfx::Font& f = bio_builtin_font();
    // page counts from 0. Page 0 of 2 reads " Page 1 of 2 "; page 2 with a count of 2 lies past
    // the last one and reads " New Page 3 ".
    const std::string s = page + 1 > count ? " New Page " + std::to_string(count + 1) + " "
                                           : " Page " + std::to_string(page + 1) + " of " +
                                                 std::to_string(count) + " ";
    const int bottom = kit().height() - 1;
    // Clears a strip one text line high across the left half first, since the new text may be
    // shorter than the one it replaces. With 480 rows and the 16-dot font that is rows 464 to 479.
    bio_fill(0, bottom - f.height() + 1, 319, bottom, page_colour);
    if (sixteen_colours()) {
        bio_text(f, 320, bottom, gfx::align_right, gfx::align_bottom, s, 14, 1);
    } else {
        bio_text(f, 320, bottom, gfx::align_right, gfx::align_bottom, s, page_colour, 0);
    }
}

void bio_message_box(const std::vector<std::pair<int, std::string>>& lines) {
    std::vector<std::pair<int, std::string>> all = lines;
    all.emplace_back(line_centre, "Press any key to continue");
    const bool v = sixteen_colours();
    const gfx::Font& f = bio_builtin_font();
    std::size_t longest = 0;
    for (const auto& l : all) {
        longest = std::max(longest, l.second.size());
    }
    const int lh = v ? 20 : 10;
    // Both built-in fonts are 8 dots wide. Lines are not wrapped, so the longest one sets the
    // width, and the prompt's 25 characters make it at least 200 dots.
    const int width = 8 * static_cast<int>(longest);
    // The 2 stands for an empty row at the top and the prompt's row. Two lines on VGA give 20 * 4
    // = 80 dots, which puts the top at (479 - 80) / 3 = 133, above the middle of the screen.
    const int height = lh * (static_cast<int>(lines.size()) + 2);
    const int left = (639 - width) / 2;
    const int top = ((v ? 479 : 199) - height) / 3;
    // Must cover everything drawn below: the box, its shadow 8 dots right and down, and one dot
    // more on each side. A larger box or shadow needs a larger rectangle here, or traces stay on
    // the screen.
    const gfx::Rect under{left - 1, top - 1, left + width + 9, top + height + 9};
    const gfx::Bitmap saved = kit().save_rect(under);
    const gfx::GraphicsState state = kit().save_state();
    gfx::DrawState& d = kit().draw();
    if (v) {
        // The shadow goes down before the box, which then covers most of it.
        bio_fill(left + 8, top + 8, left + width + 8, top + height + 8, 0);
    }
    d.colour = v ? 14 : 0;
    d.fill_colour = v ? 4 : 1;
    d.fill_pattern = 1;
    d.thickness = 1;
    d.line_style = gfx::LineStyle::solid;
    d.write_mode = gfx::WriteMode::copy;
    kit().rectangle(left, top, left + width, top + height, gfx::filled_outline);
    const int fg = v ? 15 : 0;
    const int bg = v ? 4 : 1;
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Text rows start one line height below the top, and each text is centred in its row: with
        // 20-dot rows and the 16-dot font it sits 2 dots down.
        const int y = top + lh * (static_cast<int>(i) + 1) + (lh - f.height()) / 2;
        const auto& [align, text] = all[i];
        if (align == line_centre) {
            bio_text(f, left + width / 2, y, gfx::align_centre, gfx::align_top, text, fg, bg);
        } else if (align == line_right) {
            bio_text(f, left + width, y, gfx::align_right, gfx::align_top, text, fg, bg);
        } else {
            bio_text(f, left, y, gfx::align_left, gfx::align_top, text, fg, bg);
        }
    }
    // Keys typed before the box appeared are dropped, or one of them would close it unread.
    bio_flush_keys();
    bio_get_key();
    kit().restore_state(state);
    kit().restore_rect(saved, under.x1, under.y1);
}

void bio_error_box(const std::string& message) {
    bio_message_box({{line_centre, "ERROR!"}, {line_centre, message}});
}

// bio_help_overlay cuts each entry to 37 characters and breaks screens by entry count alone, so a
// longer line loses its end and an added line shifts every later screen break.
const std::vector<std::string_view> BIO_HELP_LINES = {
    "This program allows you to",
    "customize the biographical",
    "information for Agent Bio",
    "presentations. ",
    "",
    "Four pages of information are",
    "available: \"Career\", \"Education\",",
    "\"Civic and Community Activities\",",
    "and \"What You Can Expect From Me\".",
    "Use the Page Up and Page Down keys",
    "to move between these pages. Each",
    "page appears as a heading followed",
    "by the detail text that you enter.",
    "All headings will be shown in this",
    "program, but if you leave the",
    "detail text blank, the entire page",
    "will be omitted in the",
    "presentations.",
    "",
    "When you first run this program,",
    "the first (Career) page is shown.",
    "Above this page are two additional",
    "sections for your name and",
    "designations.  The cursor will be",
    "located at the beginning of the",
    "name section, which should already",
    "have the correct name. If this is",
    "correct, press Tab to move to the",
    "Designations section, and enter any",
    "appropriate letters or titles. This",
    "section may be left blank. Press",
    "Tab again to enter the detail text",
    "for the Career page. (You may",
    "return to editing the Name or",
    "Designations by pressing shift-Tab",
    "while on the Career page.) ",
    "",
    "After you have completed the Career",
    "page, press Page Down to edit the",
    "text for the other pages. You may",
    "return to the previous page by",
    "pressing Page Up. ",
    "",
    "Press Esc to exit the program and",
    "save your biography.",
    "",
    "While editing the text in any",
    "section, the cursor (arrow) keys",
    "move the cursor in any direction",
    "within the boundaries of the text.",
    "The Backspace key deletes the",
    "character to the left of the",
    "cursor, and the Delete key deletes",
    "the character to the right. Text is",
    "wrapped to the next line",
    "automatically, or you can use the",
    "Enter key to end a line and start a",
    "new line, or to insert a blank",
    "line. When you enter text, it is",
    "inserted to the left of the cursor:",
    "there is no overtype mode.",
    "",
    "The text appears in this program",
    "much as it will in the screen",
    "presentation, except that gaps will",
    "be closed up to improve appearance,",
    "and blank lines before and after",
    "(but not within) text will be",
    "removed.",
};

void bio_help_overlay(int page_colour) {
    const bool v = sixteen_colours();
    const gfx::Font& f = bio_builtin_font();
    const int e = kit().height();
    const int h = f.height() + (v ? 0 : 1);
    const gfx::Rect half{0, 0, 319, e - 1};
    const gfx::Bitmap saved = kit().save_rect(half);
    const gfx::GraphicsState state = kit().save_state();
    bio_fill(0, 0, 319, e - 1, page_colour);
    // Leaves two and a half text lines at the bottom for the key bar. With 480 rows the panel ends
    // at 480 - 40 = 440 and the two prompts start at 448 and 464; with 200 rows it ends at 178 and
    // they start at 184 and 192.
    const int panel_bottom = e - 5 * h / 2;
    bio_fill(4, 4, 316, panel_bottom, v ? 15 : page_colour);
    bio_fill(4, panel_bottom + 1, 316, e - 1, v ? 5 : 0);
    const int rows = e / f.height();
    const int bar_fg = v ? 15 : 1;
    const int bar_bg = v ? 5 : 0;
    bio_text(f, 0, (rows - 2) * f.height(), gfx::align_left, gfx::align_top,
             "   Press Page Down / Page Up for More   ", bar_fg, bar_bg);
    bio_text(f, 0, (rows - 1) * f.height(), gfx::align_left, gfx::align_top,
             "     Press ESC to Continue Editing      ", bar_fg, bar_bg);
    // Text starts one row down, so 26 rows of 16 dots end at 431 and 18 rows of 8 dots at 151,
    // both inside the panel.
    const int per_screen = v ? 26 : 18;
    const int total = static_cast<int>(BIO_HELP_LINES.size());
    const int fg = v ? 1 : 0;
    const int bg = v ? 15 : page_colour;
    int first = 0;
    for (;;) {
        for (int i = 0; i < per_screen; ++i) {
            std::string line = first + i < total ? std::string(BIO_HELP_LINES[first + i]) : "";
            // Padding with spaces wipes what the previous screen left in the row, also for rows
            // past the end of the text. From x = 16, 37 cells reach 312, within the panel's edge
            // at 316.
            line.resize(37, ' ');
            bio_text(f, 2 * 8, (1 + i) * f.height(), gfx::align_left, gfx::align_top, line, fg, bg);
        }
        const int key = bio_get_key();
        if (key == kKeyEsc) {
            break;
        }
        if (key == kKeyPgUp && first > 0) {
            first = std::max(first - per_screen, 0);
        } else if (key == kKeyPgDn && first + per_screen < total) {
            first += per_screen;
        } else {
            bio_beep();
        }
    }
    kit().restore_state(state);
    kit().restore_rect(saved, 0, 0);
}

void bio_cga_legend(const gfx::Font& heading_font, int name_row, int designations_row,
                    int detail_row) {
    const gfx::Font& f = bio_builtin_font();
    // Each block is centred on its section's marker row, unless that would cover the block
    // above it; then it follows that block.
    int free_from = 0;
    // Blocks must be drawn from top to bottom, because each call moves free_from below its own
    // last line for the next one.
    auto block = [&](int row, const char* title, const char* l1, const char* l2) {
        // With a 14-dot heading font and the 8-dot built-in font, a block at row 20 starts at 13
        // and sets free_from to 47. A next block at row 50 would start at 43 and is pushed down to
        // 47.
        int y = std::max(row - heading_font.height() / 2, free_from);
        bio_text(heading_font, 160, y, gfx::align_centre, gfx::align_top, title, 0, 1);
        y += heading_font.height() + 1;
        bio_text(f, 160, y, gfx::align_centre, gfx::align_top, l1, 0, 1);
        y += f.height() + 1;
        bio_text(f, 160, y, gfx::align_centre, gfx::align_top, l2, 0, 1);
        free_from = y + f.height() + 2;
    };
    block(name_row, "Your Name", "Enter your name,", "up to two lines");
    block(designations_row, "Designations", "Enter any letters or titles.",
          "(e.g. CLU, ChFC, FLMI)");
    block(detail_row, "Detail Text", "Enter up to seven lines", "of biographical details.");
    struct Cell {
        int col, row;
        const char* text;
        bool key;
    };
    // Columns and rows count character cells. Each explanation starts in the cell right after its
    // key: "Page Up" at column 8 is 7 long, so its text starts at 15. A changed caption needs its
    // neighbour's column changed too.
    const Cell cells[] = {
        {6, 18, "Esc", true},       {9, 18, " = Exit", false},
        {25, 18, "F1", true},       {27, 18, " = Help", false},
        {8, 20, "Page Up", true},   {15, 20, " = Previous Page", false},
        {6, 21, "Page Down", true}, {15, 21, " = Next Page", false},
        {12, 22, "Tab", true},      {15, 22, " = Next Section", false},
        {6, 23, "Shift", true},     {11, 23, "+", false},
        {12, 23, "Tab", true},      {15, 23, " = Previous Section", false},
    };
    for (const Cell& c : cells) {
        // Key names are drawn in reversed colours, 1 on 0, to stand out from the explanations in 0
        // on 1.
        bio_text(f, c.col * 8, c.row * f.height(), gfx::align_left, gfx::align_top, c.text,
                 c.key ? 1 : 0, c.key ? 0 : 1);
    }
}

} // namespace qrv::bio

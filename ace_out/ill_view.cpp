/*
 * Displays one life illustration read-only, with its main data above a window of ten year rows.
 * ill_view_details loads the node's file into g_ill_scratch, opens its own window over the list
 * and loops on keys; ill_view_scroll turns a key into a new first row without drawing, and
 * draw_fields repaints only when that row changes. Years without a value end the scrolling.
 */
#include "ace_out/ill_view.h"

#include "ace_out/ill_list_dialog.h"
#include "lib/bios/keyboard.h"
#include "lib/bios/timer.h"
#include "lib/bios/video.h"
#include "lib/config/client_config.h"
#include "lib/form/form_engine.h"
#include "lib/help/help_viewer.h"
#include "lib/menu/menus.h"
#include "lib/text/txt_format.h"
#include "lib/window/message_box.h"
#include "lib/window/window_text.h"
#include "source/ace_plan/ace_help_topics.h"
#include "source/illustration/load_by_extension.h"

#include <algorithm>

namespace qrv {

namespace {

constexpr int kVisibleYears = 10;
constexpr int kLastRow = static_cast<int>(kIllustrationYears) - 1;

// A year row that shows nothing: beyond the table or without a year.
bool blank_row(const PolicyIllustration& ill, int row) {
    // The range test comes first and keeps the index inside Years; callers may pass rows past the
    // end, but not negative ones.
    return row > kLastRow || ill.Years[static_cast<std::size_t>(row)].Year <= 0;
}

void put(int row, int col, const std::string& text) {
    win_put_inside(row, col, text);
}

void draw_fields(const PolicyIllustration& ill, int first) {
    put(2, 2, "Product:");
    put(2, 11, txt_format("%-25.25s", ill.ProductName.view()));
    put(3, 2, "Insured:");
    put(3, 11, txt_format("%-25.25s", ill.Client.Name.view()));
    put(4, 2, "Face Amount: $");
    put(4, 16, txt_format("%,10ld", ill.FaceAmount));
    put(2, 37, "Modified Endowment:");
    put(2, 57, (ill.Options & 2) != 0 ? "Y" : "N");
    put(3, 37, "Age:");
    put(3, 42, txt_format("%2d", ill.Client.Age));
    put(3, 45, "Sex:");
    put(3, 50, txt_format("%-12.12s", ill.Client.Sex.view()));
    put(3, 63, txt_format("%-12.12s", ill.Client.RiskClass.view()));
    if (ill.InterestRate > 0) {
        put(4, 37, "Interest Rate:      %");
        put(4, 52, txt_format("%5.3ld", ill.InterestRate));
    }
    put(4, 63, txt_format("%-12.12s", ill.PremiumModeText.view()));
    for (int r = 0; r < kVisibleYears; ++r) {
        const int row = first + r;
        // A blank row is still written as 74 spaces, to wipe the year that stood there before
        // scrolling.
        std::string line(74, ' ');
        if (!blank_row(ill, row)) {
            const auto i = static_cast<std::size_t>(row);
            const PolicyYearRow& y = ill.Years[i];
            line = txt_format("%2d  %,7ld  %,8ld  %,11ld  %,11ld  %,12ld  %,11ld", y.Year,
                              y.Premium, ill.Dividends[i],
                              static_cast<std::int64_t>(y.Withdrawals) + ill.Loans[i],
                              y.SurrenderValue, y.AccumulationValue, y.DeathBenefit);
            // The columns and gaps add up to exactly 74 characters; an oversized number would
            // lengthen the line, and this cuts it back.
            line.resize(74, ' ');
        }
        put(9 + r, 2, line);
    }
}

void underline(int column, int length) {
    win_goto(8, column);
    for (int i = 0; i < length; ++i) {
        win_put_char(static_cast<char>(0xC4));
    }
}

} // namespace

int ill_view_scroll(const PolicyIllustration& ill, int first, KeyCode key, bool& beep) {
    beep = false;
    switch (key) {
    case KEY_HOME:
        return 0;
    case KEY_UP:
    case KEY_PGUP:
        if (first == 0) {
            beep = true;
            return 0;
        }
        // Stops at the top: from row 4, PgUp gives max(0, 4 - 10) = 0. The beep comes only when
        // the view is already there.
        return std::max(0, first - (key == KEY_UP ? 1 : kVisibleYears));
    case KEY_DOWN:
        // Tests the row that would become the first, so Down can go on until the last year stands
        // alone at the top.
        if (blank_row(ill, first + 1)) {
            beep = true;
            return first;
        }
        return first + 1;
    case KEY_PGDN:
        // Moves a full page only if its first row has a year: with 25 years, PgDn goes from 0 to
        // 10 to 20 and is then refused.
        if (blank_row(ill, first + kVisibleYears)) {
            beep = true;
            return first;
        }
        return first + kVisibleYears;
    case KEY_END:
        // Advances until the bottom line is blank or the last of the table. With 25 years in a
        // longer table, it stops at 16, where the bottom line is row 25. A view already further
        // down stays put.
        while (first + kVisibleYears - 1 < kLastRow && !blank_row(ill, first + kVisibleYears - 1)) {
            ++first;
        }
        return first;
    default:
        return first;
    }
}

int ill_view_details(const PickNode* node) {
    if (!node || !node->path ||
        !ill_load_by_extension(*node->path, g_ill_scratch, Messages::Silent).loaded()) {
        return 0;
    }
    // The window receives the address of this value, so it has to outlive the window; it is set
    // anew at each call.
    static std::uint16_t attr = 0;
    attr = g_config.display_type == DISPLAY_COLOR ? 0x71 : 0x70;
    Window w{WIN_TYPE_BACKDROP, 0, 0, 23, 80, &attr, nullptr, nullptr, FRAME_NONE};
    if (win_open(&w) != WIN_OK) {
        return 0;
    }
    const std::uint16_t cursor = vid_set_cursor_shape(CURSOR_HIDDEN);
    // The view draws straight from the shared scratch object, so nothing else may load into it
    // while the view is open.
    const PolicyIllustration& ill = g_ill_scratch;
    put(6, 24, "Total Loans&    Surrender  Accumulation        Death");
    put(7, 2, "Yr  Premium  Dividend  Withdrawals        Value         Value      Benefit");
    underline(2, 2);
    underline(6, 7);
    underline(15, 8);
    underline(25, 11);
    underline(39, 10);
    underline(51, 12);
    underline(65, 11);
    int first = 0;
    draw_fields(ill, first);
    scr_status_lines(" F1=Help                                           Use PgUp, PgDn, \x18\x19",
                     " ESC=Exit Illustration Values Display              to view additional years");
    for (;;) {
        const KeyCode key = kbd_get_key();
        if (key == KEY_ESC) {
            break;
        }
        if (key == KEY_F1) {
            help::help_show_default(ace::topic::kDisplayingIllustrationValues,
                                    ace::topic::kDisplayingIllustrationValues);
            continue;
        }
        bool beep = false;
        const int moved = ill_view_scroll(ill, first, key, beep);
        if (beep) {
            err_beep();
        }
        if (moved != first) {
            first = moved;
            draw_fields(ill, first);
        }
    }
    win_close();
    // The window is a local object and must be released before the function returns.
    win_free(&w);
    vid_set_cursor_shape(cursor);
    // Clears the key so the list underneath does not act on the F9 that opened the view.
    g_last_key = 0;
    return 1;
}

} // namespace qrv

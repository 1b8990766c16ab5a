/*
 * Lets the user pick an illustration or start an empty one, edit it on two form pages and take the
 * result back. Editing works on g_work, a file-level copy shared by both pages and the writer, so
 * only one edit can run at a time. The first page's field table points straight into that copy,
 * while the second page runs its own key loop over the yearly figures. Saving happens while the
 * forms are active; compacting the rows and the question about loading come after they end.
 * ill_values_edit writes to the illustration it was given only when that question gets one of its
 * two yes answers.
 */
#include "ace_out/values_editor.h"

#include "ace_out/ill_list_dialog.h"
#include "ace_out/ill_notice.h"
#include "lib/bios/keyboard.h"
#include "lib/bios/timer.h"
#include "lib/bios/video.h"
#include "lib/config/client_config.h"
#include "lib/form/field_editors.h"
#include "lib/form/form_field.h"
#include "lib/form/form_keys.h"
#include "lib/help/help_viewer.h"
#include "lib/menu/help_hook.h"
#include "lib/menu/menus.h"
#include "lib/store/store.h"
#include "lib/text/txt_format.h"
#include "lib/window/message_box.h"
#include "lib/window/window_text.h"
#include "source/ace_plan/ace_help_topics.h"
#include "source/illustration/ilx_format.h"
#include "source/illustration/ilx_write_flow.h"
#include "source/illustration/load_by_extension.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace qrv {

namespace {

// The column number indexes kGridHeadings, kFillDown and the switch in ill_values_cell, so a new
// column needs the same position in all of them.
constexpr int kColumns = 7;
constexpr int kVisibleColumns = 5;
constexpr int kVisibleRows = 10;
constexpr int kFirstGridRow = 7;

// g_basic_fields takes addresses inside this object once, at start-up. An illustration is
// therefore brought in by assigning to it, and it has to stay defined above that table.
PolicyIllustration g_work;
std::int16_t g_mec = 0;
// Set by a changed field or grid cell, and replaced by the writer's answer after each save. Esc
// starts a save only while this is true.
bool g_changed = false;
// Raised when Esc leaves with changes. The writer receives it and may alter it, and
// ill_values_edit reads what is left once the forms have ended.
bool g_ask_to_load = false;

// Positions count from 0: first_row and first_col name the top left cell in view, row and col the
// current cell. The number of rows depends on the client's age and is set when the grid starts.
struct Grid {
    int first_row = 0;
    int first_col = 0;
    int row = 0;
    int col = 0;
    int rows = 100;
} g_grid;

Window g_values_window{WIN_TYPE_BACKDROP,       0,       1,       22,        80,
                       &g_config.colour_screen, nullptr, nullptr, FRAME_NONE};

const char* const kGridHeadings[kColumns][3] = {
    {"", "Annual", "Premium"}, {"Cash", "Surrender", "Value"}, {"", "Cash Accum", "Value"},
    {"", "Death", "Benefit"},  {"", "", "W'drawals"},          {"", "", "Loans"},
    {"", "Cash", "Dividends"}};
// A true entry lets a changed cell spread to the rows below it; the surrender value, accumulation
// value and dividend columns change one cell at a time.
constexpr bool kFillDown[kColumns] = {true, false, false, true, true, true, false};

// --- questions ---------------------------------------------------------------------------

int ask(const char* const* lines, int total, int row, int start, int esc) {
    // The first line is the question, so the callers count answers from the line after it: result
    // 0 means lines[1].
    return menu_popup(lines, total, total - 1, row, -1, start, esc, &g_config.colour_popup);
}

bool ask_save() {
    static const char* const lines[] = {"Save this illustration ?", "Yes", "No"};
    return ask(lines, 3, 9, 0, 0) == 0;
}

ModifiedAnswer ask_modified() {
    static const char* const lines[] = {
        "This illustration has been modified:", "Replace the previous illustration",
        "Save as a new illustration       ", "Do not save this illustration    "};
    // The second answer line gives 1. Both the starting choice and the Esc value are 2, which
    // falls to the default and leaves the illustration unsaved.
    switch (ask(lines, 4, 8, 2, 2)) {
    case 0:
        return ModifiedAnswer::Replace;
    case 1:
        return ModifiedAnswer::SaveAsNew;
    default:
        return ModifiedAnswer::DoNotSave;
    }
}

// Hands the work copy and the flags to the writer together with the three dialogs it may need,
// then copies the two flags back, since state holds the outcome.
void run_writer() {
    IlxEditorState state{g_work, g_mec != 0, g_changed, g_ask_to_load,
                         g_last_key == KEY_F10 ? kKeyF10 : static_cast<std::uint16_t>(KEY_ESC)};
    // The writer reaches the user only through these three functions, which keeps the screen code
    // on this side.
    const IlxWriteDialogs dialogs{ask_save, ask_modified, ill_show_notice};
    const std::uint16_t key = ill_write_ilx(state, dialogs, current_name_seconds());
    g_changed = state.changed;
    g_ask_to_load = state.ask_to_load;
    // The questions read keys of their own: the key that started the save is the editor's last
    // key again (Esc still leaves), and after a failed write none (the editor stays open).
    g_last_key = key == kKeyF10 ? KEY_F10 : key == KEY_ESC ? KEY_ESC : 0;
}

// --- the basic information form -------------------------------------------------------------

int ill_values_new_client(void*);

FieldDef text_field(std::int16_t row, std::int16_t col, std::int16_t vcol, std::int16_t width,
                    char* data, const char* label, int n) {
    // The ten fields form a ring: from field 0 up leads to 9, and from field 9 down leads to 0.
    // Adding a field means changing both limits here as well as the table size and the count in
    // g_values_basic_form.
    const auto up = static_cast<std::int16_t>(n == 0 ? 9 : n - 1);
    const auto down = static_cast<std::int16_t>(n == 9 ? 0 : n + 1);
    return form_field(fld_always_true, form_pos(row, col), form_pos(row, vcol), width, data, label,
                      fld_edit_string, fld_show_text, fld_always_true_data,
                      {up, down, up, down, down}, 0, 0);
}

FieldDef typed_field(std::int16_t row, std::int16_t vcol, std::int16_t width, void* data,
                     const char* label, FieldEdit edit, FieldDisplay show, int n) {
    // Starts from a text field for the position and the links, then swaps in the data pointer and
    // the functions for its type. The edit and show functions must match the type behind data,
    // because a void pointer carries no check.
    FieldDef f = text_field(row, 15, vcol, width, nullptr, label, n);
    f.data = data;
    f.edit = edit;
    f.display = show;
    return f;
}

// The engine blanks what follows a value on its row; the rate writes its "%" after the value.
void show_rate(void* data, int width) {
    fld_show_dec3(data, width);
    win_puts("%");
}

FieldDef g_basic_fields[10] = {
    [] {
        FieldDef f = text_field(5, 15, 28, 35, g_work.Client.Name.bytes.data(), "Client Name:", 0);
        // Only the name has a check of its own, because a new name may mean that the remaining
        // client data belongs to someone else.
        f.validate = ill_values_new_client;
        return f;
    }(),
    typed_field(6, 28, 2, &g_work.Client.Age, "Age.........", fld_edit_int, fld_show_int, 1),
    text_field(7, 15, 28, 7, g_work.Client.Sex.bytes.data(), "Sex.........", 2),
    text_field(8, 15, 28, 10, g_work.Client.RiskClass.bytes.data(), "Risk Class..", 3),
    text_field(13, 15, 29, 49, g_work.ProductName.bytes.data(), "Product Name:", 4),
    typed_field(14, 42, 11, &g_work.FaceAmount, "Face Amount.............. $", fld_edit_long,
                fld_show_long, 5),
    text_field(15, 15, 42, 11, g_work.PremiumModeText.bytes.data(), "Premium Mode.............", 6),
    typed_field(16, 47, 6, &g_work.InterestRate, "Interest Rate............             %",
                fld_edit_dec3, show_rate, 7),
    typed_field(17, 52, 1, &g_work.EndOfYearAge, "End-of-year Age....(Y/N):", fld_edit_yn,
                fld_show_yn, 8),
    typed_field(18, 52, 1, &g_mec, "Modified Endowment (Y/N):", fld_edit_yn, fld_show_yn, 9),
};

// Paints only the fixed parts of the first page; the labels and values come from the field table.
void ill_values_paint() {
    win_clear();
    win_title_bar("Policy Edit", 1, 2);
    win_put_inside(2, 31, "Client Information");
    win_put_inside(10, 31, "Policy Information");
}

int ill_values_changed() {
    return g_field_changed;
}

void ill_values_keybar() {
    // Both forms share this function, so the current form decides which keys are listed.
    if (g_cur_form == &g_values_grid_form) {
        scr_status_lines(
            "F1=Help                       Ctrl-PgUp=Scroll Page Up     Ctrl-Home=1st Row",
            "F10=Save Illustration Info    Ctrl-PgDn=Scroll Page Down   Esc=Exit");
    } else {
        scr_status_lines("F1=Help",
                         "F10=Save Illustration Info                                 Esc=Exit");
    }
}

void ill_values_help() {
    if (g_cur_form == &g_values_grid_form) {
        help::help_show_default(ace::topic::kValues2, "Entering Values");
    } else {
        // Passes the current field number so that the help can open at that field; the grid has no
        // form fields and uses the plain call above.
        help::help_show(g_help_file, ace::topic::kValues1, "Entering Basic Information",
                        g_cur_field);
    }
}

// Takes the key that ended an edit. The grid loop also calls it for keys it doesn't handle itself,
// so F10 and F1 work the same on both pages.
void ill_values_after_field() {
    if (g_field_changed) {
        g_changed = true;
    }
    switch (g_last_key) {
    case KEY_ESC:
        if (g_changed) {
            // Must be set before run_writer, which copies the flag into the writer's state.
            g_ask_to_load = true;
            run_writer();
        }
        break;
    case KEY_F10:
        run_writer();
        break;
    case KEY_F1:
        ill_values_help();
        break;
    case KEY_F8:
    case KEY_F9:
        err_beep();
        break;
    default:
        ill_values_keybar();
        break;
    }
}

// Home leads to the first page and End to the grid, while PgUp and PgDn both switch to the other
// page, as there are just two.
void ill_values_page_keys() {
    FormDef* next = g_cur_form;
    switch (g_last_key) {
    case KEY_HOME:
        next = &g_values_basic_form;
        break;
    case KEY_PGUP:
    case KEY_PGDN:
        next = g_cur_form == &g_values_basic_form ? &g_values_grid_form : &g_values_basic_form;
        break;
    case KEY_END:
        next = &g_values_grid_form;
        break;
    case KEY_ESC:
        if (g_changed) {
            g_ask_to_load = true;
            run_writer();
        }
        break;
    default:
        break;
    }
    // Nothing happens when the key names the page already shown. Otherwise the form is switched,
    // the field number starts at 0 again and the exit flag ends the current form.
    if (next != g_cur_form) {
        g_cur_form = next;
        g_cur_field = 0;
        g_form_exit = 1;
    }
}

// Adds the grid's scrolling keys and '+' to the keys that end an edit; without them the loop in
// ill_values_grid would not get to act on them.
int ill_values_key_filter(KeyCode key) {
    switch (key) {
    case KEY_CTRL_PGUP:
    case '+':
    case KEY_CTRL_END:
    case KEY_CTRL_PGDN:
    case KEY_CTRL_HOME:
        return 1;
    default:
        return form_key_ends_edit(key);
    }
}

int ill_values_new_client(void*) {
    // No question is asked when the name is unchanged or the illustration has no file name, as
    // with one just created.
    if (!g_field_changed || g_work.FileName.empty()) {
        return 1;
    }
    static const char* const lines[] = {"New Client ?", "Yes", "No"};
    if (ask(lines, 3, 9, 1, 1) == 0) {
        // Clears the client's remaining data and the yearly figures but keeps the policy data,
        // such as product, face amount and rate.
        g_work.Client.Age = 0;
        g_work.Client.Sex.clear();
        g_work.Client.RiskClass.clear();
        for (std::size_t r = 0; r < kIllustrationYears; ++r) {
            g_work.Years[r] = PolicyYearRow{};
            // A fresh row has to get its year back, because the editor expects row r to carry year
            // r + 1.
            g_work.Years[r].Year = static_cast<std::int16_t>(r + 1);
        }
        g_work.Dividends.fill(0);
        g_work.Loans.fill(0);
        g_work.Values4.fill(0);
        g_work.Repayments.fill(0);
    }
    // The new name is accepted whatever the answer was.
    return 1;
}

// --- the year values grid ----------------------------------------------------------------

std::uint8_t normal_attr() {
    return static_cast<std::uint8_t>(g_config.colour_screen);
}

std::uint8_t cell_attr() {
    return g_config.display_type == DISPLAY_COLOR ? 0x1E : 0x0E;
}

int screen_row(int row) {
    // With first_row 10, grid row 12 lands on screen row 7 + 12 - 10 = 9.
    return kFirstGridRow + row - g_grid.first_row;
}

int screen_col(int col) {
    // Each column takes 12 cells. With first_col 1, column 3 starts at 15 + 2 * 12 = 39.
    return 15 + (col - g_grid.first_col) * 12;
}

void draw_row(int row) {
    const int r = screen_row(row);
    win_goto(r, 5);
    // The first number is the policy year, the second the age. For a client aged 45 the first row
    // shows 45, or 46 when EndOfYearAge is 1.
    win_printf("%3d  %3d", row + 1, g_work.Client.Age + g_work.EndOfYearAge + row);
    for (int c = g_grid.first_col; c < g_grid.first_col + kVisibleColumns; ++c) {
        win_goto(r, screen_col(c));
        win_printf("%,12ld", ill_values_cell(g_work, row, c));
    }
}

// Draws an arrow at each side where more rows or columns wait. A side with nothing more gets a
// blank, which removes an arrow left from before.
void draw_marks() {
    const std::uint8_t mark = list_highlight_attr(normal_attr());
    auto put_mark = [mark](int row, int col, bool on, char ch) {
        win_goto(row, col);
        vid_write_char_attr(on ? mark : normal_attr(), static_cast<std::uint8_t>(on ? ch : ' '));
    };
    // Codes 24, 25, 27 and 26 are the up, down, left and right arrows of the PC character set.
    put_mark(7, 2, g_grid.first_row > 0, 24);
    put_mark(16, 2, g_grid.first_row + kVisibleRows < g_grid.rows, 25);
    put_mark(17, 15, g_grid.first_col > 0, 27);
    put_mark(17, 65, g_grid.first_col + kVisibleColumns < kColumns, 26);
}

void draw_grid() {
    win_clear();
    win_title_bar("Policy Edit", 2, 2);
    win_put_inside(5, 10, "Age");
    win_put_inside(6, 5, std::string(4, '\xC4'));
    win_put_inside(6, 10, std::string(3, '\xC4'));
    for (int c = g_grid.first_col; c < g_grid.first_col + kVisibleColumns; ++c) {
        for (int h = 0; h < 3; ++h) {
            win_put_inside(3 + h, screen_col(c), txt_format("%=12s", kGridHeadings[c][h]));
        }
        win_put_inside(6, screen_col(c) + 2, std::string(10, '\xC4'));
    }
    // Older clients can have fewer than ten rows, so the loop also stops at the row count.
    for (int row = g_grid.first_row; row < std::min(g_grid.rows, g_grid.first_row + kVisibleRows);
         ++row) {
        draw_row(row);
    }
    draw_marks();
    ill_values_keybar();
}

// Colours the current cell and also the year and age of its row. The widths 3, 3 and 12 match what
// draw_row prints at these places.
void highlight(bool on) {
    const std::uint8_t attr = on ? cell_attr() : normal_attr();
    const int r = screen_row(g_grid.row);
    win_goto(r, 5);
    vid_set_cells_attr(3, attr);
    win_goto(r, 10);
    vid_set_cells_attr(3, attr);
    win_goto(r, screen_col(g_grid.col));
    vid_set_cells_attr(12, attr);
}

// Keeps the current cell visible; true when the view moved.
bool follow() {
    const Grid before = g_grid;
    if (g_grid.row < g_grid.first_row) {
        g_grid.first_row = g_grid.row;
    } else if (g_grid.row >= g_grid.first_row + kVisibleRows) {
        // Scrolls just far enough: with first_row 0, moving to row 10 gives first_row 1, so the
        // current row becomes the last one shown.
        g_grid.first_row = g_grid.row - kVisibleRows + 1;
    }
    if (g_grid.col < g_grid.first_col) {
        g_grid.first_col = g_grid.col;
    } else if (g_grid.col >= g_grid.first_col + kVisibleColumns) {
        g_grid.first_col = g_grid.col - kVisibleColumns + 1;
    }
    return before.first_row != g_grid.first_row || before.first_col != g_grid.first_col;
}

// Runs the whole grid page: edit one cell, spread and redraw the change, then move by the key that
// ended the edit. It returns only on the keys that leave the page, and g_last_key still holds that
// key for ill_values_page_keys.
int ill_values_grid() {
    g_grid = Grid{};
    // The rows run up to age 99: age 45 gives 55 rows. The clamp leaves one row for age 100 and
    // above.
    g_grid.rows = std::clamp(100 - g_work.Client.Age, 1, 100);
    draw_grid();
    for (;;) {
        highlight(true);
        std::int32_t& cell = ill_values_cell(g_work, g_grid.row, g_grid.col);
        // The edit writes straight into the cell, so the old value must be copied first; the fill
        // compares the rows below with it.
        const std::int32_t old_value = cell;
        g_edit_row = screen_row(g_grid.row);
        g_edit_col = screen_col(g_grid.col);
        const int changed = fld_edit_long(&cell, 12);
        highlight(false);
        if (changed) {
            g_changed = true;
            if (kFillDown[g_grid.col]) {
                ill_values_fill_down(g_work, g_grid.row, g_grid.col, old_value, g_grid.rows);
            }
            // Filling only touches rows below the current one, so the rows above it need no
            // redraw.
            for (int row = g_grid.row; row < std::min(g_grid.rows, g_grid.first_row + kVisibleRows);
                 ++row) {
                draw_row(row);
            }
        }
        bool redraw = false;
        switch (g_last_key) {
        case KEY_ENTER:
        case '+':
        case KEY_DOWN:
            g_grid.row = std::min(g_grid.row + 1, g_grid.rows - 1);
            break;
        case KEY_UP:
            g_grid.row = std::max(g_grid.row - 1, 0);
            break;
        case KEY_LEFT:
            g_grid.col = std::max(g_grid.col - 1, 0);
            break;
        case KEY_RIGHT:
            g_grid.col = std::min(g_grid.col + 1, kColumns - 1);
            break;
        case KEY_CTRL_PGUP:
            g_grid.row = std::max(0, g_grid.row - kVisibleRows);
            g_grid.first_row = std::max(0, g_grid.first_row - kVisibleRows);
            redraw = true;
            break;
        case KEY_CTRL_PGDN:
            g_grid.row = std::min(g_grid.rows - 1, g_grid.row + kVisibleRows);
            // Stops with the last page full: with 55 rows and first_row 40 the result is 45, not
            // 50. The outer max keeps it at 0 when there are fewer than ten rows.
            g_grid.first_row =
                std::max(0, std::min(g_grid.rows - kVisibleRows, g_grid.first_row + kVisibleRows));
            redraw = true;
            break;
        case KEY_CTRL_HOME:
            g_grid.row = 0;
            g_grid.first_row = 0;
            redraw = true;
            break;
        case KEY_CTRL_END:
            g_grid.row = g_grid.rows - 1;
            g_grid.first_row = std::max(0, g_grid.rows - kVisibleRows);
            redraw = true;
            break;
        case KEY_HOME:
        case KEY_PGUP:
        case KEY_PGDN:
        case KEY_ESC:
            return 0;
        // The grid is already the page that End leads to, so editing just goes on.
        case KEY_END:
            break;
        default:
            ill_values_after_field();
            // The help or the questions may have drawn over the grid.
            redraw = true;
            break;
        }
        // follow has to stand first: it adjusts the view as well as reporting a move, and would be
        // skipped if redraw were tested before it.
        if (follow() || redraw) {
            draw_grid();
        }
    }
}

// --- the selection list ------------------------------------------------------------------

int ill_edit_list_entry(PickNode* node) {
    // The entry without a path is the one for creating an illustration; there is no file to read
    // for it.
    if (!node->path) {
        tmr_wait_ticks(9);
        node->display = kIllCreateEntry;
        return 1;
    }
    // Each listed file is loaded into the shared scratch illustration just to build its display
    // line. Its contents are therefore overwritten again and again, and the chosen file has to be
    // loaded anew after the pick.
    if (!ill_load_by_extension(*node->path, g_ill_scratch, Messages::Silent).loaded()) {
        return 0;
    }
    node->display = ill_life_line(g_ill_scratch);
    return 1;
}

void edit_header() {
    ill_life_list_header("Select Illustration to Edit");
}

void edit_keybar() {
    scr_status_lines(
        " F1=Help     F2=Change Directory    Use \x18,\x19 to Highlight, Press \x11\xD9 to Load",
        " ESC=Exit without making selection         F9=View details");
}

ListAction ill_edit_list_keys(void* list, int index) {
    return ill_list_keys_with_help(list, index, ace::topic::kSelectingIllustrationToEdit,
                                   edit_header, edit_keybar, ill_list_common_keys);
}

} // namespace

FormDef g_values_basic_form{fld_always_true,
                            ill_values_paint,
                            ill_values_changed,
                            10,
                            ill_values_after_field,
                            ill_values_keybar,
                            ill_values_page_keys,
                            form_key_ends_edit,
                            g_basic_fields,
                            0xB0,
                            nullptr,
                            nullptr};

// Has no fields: ill_values_grid does all the editing. The hooks are those of the first page,
// apart from the missing paint function and the wider key filter.
FormDef g_values_grid_form{ill_values_grid,
                           nullptr,
                           ill_values_changed,
                           0,
                           ill_values_after_field,
                           ill_values_keybar,
                           ill_values_page_keys,
                           ill_values_key_filter,
                           nullptr,
                           0xB0,
                           nullptr,
                           nullptr};

std::int32_t& ill_values_cell(PolicyIllustration& ill, int row, int column) {
    // The clamp keeps the returned reference inside the arrays for any row, so a row past the end
    // gives the last one.
    const auto r = static_cast<std::size_t>(std::clamp(row, 0, 99));
    PolicyYearRow& y = ill.Years[r];
    switch (column) {
    case 0:
        return y.Premium;
    case 1:
        return y.SurrenderValue;
    case 2:
        return y.AccumulationValue;
    case 3:
        return y.DeathBenefit;
    case 4:
        return y.Withdrawals;
    case 5:
        // Loans and dividends lie in arrays of their own beside the year rows, under the same
        // index.
        return ill.Loans[r];
    default:
        return ill.Dividends[r];
    }
}

int ill_values_fill_down(PolicyIllustration& ill, int row, int column, std::int32_t old_value,
                         int row_count) {
    const std::int32_t value = ill_values_cell(ill, row, column);
    int filled = 0;
    // The limit of 100 matters because ill_values_cell clamps: row 100 would reach row 99 a second
    // time.
    for (int r = row + 1; r < std::min(row_count, 100); ++r) {
        std::int32_t& cell = ill_values_cell(ill, r, column);
        // The first differing row ends the fill. If a column holds 500, 500, 500, 800, 500 and the
        // first becomes 600, two rows are filled and the last 500 stays.
        if (cell != old_value) {
            break;
        }
        cell = value;
        ++filled;
    }
    return filled;
}

void ill_values_renumber(PolicyIllustration& ill) {
    // Runs from the last row to the first, so a row moves to a place already dealt with and is not
    // handled again. A row at index 1 with year 5 goes to index 4, and index 1 becomes an empty
    // row with year 2.
    for (int r = 99; r >= 0; --r) {
        const auto i = static_cast<std::size_t>(r);
        const int year = ill.Years[i].Year;
        if (year > r + 1 && year <= 100) {
            ill.Years[static_cast<std::size_t>(year - 1)] = ill.Years[i];
            ill.Years[i] = PolicyYearRow{};
        }
        ill.Years[i].Year = static_cast<std::int16_t>(r + 1);
    }
}

void ill_values_compact(PolicyIllustration& ill) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < kIllustrationYears; ++i) {
        const PolicyYearRow& y = ill.Years[i];
        // Adds in 64 bits so that the addition itself can't overflow.
        const std::int64_t sum =
            static_cast<std::int64_t>(y.SurrenderValue) + y.DeathBenefit + y.AccumulationValue;
        // The sum as a signed 32-bit value.
        if (static_cast<std::int32_t>(static_cast<std::uint32_t>(sum)) > 0) {
            // Copying within the same array works because kept never runs ahead of i, so no unread
            // row is overwritten.
            ill.Years[kept++] = y;
        }
    }
    if (kept < kIllustrationYears) {
        ill.Years[kept].Year = 0;
    }
}

PolicyIllustration ill_values_as_loaded(const PolicyIllustration& work, bool modified_endowment) {
    PolicyIllustration loaded = work;
    // The reader of the file the editor writes, on the bytes it would write: what the reader
    // derives from the years (the initial premium, the premium mode) follows the edit.
    const std::vector<std::uint8_t> bytes = ill_encode_ilx(work, modified_endowment);
    if (!ill_parse_ilx(bytes, loaded, Messages::Silent).loaded()) {
        // A failed parse may have changed part of the result, so it starts over from the work
        // copy.
        loaded = work;
    }
    return loaded;
}

int ill_values_edit(PolicyIllustration& ill) {
    g_work = PolicyIllustration{};
    g_work = ill;
    g_mec = g_work.Options == 3 ? 1 : 0;
    g_changed = false;
    g_ask_to_load = false;
    const int hint = g_hint_mode;
    g_hint_mode = HINT_NONE;
    // Must come before the forms run, since the grid treats the row index as the policy year.
    ill_values_renumber(g_work);
    int result = kValuesNoLoad;
    if (const int e = win_open(&g_values_window); e != WIN_OK) {
        win_error(e);
        g_hint_mode = hint;
        return result;
    }
    FormPlace place;
    // The caller may be inside a form of its own, so its place is kept and put back after
    // form_run.
    form_save_current(place);
    g_cur_form = &g_values_basic_form;
    g_cur_field = 0;
    g_last_key = 0;
    form_run();
    form_restore_current(place);
    win_close();
    win_free(&g_values_window);
    // Comes after the forms, which need all rows in their places, and before the question, so that
    // a loaded illustration gets the compacted rows.
    ill_values_compact(g_work);
    g_hint_mode = hint;
    if (g_ask_to_load) {
        static const char* const lines[] = {
            "Load this illustration now ?    ", "Yes with new presentation    ",
            "Yes with current presentation", "No, do not load              "};
        // The start and Esc values are 2, the line for not loading, which leaves ill untouched.
        switch (ask(lines, 4, 8, 2, 2)) {
        case 0:
            ill = ill_values_as_loaded(g_work, g_mec != 0);
            result = kValuesLoadNew;
            break;
        case 1:
            ill = ill_values_as_loaded(g_work, g_mec != 0);
            result = kValuesLoadCurrent;
            break;
        default:
            break;
        }
    }
    g_cur_field = 0;
    g_ask_to_load = false;
    return result;
}

int ill_edit_list_compare(const PickNode* a, const PickNode* b) {
    return ill_oldest_compare(a, b);
}

int ill_edit_policy_values(const std::string& directory) {
    static const PickDesc desc{
        ill_edit_list_entry, ill_edit_list_keys, ill_edit_list_compare, nullptr,      nullptr,
        kIllListTop,         kIllListColumn,     kIllListRows,          kIllListWidth};
    FormPlace place;
    form_save_current(place);
    // No form is current while the file list is open.
    g_cur_form = nullptr;
    std::string dir = directory.empty() ? g_data_dir : directory;
    std::string name;
    bool have = false;
    // Switched on just around the pick, so that other file lists don't offer the create entry.
    g_ill_offer_empty = true;
    const int picked =
        ill_pick_file(&desc, dir, name, "Policy Illustration", edit_header, edit_keybar);
    g_ill_offer_empty = false;
    if (picked) {
        // The directory and name are joined as they are, so dir has to end with its separator.
        const LoadResult loaded = ill_load_by_extension(dir + name, g_ill_scratch, Messages::Show);
        if (loaded.loaded()) {
            g_ill_scratch.Directory.set(dir);
            g_ill_scratch.FileName.set(name);
            have = true;
        } else {
            ill_show_result(loaded);
        }
    } else if (g_last_key == KEY_ENTER) {
        // "Create New Policy Illustration".
        g_ill_scratch = PolicyIllustration{};
        g_ill_scratch.Directory.set(dir);
        have = true;
    }
    int result = kValuesNoLoad;
    if (have) {
        result = ill_values_edit(g_ill_scratch);
    }
    form_restore_current(place);
    // The key that closed the editor must not act again in the caller.
    g_last_key = 0;
    return result;
}

} // namespace qrv

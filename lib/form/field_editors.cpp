/*
 * Turns keystrokes into new field values and writes the values to the screen. An edit handler
 * loads the value as text into the shared edit state or a model, runs a key loop that redraws
 * after each accepted key, and converts the result back into the caller's data. The option editor
 * works differently: it changes the index directly and has the form redraw the field. Handlers
 * draw at g_edit_row and g_edit_col, which must be set before the call, and leave the ending key
 * in g_last_key for the form's field loop.
 */
#include "lib/form/field_editors.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <limits>

#include "lib/bios/timer.h"
#include "lib/bios/video.h"
#include "lib/config/client_config.h"
#include "lib/form/form_engine.h"
#include "lib/form/form_keys.h"
#include "lib/form/line_edit_model.h"
#include "lib/form/num_edit_model.h"
#include "lib/text/txt_format.h"
#include "lib/window/message_box.h"
#include "lib/window/window.h"
#include "lib/window/window_text.h"

namespace qrv {

// The references below bind to members of this object. reset() assigns in place, so they stay
// valid.
FieldEditState g_field_edit_state;
std::string& g_edit_text = g_field_edit_state.edit_text;
int& g_edit_length = g_field_edit_state.edit_length;
int& g_edit_position = g_field_edit_state.edit_position;
KeyCode& g_last_accepted_key = g_field_edit_state.last_accepted_key;

namespace {

// The current form's own predicate wins; form_key_ends_edit serves when there is no form or it has
// none.
bool ends_edit(KeyCode key) {
    const KeyPredicate p =
        g_cur_form && g_cur_form->ends_edit ? g_cur_form->ends_edit : form_key_ends_edit;
    return p(key) != 0;
}

// Reads keys until one ends the edit; each accepted key goes to `apply`, which returns false to
// have it refused with the beep.
template <typename Apply>
void edit_loop(AcceptKey accept, Apply&& apply) {
    for (;;) {
        const KeyCode key = kbd_get_key();
        // Stored before the filter runs, because a filter may replace it: for a typed y,
        // fld_letter_accept_key puts Y here, and the next lines use that value instead of `key`.
        g_last_key = static_cast<std::uint16_t>(key);
        // The filter must come before the end test. Del passes both under the default predicate,
        // and in the other order it would leave the field instead of deleting.
        if (accept(key)) {
            g_last_accepted_key = g_last_key;
            if (!apply(static_cast<KeyCode>(g_last_key))) {
                err_beep();
            }
        } else if (ends_edit(key)) {
            return;
        } else {
            err_beep();
        }
    }
}

void draw_line(const LineEditModel& m) {
    win_goto(g_edit_row, g_edit_col);
    const std::string& text = m.text();
    // Writes the full length, with blanks past the text, so that a deleted character does not stay
    // on the screen.
    for (int i = 0; i < m.length(); ++i) {
        win_put_char(i < static_cast<int>(text.size()) ? text[static_cast<std::size_t>(i)] : ' ');
    }
    win_goto(g_edit_row, g_edit_col + m.position());
}

void draw_number(const NumEditModel& m, int width) {
    const std::uint16_t shape = vid_set_cursor_shape(CURSOR_HIDDEN);
    win_goto(g_edit_row, g_edit_col);
    for (int i = 0; i < width; ++i) {
        win_put_char(' ');
    }
    // Numbers are set flush right. With column 20 and width 10 the last cell is 29, and a cursor 3
    // from the right, as on the 7 of 7.00, lands on 26.
    const int last = g_edit_col + width - 1;
    win_goto(g_edit_row, last);
    const std::string& text = m.text();
    // The writer is given the address of the last character, which an empty text does not have.
    if (!text.empty()) {
        vid_write_number(text.data() + text.size() - 1, static_cast<int>(text.size()), m.decimals(),
                         m.decimals(), 1);
    }
    vid_set_cursor_shape(shape);
    win_goto(g_edit_row, last - m.cursor_from_right());
}

// Stops at the terminator or after `width` characters, so the data need not be terminated within
// the width; a width of 0 or less gives an empty text.
std::string bounded_text(const void* data, int width) {
    const char* p = static_cast<const char*>(data);
    const std::size_t n = width > 0 ? static_cast<std::size_t>(width) : 0;
    std::size_t len = 0;
    while (len < n && p[len] != '\0') {
        ++len;
    }
    return std::string(p, len);
}

int finish(bool changed) {
    g_field_changed = changed ? 1 : 0;
    return g_field_changed;
}

// The numeric editor's keys until `accept` ends the edit, the field redrawn after each; the text
// is left in g_edit_text.
void run_number_edit(NumEditModel& m, int width, AcceptKey accept) {
    draw_number(m, width);
    edit_loop(accept, [&](KeyCode key) {
        const auto outcome = m.apply(key);
        // Redrawn before the outcome is reported, so the cursor is back in its place even after a
        // refused key.
        draw_number(m, width);
        return outcome != NumEditModel::Outcome::Beep;
    });
    g_edit_text = m.text();
}

// Integer and fixed-point editing share this: the value's text, the numeric editor, the value
// back when the text changed (and only then, so that an untouched value is kept exactly).
template <typename T>
int edit_number(T* value, int width, int decimals, AcceptKey accept) {
    // The value counts units of the last decimal: 720 with two decimals is edited as 7.20.
    const std::string start = decimals > 0 ? txt_long_decimals(static_cast<std::int32_t>(*value),
                                                               static_cast<unsigned>(decimals))
                                           : std::to_string(*value);
    // The limit comes from the value's type, so a 16-bit field refuses a digit that would pass
    // 32767 and the cast back cannot overflow upwards.
    NumEditModel m(start, width, std::numeric_limits<T>::max());
    g_edit_length = width;
    run_number_edit(m, width, accept);
    if (m.changed()) {
        *value = static_cast<T>(NumEditModel::value_of(m.text(), m.decimals()));
    }
    return finish(m.changed());
}

} // namespace

int fld_text_accept_key(KeyCode key) {
    return (key >= 32 && key <= 126) || key == KEY_BS || key == KEY_DEL;
}

int fld_dec_accept_key(KeyCode key) {
    return (key >= '0' && key <= '9') || key == '.' || key == KEY_BS || key == KEY_DEL;
}

// Without a point or a minus sign among the keys, a negative number can come just from the
// starting value.
int num_accept_digits(KeyCode key) {
    return (key >= '0' && key <= '9') || key == KEY_BS || key == KEY_DEL;
}

int fld_letter_accept_key(KeyCode key) {
    if (key > 127) {
        return 0;
    }
    const int upper = std::toupper(static_cast<int>(key));
    // strchr also finds the terminator, so a zero key has to be turned away before the search.
    if (upper == 0 || std::strchr(g_field_edit_state.letters, upper) == nullptr) {
        return 0;
    }
    g_last_key = static_cast<std::uint16_t>(upper);
    return 1;
}

// Codes from 128 up pass unchanged, since toupper is meant for characters and not for extended
// keys.
KeyCode kbd_get_key_upper() {
    const KeyCode key = kbd_get_key();
    return key < 128 ? static_cast<KeyCode>(std::toupper(static_cast<int>(key))) : key;
}

void scr_cursor_restore() {
    vid_set_cursor_shape(g_cursor_shape);
}

// The caller sets g_edit_text, g_edit_length and g_edit_position first; the edited text and final
// position are left there. From position 0 the first typed character replaces the whole text.
int fld_line_edit(AcceptKey accept) {
    LineEditModel m(g_edit_text, g_edit_length, g_edit_position);
    draw_line(m);
    edit_loop(accept, [&](KeyCode key) {
        const auto outcome = m.apply(key);
        draw_line(m);
        return outcome != LineEditModel::Outcome::Beep;
    });
    g_edit_text = m.text();
    g_edit_position = m.position();
    return finish(m.changed());
}

// Works on the text in g_edit_text and leaves the result there; turning it into a number is up to
// the caller.
int num_edit(AcceptKey accept, int width, std::int64_t max_magnitude) {
    NumEditModel m(g_edit_text, width, max_magnitude);
    run_number_edit(m, width, accept);
    return finish(m.changed());
}

int fld_edit_string(void* data, int width) {
    width = std::clamp(width, 1, kEditBufferMax);
    g_edit_text = bounded_text(data, width);
    g_edit_length = width;
    g_edit_position = 0;
    const int changed = fld_line_edit(fld_text_accept_key);
    char* out = static_cast<char*>(data);
    const std::size_t n = std::min(g_edit_text.size(), static_cast<std::size_t>(width));
    std::memcpy(out, g_edit_text.data(), n);
    // The terminator can land at index `width`, so the data needs width + 1 bytes. It is written
    // back even when nothing changed.
    out[n] = '\0';
    return changed;
}

void fld_show_text(void* data, int width) {
    win_puts(bounded_text(data, width));
}

// Edits the index as a letter: with "NY", index 1 starts as Y, and a typed n becomes N and stores
// 0.
int fld_edit_letter(std::int16_t* index, int width, const char* letters) {
    g_field_edit_state.letters = letters;
    const int count = static_cast<int>(std::strlen(letters));
    const bool known = *index >= 0 && *index < count;
    // An index outside the letters starts as a blank. If no letter is typed, the blank is not
    // found below and the index keeps its value.
    g_edit_text = std::string(1, known ? letters[*index] : ' ');
    g_edit_length = std::clamp(width, 1, kEditBufferMax);
    g_edit_position = 0;
    const int changed = fld_line_edit(fld_letter_accept_key);
    if (!g_edit_text.empty()) {
        const char* at = std::strchr(letters, g_edit_text[0]);
        if (at != nullptr && g_edit_text[0] != '\0') {
            *index = static_cast<std::int16_t>(at - letters);
        }
    }
    // The letters belong to the caller, so the pointer is dropped after the edit; with an empty
    // list the filter accepts no key.
    g_field_edit_state.letters = "";
    return changed;
}

void fld_show_letter(const std::int16_t* index, const char* letters) {
    const int count = static_cast<int>(std::strlen(letters));
    win_put_char(*index >= 0 && *index < count ? letters[*index] : ' ');
}

int fld_edit_yn(void* data, int width) {
    // The order of the letters sets the stored values: N is 0 and Y is 1.
    return fld_edit_letter(static_cast<std::int16_t*>(data), width, "NY");
}

void fld_show_yn(void* data, int) {
    win_put_char(*static_cast<const std::int16_t*>(data) != 0 ? 'Y' : 'N');
}

// Looks at the first byte of each entry: "ABCDEF" at width 3 has 2 entries, the string's own
// terminator being the end mark. An entry therefore must not begin with a zero byte.
int option_table_count(const char* table, int width) {
    if (table == nullptr || width <= 0) {
        return 0;
    }
    int n = 0;
    while (table[static_cast<std::size_t>(n) * static_cast<std::size_t>(width)] != '\0') {
        ++n;
    }
    return n;
}

namespace {

std::string option_text(const std::int16_t* index, int width, const char* table) {
    const int count = option_table_count(table, width);
    // An index outside the table gives an empty text, so a stale index reads nothing past the end.
    if (*index < 0 || *index >= count) {
        return std::string();
    }
    return std::string(table + static_cast<std::size_t>(*index) * static_cast<std::size_t>(width),
                       static_cast<std::size_t>(width));
}

} // namespace

void fld_show_option(const std::int16_t* index, int width, const char* table) {
    win_puts(option_text(index, width, table));
}

void fld_show_option_right(const std::int16_t* index, int width, const char* table) {
    win_printf("%*s", width, option_text(index, width, table));
}

int fld_edit_option(std::int16_t* index, int width, const char* table) {
    const int count = option_table_count(table, width);
    const std::int16_t start = *index;
    const int last_col = g_edit_col + width - 1;
    win_goto(g_edit_row, last_col);
    g_field_changed = 0;
    for (;;) {
        const KeyCode key = kbd_get_key_upper();
        g_last_key = static_cast<std::uint16_t>(key);
        // Tested before Space and letters, so a form predicate that ends on one of those takes it
        // away from the option choice.
        if (ends_edit(key)) {
            break;
        }
        bool moved = false;
        // Steps to the next entry and wraps: with three entries, 2 goes to 0. An index outside the
        // table also goes to 0.
        if (key == KEY_SPACE && count > 0) {
            *index = static_cast<std::int16_t>(*index >= 0 && *index + 1 < count ? *index + 1 : 0);
            moved = true;
        } else if (key < 128 && std::isalpha(static_cast<int>(key))) {
            // The first entry starting with the upper-case letter is taken. Later entries with the
            // same initial are reached with Space.
            for (int i = 0; i < count; ++i) {
                if (table[static_cast<std::size_t>(i) * static_cast<std::size_t>(width)] ==
                    static_cast<char>(key)) {
                    *index = static_cast<std::int16_t>(i);
                    moved = true;
                    break;
                }
            }
        }
        if (!moved) {
            err_beep();
            continue;
        }
        // The display handler reads the index, so it must already hold the new choice. Drawing
        // moves the cursor, which is then put back on the last column.
        form_draw_current();
        win_goto(g_edit_row, last_col);
    }
    // Compared with the start and not counted by keys, so going once round the table is no change.
    return finish(*index != start);
}

int fld_edit_decimal(std::int32_t* value, int width, int n) {
    return edit_number(value, width, n, fld_dec_accept_key);
}

void fld_show_decimal(const std::int32_t* value, int width, int n) {
    win_printf("%,*.*ld", width, n, *value);
}

int fld_edit_dec2(void* data, int width) {
    return fld_edit_decimal(static_cast<std::int32_t*>(data), width, 2);
}
int fld_edit_dec3(void* data, int width) {
    return fld_edit_decimal(static_cast<std::int32_t*>(data), width, 3);
}
void fld_show_dec2(void* data, int width) {
    fld_show_decimal(static_cast<const std::int32_t*>(data), width, 2);
}
void fld_show_dec3(void* data, int width) {
    fld_show_decimal(static_cast<const std::int32_t*>(data), width, 3);
}

int fld_edit_long(void* data, int width) {
    return edit_number(static_cast<std::int32_t*>(data), width, 0, num_accept_digits);
}

void fld_show_long(void* data, int width) {
    win_printf("%,*ld", width, *static_cast<const std::int32_t*>(data));
}

int fld_edit_int(void* data, int width) {
    // The 16-bit pointer type is what selects the 32767 limit in edit_number.
    return edit_number(static_cast<std::int16_t*>(data), width, 0, num_accept_digits);
}

void fld_show_int(void* data, int width) {
    win_printf("%,*d", width, *static_cast<const std::int16_t*>(data));
}

namespace {

// The file-name window, opened and closed by each run of the name edit.
Window s_name_window{1, 10, 10, 3, 70, nullptr, nullptr, nullptr, FRAME_DOUBLE};

// What the name edit borrows from the form it runs over: the form's end-of-edit predicate,
// replaced for the edit, and the edit position. Put back when the edit ends, also when a key
// reader or a recovery point leaves it by an exception, so that the form goes on with its own.
class BorrowedEditPlace {
public:
    explicit BorrowedEditPlace(KeyPredicate ends_edit)
        : form_(g_cur_form), row_(g_edit_row), col_(g_edit_col) {
        // Without a current form there is no predicate to swap, and just the edit position is
        // kept.
        if (form_ != nullptr) {
            saved_ends_ = form_->ends_edit;
            form_->ends_edit = ends_edit;
        }
    }
    ~BorrowedEditPlace() {
        if (form_ != nullptr) {
            form_->ends_edit = saved_ends_;
        }
        g_edit_row = row_;
        g_edit_col = col_;
    }
    // A copy would put the saved values back a second time, at a later moment.
    BorrowedEditPlace(const BorrowedEditPlace&) = delete;
    BorrowedEditPlace& operator=(const BorrowedEditPlace&) = delete;

private:
    FormDef* form_;
    KeyPredicate saved_ends_ = nullptr;
    int row_;
    int col_;
};

} // namespace

int fld_edit_output_name() {
    s_name_window.colour = &g_config.colour_popup;
    // On failure the name is untouched and g_last_key keeps the key it had.
    if (const int err = win_open(&s_name_window); err != WIN_OK) {
        win_error(err);
        return 0;
    }
    // The editor writes straight into the configuration, so Esc needs a full copy to go back to.
    const std::array<char, 65> saved_name = g_config.output_name;
    {
        const BorrowedEditPlace place(form_key_ends_edit);
        win_goto(1, 2);
        win_puts("File Name: ");
        int row = 0;
        int col = 0;
        win_get_cursor(&row, &col);
        // The edit starts where the prompt ended, so a changed prompt moves it along.
        g_edit_row = row;
        g_edit_col = col;
        // 64 characters leave room for the terminator in the 65-byte array; the other bound keeps
        // the edit inside the window. From column 13 it allows 55.
        fld_edit_string(g_config.output_name.data(), std::min(64, 68 - col));
        g_config.output_name.back() = '\0';

        win_close();
        win_free(&s_name_window);
    }
    // Read before g_last_key is cleared below.
    const bool escaped = g_last_key == KEY_ESC;
    if (escaped) {
        g_config.output_name = saved_name;
    }
    // With 0 the form's field loop stays on the same field. An Esc left here would end the calling
    // form as well.
    g_last_key = 0;
    return escaped ? 0 : 1;
}

} // namespace qrv

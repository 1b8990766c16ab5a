// Field editors and displays: the edit and display handlers that form tables bind to their
// fields. Every editor reads keys until one that its accept callback refuses and the current
// form's end-of-edit predicate accepts; that key is left in g_last_key for the field loop, and
// whether the value changed is returned and left in g_field_changed.
#pragma once

#include <cstdint>
#include <string>

#include "lib/bios/keyboard.h"

namespace qrv {

// The shared edit buffer: at most 81 characters.
inline constexpr int kEditBufferMax = 81;
struct FieldEditState {
    std::string edit_text;
    int edit_length = 0;   // maximum characters of the current edit
    int edit_position = 0; // index of the next character
    KeyCode last_accepted_key = 0;
    const char* letters = ""; // the letters of the current letter edit

    // The state at program start; test fixtures call it before each case.
    void reset() { *this = FieldEditState{}; }
};
extern FieldEditState g_field_edit_state;
// The names the editors and their callers use, each a member of g_field_edit_state.
extern std::string& g_edit_text;
extern int& g_edit_length;
extern int& g_edit_position;
extern KeyCode& g_last_accepted_key;

using AcceptKey = int (*)(KeyCode key);
int fld_text_accept_key(KeyCode key);
int fld_dec_accept_key(KeyCode key);
int num_accept_digits(KeyCode key);
// Accepts a key whose upper-case form is one of the letters of the current letter edit; stores
// that upper-case key in g_last_key.
int fld_letter_accept_key(KeyCode key);

// The editing loops over the edit state, drawn at g_edit_row, g_edit_col of the top window.
int fld_line_edit(AcceptKey accept);
// `max_magnitude` bounds the value in units of the last decimal (16- or 32-bit fields).
int num_edit(AcceptKey accept, int width, std::int64_t max_magnitude);

KeyCode kbd_get_key_upper();
void scr_cursor_restore();

// Text: `data` holds `width` characters and a terminator.
int fld_edit_string(void* data, int width);
void fld_show_text(void* data, int width);

// A 16-bit index into a string of letters.
int fld_edit_letter(std::int16_t* index, int width, const char* letters);
int fld_edit_yn(void* data, int width);
void fld_show_yn(void* data, int width);
// Writes the letter at the index (a blank for an index outside the letters).
void fld_show_letter(const std::int16_t* index, const char* letters);

// Option tables: entries of exactly `width` characters packed one after another, ended by a zero
// byte where the next entry would begin.
int option_table_count(const char* table, int width);
int fld_edit_option(std::int16_t* index, int width, const char* table);
void fld_show_option(const std::int16_t* index, int width, const char* table);
void fld_show_option_right(const std::int16_t* index, int width, const char* table);

// 32-bit fixed point with n implied decimals.
int fld_edit_decimal(std::int32_t* value, int width, int n);
void fld_show_decimal(const std::int32_t* value, int width, int n);
int fld_edit_dec2(void* data, int width);
int fld_edit_dec3(void* data, int width);
void fld_show_dec2(void* data, int width);
void fld_show_dec3(void* data, int width);

int fld_edit_long(void* data, int width);
void fld_show_long(void* data, int width);
int fld_edit_int(void* data, int width);
void fld_show_int(void* data, int width);

// Asks for the output file name in a window of its own; 1 when accepted, 0 after Esc (the name
// is put back) or when the window cannot be opened. The current form's end-of-edit predicate and
// the edit position are borrowed for the edit and put back however it ends.
int fld_edit_output_name();

} // namespace qrv

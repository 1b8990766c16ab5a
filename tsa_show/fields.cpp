/*
 * Lets the user type values into cells drawn on a graphic screen and moves between the cells of a
 * form. CForm::Run visits a cell, the cell makes itself CurrentCell and passes control to its
 * kind, and the kind loads the bound variable into EditText, edits it key by key and stores it
 * back. The key that ended the edit stays in KeyWord, and the form picks the next cell or leaves
 * by it. Because EditText, CurrentCell and CursorOffset are shared globals, only one cell can be
 * in work at a time, and a value must be stored before another cell is drawn.
 */
#include "tsa_show/fields.h"

#include "lib/bios/timer.h"
#include "lib/text/txt_format.h"
#include "tsa_show/slide_elements.h"

#include <cctype>
#include <cstdlib>
#include <type_traits>

namespace qrv::kdwtsa {

namespace gfx = qrv::gfx;

std::string EditText;
int ChangedFlag = 0;
// Distance in dots from the cell's m_valueX to the cursor. UpdateCursor sets it after each change
// of the text, and CForm::ReadKey adds it to m_valueX.
int CursorOffset = 0;
CForm* CurrentForm = nullptr;
CFieldCell* CurrentCell = nullptr;

// The kinds take the value's address, position and width from CurrentCell, so one object can serve
// many cells. Format flags set by SetFormat stay set in the object.
CIntField g_intField;
CLongField g_longField;
CYesNoField g_yesNoField;
CMoneyField g_moneyField;
CFieldType g_stringField;
CTenthsField g_tenthsField;
CLongDisplay g_longDisplay;
CIntDisplay g_intDisplay;

namespace {

bool is_digit(int key) {
    return key >= '0' && key <= '9';
}
bool is_edit_key(int key) {
    return key == KEY_BS || key == KEY_DEL;
}

// Decimal text to a number, as the run time's conversion reads it (leading digits only).
long text_number(const std::string& s) {
    // Empty text gives 0, so a numeric field that was cleared stores 0.
    return std::strtol(s.c_str(), nullptr, 10);
}

int font_height() {
    const gfx::Font* f = gfx::kit().text().font;
    return f != nullptr ? f->char_height() : 0;
}

// The top row of the cursor of a value whose cells end on row value_y: two rows under the
// letters' baseline, in the room the cell keeps for descenders, which figures never use.
int cursor_top(int value_y) {
    const gfx::Font* f = gfx::kit().text().font;
    return value_y - (f != nullptr ? f->descent() : 0) + 2;
}

int text_width(const std::string& s) {
    const gfx::Font* f = gfx::kit().text().font;
    return f != nullptr ? f->string_width(s) : 0;
}

// The variable the current cell is bound to, as the kind's type; null when it has none.
template <typename T>
T* bound_value() {
    // The cast is unchecked: the variable bound to a cell must really have the type that the
    // cell's kind reads and writes.
    return CurrentCell != nullptr ? static_cast<T*>(CurrentCell->m_value) : nullptr;
}

// The numeric kinds' LoadValue: the bound number into EditText; the first key replaces it.
template <typename T>
void load_number(CFieldType& kind, const char* format) {
    kind.m_replaceOnFirstKey = 1;
    if (T* value = bound_value<T>()) {
        qrv::txt_sprintf(EditText, format, *value);
    }
}

// The numeric kinds' StoreValue: EditText's leading digits, wrapped to the bound type's width.
template <typename T>
void store_number() {
    // The detour through the unsigned type keeps the low bits. For a 16-bit variable, 40000 is
    // stored as -25536 and 65537 as 1.
    if (T* value = bound_value<T>()) {
        *value = static_cast<T>(static_cast<std::make_unsigned_t<T>>(text_number(EditText)));
    }
}

} // namespace

// Flags go in first, then the width as '*', then the conversion. A right-aligned money value with
// width gives "%$,*s", a left-aligned string "%-*s", and a value with one decimal "%,*.1ld".
// Without width the '-' is left out too, as there is nothing to pad.
std::string CFieldType::BuildFormat(bool with_width) const {
    std::string f = "%";
    if (m_dollar) {
        f += '$';
    }
    if (m_thousands) {
        f += ',';
    }
    if (with_width && !m_rightAligned) {
        f += '-';
    }
    if (with_width) {
        f += '*';
    }
    if (m_decimals > 0) {
        f += '.';
        f += static_cast<char>('0' + m_decimals);
        f += "ld";
    } else {
        f += 's';
    }
    return f;
}

// The arguments must match what BuildFormat wrote: the width is passed only when the format holds
// a '*', and the value is a 32-bit number for "ld" but the text itself for 's'. The form without
// width is the one used for measuring the text.
std::string CFieldType::Formatted(bool with_width) const {
    const std::string f = BuildFormat(with_width);
    const int width = CurrentCell != nullptr ? CurrentCell->m_widthChars : 0;
    std::string out;
    if (m_decimals > 0) {
        const long n = text_number(EditText);
        if (with_width) {
            qrv::txt_sprintf(out, f, width, static_cast<std::int32_t>(n));
        } else {
            qrv::txt_sprintf(out, f, static_cast<std::int32_t>(n));
        }
    } else if (with_width) {
        qrv::txt_sprintf(out, f, width, EditText);
    } else {
        qrv::txt_sprintf(out, f, EditText);
    }
    return out;
}

void CFieldType::LoadValue() {
    m_replaceOnFirstKey = 1;
    if (CurrentCell != nullptr && CurrentCell->m_value != nullptr) {
        EditText = *static_cast<std::string*>(CurrentCell->m_value);
        // Cuts only the edited copy here, but a later StoreValue writes the shortened text back to
        // the variable.
        if (EditText.size() > kEditTextMax) {
            EditText.resize(kEditTextMax);
        }
    }
}

void CFieldType::StoreValue() {
    if (CurrentCell != nullptr && CurrentCell->m_value != nullptr) {
        *static_cast<std::string*>(CurrentCell->m_value) = EditText;
    }
}

int CFieldType::Display() {
    LoadValue();
    // The flags must be set before DrawValue, which builds its format from them through Formatted.
    SetFormat();
    if (CurrentCell != nullptr) {
        gfx::kit().text().colour = CurrentCell->m_valueFg;
        gfx::kit().text().background = CurrentCell->m_valueBg;
    }
    DrawValue();
    return 1;
}

// StoreValue follows whichever key ended the edit, Esc included, so leaving with Esc does not undo
// what was typed.
int CFieldType::Run() {
    Display();
    UpdateCursor();
    Edit();
    StoreValue();
    return KeyWord;
}

int CFieldType::Edit() {
    const std::string before = EditText;
    int key = 0;
    for (;;) {
        key = CurrentForm != nullptr ? CurrentForm->ReadKey() : qrv::kbd_get_key();
        // The form decides which keys end the edit; without a form only Esc does.
        if (CurrentForm != nullptr ? CurrentForm->IsExitKey(key) : key == KEY_ESC) {
            break;
        }
        // Folding to capitals comes before the validity check, so that 'y' passes in a field that
        // accepts only 'Y' and 'N'.
        if (m_upperCase && key >= 'a' && key <= 'z') {
            key = key - 'a' + 'A';
        }
        if (IsValidKey(key)) {
            AcceptKey(key);
        } else {
            qrv::snd_beep(880, 10);
        }
    }
    KeyWord = key;
    // Compares the texts, not the keystrokes: typing a digit and deleting it again to reach the
    // old text counts as unchanged.
    ChangedFlag = EditText != before ? 1 : 0;
    BackFlag = key == KEY_PGUP ? 1 : 0;
    return key;
}

void CFieldType::AcceptKey(int key) {
    // A freshly loaded value is replaced by the first ordinary key but can still be corrected.
    // With "250" loaded, '7' gives "7", while Backspace gives "25" and later digits are appended
    // to that.
    if (m_replaceOnFirstKey) {
        if (!is_edit_key(key)) {
            if (CurrentCell != nullptr) {
                // The value's area is cleared by the redraw below.
            }
            EditText.clear();
        }
        m_replaceOnFirstKey = 0;
    }
    InsertKey(key);
    if (CurrentCell != nullptr) {
        gfx::kit().text().colour = CurrentCell->m_valueFg;
        gfx::kit().text().background = CurrentCell->m_valueBg;
    }
    DrawValue();
    UpdateCursor();
}

// Kinds that use m_dollar or m_decimals must set them before this call, because BuildFormat reads
// them here.
void CFieldType::SetNumberFormat() {
    m_rightAligned = 1;
    m_thousands = 1;
    m_format = BuildFormat(true);
}

void CFieldType::InsertKey(int key) {
    // The kinds that let '.' through IsValidKey get no beep for it, but the text never takes it
    // in; the decimal point shown comes from the format.
    if (key == '.') {
        return;
    }
    if (is_edit_key(key)) {
        if (!EditText.empty()) {
            EditText.pop_back();
        }
        return;
    }
    const int width = CurrentCell != nullptr ? CurrentCell->m_widthChars : 0;
    const std::size_t limit = std::min<std::size_t>(
        width > 0 ? static_cast<std::size_t>(width) : kEditTextMax, kEditTextMax);
    // Fullness is judged on the formatted text, so characters added by the format take up room
    // too. In a full field the new key replaces the last character: with width 3, "123" and then
    // '4' gives "124". The empty test guards pop_back, which must not be called on an empty
    // string.
    if (Formatted(false).size() >= limit && !EditText.empty()) {
        EditText.pop_back();
        if (width != 1) {
            qrv::snd_beep(880, 2);
        }
    }
    // Prevents a leading zero: '5' typed after "0" gives "5", not "05".
    if (EditText == "0") {
        EditText.clear();
    }
    EditText += static_cast<char>(key);
}

void CFieldType::DrawValue() {
    CFieldCell* cell = CurrentCell;
    if (cell == nullptr) {
        return;
    }
    // The area to clear takes in the shadow, or parts of the old one would stay. With m_valueX
    // 100, m_valueY 200, 80 dots of width, height 16 and a shadow offset of 2, it runs from
    // (100,184) to (182,202).
    const int h = font_height();
    const int shadow = cell->m_shadow ? cell->m_shadowOffset : 0;
    const int x1 = cell->m_valueX;
    const int y1 = cell->m_valueY - h;
    const int x2 = cell->m_valueX + shadow + cell->m_widthPixels;
    const int y2 = cell->m_valueY + shadow;
    // Kept because the shadow pass below changes the text colour, and the value itself must be
    // drawn in the caller's colours.
    const int fg = gfx::kit().text().colour;
    const int bg = gfx::kit().text().background;
    if (BackdropPointer != nullptr) {
        restore_from_backdrop(x1, y1, x2, y2);
    } else {
        gfx::kit().draw().fill_colour = cell->m_valueBg;
        gfx::kit().draw().fill_pattern = 1;
        gfx::kit().rectangle(x1, y1, x2, y2, gfx::filled);
    }
    const std::string text = Formatted(true);
    gfx::kit().text().face = gfx::face_transparent;
    gfx::kit().text().halign = gfx::align_left;
    gfx::kit().text().valign = gfx::align_bottom;
    int x = cell->m_valueX;
    // Aligns by measured dots, not by padding alone: in a cell 80 dots wide, a text of 50 dots
    // starts 30 dots to the right of m_valueX.
    if (m_rightAligned) {
        x += cell->m_widthPixels - text_width(text);
    }
    if (cell->m_shadow) {
        gfx::kit().text().colour = cell->m_shadowColour;
        gfx::kit().put_text(x + cell->m_shadowOffset * ShadowDirection,
                            cell->m_valueY + cell->m_shadowOffset, text);
    }
    gfx::kit().text().colour = fg;
    gfx::kit().text().background = bg;
    gfx::kit().put_text(x, cell->m_valueY, text);
}

// A right-aligned value grows to the left, so its cursor stays under the last character: with a
// width of 80 dots and a last digit 8 dots wide, the offset is 72. A left-aligned value has the
// cursor behind its text, where the next character will appear.
void CFieldType::UpdateCursor() {
    CFieldCell* cell = CurrentCell;
    const std::string bare = Formatted(false);
    const int last = bare.empty() ? 0 : text_width(bare.substr(bare.size() - 1));
    if (m_rightAligned) {
        const std::string shown = Formatted(true);
        const int shown_last = shown.empty() ? 0 : text_width(shown.substr(shown.size() - 1));
        CursorOffset = (cell != nullptr ? cell->m_widthPixels : 0) - shown_last;
        return;
    }
    CursorOffset = text_width(bare);
    // In a full cell the cursor steps back under the last character, the one InsertKey will
    // replace.
    if (cell != nullptr && static_cast<int>(bare.size()) >= cell->m_widthChars) {
        CursorOffset -= last;
    }
}

int CIntField::IsValidKey(int key) {
    return is_digit(key) || is_edit_key(key) ? 1 : 0;
}
void CIntField::LoadValue() {
    load_number<std::int16_t>(*this, "%d");
}
void CIntField::StoreValue() {
    store_number<std::int16_t>();
}
void CIntField::SetFormat() {
    SetNumberFormat();
}

int CLongField::IsValidKey(int key) {
    return is_digit(key) || key == '.' || is_edit_key(key) ? 1 : 0;
}
void CLongField::LoadValue() {
    load_number<std::int32_t>(*this, "%ld");
}
void CLongField::StoreValue() {
    store_number<std::int32_t>();
}
void CLongField::SetFormat() {
    SetNumberFormat();
}

int CMoneyField::IsValidKey(int key) {
    return is_digit(key) || is_edit_key(key) ? 1 : 0;
}
void CMoneyField::SetFormat() {
    m_dollar = 1;
    SetNumberFormat();
}

int CYesNoField::IsValidKey(int key) {
    return key == KEY_BS || key == 'N' || key == 'Y' || key == KEY_DEL ? 1 : 0;
}
void CYesNoField::LoadValue() {
    m_replaceOnFirstKey = 1;
    if (const std::int16_t* value = bound_value<std::int16_t>()) {
        EditText.assign(1, *value != 0 ? 'Y' : 'N');
        // One character of width makes each new letter replace the old one, and InsertKey does not
        // beep at this width.
        CurrentCell->m_widthChars = 1;
    }
}
void CYesNoField::StoreValue() {
    if (std::int16_t* value = bound_value<std::int16_t>()) {
        *value = !EditText.empty() && EditText[0] == 'Y' ? 1 : 0;
    }
}
void CYesNoField::SetFormat() {
    m_upperCase = 1;
    m_format = BuildFormat(true);
}

int CTenthsField::IsValidKey(int key) {
    return is_digit(key) || key == '.' || is_edit_key(key) ? 1 : 0;
}
void CTenthsField::SetFormat() {
    m_decimals = 1;
    SetNumberFormat();
}

// Reads no key and leaves KeyWord alone, so Run returns the key pressed before this field was
// reached.
int CDisplayField::Edit() {
    ChangedFlag = 0;
    return KeyWord;
}
void CDisplayField::SetFormat() {
    SetNumberFormat();
}

void CLongDisplay::LoadValue() {
    load_number<std::int32_t>(*this, "%-ld");
}
void CLongDisplay::StoreValue() {
    store_number<std::int32_t>();
}

void CIntDisplay::LoadValue() {
    load_number<std::int16_t>(*this, "%d");
}
void CIntDisplay::StoreValue() {
    store_number<std::int16_t>();
}

int CFieldCell::Edit() {
    // Must come first, as the kind finds its variable, colours and position through CurrentCell.
    CurrentCell = this;
    if (m_valueFont != nullptr) {
        m_valueFont->Select();
    }
    gfx::kit().text().halign = gfx::align_left;
    gfx::kit().text().valign = gfx::align_bottom;
    if (m_kind != nullptr) {
        return m_kind->Show();
    }
    // A cell without a kind has nothing to edit and just waits for one key, which the form then
    // uses to move on.
    KeyWord = BlinkKeyWait(m_valueX, cursor_top(m_valueY), 8, 0);
    return 1;
}

int CFieldCell::Show() {
    Edit();
    m_shown = 1;
    return Accept();
}

int CFieldCell::Draw() {
    CurrentCell = this;
    if (m_labelFont != nullptr) {
        m_labelFont->Select();
    }
    gfx::kit().text().halign = gfx::align_left;
    gfx::kit().text().valign = gfx::align_bottom;
    gfx::kit().text().colour = m_labelFg;
    gfx::kit().text().background = m_labelBg;
    gfx::kit().text().face = gfx::face_transparent;
    const std::string label = m_label != nullptr ? m_label : "";
    // The shadow is drawn first so that the label lies over it.
    if (!label.empty()) {
        if (m_shadow) {
            gfx::kit().text().colour = m_shadowColour;
            gfx::kit().put_text(m_labelX + m_shadowOffset * ShadowDirection,
                                m_labelY + m_shadowOffset, label);
            gfx::kit().text().colour = m_labelFg;
        }
        gfx::kit().put_text(m_labelX, m_labelY, label);
    }
    // The value's font is selected before Display, because DrawValue takes height and text width
    // from the font in force.
    if (m_valueFont != nullptr) {
        m_valueFont->Select();
    }
    if (m_kind != nullptr) {
        m_kind->Display();
    }
    return 1;
}

int CForm::IsExitKey(int key) {
    switch (key) {
    case KEY_TAB:
    case KEY_ENTER:
    case KEY_ESC:
    case KEY_SHIFT_TAB:
    case KEY_F10:
    case KEY_HOME:
    case KEY_PGUP:
    case KEY_END:
    case KEY_PGDN:
        return 1;
    default:
        return 0;
    }
}

int CForm::ReadKey() {
    CFieldCell* cell = m_current;
    const int x = cell != nullptr ? cell->m_valueX + CursorOffset : 0;
    const int y = cell != nullptr ? cursor_top(cell->m_valueY) : 0;
    const int key = BlinkKeyWait(x, y, 8, 0);
    OnKey(key);
    return key;
}

int CForm::Run() {
    m_current = m_first;
    CurrentForm = this;
    // Clears the key left by an earlier form; an old Esc or F10 would end the loop before the
    // first cell was shown.
    KeyWord = 0;
    bool ran = false;
    auto leaves = [](int k) {
        return k == KEY_ESC || k == KEY_PGDN || k == KEY_PGUP || k == KEY_HOME || k == KEY_END ||
               k == KEY_F10;
    };
    while (!leaves(KeyWord) && m_current != nullptr) {
        ran = true;
        CFieldCell* cell = m_current;
        // A cell that fails this test is passed over with KeyWord unchanged, so the same link is
        // followed again: Tab from one cell across a disabled one reaches the cell after it.
        if (cell->Enabled() && cell->Editable()) {
            // A 0 from Show or Accept skips both recalculation and redraw. The value is already
            // stored by then, so a redraw, which reloads EditText, loses nothing.
            const bool redraw = cell->Show() != 0 && cell->Accept() != 0;
            OnKey(KeyWord);
            if (redraw && Recalculate()) {
                if (cell->m_redrawAll) {
                    DrawAll();
                } else {
                    cell->Draw();
                }
            }
        }
        // Leaving a cell through a null link also ends the loop. Keys without a link keep
        // m_current where it is.
        if (KeyWord != KEY_ESC) {
            if (KeyWord == KEY_TAB) {
                m_current = cell->m_tabNext;
            } else if (KeyWord == KEY_ENTER) {
                m_current = cell->m_enterNext;
            } else if (KeyWord == KEY_SHIFT_TAB) {
                m_current = cell->m_shiftTabNext;
            }
        }
        BackFlag = KeyWord == KEY_PGUP ? 1 : 0;
    }
    if (ran) {
        m_shown = 1;
    }
    return 1;
}

// Follows the Enter links from m_first, so a cell reachable only by Tab is not drawn. The chain
// must end in null or come back to m_first; a ring that closes on another cell would never end.
// m_current is put back, since Run calls this in the middle of a visit.
int CForm::DrawAll() {
    CurrentForm = this;
    CFieldCell* const remembered = m_current;
    CFieldCell* cell = m_first;
    while (cell != nullptr) {
        m_current = cell;
        if (cell->Enabled() && cell->Editable()) {
            cell->Draw();
        }
        cell = cell->m_enterNext;
        if (cell == m_first) {
            break;
        }
    }
    m_current = remembered;
    return 1;
}

// Blinks by drawing in XOR mode, where a second pass over the same dots brings back what was
// there, so no background has to be saved. The drawing settings it changes are restored before it
// returns.
int BlinkKeyWait(int x, int y, int width, int height_flag) {
    gfx::Kit& k = gfx::kit();
    // A bar `width` dots wide from x, two rows high (the character height with the flag) from y.
    const int height = height_flag ? font_height() : 2;
    const gfx::GraphicsState saved = k.save_state();
    k.draw().colour = 14;
    k.draw().line_style = gfx::LineStyle::solid;
    k.draw().thickness = 1;
    int counter = 0;
    auto toggle = [&] {
        k.draw().write_mode = gfx::WriteMode::xor_;
        for (int row = y; row < y + height; ++row) {
            k.line(x, row, x + width - 1, row);
        }
        k.draw().write_mode = gfx::WriteMode::copy;
    };
    const int key = qrv::kbd_wait_key_idle([&]() -> int {
        // The counter runs from 0 to 5 over the idle calls: the bar is drawn at 0 and removed at
        // 3, so it is visible for three calls and hidden for three.
        if (counter == 0 || counter == 3) {
            toggle();
        }
        counter = counter == 5 ? 0 : counter + 1;
        return 0;
    });
    // The counter has already moved on after a toggle, so 1 to 3 means the bar is on the screen
    // and must be removed. It is 0 when no idle call has come yet, and then nothing was drawn.
    if (counter >= 1 && counter <= 3) {
        toggle();
    }
    k.restore_state(saved);
    return key;
}

} // namespace qrv::kdwtsa

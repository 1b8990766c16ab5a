// Input fields on a slide: field kinds (shared editors that know which keys a kind of value
// accepts, how to load it into a text, format it and store it back), field cells (one labelled
// value on the screen with its colours, places, bound variable and links), forms (a ring of
// cells run until a key leaves the form, recalculating after every change) and the key wait with
// a blinking cursor.
#pragma once

#include "tsa_show/text_styles.h"

#include <string>

namespace qrv::kdwtsa {

class CFieldCell;
class CForm;

inline constexpr int KEY_BS = 8;
inline constexpr int KEY_TAB = 9;
inline constexpr int KEY_ENTER = 13;
inline constexpr int KEY_SHIFT_TAB = 143;
inline constexpr int KEY_DEL = 211;
inline constexpr std::size_t kEditTextMax = 80;

// The text of the value being edited, whether the last edit changed it, and the cursor's
// offset in pixels from the value's x.
extern std::string EditText;
extern int ChangedFlag;
extern int CursorOffset;
extern CForm* CurrentForm;
// The cell being edited or drawn.
extern CFieldCell* CurrentCell;

class CFieldType : public CShowElement {
public:
    int Show() override {
        Run();
        return 1;
    }
    virtual int IsValidKey(int key) { return key > 0 && key < 256 ? 1 : 0; }
    virtual int Run();
    virtual int Display();
    virtual int Edit();
    virtual void LoadValue();
    virtual void StoreValue();
    virtual void SetFormat() {}

    // "%" [$] [,] [-] [*] then ".Nld" or "s".
    std::string BuildFormat(bool with_width) const;
    // EditText formatted for display (with the cell's width) or for measuring (without).
    std::string Formatted(bool with_width) const;
    void AcceptKey(int key);
    void InsertKey(int key);
    void DrawValue();
    void UpdateCursor();
    // The format of a right-aligned number with thousands separators, and whatever else the
    // kind has set (dollar sign, decimals).
    void SetNumberFormat();

    std::string m_format;
    std::int16_t m_replaceOnFirstKey = 1;
    std::int16_t m_rightAligned = 0;
    std::int16_t m_thousands = 0;
    std::int16_t m_decimals = 0;
    std::int16_t m_dollar = 0;
    std::int16_t m_upperCase = 0;
};

class CIntField : public CFieldType {
public:
    int IsValidKey(int key) override;
    void LoadValue() override;
    void StoreValue() override;
    void SetFormat() override;
};

class CLongField : public CFieldType {
public:
    int IsValidKey(int key) override;
    void LoadValue() override;
    void StoreValue() override;
    void SetFormat() override;
};

class CMoneyField : public CLongField {
public:
    int IsValidKey(int key) override;
    void SetFormat() override;
};

class CYesNoField : public CFieldType {
public:
    int IsValidKey(int key) override;
    void LoadValue() override;
    void StoreValue() override;
    void SetFormat() override;
};

class CTenthsField : public CIntField {
public:
    int IsValidKey(int key) override;
    void SetFormat() override;
};

// What the display kinds share: a number that is shown only. Edit reads no key, so a form
// passes the cell by in the direction of the key that led to it.
class CDisplayField : public CFieldType {
public:
    int IsValidKey(int) override { return 0; }
    int Edit() override;
    void SetFormat() override;
};

class CLongDisplay : public CDisplayField {
public:
    void LoadValue() override;
    void StoreValue() override;
};

class CIntDisplay : public CDisplayField {
public:
    void LoadValue() override;
    void StoreValue() override;
};

// The shared kinds.
extern CIntField g_intField;
extern CLongField g_longField;
extern CYesNoField g_yesNoField;
extern CMoneyField g_moneyField;
extern CFieldType g_stringField;
extern CTenthsField g_tenthsField;
extern CLongDisplay g_longDisplay;
extern CIntDisplay g_intDisplay;

class CFieldCell : public CShowElement {
public:
    int Show() override;
    virtual int Enabled() { return 1; }
    virtual int Editable() { return 1; }
    virtual int Edit();
    virtual int Draw();
    virtual int Accept() { return 1; }

    CGfxFont* m_labelFont = nullptr;
    CGfxFont* m_valueFont = nullptr;
    CFieldType* m_kind = nullptr;
    std::int16_t m_redrawAll = 0;
    std::int16_t m_labelBg = 0, m_labelFg = 15;
    std::int16_t m_valueBg = 0, m_valueFg = 15;
    std::int16_t m_shadow = 1, m_shadowOffset = 2, m_shadowColour = 0;
    std::int16_t m_widthChars = 0, m_widthPixels = 0;
    std::int16_t m_labelX = 0, m_labelY = 0, m_valueX = 0, m_valueY = 0;
    void* m_value = nullptr;
    CFieldCell* m_enterNext = nullptr;
    CFieldCell* m_tabNext = nullptr;
    CFieldCell* m_shiftTabNext = nullptr;
    const char* m_label = nullptr;
};

class CForm : public CShowElement {
public:
    int Show() override {
        DrawAll();
        Run();
        return 1;
    }
    virtual int Run();
    virtual int DrawAll();
    virtual int IsExitKey(int key);
    virtual void OnKey(int) {}
    virtual int Recalculate() { return ChangedFlag; }
    virtual int ReadKey();

    CFieldCell* m_first = nullptr;
    CFieldCell* m_current = nullptr;
};

// Waits for a key with a cursor blinking from (x, y): a bar `width` dots wide, the font's
// character height tall with the flag, else 2 rows; three ticks shown, three hidden.
int BlinkKeyWait(int x, int y, int width, int height_flag);

} // namespace qrv::kdwtsa

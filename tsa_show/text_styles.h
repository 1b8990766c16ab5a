// Text of the show: the four shared fonts, the text style that draws strings with a drop shadow
// and one of three alignments, the text elements of the slides, and the error message box.
#pragma once

#include "platform/gfx/kit.h"
#include "tsa_show/show_objects.h"

#include <initializer_list>
#include <string>

namespace qrv::kdwtsa {

// One font loaded from a .GFT file found through the search letters.
class CGfxFont : public CObject {
public:
    // The fonts are globals that outlive the show; by the time they are destroyed the kit may
    // be gone, so the destructor forgets the font without asking the kit (Release, which the
    // show driver calls after the show, takes the font out of the kit first).
    ~CGfxFont() override;
    // 1 on success; on failure error box 2, the name is forgotten and 0 is returned. Without a
    // name the kit's built-in 8x16 font is taken.
    int Load(const char* name);
    int Select();
    void Release();
    const qrv::gfx::Font* font() const;

    qrv::gfx::Font m_font;
    const char* m_name = nullptr;
    std::int16_t m_loaded = 0;
    std::int16_t m_builtin = 0;
    std::string m_foundDir;
};

extern CGfxFont g_fontSmall;  // SMALL.GFT
extern CGfxFont g_fontMedium; // SWISNV16.GFT
extern CGfxFont g_fontLarge;  // SWISNV22.GFT
extern CGfxFont g_fontTitle;  // SWISNV22.GFT, a second copy

// The text drawing state: position, alignment, drop shadow.
class CTextStyle : public CShowElement {
public:
    void SetAlign(int h, int v);
    void SetColor(int fg, int bg);
    void SetFace(int face);
    int DrawText(const std::string& s);
    int DrawChar(char c);
    int DrawTextAt(const std::string& s, int x, int y);
    int DrawLeftAt(const std::string& s, int x, int y);
    int DrawRightAt(const std::string& s, int x, int y);
    int DrawCentredAt(const std::string& s, int x, int y);
    int DrawLeft(const std::string& s);
    int DrawCentred(const std::string& s);
    void NewLine(int n);
    // A page's heading: the lines one under the other from (92, 20), large, yellow on
    // `background`, with the drop shadow.
    void DrawHeading(std::initializer_list<const char*> lines, int background);

    std::int16_t m_x = 0, m_y = 0;
    std::int16_t m_hAlign = 1, m_vAlign = 1;
    std::int16_t m_shadow = 1;
    std::int16_t m_shadowOffset = 2;
    std::int16_t m_shadowColour = 0;

private:
    int DrawAligned(const std::string& s, int x, int y, int h);
    int Draw(const std::string& s, int error_code);
};

// Flag bits of a text line.
enum TextLineFlags : int {
    tl_large = 1,
    tl_medium = 2,
    tl_small = 4,
    tl_font_mask = 7,
    tl_bar = 8, // erase the strip (x, y)-(640, y + 35) first
    tl_no_shadow = 16,
};

class CTextLine : public CShowElement {
public:
    CTextLine(const char* text, int x, int y, int flags, int colour)
        : m_text(text), m_x(static_cast<std::int16_t>(x)), m_y(static_cast<std::int16_t>(y)),
          m_flags(static_cast<std::int16_t>(flags)), m_colour(static_cast<std::int16_t>(colour)) {}
    int Show() override;
    const char* m_text;
    std::int16_t m_x, m_y, m_flags, m_colour;
};

class CCentredTitle : public CShowElement {
public:
    CCentredTitle(const char* text, int y) : m_text(text), m_y(static_cast<std::int16_t>(y)) {}
    int Show() override;
    const char* m_text;
    std::int16_t m_y;
};

class CTitleText : public CTextStyle {
public:
    CTitleText(const char* title, const char* subtitle, int with_backdrop)
        : m_title(title), m_subtitle(subtitle),
          m_withBackdrop(static_cast<std::int16_t>(with_backdrop)) {}
    int Show() override;
    const char* m_title;
    const char* m_subtitle;
    std::int16_t m_withBackdrop;
};

inline constexpr int kErrorTextCount = 18;
extern const char* const ERROR_TEXTS[kErrorTextCount];

// The message box (100, 150)-(540, 250) with the text and "Press any key to continue."; waits
// for a key and returns it.
int ShowMessageBox(const char* text);
int ShowErrorBox(int code);

// Selects the font of a text line's flags (nothing for other values).
void select_font_of_flags(int flags);

} // namespace qrv::kdwtsa

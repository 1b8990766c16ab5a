/*
 * Loads the show's fonts, draws its strings and reports failures in a message box that waits for a
 * key. Fonts, colours, alignment and text face are shared state in the kit: a font's Select and
 * the style setters write there, and each put_text uses what was set last. Every style drawing
 * method ends in Draw, which paints the shadow and then the text at the style's position. The
 * slide elements build on this by choosing a font and colours first and drawing afterwards.
 */
#include "tsa_show/text_styles.h"

#include "tsa_show/pictures.h"
#include "tsa_show/show_files.h"
#include "tsa_show/slide_elements.h"

namespace qrv::kdwtsa {

namespace gfx = qrv::gfx;

CGfxFont g_fontSmall;
CGfxFont g_fontMedium;
CGfxFont g_fontLarge;
CGfxFont g_fontTitle;

// The error code is the index, so the order is fixed: Load passes 2 for the font text, DrawText 12
// and DrawChar 13. Entry 17 doubles as the text for codes outside the table.
const char* const ERROR_TEXTS[kErrorTextCount] = {
    "",
    "Not enough memory.",
    "Unable to load font.",
    "Unable to load graphic.",
    "Unable to create virtual.",
    "Unable to open graphics library.",
    "Show Effect failed.",
    "Unable to create transparency.",
    "Unable to create graphic.",
    "Unable to create virtual image.",
    "Unable to load palette.",
    "Unable to set palette.",
    "TypeString failed.",
    "PutChar failed.",
    "Unable to display virtual image.",
    "Unable to display graphic.",
    "File I/O Error.",
    "Unlisted Error.",
};

// Gives null until a load has succeeded, which is how Select knows to return 0.
const gfx::Font* CGfxFont::font() const {
    if (!m_loaded) {
        return nullptr;
    }
    return m_builtin ? gfx::builtin_font(6) : &m_font;
}

CGfxFont::~CGfxFont() {
    m_name = nullptr;
    m_loaded = 0;
}

int CGfxFont::Load(const char* name) {
    m_name = name;
    if (name == nullptr) {
        m_builtin = 1;
        // Must be set before Select, because font() returns null while it is 0.
        m_loaded = 1;
        return Select();
    }
    m_builtin = 0;
    // The directory found is kept, even across Release, so a later Load skips the search through
    // the letters.
    if (m_foundDir.empty()) {
        std::string dir;
        if (FindFileByTemplate(dir, name, kSearchLetters)) {
            m_foundDir = dir;
        }
    }
    if (m_foundDir.empty() || m_font.load(host_path_of(m_foundDir, name)) != gfx::ok ||
        gfx::kit().select_font(&m_font) != gfx::ok) {
        m_name = nullptr;
        ShowErrorBox(2);
        return 0;
    }
    m_loaded = 1;
    return 1;
}

int CGfxFont::Select() {
    const gfx::Font* f = font();
    return f != nullptr && gfx::kit().select_font(f) == gfx::ok ? 1 : 0;
}

void CGfxFont::Release() {
    m_name = nullptr;
    if (m_loaded) {
        // The kit must not keep a font that is gone.
        if (gfx::kit().text().font == &m_font) {
            gfx::kit().select_builtin_font(6);
        }
        m_font = gfx::Font();
    }
    m_loaded = 0;
}

// The masked value must equal a single font bit. Combined bits such as 3 match no case and leave
// the current font selected.
void select_font_of_flags(int flags) {
    switch (flags & tl_font_mask) {
    case tl_large:
        g_fontLarge.Select();
        break;
    case tl_medium:
        g_fontMedium.Select();
        break;
    case tl_small:
        g_fontSmall.Select();
        break;
    default:
        break;
    }
}

// Stored in the style as well as the kit, because DrawAligned restores the kit from the members.
void CTextStyle::SetAlign(int h, int v) {
    m_hAlign = static_cast<std::int16_t>(h);
    m_vAlign = static_cast<std::int16_t>(v);
    gfx::kit().text().halign = h;
    gfx::kit().text().valign = v;
}

void CTextStyle::SetColor(int fg, int bg) {
    gfx::kit().text().colour = fg;
    gfx::kit().text().background = bg;
}

void CTextStyle::SetFace(int face) {
    gfx::kit().text().face = face;
}

// The shadow goes first so that the text covers it where they overlap. A failure of either pass
// gives one error box, after both were tried.
int CTextStyle::Draw(const std::string& s, int error_code) {
    bool failed = false;
    if (m_shadow) {
        const int fg = gfx::kit().text().colour;
        const int bg = gfx::kit().text().background;
        gfx::kit().text().colour = m_shadowColour;
        failed |= gfx::kit().put_text(m_x + m_shadowOffset * ShadowDirection, m_y + m_shadowOffset,
                                      s) != gfx::ok;
        gfx::kit().text().colour = fg;
        gfx::kit().text().background = bg;
    }
    failed |= gfx::kit().put_text(m_x, m_y, s) != gfx::ok;
    if (failed) {
        ShowErrorBox(error_code);
        return 0;
    }
    return 1;
}

int CTextStyle::DrawText(const std::string& s) {
    return Draw(s, 12);
}

int CTextStyle::DrawChar(char c) {
    return Draw(std::string(1, c), 13);
}

int CTextStyle::DrawTextAt(const std::string& s, int x, int y) {
    m_x = static_cast<std::int16_t>(x);
    m_y = static_cast<std::int16_t>(y);
    return DrawText(s);
}

// Uses h for this one string, then puts the style's own alignment back. The position passed in
// stays in m_x and m_y, where NewLine and DrawLeft continue from it.
int CTextStyle::DrawAligned(const std::string& s, int x, int y, int h) {
    gfx::kit().text().halign = h;
    gfx::kit().text().valign = m_vAlign;
    const int r = DrawTextAt(s, x, y);
    gfx::kit().text().halign = m_hAlign;
    gfx::kit().text().valign = m_vAlign;
    return r;
}

int CTextStyle::DrawLeftAt(const std::string& s, int x, int y) {
    return DrawAligned(s, x, y, gfx::align_left);
}
int CTextStyle::DrawRightAt(const std::string& s, int x, int y) {
    return DrawAligned(s, x, y, gfx::align_right);
}
int CTextStyle::DrawCentredAt(const std::string& s, int x, int y) {
    return DrawAligned(s, x, y, gfx::align_centre);
}
int CTextStyle::DrawLeft(const std::string& s) {
    return DrawAligned(s, m_x, m_y, gfx::align_left);
}
int CTextStyle::DrawCentred(const std::string& s) {
    return DrawAligned(s, m_x, m_y, gfx::align_centre);
}

void CTextStyle::NewLine(int n) {
    const gfx::Font* f = gfx::kit().text().font;
    const int h = f != nullptr ? f->char_height() : 0;
    // A line step is 6/5 of the font height in whole pixels: height 16 gives 96 / 5 = 19, so n = 2
    // moves down 38. Without a selected font the height is 0 and y stays put.
    m_y = static_cast<std::int16_t>(m_y + n * ((6 * h) / 5));
}

void CTextStyle::DrawHeading(std::initializer_list<const char*> lines, int background) {
    SetAlign(gfx::align_centre, gfx::align_top);
    SetFace(gfx::face_transparent);
    m_shadow = 1;
    SetColor(14, background);
    // Selected before the loop because NewLine takes its step from the kit's current font.
    g_fontLarge.Select();
    bool first = true;
    for (const char* line : lines) {
        if (first) {
            DrawLeftAt(line, 92, 20);
            first = false;
        } else {
            NewLine(1);
            DrawLeft(line);
        }
    }
}

int CTextLine::Show() {
    m_shown = 1;
    // When going back the line counts as shown and successful, but nothing is drawn.
    if (IsGoingBack()) {
        return 1;
    }
    CTextStyle style;
    select_font_of_flags(m_flags);
    style.SetColor(m_colour, 0);
    style.SetFace(gfx::face_transparent);
    style.m_shadow = (m_flags & tl_no_shadow) ? 0 : 1;
    style.SetAlign(gfx::align_left, gfx::align_top);
    if (m_flags & tl_bar) {
        // The strip is erased before the text is drawn, or it would wipe the text out.
        CEraseBox erase(m_x, m_y, 640, m_y + 35);
        erase.Show();
    }
    return style.DrawLeftAt(m_text, m_x, m_y);
}

int CCentredTitle::Show() {
    m_shown = 1;
    if (IsGoingBack()) {
        return 1;
    }
    CTextStyle style;
    g_fontLarge.Select();
    style.SetColor(14, 0);
    style.m_shadow = 1;
    // SetAlign is not called here, so the vertical alignment is the style's default of 1, which
    // DrawAligned hands to the kit.
    return style.DrawCentredAt(m_text, 320, m_y);
}

// The element is itself the text style, so position and colours set here remain in it. The
// backdrop has to come first, as the text lies on top of it. The result is 1 whatever the drawing
// calls return.
int CTitleText::Show() {
    if (m_withBackdrop) {
        ShowBackdrop();
    }
    g_fontTitle.Select();
    SetColor(14, 0);
    SetFace(gfx::face_transparent);
    m_shadowColour = 0;
    m_shadow = 1;
    SetAlign(gfx::align_centre, gfx::align_bottom);
    DrawCentredAt(m_title, 320, 46);
    if (m_subtitle != nullptr && m_subtitle[0] != '\0') {
        NewLine(1);
        DrawCentred(m_subtitle);
    }
    m_shown = 1;
    return 1;
}

// Blocks until a key is pressed. The built-in font, colours, alignment and fill settings chosen
// here stay in the kit afterwards.
int ShowMessageBox(const char* text) {
    gfx::Kit& k = gfx::kit();
    k.draw().line_style = gfx::LineStyle::solid;
    k.draw().thickness = 1;
    k.draw().fill_pattern = 1;
    k.draw().fill_colour = 4;
    k.rectangle(100, 150, 540, 250, gfx::filled);
    k.select_builtin_font(6);
    k.text().halign = gfx::align_left;
    k.text().valign = gfx::align_bottom;
    k.text().face = gfx::face_transparent;
    k.text().colour = 15;
    k.text().background = 4;
    k.put_text(125, 190, text != nullptr ? text : "");
    k.put_text(125, 225, "Press any key to continue.");
    return qrv::kbd_get_key();
}

int ShowErrorBox(int code) {
    // Codes such as -1 or 18 fall outside the table and get entry 17.
    const char* text = code >= 0 && code < kErrorTextCount ? ERROR_TEXTS[code] : ERROR_TEXTS[17];
    return ShowMessageBox(text);
}

} // namespace qrv::kdwtsa

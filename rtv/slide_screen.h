// The slide show's screen: the graphics display (VGA 640 x 480 in 16 colours or CGA 640 x 200 in
// 2), the picture library, the three fonts, the drawing operations of the scripts and the modal
// graphics error box. Coordinates are VGA pixels; on CGA every vertical coordinate is drawn at
// y x 5 / 12.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/gfx/font.h"
#include "platform/gfx/library.h"
#include "rtv/slide_script.h"
#include "rtv/slide_tables.h"

namespace qrv::rtv {

namespace gfx = qrv::gfx;

// The error box's texts by code; codes below 23 are fatal.
const char* gfx_error_message(int code);
inline constexpr int kFirstNonFatalError = 23;

// Picks the display from QRVHALO: "VGA"/"vga" VGA only, "CGA"/"cga" CGA only, anything else
// (unset included) VGA, else CGA. 1 when a display was set.
int gfx_select_display();
// The BIOS video mode is 6 or 12h.
bool gfx_in_graphics_mode();
// Graphics mode on (cleared to colour 1 when it was off); 0 when it cannot be set.
int gfx_enter_graphics();

class SlideScreen final : public ScriptHost {
public:
    SlideScreen();

    bool vga() const override;
    bool lcd() const { return lcd_; }
    void set_lcd(bool lcd) { lcd_ = lcd; }
    // A VGA y drawn on the current display.
    int scale_y(int y) const { return vga() ? y : y * 5 / 12; }

    // Show start: background colour 15, the picture library, the fonts. Errors are fatal.
    void begin_show();
    int open_library();
    int set_library_palette();
    void load_fonts();
    void free_fonts();
    // Fonts freed, library closed, text mode.
    void close();

    // The modal error box; a code below 23 frees the fonts, leaves graphics mode and returns to
    // the recovery point.
    void error_box(int code);

    void set_text_style(const gfx::Font* font, int colour, int background, int halign, int valign);
    const gfx::Font* font(FontRole role) const;

    // ScriptHost.
    void clear(int colour) override;
    void picture_fx(int image) override { draw_pcx(SLIDE_IMAGES[checked(image)], true); }
    void picture(int image) override { draw_pcx(SLIDE_IMAGES[checked(image)], false); }
    void library_picture(int image) override;
    void reserved(int) override {}
    void text(int block) override;
    void text_shadow(int block) override;
    void tax_rate_entry() override {
        if (on_tax_rate) {
            on_tax_rate();
        }
    }
    std::function<void()> on_tax_rate;

    void bullet(int x, int y, int size, int colour);

private:
    static std::size_t checked(int image);
    void draw_pcx(const SlideImage& image, bool with_effect);
    void cannot_load(const SlideImage& image, int code);
    int load_font_file(const char* name, gfx::Font& font);

    bool lcd_ = false;
    gfx::Library library_;
    bool library_open_ = false;
    gfx::Font body_;
    gfx::Font heading_;
    const gfx::Font* summary_ = nullptr;
    bool fonts_loaded_ = false;
};

} // namespace qrv::rtv

// What the biography editor draws with the graphics kit around its text fields: the keyboard
// and beep, the message box, the section markers, the page indicator, the help overlay and the
// key legend of the 640x200 display.
#pragma once

#include "bio/text_field.h"
#include "platform/gfx/font.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qrv::bio {

// BIOS key read: ASCII, or the scan code + 128 for extended keys (Insert too).
int bio_get_key();
void bio_flush_keys();
// 880 Hz for 15 hundredths of a second, then the type-ahead is dropped.
void bio_beep();

// A text field's device on the kit's screen, in one font.
class KitFieldDevice : public FieldDevice {
public:
    explicit KitFieldDevice(const qrv::gfx::Font& font) : font_(font) {}
    int text_width(std::string_view s) override { return font_.string_width(s); }
    int line_height() override { return font_.height(); }
    void fill(int x1, int y1, int x2, int y2, int colour) override;
    void text(int x, int y, std::string_view s, int colour, int background) override;
    void beep() override { bio_beep(); }
    int get_key() override { return bio_get_key(); }

private:
    const qrv::gfx::Font& font_;
};

// Fills a rectangle (corners included) in one colour or a fill pattern of it.
void bio_fill(int x1, int y1, int x2, int y2, int colour, int pattern = 1);
// Text in a font at (x, y) with the kit's alignment codes; colours as given, cells painted.
void bio_text(const qrv::gfx::Font& font, int x, int y, int halign, int valign, std::string_view s,
              int colour, int background);

// The built-in font of the display (8x16 on VGA, 8x8 on the 640x200 display).
const qrv::gfx::Font& bio_builtin_font();

enum class MarkerLook { active, inactive, greyed };
// The arrow whose tip is at (312, row); with a black copy 2 dots right and down behind it when
// asked (VGA).
void bio_draw_marker(int row, MarkerLook look, bool shadow);

// " Page p+1 of count " or " New Page count+1 " at the bottom of the left half.
void bio_page_indicator(int page, int count, int page_colour);

// Alignment codes of message lines.
enum LineAlign : int { line_left = 1, line_centre = 2, line_right = 4 };
// A modal box with the lines and "Press any key to continue"; waits for one key and puts back
// what lay under it.
void bio_message_box(const std::vector<std::pair<int, std::string>>& lines);
void bio_error_box(const std::string& message);

// The F1 help: pages through the help text over the left half, which is put back afterwards.
void bio_help_overlay(int page_colour);
extern const std::vector<std::string_view> BIO_HELP_LINES;

// The legend of the 640x200 display: what each section is for and the keys.
void bio_cga_legend(const qrv::gfx::Font& heading_font, int name_row, int designations_row,
                    int detail_row);

} // namespace qrv::bio

/*
 * Draws the slides' pictures and text blocks through the graphics kit on VGA or CGA and reports
 * failures in a modal box. The display has to be selected first, because the library name, the
 * fonts, the palette and the vertical scaling all follow from vga(). begin_show then opens the
 * library and loads the fonts that the drawing methods rely on, and close undoes both. A picture
 * travels from the library into memory and on to the screen; a text block sets its style, draws
 * its bullet and puts its lines one below another.
 */
#include "rtv/slide_screen.h"

#include "lib/bios/bios_port.h"
#include "lib/bios/keyboard.h"
#include "lib/bios/timer.h"
#include "lib/path/path_search.h"
#include "lib/text/txt_format.h"
#include "lib/trap/trap.h"
#include "platform/dos/dos_path.h"
#include "platform/gfx/kit.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace qrv::rtv {

using namespace qrv;
using gfx::kit;

namespace {

// The position in the array is the error code, so entry 7 is the text for kErrEffects. Inserting
// an entry before the last one would push the text now at 22 up to 23, where error_box no longer
// treats it as fatal.
constexpr std::array<const char*, 24> kMessages = {
    "",
    "Cannot initialize Screen graphics",
    "Cannot open Library",
    "Cannot get Palette from Library",
    "Cannot set Palette",
    "Cannot read Library Header",
    "Unable to load image",
    "fxEffects Failed",
    "clr_text",
    "Cannot free font",
    "Cannot set font",
    "Cannot set text colors",
    "Cannot set alignment on text",
    "Cannot set text attributes",
    "Cannot load font",
    "Cannot find font",
    "No screens selected",
    "Unable to open printer",
    "Unable to prt_scr",
    "Unable to find BRDV.PDT",
    "Cannot print - non-graphics printer",
    "Not enough memory",
    "Unable to Free Memory",
    "No Slides in List to Show",
};

// Error codes the show raises.
constexpr int kErrOpenLibrary = 2;
constexpr int kErrGetPalette = 3;
constexpr int kErrSetPalette = 4;
constexpr int kErrEffects = 7;
constexpr int kErrFreeFont = 9;
constexpr int kErrSetFont = 10;
constexpr int kErrLoadFont = 14;
constexpr int kErrFindFont = 15;

constexpr int kVgaBuiltinFont = 6;
constexpr int kCgaBuiltinFont = 3;

bool try_display(int type) {
    return kit().select_display(type) == gfx::ok;
}

} // namespace

// A code outside 0 to 23 gives an empty string and not null, so error_box can measure and draw the
// result without a check.
const char* gfx_error_message(int code) {
    if (code < 0 || code >= static_cast<int>(kMessages.size())) {
        return "";
    }
    return kMessages[static_cast<std::size_t>(code)];
}

// The comparison is exact, so "Vga" counts as neither setting and takes the automatic path. A
// forced display that fails gives 0 without a try of the other one.
int gfx_select_display() {
    const char* env = std::getenv("QRVHALO");
    const std::string halo = env != nullptr ? env : "";
    if (halo == "VGA" || halo == "vga") {
        return try_display(gfx::display_vga) ? 1 : 0;
    }
    if (halo == "CGA" || halo == "cga") {
        return try_display(gfx::display_cga) ? 1 : 0;
    }
    if (try_display(gfx::display_vga)) {
        return 1;
    }
    return try_display(gfx::display_cga) ? 1 : 0;
}

bool gfx_in_graphics_mode() {
    const int mode = bios::port().video_mode();
    return mode == gfx::bios_cga_mode || mode == gfx::bios_vga_mode;
}

int gfx_enter_graphics() {
    if (kit().in_graphics()) {
        return 1;
    }
    if (kit().enter_graphics() != gfx::ok) {
        return 0;
    }
    kit().clear(1);
    return 1;
}

SlideScreen::SlideScreen() = default;

bool SlideScreen::vga() const {
    return kit().display_type() == gfx::display_vga;
}

// Clamps a script argument into the image table: -1 gives entry 0 and a number past the end gives
// the last entry, so the table is not read out of bounds.
std::size_t SlideScreen::checked(int image) {
    return static_cast<std::size_t>(std::clamp(image, 0, kSlideImageCount - 1));
}

void SlideScreen::begin_show() {
    kit().draw().background = 15;
    open_library();
    load_fonts();
}

int SlideScreen::open_library() {
    const std::string name = vga() ? "rtv_vga.gxl" : "rtv_cga.gxl";
    // The current directory, as the show is started from the program's own directory; the
    // program directory when it is started from elsewhere.
    std::string host = dos::host_path(name).value_or("");
    // A name that does not resolve arrives as an empty string, which starts the second lookup
    // under g_program_dir. If that is empty too, it counts as a failed open.
    if (host.empty()) {
        host = dos::host_path(g_program_dir + name).value_or("");
    }
    if (host.empty() || library_.open(host) != gfx::ok) {
        error_box(kErrOpenLibrary);
        return 0;
    }
    library_open_ = true;
    // The palette is read from a library member, so this has to follow the successful open.
    if (vga()) {
        set_library_palette();
    }
    return 1;
}

int SlideScreen::set_library_palette() {
    if (!vga()) {
        return 0;
    }
    gfx::PcxHeader h;
    if (gfx::Kit::read_pcx_header_member(library_, "pie.pcx", h) != gfx::ok) {
        error_box(kErrGetPalette);
        return 0;
    }
    if (kit().set_palette(h.palette) != gfx::ok) {
        error_box(kErrSetPalette);
        return 0;
    }
    return 1;
}

// Searches first and loads second, with a code for each stage: 15 when the search fails, 14 when
// the path does not resolve or the file does not load.
int SlideScreen::load_font_file(const char* name, gfx::Font& font) {
    std::string dir;
    if (path_search(dir, name, "PCX font", "WQCEBA", nullptr) != 1) {
        error_box(kErrFindFont);
        return gfx::err_not_found;
    }
    const std::string host = dos::host_path(dir + name).value_or("");
    const int r = host.empty() ? gfx::err_not_found : font.load(host);
    if (r < 0) {
        error_box(kErrLoadFont);
    }
    return r;
}

void SlideScreen::load_fonts() {
    if (fonts_loaded_) {
        return;
    }
    const int b = load_font_file(vga() ? "dutcbv21.gft" : "swisnc18.gft", body_);
    const int h = load_font_file(vga() ? "dutcbv25.gft" : "swisnc24.gft", heading_);
    // The summary font is built in and only pointed to, so free_fonts just drops the pointer,
    // while body_ and heading_ hold fonts loaded from files.
    summary_ = gfx::builtin_font(vga() ? kVgaBuiltinFont : kCgaBuiltinFont);
    if (summary_ == nullptr) {
        error_box(kErrLoadFont);
    }
    fonts_loaded_ = b == 0 && h == 0 && summary_ != nullptr;
}

void SlideScreen::free_fonts() {
    if (!fonts_loaded_) {
        return;
    }
    // The kit has to let go of its selected font before heading_ and body_ are replaced, or the
    // selection could refer to a font that has been emptied.
    kit().select_font(nullptr);
    heading_ = gfx::Font();
    body_ = gfx::Font();
    summary_ = nullptr;
    fonts_loaded_ = false;
}

void SlideScreen::close() {
    free_fonts();
    library_ = gfx::Library();
    library_open_ = false;
    kit().leave_graphics();
}

// Heading and body give the address of a member, so they are non-null even before loading; the
// summary pointer is null until load_fonts has run.
const gfx::Font* SlideScreen::font(FontRole role) const {
    switch (role) {
    case FontRole::heading:
        return &heading_;
    case FontRole::body:
        return &body_;
    case FontRole::summary:
        return summary_;
    }
    return nullptr;
}

// May be called in the middle of a drawing: the kit's state and the pixels under the box are saved
// first and put back once a key is pressed.
void SlideScreen::error_box(int code) {
    gfx::Kit& k = kit();
    const gfx::GraphicsState saved_state = k.save_state();
    const gfx::Font* box_font = gfx::builtin_font(vga() ? kVgaBuiltinFont : kCgaBuiltinFont);
    k.select_font(box_font);
    k.text().colour = 14;
    k.text().background = 4;
    k.text().halign = gfx::align_centre;
    k.text().valign = gfx::align_middle;
    k.text().face = gfx::face_transparent;

    const char* message = gfx_error_message(code);
    constexpr int L = 25;
    const int W = std::max(box_font->string_width("Press any key to continue"),
                           box_font->string_width(message)) +
                  50;
    // The box is centred on x 319 and on y 239 (VGA) or 99 (CGA). On VGA top is 239 - 50 = 189 and
    // bottom is 289, which puts the three lines at 214, 239 and 264.
    const int left = 319 - W / 2;
    const int top = (vga() ? 239 : 99) - 2 * L;
    const int right = left + W;
    const int bottom = top + 4 * L;
    // Reaches 9 pixels past the box because the shadow lies 8 to the right and up to 8 below; a
    // smaller area would leave shadow behind after the restore.
    const gfx::Rect saved_rect{left, top, right + 9, bottom + 9};
    const gfx::Bitmap under = k.save_rect(saved_rect);
    err_beep();

    const int s = vga() ? 8 : 3;
    k.draw().fill_colour = 0;
    k.draw().background = 0;
    k.draw().fill_pattern = 10;
    k.rectangle(left + 8, top + s, right + 8, bottom + s, gfx::filled);
    k.draw().fill_colour = 4;
    k.draw().fill_pattern = 1;
    k.rectangle(left, top, right, bottom, gfx::filled);
    k.put_text(319, top + L, "ERROR !");
    k.put_text(319, top + 2 * L, message);
    k.put_text(319, top + 3 * L, "Press a key to continue");

    kbd_get_key();
    k.restore_rect(under, saved_rect.x1, saved_rect.y1);
    k.restore_state(saved_state);
    if (code < kFirstNonFatalError) {
        free_fonts();
        k.leave_graphics();
        trap_abort();
    }
}

void SlideScreen::set_text_style(const gfx::Font* font, int colour, int background, int halign,
                                 int valign) {
    gfx::Kit& k = kit();
    if (font == nullptr || k.select_font(font) != gfx::ok) {
        error_box(kErrSetFont);
        return;
    }
    k.text().colour = colour;
    k.text().background = background;
    k.text().halign = halign;
    k.text().valign = valign;
    k.text().face = gfx::face_transparent;
}

void SlideScreen::clear(int colour) {
    kit().clear(colour);
}

// Writes on the slide itself and waits for no key, so the script carries on without the picture.
// On CGA the three lines land at y 83, 91 and 100.
void SlideScreen::cannot_load(const SlideImage& image, int code) {
    gfx::Kit& k = kit();
    k.select_builtin_font(vga() ? kVgaBuiltinFont : kCgaBuiltinFont);
    k.text().colour = 14;
    k.text().background = 4;
    k.text().halign = gfx::align_centre;
    k.text().valign = gfx::align_top;
    k.text().face = 0;
    k.put_text(320, scale_y(200), "Can't Load Image");
    k.put_text(320, scale_y(220), image.member);
    k.put_text(320, scale_y(240), txt_format("Code %d", code));
    k.text().face = gfx::face_transparent;
}

// Reads the picture, moves it into an off-screen buffer of the same size and colour count, then
// shows it. A failed read or buffer allocation ends in cannot_load, but a failed show is fatal
// through error_box.
void SlideScreen::draw_pcx(const SlideImage& image, bool with_effect) {
    gfx::Kit& k = kit();
    gfx::Bitmap picture;
    gfx::PcxHeader h;
    int r = library_open_ ? gfx::Kit::read_pcx_member(library_, image.member, picture, &h)
                          : gfx::err_not_found;
    std::unique_ptr<gfx::VirtualScreen> buffer;
    if (r == gfx::ok) {
        r = k.create_virtual(picture.width(), picture.height(), gfx::MemoryKind::conventional,
                             buffer, picture.colours());
    }
    if (r != gfx::ok) {
        cannot_load(image, r);
        return;
    }
    gfx::Bitmap& b = buffer->bitmap();
    b = std::move(picture);
    // On an LCD the two CGA colours change places: XOR with 1 turns 0 into 1 and 1 into 0.
    // Pictures with more colours stay as they are.
    if (!vga() && lcd_ && b.colours() == 2) {
        for (int y = 0; y < b.height(); ++y) {
            std::uint8_t* row = b.row(y);
            for (int x = 0; x < std::min(b.width(), 640); ++x) {
                row[x] = static_cast<std::uint8_t>(row[x] ^ 1);
            }
        }
    }
    // The PCX header gives the position unless the table does; a table position of 0, 0 means
    // none. Only the table's y is scaled, being in VGA pixels: 120 becomes 50 on CGA.
    int x = h.xmin;
    int y = h.ymin;
    if (image.x + image.y != 0) {
        x = image.x;
        y = scale_y(image.y);
    }
    if (with_effect) {
        k.effects() = gfx::EffectSettings{
            image.effect, gfx::Grain{image.grain_x, image.grain_y, image.grain_third}, image.page,
            image.delay};
        r = k.show_effect(b, b.bounds(), x, y);
    } else {
        r = k.show(b, b.bounds(), x, y);
    }
    if (r != gfx::ok) {
        error_box(kErrEffects);
    }
}

void SlideScreen::library_picture(int index) {
    const SlideImage& image = SLIDE_IMAGES[checked(index)];
    // LCD pictures go through draw_pcx because the colour swap happens there; the route below
    // shows the picture as read.
    if (!vga() && lcd_) {
        draw_pcx(image, false);
        return;
    }
    gfx::Bitmap picture;
    gfx::PcxHeader h;
    const int r = library_open_ ? gfx::Kit::read_pcx_member(library_, image.member, picture, &h)
                                : gfx::err_not_found;
    if (r != gfx::ok) {
        cannot_load(image, r);
        return;
    }
    if (image.x + image.y != 0) {
        kit().display_pcx(picture, h, image.x, scale_y(image.y));
    } else {
        kit().display_pcx(picture, h, -1, -1);
    }
}

// On CGA the colour passed in is ignored and the radius is 2 smaller. A size of 1 would then give
// -1, which the max below turns into 0.
void SlideScreen::bullet(int x, int y, int size, int colour) {
    gfx::Kit& k = kit();
    int radius = size;
    if (!vga()) {
        radius = size - 2;
        colour = lcd_ ? 0 : 1;
    }
    k.draw().colour = colour;
    k.draw().fill_colour = colour;
    k.draw().fill_pattern = 1;
    k.circle(x - 15, scale_y(y), std::max(radius, 0), gfx::filled_outline);
}

namespace {

const SlideTextBlock& block_at(int k) {
    return SLIDE_TEXT_BLOCKS[static_cast<std::size_t>(std::clamp(k, 0, kTextBlockCount - 1))];
}

} // namespace

void SlideScreen::text(int index) {
    const SlideTextBlock& b = block_at(index);
    const gfx::Font* f = font(b.font);
    set_text_style(f, b.colour, b.background, b.halign, b.valign);
    const int H = f != nullptr ? f->char_height() : 0;
    int y = b.y;
    if (b.bullet) {
        bullet(b.x - b.bullet_dx, y, b.bullet_size, b.bullet_colour);
    }
    for (const std::string& line : b.lines) {
        kit().put_text(b.x, scale_y(y), line);
        // y stays in VGA units, so on CGA the font height is enlarged to cancel the later scaling.
        // With H = 18 the step is 43: lines at 66 and 109 are drawn at 27 and 45, 18 rows apart.
        y += vga() ? H : H * 12 / 5;
    }
}

void SlideScreen::text_shadow(int index) {
    const SlideTextBlock& b = block_at(index);
    const gfx::Font* f = font(b.font);
    int colour = b.colour;
    // On CGA a non-zero text colour becomes 15, or 0 on an LCD, while colour 0 is kept.
    if (colour != 0 && !vga()) {
        colour = lcd_ ? 0 : 15;
    }
    const int bullet_colour = vga() ? b.bullet_colour : 15;
    set_text_style(f, colour, b.background, b.halign, b.valign);
    const int H = f != nullptr ? f->char_height() : 0;
    int y = b.y;
    if (b.bullet) {
        if (vga()) {
            bullet(b.x - b.bullet_dx + 2, y + 2, b.bullet_size, 0);
        }
        bullet(b.x - b.bullet_dx, y, b.bullet_size, bullet_colour);
    }
    gfx::Kit& k = kit();
    for (const std::string& line : b.lines) {
        // The shadow goes first, two pixels right and down in colour 0, so that the text covers
        // it; the colour is then put back for the line itself. CGA gets the line alone.
        if (vga()) {
            k.text().colour = 0;
            k.put_text(b.x + 2, y + 2, line);
            k.text().colour = colour;
        }
        k.put_text(b.x, scale_y(y), line);
        y += vga() ? H : H * 12 / 5;
        if (!vga() && b.font == FontRole::summary) {
            y += 4;
        }
    }
}

} // namespace qrv::rtv

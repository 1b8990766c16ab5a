/*
 * Carries out the programs' graphics calls on one screen bitmap or on a virtual screen they
 * redirect to. A drawing call checks its arguments, draws into output() with the shared draw or
 * text state, and presents the result if the output is the screen. select_display just records a
 * type; enter_graphics then builds the matching screen and resets palette, aspect and output. Text
 * needs a font selected first. The presenter is optional: without one, drawing still changes the
 * bitmaps, but nothing is shown or timed.
 */
#include "platform/gfx/kit.h"

#include "platform/gfx/bytes.h"
#include "platform/gfx/result.h"
#include "platform/gfx/text_log.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace qrv::gfx {

namespace {

// 1000 / 60 is 16.67 ms, hence 17.
constexpr int frame_ms = 17; // one frame of a 60 Hz display, rounded up

// The environment is read on every call and lower-cased, so "CGA" equals "cga".
std::string adapter_setting() {
    const char* v = std::getenv("QRV_ADAPTER");
    std::string s = v != nullptr ? v : "vga";
    for (char& c : s) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return s;
}

} // namespace

// Returns exactly the byte count reserved in create_virtual. The pool is held by reference and
// must outlive this screen.
VirtualScreen::~VirtualScreen() {
    pool_.give(kind_, bytes_);
}

Kit::Kit()
    : screen_(640, 480, 16), memory_(memory_config_from_env()), palette_(default_palette()) {}

// A setting other than "none" or "cga" acts like "vga" and offers both displays.
bool Kit::adapter_has(int type) const {
    const std::string a = adapter_setting();
    if (a == "none") {
        return false;
    }
    if (a == "cga") {
        return type == display_cga;
    }
    return type == display_vga || type == display_cga;
}

// The screen bitmap keeps its size until enter_graphics, but create_virtual and the palette calls
// follow the new type at once.
int Kit::select_display(int type) {
    if ((type != display_vga && type != display_cga) || !adapter_has(type)) {
        return err_unsupported;
    }
    display_ = type;
    return ok;
}

// The adapter is checked again because the setting may have changed since select_display, or that
// call may not have been made.
int Kit::enter_graphics() {
    if (!adapter_has(display_)) {
        return err_unsupported;
    }
    output_ = nullptr;
    if (display_ == display_cga) {
        screen_ = Bitmap(640, 200, 2);
        palette_ = two_colour_palette();
        // 640x200 dots on a 4:3 picture: 640 x 3 / 4 = 480, and 480 / 200 = 12 / 5, so a dot is 12
        // tall for 5 wide.
        state_.draw.aspect_x = 5;
        state_.draw.aspect_y = 12;
    } else {
        screen_ = Bitmap(640, 480, 16);
        palette_ = default_palette();
        state_.draw.aspect_x = 1;
        state_.draw.aspect_y = 1;
    }
    // Must be set before present(), which does nothing outside graphics mode.
    graphics_ = true;
    present();
    return ok;
}

int Kit::leave_graphics() {
    output_ = nullptr;
    graphics_ = false;
    // Calls the presenter directly, since present() stays silent once graphics_ is false.
    if (presenter_ != nullptr) {
        presenter_->present(screen_, palette_, bios_text_mode);
    }
    return ok;
}

int Kit::bios_mode() const {
    if (!graphics_) {
        return bios_text_mode;
    }
    return display_ == display_cga ? bios_cga_mode : bios_vga_mode;
}

int Kit::create_virtual(int w, int h, MemoryKind kind, std::unique_ptr<VirtualScreen>& out,
                        int colours) {
    if (w < 1 || h < 1 || w > 4096 || h > 4096) {
        return err_argument;
    }
    // Any count other than 2 or 16, including the default 0, falls back to the selected display's
    // colours.
    if (colours != 2 && colours != 16) {
        colours = display_ == display_cga ? 2 : 16;
    }
    const std::size_t bytes = buffer_bytes(w, h, colours);
    if (!memory_.take(kind, bytes)) {
        return err_no_memory;
    }
    // A screen already held by out is released here, after the new reservation, so both count
    // against the pool for a moment.
    out.reset(new VirtualScreen(Bitmap(w, h, colours), kind, bytes, memory_));
    return ok;
}

void Kit::present() {
    if (presenter_ != nullptr && graphics_) {
        presenter_->present(screen_, palette_, bios_mode());
    }
}

void Kit::present_if_screen() {
    if (output_ == nullptr) {
        present();
    }
}

int Kit::clear(int colour) {
    Bitmap& o = output();
    // On 16 colours the low four bits count: 17 becomes 1.
    o.clear(o.colours() == 2 ? two_colour(colour) : static_cast<std::uint8_t>(colour & 15));
    present_if_screen();
    return ok;
}

int Kit::pixel(int x, int y, int colour) {
    painter().pixel(x, y, colour);
    present_if_screen();
    return ok;
}

int Kit::line(int x1, int y1, int x2, int y2) {
    painter().line(x1, y1, x2, y2);
    present_if_screen();
    return ok;
}

int Kit::rectangle(int x1, int y1, int x2, int y2, int mode) {
    if (mode < outline || mode > filled_outline) {
        return err_argument;
    }
    painter().rectangle(x1, y1, x2, y2, mode);
    present_if_screen();
    return ok;
}

int Kit::circle(int x, int y, int r, int mode) {
    if (r < 0 || mode < outline || mode > filled_outline) {
        return err_argument;
    }
    painter().circle(x, y, r, mode);
    present_if_screen();
    return ok;
}

int Kit::polygon(const std::vector<int>& xy, int mode) {
    // xy holds x, y pairs, so an odd count is refused; a single point is accepted.
    if (xy.size() < 2 || xy.size() % 2 != 0 || mode < outline || mode > filled_outline) {
        return err_argument;
    }
    painter().polygon(xy, mode);
    present_if_screen();
    return ok;
}

// A refused font leaves the current one selected. The pointer is stored, not a copy of the font.
int Kit::select_font(const Font* f) {
    if (f == nullptr || !f->valid()) {
        return err_no_font;
    }
    state_.text.font = f;
    return ok;
}

int Kit::select_builtin_font(int number) {
    const Font* f = builtin_font(number);
    return f == nullptr ? err_argument : select_font(f);
}

int Kit::put_text(int x, int y, std::string_view s) {
    if (state_.text.font == nullptr) {
        return err_no_font;
    }
    // Text drawn to a virtual screen is not logged. The logged colour is looked up through the
    // same index reduction clear() uses, so it stays inside the palette.
    if (output_ == nullptr) {
        const int index =
            screen_.colours() == 2 ? two_colour(state_.text.colour) : (state_.text.colour & 15);
        text_log_append(state_.text, text_origin(state_.text, x, y, s),
                        palette_[static_cast<std::size_t>(index)], s);
    }
    draw_text(output(), state_.text, x, y, s);
    present_if_screen();
    return ok;
}

// Rectangle corners are inclusive; a negative width or height is raised to 0. The copy has the
// output's colour count.
Bitmap Kit::save_rect(const Rect& r) const {
    const Bitmap& o = output_ != nullptr ? output_->bitmap() : screen_;
    Bitmap saved(std::max(r.width(), 0), std::max(r.height(), 0), o.colours());
    blit(saved, 0, 0, o, r);
    return saved;
}

int Kit::restore_rect(const Bitmap& saved, int x, int y) {
    blit(output(), x, y, saved, saved.bounds());
    present_if_screen();
    return ok;
}

// Reads from the current output, which stays unchanged, so there is nothing to present.
int Kit::copy_to_virtual(const Rect& r, VirtualScreen& v, int dx, int dy) {
    blit(v.bitmap(), dx, dy, output(), r);
    return ok;
}

int Kit::show(const Bitmap& src, const Rect& src_r, int x, int y) {
    blit(output(), x, y, src, src_r);
    present_if_screen();
    return ok;
}

int Kit::show_effect(const Bitmap& src, const Rect& src_r, int x, int y) {
    // The transition is sized to the part that exists in src. With src_r.x1 = -3 and x = 10, the
    // clip starts at 0 and x moves to 13.
    const Rect s = intersect(src_r, src.bounds());
    if (s.empty()) {
        return ok;
    }
    // Shift the destination by whatever the source clip cut off.
    x += s.x1 - src_r.x1;
    y += s.y1 - src_r.y1;
    const Transition t(effects_.effect, effects_.grain, s.width(), s.height());
    // Waiting makes sense just where someone can see the frames; otherwise they are all applied
    // straight away with no pause.
    const bool paced = output_ == nullptr && presenter_ != nullptr && graphics_;
    // Delays are capped at 10 seconds, which also makes the long fit an int; 0 or less means one
    // display frame.
    const int wait =
        effects_.delay > 0 ? static_cast<int>(std::min(effects_.delay, 10000L)) : frame_ms;
    for (int k = 0; k < t.frames(); ++k) {
        t.apply(k, output(), x, y, src, s.x1, s.y1);
        if (paced) {
            present();
            presenter_->wait_ms(wait);
        }
    }
    present_if_screen();
    return ok;
}

int Kit::make_transparent(const Bitmap& src, std::uint8_t key, MemoryKind kind,
                          TransparentImage& out) {
    // On err_no_memory out is left untouched.
    const std::size_t bytes = buffer_bytes(src.width(), src.height(), src.colours());
    if (!memory_.take(kind, bytes)) {
        return err_no_memory;
    }
    // The image record itself is plain memory; the reservation only models the kit's limits.
    memory_.give(kind, bytes);
    out.image = src;
    out.key = key;
    out.kind = kind;
    return ok;
}

int Kit::compose(const TransparentImage& t, Bitmap& dst, int x, int y) const {
    blit_keyed(dst, x, y, t.image, t.image.bounds(), t.key);
    return ok;
}

int Kit::put_transparent(const TransparentImage& t, int x, int y, bool with_effect) {
    if (!with_effect) {
        compose(t, output(), x, y);
        present_if_screen();
        return ok;
    }
    // What the screen will show at the end, then the effect from it.
    const Rect r{x, y, x + t.image.width() - 1, y + t.image.height() - 1};
    // Composing over a copy of the background gives the effect a complete picture, so the
    // key-coloured dots show what was already there. r is inclusive: 8 dots from x = 10 end at 17.
    Bitmap target = save_rect(r);
    compose(t, target, 0, 0);
    return show_effect(target, target.bounds(), x, y);
}

int Kit::read_pcx_file(const std::string& host_path, Bitmap& out, PcxHeader* h) {
    std::vector<std::uint8_t> bytes;
    if (const int r = read_kit_file(host_path, bytes); r != ok) {
        return r;
    }
    return decode_pcx(bytes, out, h);
}

int Kit::read_pcx_header_file(const std::string& host_path, PcxHeader& h) {
    std::vector<std::uint8_t> bytes;
    if (const int r = read_kit_file(host_path, bytes); r != ok) {
        return r;
    }
    return parse_pcx_header(bytes, h);
}

int Kit::read_pcx_member(const Library& lib, const std::string& name, Bitmap& out, PcxHeader* h) {
    // Looking the name up first reports a missing member as err_not_found instead of a decoding
    // error.
    if (lib.find(name) == nullptr) {
        return err_not_found;
    }
    return decode_pcx(lib.member(name), out, h);
}

int Kit::read_pcx_header_member(const Library& lib, const std::string& name, PcxHeader& h) {
    if (lib.find(name) == nullptr) {
        return err_not_found;
    }
    return parse_pcx_header(lib.member(name), h);
}

int Kit::read_gif_header_member(const Library& lib, const std::string& name, GifInfo& info) {
    if (lib.find(name) == nullptr) {
        return err_not_found;
    }
    return read_gif_info(lib.member(name), info);
}

int Kit::read_gif_member(const Library& lib, const std::string& name, Bitmap& out, GifInfo* info) {
    if (lib.find(name) == nullptr) {
        return err_not_found;
    }
    return decode_gif(lib.member(name), out, info);
}

int Kit::display_pcx(const Bitmap& picture, const PcxHeader& h, int x, int y) {
    // Both must be -1; with x = -1 and y = 5 the picture is drawn at those coordinates.
    if (x == -1 && y == -1) {
        x = h.xmin;
        y = h.ymin;
    }
    return show(picture, picture.bounds(), x, y);
}

// enter_graphics installs its own palette, so one set before it is lost.
int Kit::set_palette(const Palette& p) {
    if (display_ == display_cga) {
        return ok; // the 2-colour display has no palette to set
    }
    palette_ = p;
    present();
    return ok;
}

int Kit::set_palette_entry(int index, Rgb c) {
    // Checked before the display type, so a bad index is an error on both displays.
    if (index < 0 || index > 15) {
        return err_argument;
    }
    if (display_ == display_cga) {
        return ok;
    }
    palette_[static_cast<std::size_t>(index)] = c;
    present();
    return ok;
}

Kit& kit() {
    // Built on the first call, which is also when the memory settings are taken from the
    // environment.
    static Kit k;
    return k;
}

int Kit::tone(unsigned frequency, unsigned hundredths) {
    if (presenter_ != nullptr && hundredths > 0) {
        // Hundredths become milliseconds: 50 gives 500. A zero duration is skipped above.
        presenter_->tone(frequency, static_cast<int>(hundredths) * 10);
    }
    return ok;
}

} // namespace qrv::gfx

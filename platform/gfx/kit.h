// The graphics kit: display selection and modes, the screen, virtual screens, the drawing and
// text state, the palette, pictures and transition effects, as the programs call them.
//
// One kit exists per process (kit()). Drawing calls draw into the current output: the screen,
// or a virtual screen that set_output() redirected to. Calls return a Result (result.h).
//
// Displays: type 7 is VGA, 640x480 in 16 colours (BIOS mode 12h); type 1 is the 640x200
// 2-colour display (BIOS mode 6) with pixels 12/5 as tall as wide. Which adapters the machine
// has comes from QRV_ADAPTER: "vga" (both displays, the default), "cga" (only type 1) or "none"
// (both refused). Text mode is BIOS mode 3.
#pragma once

#include "platform/gfx/bitmap.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/effects.h"
#include "platform/gfx/gif.h"
#include "platform/gfx/library.h"
#include "platform/gfx/memory.h"
#include "platform/gfx/palette.h"
#include "platform/gfx/pcx.h"
#include "platform/gfx/result.h"
#include "platform/gfx/text.h"

#include <functional>
#include <memory>
#include <string>

namespace qrv::gfx {

enum DisplayType : int { display_cga = 1, display_vga = 7 };
inline constexpr int bios_text_mode = 3;
inline constexpr int bios_cga_mode = 6;
inline constexpr int bios_vga_mode = 0x12;

// What shows the kit's screen: the video layer's graphics screen, a window, or nothing.
class Presenter {
public:
    virtual ~Presenter() = default;
    // The screen changed (graphics mode) or graphics mode ended (mode is bios_text_mode).
    virtual void present(const Bitmap& screen, const Palette& palette, int bios_mode) = 0;
    // Lets ms milliseconds pass (the clock decides whether they are real or virtual).
    virtual void wait_ms(int ms) = 0;
    // Sounds the frequency for ms milliseconds and returns when it has ended; without a speaker
    // the time still passes.
    virtual void tone(unsigned frequency, int ms) {
        (void)frequency;
        wait_ms(ms);
    }
};

// A virtual screen: a bitmap held in one kind of memory, released when it is destroyed.
class VirtualScreen {
public:
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;
    ~VirtualScreen();
    Bitmap& bitmap() { return bm_; }
    const Bitmap& bitmap() const { return bm_; }
    MemoryKind kind() const { return kind_; }
    std::uint8_t* row(int y) { return bm_.row(y); }

private:
    friend class Kit;
    VirtualScreen(Bitmap bm, MemoryKind kind, std::size_t bytes, MemoryPool& pool)
        : bm_(std::move(bm)), kind_(kind), bytes_(bytes), pool_(pool) {}
    Bitmap bm_;
    MemoryKind kind_;
    std::size_t bytes_;
    MemoryPool& pool_;
};

// A transparent image: a picture whose key-colour dots leave what lies below.
struct TransparentImage {
    Bitmap image;
    std::uint8_t key = 0;
    MemoryKind kind = MemoryKind::conventional;
};

struct EffectSettings {
    int effect = fx_wipe;
    Grain grain{};
    int tile = 0;   // kept for the callers; the effects do not tile
    long delay = 0; // milliseconds between frames; 0 = one 60 Hz display frame
    bool operator==(const EffectSettings&) const = default;
};

// Everything save_state() keeps.
struct GraphicsState {
    DrawState draw;
    TextState text;
    bool operator==(const GraphicsState&) const = default;
};

class Kit {
public:
    Kit();

    // Display selection and modes.
    bool adapter_has(int type) const;
    int select_display(int type);
    int display_type() const { return display_; }
    int enter_graphics();
    int leave_graphics();
    bool in_graphics() const { return graphics_; }
    int bios_mode() const;
    int width() const { return screen_.width(); }
    int height() const { return screen_.height(); }
    int colours() const { return screen_.colours(); }

    Bitmap& screen() { return screen_; }
    // The current output: the screen or the redirected virtual screen.
    Bitmap& output() { return output_ != nullptr ? output_->bitmap() : screen_; }
    void set_output(VirtualScreen* v) { output_ = v; }
    void reset_output() { output_ = nullptr; }
    bool output_is_screen() const { return output_ == nullptr; }

    // Memory and virtual screens (16 colours on VGA, 2 on the 640x200 display unless asked).
    MemoryPool& memory() { return memory_; }
    void set_memory(const MemoryConfig& c) { memory_ = MemoryPool(c); }
    int create_virtual(int w, int h, MemoryKind kind, std::unique_ptr<VirtualScreen>& out,
                       int colours = 0);

    // State.
    DrawState& draw() { return state_.draw; }
    TextState& text() { return state_.text; }
    GraphicsState save_state() const { return state_; }
    void restore_state(const GraphicsState& s) { state_ = s; }
    EffectSettings& effects() { return effects_; }

    // Drawing on the output.
    int clear(int colour);
    int pixel(int x, int y, int colour);
    int line(int x1, int y1, int x2, int y2);
    int rectangle(int x1, int y1, int x2, int y2, int mode);
    int circle(int x, int y, int r, int mode);
    int polygon(const std::vector<int>& xy, int mode);
    int put_text(int x, int y, std::string_view s);
    // The loaded font that text uses (the caller keeps it alive); null selects nothing.
    int select_font(const Font* f);
    int select_builtin_font(int number);

    // Screen rectangles and virtual screens.
    Bitmap save_rect(const Rect& r) const;
    int restore_rect(const Bitmap& saved, int x, int y);
    // Copies a rectangle of the output into a virtual screen at (dx, dy).
    int copy_to_virtual(const Rect& r, VirtualScreen& v, int dx = 0, int dy = 0);
    // Shows the rectangle src_r of a bitmap with its top-left corner at (x, y) of the output.
    int show(const Bitmap& src, const Rect& src_r, int x, int y);
    // The same through the current transition effect, frame by frame.
    int show_effect(const Bitmap& src, const Rect& src_r, int x, int y);

    // Transparent images: dots of the key colour are left out.
    int make_transparent(const Bitmap& src, std::uint8_t key, MemoryKind kind,
                         TransparentImage& out);
    int compose(const TransparentImage& t, Bitmap& dst, int x, int y) const;
    int put_transparent(const TransparentImage& t, int x, int y, bool with_effect);

    // Pictures.
    static int read_pcx_file(const std::string& host_path, Bitmap& out, PcxHeader* h);
    static int read_pcx_header_file(const std::string& host_path, PcxHeader& h);
    static int read_pcx_member(const Library& lib, const std::string& name, Bitmap& out,
                               PcxHeader* h);
    static int read_pcx_header_member(const Library& lib, const std::string& name, PcxHeader& h);
    // GIF members of a library: the header of the first image, and the image itself (2 or 16
    // colours; a 256-colour image is err_unsupported).
    static int read_gif_header_member(const Library& lib, const std::string& name, GifInfo& info);
    static int read_gif_member(const Library& lib, const std::string& name, Bitmap& out,
                               GifInfo* info);
    // Draws a picture at (x, y) of the output; x = y = -1 puts it at its header's place.
    int display_pcx(const Bitmap& picture, const PcxHeader& h, int x, int y);

    // Palette.
    const Palette& palette() const { return palette_; }
    int set_palette(const Palette& p);
    int set_palette_entry(int index, Rgb c);

    // The tone routine: the frequency for the duration in hundredths of a second, paced by the
    // clock (so it needs no calibration of a delay loop). Silent without a presenter.
    int tone(unsigned frequency, unsigned hundredths);

    // Showing and pacing.
    void set_presenter(Presenter* p) { presenter_ = p; }
    Presenter* presenter() const { return presenter_; }
    void present();

private:
    Painter painter() { return Painter(output(), state_.draw); }
    void present_if_screen();

    int display_ = display_vga;
    bool graphics_ = false;
    Bitmap screen_;
    VirtualScreen* output_ = nullptr;
    MemoryPool memory_;
    GraphicsState state_;
    EffectSettings effects_;
    Palette palette_;
    Presenter* presenter_ = nullptr;
};

Kit& kit();

} // namespace qrv::gfx

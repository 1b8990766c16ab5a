// The graphics kit's demonstration slide: a backdrop from a picture library shown with a Wipe,
// text in generated fonts with a drop shadow, an overlay picture with key colour 13 shown with a
// Random effect, and a message box in the built-in font. Runs in a window or headless (with
// snapshots after each step); "cga" as the first argument uses the 640x200 display.
//
// QRV_DEMO_READY=FILE: the file is created once the slide is complete (for the window test,
// which then looks at the screen); the program then waits up to QRV_DEMO_LINGER ticks for a key.
// QRV_DEMO_CLOSE=1: the window is closed as its close button would (a quit event); the next key
// must then be Esc, or the program ends with exit code 4.
#include "platform/console/console.h"
#include "platform/gfx/console_presenter.h"
#include "platform/gfx/kit.h"
#include "platform/window/window_backend.h"
#include "tests/support/suite_dir.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using namespace qrv;

std::string suite_dir() {
    return test_support::suite_dir().string();
}

int fail(const char* what, int code) {
    gfx::kit().leave_graphics();
    std::fprintf(stderr, "gfx_demo: %s (%s)\n", what, gfx::result_text(code));
    return 1;
}

void shadowed(gfx::Kit& k, int x, int y, const char* text, int colour) {
    const int saved = k.text().colour;
    k.text().colour = 0;
    k.put_text(x - 2, y + 2, text);
    k.text().colour = colour;
    k.put_text(x, y, text);
    k.text().colour = saved;
}

} // namespace

int main(int argc, char** argv) {
    window::register_window_backend("qrv_platform_window_demo");
    auto& con = console::Console::instance();
    gfx::attach_kit_to_console();
    gfx::Kit& k = gfx::kit();
    const bool cga = argc > 1 && std::string(argv[1]) == "cga";
    if (k.select_display(cga ? gfx::display_cga : gfx::display_vga) != gfx::ok) {
        std::fprintf(stderr, "gfx_demo: display refused\n");
        return 2;
    }
    if (const int r = k.enter_graphics(); r != gfx::ok) {
        return fail("graphics mode", r);
    }
    gfx::Library lib;
    if (const int r = lib.open(suite_dir() + "/QRVDEMO.GXL"); r != gfx::ok) {
        return fail("picture library", r);
    }
    gfx::Bitmap backdrop;
    gfx::PcxHeader bh;
    if (const int r = gfx::Kit::read_pcx_member(lib, "backdrop.pcx", backdrop, &bh); r != 0) {
        return fail("backdrop", r);
    }
    k.set_palette(bh.palette);
    k.clear(0);
    k.effects() = gfx::EffectSettings{gfx::fx_wipe, gfx::Grain{8, 8, 4}, 0, 0};
    k.show_effect(backdrop, backdrop.bounds(), 0, 0);
    con.snapshot("wipe");

    gfx::Font title;
    gfx::Font body;
    const std::string tf = cga ? "SWISNC24.GFT" : "SWISNV22.GFT";
    const std::string bf = cga ? "SWISNC18.GFT" : "DUTCBV21.GFT";
    if (title.load(suite_dir() + "/" + tf) != 0 || body.load(suite_dir() + "/" + bf) != 0) {
        return fail("fonts", gfx::err_not_found);
    }
    const auto y = [&](int vga_y) { return cga ? vga_y * 5 / 12 : vga_y; };
    k.select_font(&title);
    k.text().halign = gfx::align_centre;
    k.text().valign = gfx::align_top;
    k.text().face = gfx::face_transparent;
    shadowed(k, 365, y(30), "Planning for Retirement", 14);
    k.select_font(&body);
    k.text().halign = gfx::align_left;
    shadowed(k, 130, y(130), "Start early and save regularly.", 15);
    shadowed(k, 130, y(170), "Time does most of the work.", 15);
    con.snapshot("text");

    gfx::Bitmap house;
    gfx::PcxHeader hh;
    if (const int r = gfx::Kit::read_pcx_member(lib, "HOUSE.PCX", house, &hh); r != 0) {
        return fail("overlay", r);
    }
    gfx::TransparentImage t;
    k.make_transparent(house, 13, gfx::MemoryKind::conventional, t);
    k.effects() = gfx::EffectSettings{gfx::fx_random, gfx::Grain{7, 7, 1}, 0, 0};
    k.put_transparent(t, hh.xmin, y(hh.ymin), true);
    con.snapshot("random");

    k.select_builtin_font(cga ? 3 : 6);
    k.draw().fill_colour = 4;
    k.draw().fill_pattern = 1;
    k.rectangle(130, y(230), 370, y(280), gfx::filled);
    k.text().colour = 15;
    k.text().valign = gfx::align_bottom;
    k.put_text(140, y(255), "Press any key to continue.");
    con.snapshot("slide");

    if (std::getenv("QRV_DEMO_CLOSE") != nullptr) {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        const bool esc = con.read_key() == input::key_word(input::Key::esc);
        k.leave_graphics();
        return esc ? 0 : 4;
    }
    if (const char* ready = std::getenv("QRV_DEMO_READY")) {
        std::ofstream(ready) << "ready\n";
        const char* linger = std::getenv("QRV_DEMO_LINGER");
        if (con.wait_key(static_cast<std::uint32_t>(linger ? std::atoi(linger) : 91))) {
            con.read_key();
        }
    } else {
        con.read_key();
    }
    k.leave_graphics();
    return 0;
}

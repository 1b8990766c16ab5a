// Slide scripts: every slide is a short list of drawing and waiting steps run by script_run.
//
// Each slide keeps a progress word, the index of the last step its script executed. A slide
// shown again with redraw on repeats every drawing step before that mark at once, without
// transition effects and without waiting, and from the mark on runs normally. After every step a
// key typed meanwhile is taken: a slide-ending key stops the slide there, any other key is only
// remembered in g_show_key.
#pragma once

#include <cstdint>
#include <span>

#include "lib/bios/keyboard.h"

namespace qrv::rtv {

enum ScriptOp : std::int16_t {
    op_clear = 0,           // clear the screen to colour arg
    op_picture_fx = 1,      // picture arg with its transition effect (plain when redrawn)
    op_picture = 2,         // picture arg
    op_library_picture = 3, // picture arg straight from the library
    op_reserved = 4,
    op_text = 5,          // text block arg
    op_text_shadow = 6,   // text block arg with its shadow
    op_timed_wait = 10,   // wait up to arg hundredths of a second
    op_key_wait = 11,     // wait for a key
    op_wait_and_end = 12, // wait for a wait-ending key, then end
    op_end = 13,
    op_vga_picture_or_cga_clear = 14,
    op_vga_timed_wait = 15,
    op_vga_picture = 16,
    op_tax_rate = 17, // the tax-rate entry of the summary slide
};

struct ScriptStep {
    std::int16_t op;
    std::int16_t arg;
};

// What the steps draw with (the screen, or a recorder in tests).
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    virtual bool vga() const = 0;
    virtual void clear(int colour) = 0;
    virtual void picture_fx(int image) = 0;
    virtual void picture(int image) = 0;
    virtual void library_picture(int image) = 0;
    virtual void reserved(int image) = 0;
    virtual void text(int block) = 0;
    virtual void text_shadow(int block) = 0;
    virtual void tax_rate_entry() = 0;
};

// Enter, Esc, "P", "p", F2, Home, PgUp, End, PgDn.
bool script_is_wait_end_key(int key);
// Esc, F2, Home, PgUp, End.
bool script_is_slide_end_key(int key);
// Flushes, then reads keys until a wait-ending one, left in g_show_key.
void script_wait_end_key();

// Runs the script (ended by op 12 or 13); stores the last executed step index in progress.
// Always returns 1.
int script_run(ScriptHost& host, std::span<const ScriptStep> script, std::int16_t& progress,
               bool redraw);

} // namespace qrv::rtv

// The Screen Presentation Setup form: fifteen Y/N boxes, one bit each of the case's screen-show
// page set, opened from the Extras menu.
#pragma once

#include <cstdint>

#include "lib/form/form_engine.h"
#include "lib/window/window.h"

namespace qrv {

// The page set the form edits (the case's ScreenPages) and the program's F1 help.
void scrshow_bind(std::uint32_t* pages, void (*help)());

extern FormDef g_scrshow_form;
extern Window g_scrshow_window;

// Runs the form in its window; returns the page-hint mode it found.
int extras_screen_show_setup();
// The Extras menu's action.
inline void extras_screen_show_setup_action() {
    extras_screen_show_setup();
}

void scrshow_keybar();
void scrshow_paint();
int scrshow_redraw();
int scrshow_page_active();
int scrshow_page_valid(void* data);
void scrshow_show_page(void* data, int width);
int scrshow_edit_page(void* data, int width);
void scrshow_keys();

} // namespace qrv

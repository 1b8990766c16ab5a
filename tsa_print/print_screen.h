// The printed presentation's main screen: one Y/N field over the prompt to press F10, the keys
// that print, set the destination, show help, the Extras menu, and start the calculator or the
// slide show.
#pragma once

#include "lib/form/form_engine.h"

namespace qrv::tsaxprnt {

extern qrv::FormDef MAIN_FORM;

// What the screen needs from the rest of the program.
struct ScreenHooks {
    void (*print_job)() = nullptr;      // F10: the pages under the output producer
    bool (*printer_ready)() = nullptr;  // before a job: false when the job cannot print
    void (*run_calculator)() = nullptr; // F2
    void (*run_slide_show)() = nullptr; // F5
};
void screen_set_hooks(const ScreenHooks& hooks);

void app_run_main_screen();
void app_close_main_screen();
void app_draw_title();
// The current form's two status lines (the main screen's or the cover page form's keys).
void app_draw_status_lines();
int app_form_value();
void app_handle_key();
int app_reset_selection(void* data);
void app_help();
const char* app_help_topic();

void app_extras_cover_page();
void app_extras_display_type();
void app_extras_help();
void app_extras_exit();

} // namespace qrv::tsaxprnt

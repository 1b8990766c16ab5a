// The SDL2 window backend of the console: one window for the text and the graphics modes.
//
// The picture keeps the 4:3 screen of the PC: 640x400 text dots, 640x480 VGA and 640x200 CGA
// are all scaled to the window's 4:3 area (letterboxed when the window has another shape), so
// the tall pixels of 640x200 stay tall. Keys give the same BIOS key words as the terminal; the
// speaker is a square wave. Closing the window counts as the user leaving the program the
// normal way: from then on every key wait gets Esc, the key every program leaves by; a program
// still running after 100 of them is ended through exit(0), which runs its exit routines.
#pragma once

#include "platform/console/backend.h"

#include <memory>
#include <string_view>

namespace qrv::window {

// Makes the backend, loading SDL2 on the way. When no window can be opened (neither DISPLAY nor
// WAYLAND_DISPLAY set, no SDL2, a display that refuses or does not answer within a second, or
// SDL falling back to a driver without a screen) the program ends with one line on its standard
// error and exit code 3.
std::unique_ptr<console::Backend> make_window_backend(console::ConsoleState& state);

// Registers the backend as "window", its window titled `title` (the program's name), and makes
// it the default display (graphics programs).
void register_window_backend(std::string_view title, bool make_default = true);

} // namespace qrv::window

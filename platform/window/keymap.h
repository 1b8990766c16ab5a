// Window key events to BIOS key words, the same words the terminal gives for the same keys.
#pragma once

#include "platform/input/key_word.h"

#include <cstdint>
#include <optional>

namespace qrv::window {

// A key press as the window reports it: an SDL key code (SDLK_...) and whether Shift, Ctrl and
// Alt were held. Printable characters without Ctrl or Alt come as text events instead
// (text_key_word) and give nothing here.
std::optional<input::KeyWord> key_press_word(std::int32_t sdl_key, bool shift, bool ctrl, bool alt);
// A typed character (text event); nothing for characters outside ASCII 32..126.
std::optional<input::KeyWord> text_key_word(char32_t ch);

} // namespace qrv::window

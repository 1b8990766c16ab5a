// The record of the texts drawn on the screen, for the layout tests: with QRV_TEXT_LOG naming a
// file, every string the kit draws on the screen (not into a virtual screen) adds one line to it:
//
//     left <TAB> top <TAB> red green blue <TAB> font name <TAB> text
//
// left and top are the first column and row of the string's cells after alignment, the colour
// is the one its dots take in the palette of the moment, and the text is as drawn (a line break
// in it is written as a blank). Without the variable nothing is written.
#pragma once

#include "platform/gfx/palette.h"
#include "platform/gfx/text.h"

#include <string_view>

namespace qrv::gfx {

void text_log_append(const TextState& st, TextOrigin at, Rgb colour, std::string_view s);

} // namespace qrv::gfx

// The description format of drawn artwork, and its interpreter.
//
// A description is a text file of lines; "#" starts a comment. Words are separated by blanks;
// a text in double quotes is one word.
//
//   library NAME.GXL ["identification text"]   following pictures go into this library
//   picture NAME.PCX W H [at X Y] [colours 2|16]   a PCX member (placed at X, Y by its header)
//   gif NAME.GIF W H [colours 2|16]               a GIF member
//   file NAME.PCX W H [at X Y] [colours 2|16]     a loose PCX file beside the programs
//   giffile NAME W H [colours 2|16]                a loose GIF file (any name, e.g. a .GPH)
//     (the drawing commands of one picture follow, up to "end")
//     palette default | palette I R G B     the picture's palette (8-bit components)
//     clear C                               the whole picture in colour C
//     colour C | fill C [pattern P] | background C | thickness T
//     style solid|dotted|centre|dashed
//     xor on|off
//     line X1 Y1 X2 Y2
//     rect X1 Y1 X2 Y2 [outline|filled|both]
//     circle X Y R [outline|filled|both]
//     ellipse X Y RX RY [outline|filled|both]
//     polygon outline|filled|both X1 Y1 X2 Y2 ...
//     text X Y H V FONT "text"              FONT: builtin8, builtin16 or a .GFT file name;
//                                           H and V are the kit's alignment codes
//   end
//
// Coordinates are the picture's own (0, 0 is its top-left corner).
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace qrv::picgen {

struct ScriptError : std::runtime_error {
    ScriptError(int line, const std::string& what)
        : std::runtime_error("line " + std::to_string(line) + ": " + what) {}
};

// One output file: a library with its members or a loose picture.
struct Output {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// Runs a description; fonts named by text commands are loaded from font_dir. Throws
// ScriptError with the line number for anything it does not understand.
std::vector<Output> run_script(const std::string& text, const std::string& font_dir);

} // namespace qrv::picgen

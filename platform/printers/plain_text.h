// Plain text printing: the left margin, double-width spacing and the line-start rule shared by
// the built-in driver and the loadable plain text engine. Every line leaves it as margin blanks,
// the text (spaced out in wide mode), carriage return and line feed, an empty line as carriage
// return and line feed alone; repeated carriage returns collapse into one.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/printers/printer_function.h"

namespace qrv::printers {

class PlainText {
public:
    using Writer = std::function<void(std::uint8_t)>;
    explicit PlainText(Writer write) : write_(std::move(write)) {}

    // A driver call: reset, characters, line ends, tabs, the margin, wide on and off, and the end
    // of a graphics line (wide off) answer 0; -1 to every other function.
    std::int32_t call(int fn, const PrnArgs& args);

    void reset();              // wide off, margin 0, at line start
    void put(std::uint8_t ch); // one character of text
    void newline();            // ends the line: carriage return (once) and line feed
    void carriage_return();    // carriage return unless at line start
    void tab(int column);      // to a column past the margin on a fresh line
    void set_margin(int columns) { margin_ = columns < 0 ? 0 : columns; }
    void set_wide(bool on) { wide_ = on; }
    bool wide() const { return wide_; }
    int margin() const { return margin_; }
    bool at_line_start() const { return at_line_start_; }

private:
    void blanks(int n);
    void write(std::uint8_t byte);

    Writer write_;
    bool wide_ = false;
    int margin_ = 0;
    bool at_line_start_ = true;
    bool after_cr_ = false; // the last byte written was a carriage return
};

} // namespace qrv::printers

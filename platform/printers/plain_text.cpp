/*
 * Turns driver calls into a byte stream of plain text. Characters, line ends and tabs go through
 * put, carriage_return and tab, and their bytes leave through write, which remembers whether the
 * last one was a carriage return. That flag and the line-start flag decide when margin blanks and
 * carriage returns go out.
 */
#include "platform/printers/plain_text.h"

namespace qrv::printers {

std::int32_t PlainText::call(int fn, const PrnArgs& args) {
    switch (fn) {
    case PRN_RESET:
        reset();
        return 0;
    case PRN_PUTC:
        put(static_cast<std::uint8_t>(args.n));
        return 0;
    case PRN_NEWLINE:
        newline();
        return 0;
    case PRN_GFX_END:
    case PRN_WIDE_OFF:
        set_wide(false);
        return 0;
    case PRN_CR:
        carriage_return();
        return 0;
    case PRN_TAB:
        tab(args.n);
        return 0;
    case PRN_LEFT_MARGIN:
        set_margin(args.n);
        return 0;
    case PRN_WIDE_ON:
        set_wide(true);
        return 0;
    default:
        return -1;
    }
}

void PlainText::reset() {
    wide_ = false;
    margin_ = 0;
    at_line_start_ = true;
    after_cr_ = false;
}

void PlainText::blanks(int n) {
    for (int i = 0; i < n; ++i) {
        write(' ');
    }
}

void PlainText::put(std::uint8_t ch) {
    if (ch == '\n') {
        // Every line ends in carriage return and line feed, an empty one too.
        if (!after_cr_) {
            write('\r');
        }
        write('\n');
        at_line_start_ = true;
        return;
    }
    if (ch == '\f') {
        carriage_return();
        write(ch);
        return;
    }
    if (ch == '\r') {
        carriage_return();
        return;
    }
    // The margin waits for the first printable character, so a line without one gets no blanks,
    // and a margin set before that character still counts for the line.
    if (at_line_start_ && ch >= ' ') {
        blanks(margin_);
        at_line_start_ = false;
    }
    write(ch);
    if (ch >= ' ' && wide_) {
        write(' ');
    }
}

void PlainText::newline() {
    put('\n');
}

void PlainText::carriage_return() {
    if (!at_line_start_) {
        write('\r');
        at_line_start_ = true;
    }
}

void PlainText::tab(int column) {
    carriage_return();
    blanks(margin_ + (column > 0 ? column : 0));
    // The blanks already hold the margin, so put must not add it again: margin 5 and column 10
    // give 15 blanks in all.
    at_line_start_ = false;
}

void PlainText::write(std::uint8_t byte) {
    write_(byte);
    after_cr_ = byte == '\r';
}

} // namespace qrv::printers

#include "platform/printers/plain_text.h"

namespace qrv::printers {

void PlainText::reset() {
    wide_ = false;
    margin_ = 0;
    at_line_start_ = true;
}

void PlainText::blanks(int n) {
    for (int i = 0; i < n; ++i) {
        write_(' ');
    }
}

void PlainText::put(std::uint8_t ch) {
    if (ch == '\n' || ch == '\f') {
        if (!at_line_start_) {
            write_('\r');
            at_line_start_ = true;
        }
        write_(ch);
        return;
    }
    if (ch == '\r') {
        carriage_return();
        return;
    }
    if (at_line_start_ && ch >= ' ') {
        blanks(margin_);
        at_line_start_ = false;
    }
    write_(ch);
    if (ch >= ' ' && wide_) {
        write_(' ');
    }
}

void PlainText::newline() {
    write_('\n');
    carriage_return();
}

void PlainText::carriage_return() {
    if (!at_line_start_) {
        write_('\r');
        at_line_start_ = true;
    }
}

void PlainText::tab(int column) {
    carriage_return();
    blanks(margin_ + (column > 0 ? column : 0));
    at_line_start_ = false;
}

} // namespace qrv::printers

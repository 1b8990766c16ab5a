#include "platform/video/text_screen.h"

#include <algorithm>
#include <cstdlib>

namespace qrv::video {

namespace {
bool inside(int row, int col) {
    return row >= 0 && row < kTextRows && col >= 0 && col < kTextCols;
}
} // namespace

Cell TextScreen::cell(int row, int col) const {
    return inside(row, col) ? cells_[static_cast<std::size_t>(row * kTextCols + col)] : kBlankCell;
}

void TextScreen::set_cell(int row, int col, Cell c) {
    if (!inside(row, col)) {
        return;
    }
    cells_[static_cast<std::size_t>(row * kTextCols + col)] = c;
    ++version_;
}

void TextScreen::set_cursor(int row, int col) {
    cursor_row_ = row;
    cursor_col_ = col;
    ++version_;
}

std::uint16_t TextScreen::set_cursor_shape(std::uint16_t shape) {
    std::uint16_t old = cursor_shape_;
    cursor_shape_ = shape;
    ++version_;
    return old;
}

int TextScreen::cursor_offset() const {
    // A column past the line end addresses the cells that follow in the page, as the adapter's
    // memory does; anything before the first or after the last cell is outside.
    if (cursor_row_ < 0 || cursor_col_ < 0) {
        return -1;
    }
    long offset = static_cast<long>(cursor_row_) * kTextCols + cursor_col_;
    return offset < kTextCells ? static_cast<int>(offset) : -1;
}

Cell TextScreen::read_at_cursor() const {
    int off = cursor_offset();
    return off < 0 ? kBlankCell : cells_[static_cast<std::size_t>(off)];
}

void TextScreen::write_char_attr(std::uint8_t ch, std::uint8_t attr, int n) {
    int off = cursor_offset();
    if (off < 0 || n <= 0) {
        return;
    }
    int end = std::min(kTextCells, off + std::min(n, kTextCells));
    for (int i = off; i < end; ++i) {
        cells_[static_cast<std::size_t>(i)] = make_cell(ch, attr);
    }
    ++version_;
}

void TextScreen::write_char(std::uint8_t ch, int n) {
    int off = cursor_offset();
    if (off < 0 || n <= 0) {
        return;
    }
    int end = std::min(kTextCells, off + std::min(n, kTextCells));
    for (int i = off; i < end; ++i) {
        auto& c = cells_[static_cast<std::size_t>(i)];
        c = make_cell(ch, cell_attr(c));
    }
    ++version_;
}

void TextScreen::write_char_advance(std::uint8_t ch) {
    write_char(ch, 1);
    set_cursor(cursor_row_, cursor_col_ + 1);
}

void TextScreen::write_teletype(std::uint8_t ch) {
    int row = std::clamp(cursor_row_, 0, kTextRows - 1);
    int col = std::clamp(cursor_col_, 0, kTextCols - 1);
    switch (ch) {
    case 7:
        return;
    case 8:
        col = std::max(0, col - 1);
        break;
    case 13:
        col = 0;
        break;
    case 10:
        ++row;
        break;
    default: {
        auto& c = cells_[static_cast<std::size_t>(row * kTextCols + col)];
        c = make_cell(ch, cell_attr(c));
        if (++col == kTextCols) {
            col = 0;
            ++row;
        }
        break;
    }
    }
    if (row == kTextRows) {
        row = kTextRows - 1;
        scroll(CellRect{}, 1, cell_attr(cells_[static_cast<std::size_t>(row * kTextCols + col)]));
    }
    set_cursor(row, col);
}

void TextScreen::scroll(CellRect r, int lines, std::uint8_t attr) {
    r.top = std::max(r.top, 0);
    r.left = std::max(r.left, 0);
    r.bottom = std::min(r.bottom, kTextRows - 1);
    r.right = std::min(r.right, kTextCols - 1);
    if (r.top > r.bottom || r.left > r.right) {
        return;
    }
    const int height = r.bottom - r.top + 1;
    const Cell blank = make_cell(' ', attr);
    const int shift = std::abs(lines) >= height ? 0 : lines;
    auto row_span = [&](int row) {
        return cells_.begin() + static_cast<std::ptrdiff_t>(row * kTextCols + r.left);
    };
    const int width = r.right - r.left + 1;
    if (shift > 0) {
        for (int row = r.top; row + shift <= r.bottom; ++row) {
            std::copy_n(row_span(row + shift), width, row_span(row));
        }
        for (int row = r.bottom - shift + 1; row <= r.bottom; ++row) {
            std::fill_n(row_span(row), width, blank);
        }
    } else if (shift < 0) {
        for (int row = r.bottom; row + shift >= r.top; --row) {
            std::copy_n(row_span(row + shift), width, row_span(row));
        }
        for (int row = r.top; row < r.top - shift; ++row) {
            std::fill_n(row_span(row), width, blank);
        }
    } else {
        for (int row = r.top; row <= r.bottom; ++row) {
            std::fill_n(row_span(row), width, blank);
        }
    }
    ++version_;
}

void TextScreen::clear(std::uint8_t attr) {
    scroll(CellRect{}, 0, attr);
}

} // namespace qrv::video

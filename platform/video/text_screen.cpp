/*
 * Implements the text screen as an array of character and attribute cells plus a cursor, which
 * live either in the object's own memory or in memory attached from outside. The methods reach
 * both through one pointer, so drawing code need not know which is in use. Writes at the cursor
 * turn its row and column into one offset in the page, while teletype output also moves the
 * cursor, wraps and scrolls. Changes made here raise the version, so that a reader can notice
 * them.
 */
#include "platform/video/text_screen.h"

#include <algorithm>
#include <cstdlib>

namespace qrv::video {

namespace {
bool inside(int row, int col) {
    return row >= 0 && row < kTextRows && col >= 0 && col < kTextCols;
}
} // namespace

void reset_text_memory(TextMemory& m) {
    m.cells.fill(kBlankCell);
    m.cursor_row = 0;
    m.cursor_col = 0;
    m.cursor_shape = kCursorColour;
}

TextScreen::TextScreen() : own_(std::make_unique<TextMemory>()), m_(own_.get()) {
    reset_text_memory(*m_);
}

// A copy gets memory of its own, even when the source is attached to outside memory, so later
// writes to one do not show in the other.
TextScreen::TextScreen(const TextScreen& other)
    : own_(std::make_unique<TextMemory>(*other.m_)), m_(own_.get()), version_(other.version_) {}

TextScreen& TextScreen::operator=(const TextScreen& other) {
    if (this != &other) {
        *m_ = *other.m_;
        // The version goes up from this screen's own count and is not taken from the other, since
        // an equal number would hide the change from a reader.
        ++version_;
    }
    return *this;
}

// The contents seen so far are dropped, not carried over. The memory is not owned here: it must
// not be null and must outlive its use by this screen.
void TextScreen::attach(TextMemory* memory) {
    m_ = memory;
    own_.reset();
    ++version_;
}

Cell TextScreen::cell(int row, int col) const {
    return inside(row, col) ? m_->cells[static_cast<std::size_t>(row * kTextCols + col)]
                            : kBlankCell;
}

void TextScreen::set_cell(int row, int col, Cell c) {
    if (!inside(row, col)) {
        return;
    }
    m_->cells[static_cast<std::size_t>(row * kTextCols + col)] = c;
    ++version_;
}

// The position is stored unchecked; cursor_offset() and write_teletype() deal with one that lies
// outside.
void TextScreen::set_cursor(int row, int col) {
    m_->cursor_row = row;
    m_->cursor_col = col;
    ++version_;
}

std::uint16_t TextScreen::set_cursor_shape(std::uint16_t shape) {
    std::uint16_t old = m_->cursor_shape;
    m_->cursor_shape = shape;
    ++version_;
    return old;
}

int TextScreen::cursor_offset() const {
    // A column past the line end addresses the cells that follow in the page, as the adapter's
    // memory does; anything before the first or after the last cell is outside.
    if (m_->cursor_row < 0 || m_->cursor_col < 0) {
        return -1;
    }
    // With 80 columns, row 0 and column 85 give offset 85, which is row 1, column 5.
    long offset = static_cast<long>(m_->cursor_row) * kTextCols + m_->cursor_col;
    return offset < kTextCells ? static_cast<int>(offset) : -1;
}

Cell TextScreen::read_at_cursor() const {
    int off = cursor_offset();
    return off < 0 ? kBlankCell : m_->cells[static_cast<std::size_t>(off)];
}

void TextScreen::write_char_attr(std::uint8_t ch, std::uint8_t attr, int n) {
    int off = cursor_offset();
    if (off < 0 || n <= 0) {
        return;
    }
    // The count is limited before the addition, so a huge n cannot overflow the sum; the outer
    // limit stops the run at the end of the page.
    int end = std::min(kTextCells, off + std::min(n, kTextCells));
    for (int i = off; i < end; ++i) {
        m_->cells[static_cast<std::size_t>(i)] = make_cell(ch, attr);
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
        auto& c = m_->cells[static_cast<std::size_t>(i)];
        c = make_cell(ch, cell_attr(c));
    }
    ++version_;
}

void TextScreen::write_char_advance(std::uint8_t ch) {
    write_char(ch, 1);
    // The column is not wrapped here. After the last column the cursor stands one past the line
    // end, and the next write lands in the first cell of the following row.
    set_cursor(m_->cursor_row, m_->cursor_col + 1);
}

void TextScreen::write_teletype(std::uint8_t ch) {
    // The cursor may have been set outside the screen, and the cell below is indexed without
    // another check.
    int row = std::clamp(m_->cursor_row, 0, kTextRows - 1);
    int col = std::clamp(m_->cursor_col, 0, kTextCols - 1);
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
        auto& c = m_->cells[static_cast<std::size_t>(row * kTextCols + col)];
        c = make_cell(ch, cell_attr(c));
        if (++col == kTextCols) {
            col = 0;
            ++row;
        }
        break;
    }
    }
    // Both a line feed and a wrap can step one row past the bottom. The new blank line takes the
    // attribute of the cell at the cursor's new place, read before the scroll moves it.
    if (row == kTextRows) {
        row = kTextRows - 1;
        scroll(CellRect{}, 1,
               cell_attr(m_->cells[static_cast<std::size_t>(row * kTextCols + col)]));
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
    // A shift of 0 stands for blanking the whole rectangle, which is also the result when the
    // distance reaches its height: 7 lines in a rectangle of 5 rows leave nothing to keep.
    const int shift = std::abs(lines) >= height ? 0 : lines;
    auto row_span = [&](int row) {
        return m_->cells.begin() + static_cast<std::ptrdiff_t>(row * kTextCols + r.left);
    };
    const int width = r.right - r.left + 1;
    if (shift > 0) {
        // Rows move up from the top down, so each is read before it is overwritten. For rows 2 to
        // 6 and a shift of 2, rows 4 to 6 go to 2 to 4, and rows 5 and 6 are blanked.
        for (int row = r.top; row + shift <= r.bottom; ++row) {
            std::copy_n(row_span(row + shift), width, row_span(row));
        }
        for (int row = r.bottom - shift + 1; row <= r.bottom; ++row) {
            std::fill_n(row_span(row), width, blank);
        }
    } else if (shift < 0) {
        // Moving down works from the bottom up for the same reason. With a shift of -2, rows 4 to
        // 2 go to 6 to 4, and rows 2 and 3 are blanked.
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

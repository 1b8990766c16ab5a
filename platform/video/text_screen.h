// The 80x25 text screen of BIOS page 0: cells of character and attribute, the cursor position and
// shape, and the cell-level services the BIOS video interrupt offers (read a cell, write with or
// without advancing, scroll a rectangle). Every write outside the page is clipped.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace qrv::video {

inline constexpr int kTextRows = 25;
inline constexpr int kTextCols = 80;
inline constexpr int kTextCells = kTextRows * kTextCols;

// A cell: attribute in the high byte, character in the low byte.
using Cell = std::uint16_t;

constexpr Cell make_cell(std::uint8_t ch, std::uint8_t attr) {
    return static_cast<Cell>((attr << 8) | ch);
}
constexpr std::uint8_t cell_char(Cell c) {
    return static_cast<std::uint8_t>(c & 0xFF);
}
constexpr std::uint8_t cell_attr(Cell c) {
    return static_cast<std::uint8_t>(c >> 8);
}

inline constexpr Cell kBlankCell = make_cell(' ', 0x07);

// Cursor shapes: start scan line in the high byte, end line in the low byte. A start line with
// bit 5 set hides the cursor.
inline constexpr std::uint16_t kCursorColour = 0x0607;
inline constexpr std::uint16_t kCursorMono = 0x0B0C;
inline constexpr std::uint16_t kCursorHidden = 0x2000;
constexpr bool cursor_shape_hidden(std::uint16_t shape) {
    return (shape & 0x2000) != 0;
}

// A rectangle of cells, inclusive on both ends, as the BIOS scroll call takes it.
struct CellRect {
    int top = 0;
    int left = 0;
    int bottom = kTextRows - 1;
    int right = kTextCols - 1;
};

// What the adapter keeps of a text screen: the cells and the cursor. A TextScreen owns one, or
// works in one that lives elsewhere (memory that outlasts the process across exec).
struct TextMemory {
    std::array<Cell, kTextCells> cells;
    std::int32_t cursor_row;
    std::int32_t cursor_col;
    std::uint16_t cursor_shape;
};

// A blank screen: spaces in attribute 07, cursor home, the colour adapter's cursor.
void reset_text_memory(TextMemory& m);

class TextScreen {
public:
    TextScreen();
    // Copies hold their own memory with the same contents.
    TextScreen(const TextScreen& other);
    TextScreen& operator=(const TextScreen& other);

    // From now on works in `memory` (kept alive by the caller), showing what it holds.
    void attach(TextMemory* memory);

    // Direct cell access by row and column; outside the page reads give kBlankCell and writes are
    // dropped.
    Cell cell(int row, int col) const;
    void set_cell(int row, int col, Cell c);
    const std::array<Cell, kTextCells>& cells() const { return m_->cells; }

    // Cursor. The position is stored as given (the BIOS does no bounds check); writes at a
    // position outside the page are clipped.
    void set_cursor(int row, int col);
    int cursor_row() const { return m_->cursor_row; }
    int cursor_col() const { return m_->cursor_col; }
    // Returns the previous shape.
    std::uint16_t set_cursor_shape(std::uint16_t shape);
    std::uint16_t cursor_shape() const { return m_->cursor_shape; }
    bool cursor_visible() const { return !cursor_shape_hidden(m_->cursor_shape); }

    // The cell at the cursor (BIOS read character and attribute).
    Cell read_at_cursor() const;
    // n copies of ch with attr from the cursor onwards, running on into the next rows and clipped
    // at the end of the page; the cursor stays (BIOS write character and attribute).
    void write_char_attr(std::uint8_t ch, std::uint8_t attr, int n = 1);
    // The same, keeping each cell's attribute (BIOS write character only).
    void write_char(std::uint8_t ch, int n = 1);
    // Writes ch keeping the attribute and moves the cursor one column right (no wrap).
    void write_char_advance(std::uint8_t ch);
    // Teletype output: BEL is ignored here (the caller sounds it), BS moves left, CR to column 0,
    // LF down a row; other characters are written with their cell's attribute and advance,
    // wrapping at the line end; below the last row the page scrolls up one line with the
    // attribute of the cell at the cursor.
    void write_teletype(std::uint8_t ch);

    // Scrolls the rectangle up by lines (lines > 0) or down by -lines (lines < 0); the lines
    // that come in are blanks with attr. lines == 0 or |lines| >= the rectangle's height clears
    // it. The rectangle is clipped to the page; an empty one does nothing.
    void scroll(CellRect rect, int lines, std::uint8_t attr);
    void clear(std::uint8_t attr);

    // Counts every change, so that a backend can tell cheaply whether anything needs showing.
    std::uint64_t version() const { return version_; }

private:
    // Offset of the cursor in the page, or -1 when it lies outside.
    int cursor_offset() const;

    Cell& at(int offset) { return m_->cells[static_cast<std::size_t>(offset)]; }

    std::unique_ptr<TextMemory> own_;
    TextMemory* m_;
    std::uint64_t version_ = 0;
};

} // namespace qrv::video

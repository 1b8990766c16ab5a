// What the ESC/P and the page printers share: the driver session and the answers outside it,
// the print line's state (left margin, line start, line spacing, graphics line), the raster
// page's mode, and the checks every call makes before the printer's own language takes over.
// A printer's engine says how each call looks on paper through the hooks below; but for
// reset_printer, a hook is only reached inside a session and with arguments the printer can do.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/printers/engine.h"

namespace qrv::printers {

// The type styles switched on and off by a pair of calls.
enum class TypeStyle { bold, wide, mark, quote };

class SessionEngine : public Engine {
public:
    using Engine::Engine;
    std::int32_t call(int fn, const PrnArgs& args) override;

protected:
    // PRN_RESET, in a session or not (in_session() tells), before the line state is reset.
    virtual void reset_printer() = 0;
    // The end of a job inside a session (PRN_END_DOC, or PRN_END_SESSION after an aborted job).
    virtual void end_job() {}

    // PRN_PUTC: a character, line feed, form feed or carriage return.
    virtual void put_char(std::uint8_t ch) = 0;
    // PRN_NEWLINE.
    virtual void new_line() = 0;
    // PRN_CR.
    virtual void carriage_return() = 0;
    // PRN_TAB: to `column` characters from the line's edge (the margin included); the line
    // has begun afterwards.
    virtual void tab(int column) = 0;

    // PRN_SET_PITCH with 0, 1 or 2.
    virtual void set_pitch(int pitch) = 0;
    // PRN_LINE_SPACING, once eight_lpi_ holds the new spacing.
    virtual void line_spacing_changed() {}
    virtual void set_type_style(TypeStyle style, bool on) = 0;
    // PRN_COLOUR (the code's three ink bits) and PRN_PALETTE on a colour printer.
    virtual void set_colour(int) {}
    virtual void set_palette(int, const std::uint8_t*) {}

    // PRN_GFX_BEGIN outside a graphics line, once in_graphics_ is set.
    virtual void graphics_line_begun() {}
    // PRN_GFX_END, once in_graphics_ is clear; `was_open` tells whether a line was open.
    virtual void graphics_line_ended(bool was_open) = 0;
    // Bit-image columns (null bytes: `count` columns of `fill`), for PRN_GFX_BYTES and the rules.
    virtual void put_columns(int count, const std::uint8_t* bytes, std::uint8_t fill) = 0;
    // PRN_GFX_SKIP: the graphics position moves right by `dots` blank columns.
    virtual void skip_dots(int dots) = 0;

    // PRN_RASTER_BEGIN, before raster_mode_ is set.
    virtual void raster_page_begun() = 0;
    // One pass of raster rows in the page's mode.
    virtual void raster_pass(const PrinterGraphicsMode& mode, const std::uint8_t* rows) = 0;

    bool in_session() const { return in_session_; }
    // The mode of the raster page being printed, null outside one.
    const PrinterGraphicsMode* raster_mode() const {
        return raster_mode_ < 0 ? nullptr : &setup_.modes[static_cast<std::size_t>(raster_mode_)];
    }
    // Dots in `cells` character cells of the graphics cell.
    int cell_dots(int cells) const { return cells * 10 * setup_.hres / setup_.cell_cpi10; }

    // The print line.
    int margin_ = 0; // left margin, in characters
    bool at_line_start_ = true;
    bool eight_lpi_ = false;
    bool in_graphics_ = false;

private:
    // The calls of each kind; nothing when the function is not of that kind.
    std::optional<std::int32_t> session_call(int fn);
    std::int32_t offline_answer(int fn) const;
    std::optional<std::int32_t> text_call(int fn, const PrnArgs& a);
    std::optional<std::int32_t> style_call(int fn, const PrnArgs& a);
    std::optional<std::int32_t> graphics_call(int fn, const PrnArgs& a);
    std::optional<std::int32_t> raster_call(int fn, const PrnArgs& a);

    bool in_session_ = false;
    int raster_mode_ = -1;
};

} // namespace qrv::printers

/*
 * Drives ESC/P printers by sending text, bit images and raster passes as escape sequences in the
 * order they arrive, with no page kept in memory. The printer holds the position, so the engine
 * tracks little more than whether the line has begun and which pitch is set. A line's first mark
 * goes through start_line_output, which adds the margin, and end_line makes the next mark do so
 * again. The maker refuses setups whose densities or feeds would not fit the commands, and the
 * output methods rely on that without testing again.
 */
#include "platform/printers/escp_engine.h"

#include <algorithm>
#include <vector>

#include "platform/printers/session_engine.h"

namespace qrv::printers {
namespace {

constexpr std::uint8_t ESC = 0x1B;

// Bit-image density code of ESC * for 8-dot columns at a horizontal resolution, -1 if none.
int eight_dot_density(int hdpi) {
    switch (hdpi) {
    case 60:
        return 0;
    case 120:
        return 1;
    case 240:
        return 3;
    default:
        return -1;
    }
}

// Density code for 24-dot columns (ESC/P2), -1 if none.
int twentyfour_dot_density(int hdpi) {
    switch (hdpi) {
    case 60:
        return 32;
    case 120:
        return 33;
    case 90:
        return 38;
    case 180:
        return 39;
    case 360:
        return 40;
    default:
        return -1;
    }
}

class EscpEngine final : public SessionEngine {
public:
    EscpEngine(EscpModel model, const EngineSetup& setup, PrinterRawPut out)
        : SessionEngine(setup, std::move(out)), model_(model) {}

    // Vertical unit of ESC J and ESC 3: 216 per inch on 9-pin printers, 180 on 24-pin ones.
    int feed_unit() const { return model_ == EscpModel::Pins9 ? 216 : 180; }
    // Passes of 8 lines use the 8-dot table on either model, and other heights use the 24-dot one.
    // A result of -1 makes the maker refuse the mode, so raster_pass never sends it.
    int pass_density(const PrinterGraphicsMode& mode) const {
        if (mode.lines_per_pass == 8) {
            return eight_dot_density(mode.hdpi);
        }
        return twentyfour_dot_density(mode.hdpi);
    }

private:
    void reset_printer() override;
    void put_char(std::uint8_t ch) override;
    void new_line() override;
    void carriage_return() override { end_line(); }
    void tab(int column) override;
    void set_pitch(int pitch) override;
    void line_spacing_changed() override;
    void set_type_style(TypeStyle style, bool on) override;
    void graphics_line_begun() override;
    void graphics_line_ended(bool was_open) override;
    void put_columns(int count, const std::uint8_t* bytes, std::uint8_t fill) override;
    // Skipped dots are sent as blank columns, which moves the head without printing.
    void skip_dots(int dots) override { put_columns(dots, nullptr, 0); }
    void raster_page_begun() override { end_line(); }
    void raster_pass(const PrinterGraphicsMode& mode, const std::uint8_t* rows) override;

    void end_line();
    void start_line_output(bool graphics);
    void bit_image(int count, const std::uint8_t* bytes, std::uint8_t fill);
    void text_spacing();

    EscpModel model_;
    // Last pitch sent; set_pitch needs it to know whether condensed print must be cancelled.
    int pitch_ = 0;
};

// The remembered pitch is cleared even outside a session, when no reset command goes to the
// printer.
void EscpEngine::reset_printer() {
    pitch_ = 0;
    if (in_session()) {
        emit(ESC);
        emit('@');
    }
}

// A carriage return unless the line has not begun.
void EscpEngine::end_line() {
    if (!at_line_start_) {
        emit('\r');
        at_line_start_ = true;
    }
}

// Before the first mark of a line: the left margin, as blanks of the current pitch for text or
// as blank columns of the graphics cell for bit images.
void EscpEngine::start_line_output(bool graphics) {
    if (!at_line_start_) {
        return;
    }
    // Cleared before the margin test, so a line without a margin also counts as begun.
    at_line_start_ = false;
    if (margin_ <= 0) {
        return;
    }
    if (graphics) {
        bit_image(cell_dots(margin_), nullptr, 0);
    } else {
        for (int i = 0; i < margin_; ++i) {
            emit(' ');
        }
    }
}

// Sends one ESC * command with the column count in two bytes, low byte first: 300 columns go out
// as 44 and 1. A null `bytes` repeats `fill` in each column. The density cannot be -1 here,
// because the maker has checked setup_.hres.
void EscpEngine::bit_image(int count, const std::uint8_t* bytes, std::uint8_t fill) {
    if (count <= 0) {
        return;
    }
    const int density = eight_dot_density(setup_.hres);
    emit(ESC);
    emit('*');
    emit(static_cast<std::uint8_t>(density));
    emit(static_cast<std::uint8_t>(count & 0xFF));
    emit(static_cast<std::uint8_t>((count >> 8) & 0xFF));
    for (int i = 0; i < count; ++i) {
        emit(bytes != nullptr ? bytes[i] : fill);
    }
}

// ESC 0 selects eight lines per inch and ESC 2 six.
void EscpEngine::text_spacing() {
    emit(ESC);
    emit(eight_lpi_ ? '0' : '2');
}

// A line feed or form feed first returns the carriage, so the next printable character begins a
// line and gets the margin. Other control codes pass straight through and do not count as a mark.
// A form feed during a graphics line leaves the spacing alone, since ESC 3 is in force there.
void EscpEngine::put_char(std::uint8_t ch) {
    if (ch == '\n' || ch == '\f') {
        end_line();
        emit(ch);
        if (ch == '\f' && eight_lpi_ && !in_graphics_) {
            eight_lpi_ = false; // every page starts at six lines per inch
            text_spacing();
        }
    } else if (ch == '\r') {
        end_line();
    } else {
        if (ch >= ' ') {
            start_line_output(false);
        }
        emit(ch);
    }
}

// The feed is sent even for an empty line, but the carriage return only if something was printed
// on it.
void EscpEngine::new_line() {
    emit('\n');
    end_line();
}

void EscpEngine::tab(int column) {
    if (!at_line_start_) {
        emit('\r');
    }
    for (int i = 0; i < column; ++i) {
        emit(' ');
    }
}

// Condensed print is a mode on top of the 10 or 12 per inch pitch, and ESC P or ESC M alone does
// not end it. Going from pitch 2 to 1 therefore sends 0x12 before ESC M.
void EscpEngine::set_pitch(int pitch) {
    if (pitch_ == 2 && pitch != 2) {
        emit(0x12); // condensed off
    }
    if (pitch == 2) {
        emit(ESC);
        emit('P');
        emit(0x0F);
    } else {
        emit(ESC);
        emit(pitch == 0 ? 'P' : 'M');
    }
    pitch_ = pitch;
}

// During a graphics line the change waits: graphics_line_ended sends the spacing from eight_lpi_
// as it stands then.
void EscpEngine::line_spacing_changed() {
    if (!in_graphics_) {
        text_spacing();
    }
}

void EscpEngine::set_type_style(TypeStyle style, bool on) {
    emit(ESC);
    switch (style) {
    case TypeStyle::bold:
        emit(on ? 'E' : 'F');
        break;
    case TypeStyle::wide:
        emit('W');
        // The parameter is the byte value 1 or 0, not a digit character.
        emit(on ? 1 : 0);
        break;
    case TypeStyle::mark: // underlined
        emit('-');
        emit(on ? 1 : 0);
        break;
    case TypeStyle::quote: // italic
        emit(on ? '4' : '5');
        break;
    }
}

// A graphics line feeds by the height of its 8 dots.
void EscpEngine::graphics_line_begun() {
    emit(ESC);
    emit('3');
    // With 72 dots per inch on a 9-pin printer this is 8 * 216 / 72 = 24 units. The maker has
    // checked that the division is exact and that the result fits in one byte.
    emit(static_cast<std::uint8_t>(8 * feed_unit() / setup_.vres));
}

void EscpEngine::graphics_line_ended(bool was_open) {
    if (was_open) {
        text_spacing();
    }
}

void EscpEngine::put_columns(int count, const std::uint8_t* bytes, std::uint8_t fill) {
    start_line_output(true);
    bit_image(count, bytes, fill);
}

// One pass of raster rows (a set bit is white) printed as a row of dot columns (a set bit is a
// dot), placed at the left edge of the printable width and followed by a feed of its height.
void EscpEngine::raster_pass(const PrinterGraphicsMode& mode, const std::uint8_t* rows) {
    const std::size_t line_bytes = raster_line_bytes(mode);
    const int lines = mode.lines_per_pass;
    const int bytes_per_column = lines / 8;
    // Stored column by column, the order in which ESC * takes them, with one byte per column for 8
    // lines and three for 24.
    std::vector<std::uint8_t> columns(static_cast<std::size_t>(mode.dots_per_line) *
                                          static_cast<std::size_t>(bytes_per_column),
                                      0);
    int used = 0;
    for (int x = 0; x < mode.dots_per_line; ++x) {
        for (int y = 0; y < lines; ++y) {
            const std::uint8_t byte =
                rows[static_cast<std::size_t>(y) * line_bytes + static_cast<std::size_t>(x / 8)];
            if ((byte & (0x80 >> (x % 8))) == 0) {
                // The top dot is bit 7 of a column's first byte. With 24 lines, the dot at x 10, y
                // 17 goes to byte 10 * 3 + 2 = 32 as 0x40.
                columns[static_cast<std::size_t>(x * bytes_per_column + y / 8)] |=
                    static_cast<std::uint8_t>(0x80 >> (y % 8));
                // As x only grows, this ends one past the rightmost dot. Blank columns after it
                // are not sent, and 0 means the whole pass is white and needs just the feed.
                used = x + 1;
            }
        }
    }
    if (used > 0) {
        // ESC $ takes its position in 1/60 inch, so both widths are converted first. A line of 960
        // dots at 120 per inch is 480 and a raster 540 points wide is 450, which puts the left
        // edge at 15. A raster wider than the line starts at 0.
        const int page_dots60 = setup_.line_dots * 60 / setup_.hres;
        const int raster_dots60 = setup_.raster_width_pt * 60 / 72;
        const int left = std::max(0, (page_dots60 - raster_dots60) / 2);
        emit(ESC);
        emit('$');
        emit(static_cast<std::uint8_t>(left & 0xFF));
        emit(static_cast<std::uint8_t>(left >> 8));
        emit(ESC);
        emit('*');
        emit(static_cast<std::uint8_t>(pass_density(mode)));
        emit(static_cast<std::uint8_t>(used & 0xFF));
        emit(static_cast<std::uint8_t>(used >> 8));
        for (std::size_t i = 0; i < static_cast<std::size_t>(used * bytes_per_column); ++i) {
            emit(columns[i]);
        }
        emit('\r');
    }
    // Sent for blank passes too, or the rows below would move up.
    emit(ESC);
    emit('J');
    emit(static_cast<std::uint8_t>(lines * feed_unit() / mode.vdpi));
}

} // namespace

std::unique_ptr<Engine> make_escp_engine(EscpModel model, const EngineSetup& setup,
                                         PrinterRawPut out) {
    if (eight_dot_density(setup.hres) < 0 || setup.cell_cpi10 <= 0 || setup.planes != 1 ||
        setup.colour) {
        return nullptr;
    }
    const int unit = model == EscpModel::Pins9 ? 216 : 180;
    // The feed of 8 dots must be a whole number of units, or rounding would leave gaps or overlaps
    // between lines. On 9 pins, 100 dots per inch gives 1728 / 100 with 28 left over and is
    // refused. The sign test comes first because it guards the division.
    if (setup.vres <= 0 || (8 * unit) % setup.vres != 0 || 8 * unit / setup.vres > 255) {
        return nullptr;
    }
    auto engine = std::make_unique<EscpEngine>(model, setup, std::move(out));
    for (const PrinterGraphicsMode& mode : setup.modes) {
        const bool pins_ok =
            mode.lines_per_pass == 8 || (model == EscpModel::Pins24 && mode.lines_per_pass == 24);
        // The zero test on vdpi must stay ahead of the remainder, which would otherwise divide by
        // zero.
        if (!pins_ok || engine->pass_density(mode) < 0 || mode.vdpi == 0 ||
            (mode.lines_per_pass * unit) % mode.vdpi != 0 ||
            mode.lines_per_pass * unit / mode.vdpi > 255 || mode.dots_per_line == 0) {
            return nullptr;
        }
    }
    return engine;
}

} // namespace qrv::printers

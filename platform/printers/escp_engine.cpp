#include "platform/printers/escp_engine.h"

#include <algorithm>
#include <optional>
#include <vector>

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

class EscpEngine final : public Engine {
public:
    EscpEngine(EscpModel model, const EngineSetup& setup, PrinterRawPut out)
        : Engine(setup, std::move(out)), model_(model) {}

    std::int32_t call(int fn, const PrnArgs& a) override;

    // Vertical unit of ESC J and ESC 3: 216 per inch on 9-pin printers, 180 on 24-pin ones.
    int feed_unit() const { return model_ == EscpModel::Pins9 ? 216 : 180; }
    int pass_density(const PrinterGraphicsMode& mode) const {
        if (mode.lines_per_pass == 8) {
            return eight_dot_density(mode.hdpi);
        }
        return twentyfour_dot_density(mode.hdpi);
    }

private:
    // The calls of each kind; nothing when the function is not of that kind.
    std::optional<std::int32_t> session_call(int fn);
    std::optional<std::int32_t> text_call(int fn, const PrnArgs& a);
    std::optional<std::int32_t> style_call(int fn, const PrnArgs& a);
    std::optional<std::int32_t> graphics_call(int fn, const PrnArgs& a);
    std::optional<std::int32_t> raster_call(int fn, const PrnArgs& a);
    void reset_state();
    void start_line_output(bool graphics);
    void text_margin();
    void bit_image(int count, const std::uint8_t* bytes, std::uint8_t fill);
    void text_spacing();
    void raster_pass(const std::uint8_t* rows);

    EscpModel model_;
    bool in_session_ = false;
    bool at_line_start_ = true;
    bool in_graphics_ = false;
    bool eight_lpi_ = false;
    int margin_ = 0;
    int pitch_ = 0;
    int raster_mode_ = -1;
};

void EscpEngine::reset_state() {
    at_line_start_ = true;
    in_graphics_ = false;
    eight_lpi_ = false;
    margin_ = 0;
    pitch_ = 0;
    raster_mode_ = -1;
}

// Before the first mark of a line: the left margin, as blanks of the current pitch for text or
// as blank columns of the graphics cell for bit images.
void EscpEngine::start_line_output(bool graphics) {
    if (!at_line_start_) {
        return;
    }
    at_line_start_ = false;
    if (margin_ <= 0) {
        return;
    }
    if (graphics) {
        const int dots = margin_ * 10 * setup_.hres / setup_.cell_cpi10;
        bit_image(dots, nullptr, 0);
    } else {
        for (int i = 0; i < margin_; ++i) {
            emit(' ');
        }
    }
}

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

void EscpEngine::text_spacing() {
    emit(ESC);
    emit(eight_lpi_ ? '0' : '2');
}

// One pass of raster rows (a set bit is white) printed as a row of dot columns (a set bit is a
// dot), placed at the left edge of the printable width and followed by a feed of its height.
void EscpEngine::raster_pass(const std::uint8_t* rows) {
    const PrinterGraphicsMode& mode = setup_.modes[static_cast<std::size_t>(raster_mode_)];
    const std::size_t line_bytes = raster_line_bytes(mode);
    const int lines = mode.lines_per_pass;
    const int bytes_per_column = lines / 8;
    std::vector<std::uint8_t> columns(static_cast<std::size_t>(mode.dots_per_line) *
                                          static_cast<std::size_t>(bytes_per_column),
                                      0);
    int used = 0;
    for (int x = 0; x < mode.dots_per_line; ++x) {
        for (int y = 0; y < lines; ++y) {
            const std::uint8_t byte =
                rows[static_cast<std::size_t>(y) * line_bytes + static_cast<std::size_t>(x / 8)];
            if ((byte & (0x80 >> (x % 8))) == 0) {
                columns[static_cast<std::size_t>(x * bytes_per_column + y / 8)] |=
                    static_cast<std::uint8_t>(0x80 >> (y % 8));
                used = x + 1;
            }
        }
    }
    if (used > 0) {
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
    emit(ESC);
    emit('J');
    emit(static_cast<std::uint8_t>(lines * feed_unit() / mode.vdpi));
}

// Reset and the session's bounds: state changes always, bytes only inside a session.
std::optional<std::int32_t> EscpEngine::session_call(int fn) {
    switch (fn) {
    case PRN_RESET:
        reset_state();
        if (in_session_) {
            emit(ESC);
            emit('@');
        }
        return 0;
    case PRN_BEGIN_SESSION:
        in_session_ = true;
        return 0;
    case PRN_END_SESSION:
        in_session_ = false;
        return 0;
    case PRN_WORK_SIZE:
    case PRN_END_DOC:
        return 0;
    default:
        return std::nullopt;
    }
}

// Characters, line ends and tabs.
std::optional<std::int32_t> EscpEngine::text_call(int fn, const PrnArgs& a) {
    switch (fn) {
    case PRN_PUTC: {
        const auto ch = static_cast<std::uint8_t>(a.n);
        if (ch == '\n' || ch == '\f') {
            if (!at_line_start_) {
                emit('\r');
                at_line_start_ = true;
            }
            emit(ch);
            if (ch == '\f' && eight_lpi_ && !in_graphics_) {
                eight_lpi_ = false; // every page starts at six lines per inch
                text_spacing();
            }
        } else if (ch == '\r') {
            if (!at_line_start_) {
                emit('\r');
                at_line_start_ = true;
            }
        } else {
            if (ch >= ' ') {
                start_line_output(false);
            }
            emit(ch);
        }
        return 0;
    }
    case PRN_NEWLINE:
        emit('\n');
        if (!at_line_start_) {
            emit('\r');
            at_line_start_ = true;
        }
        return 0;
    case PRN_CR:
        if (!at_line_start_) {
            emit('\r');
            at_line_start_ = true;
        }
        return 0;
    case PRN_TAB:
        if (!at_line_start_) {
            emit('\r');
        }
        for (int i = 0; i < margin_ + std::max(0, a.n); ++i) {
            emit(' ');
        }
        at_line_start_ = false;
        return 0;
    default:
        return std::nullopt;
    }
}

// Margin, pitch, line spacing and the type styles.
std::optional<std::int32_t> EscpEngine::style_call(int fn, const PrnArgs& a) {
    switch (fn) {
    case PRN_LEFT_MARGIN:
        margin_ = std::max(0, a.n);
        return 0;
    case PRN_SET_PITCH:
        if (a.n < 0 || a.n > 2) {
            return -1;
        }
        if (pitch_ == 2 && a.n != 2) {
            emit(0x12); // condensed off
        }
        if (a.n == 2) {
            emit(ESC);
            emit('P');
            emit(0x0F);
        } else {
            emit(ESC);
            emit(a.n == 0 ? 'P' : 'M');
        }
        pitch_ = a.n;
        return 0;
    case PRN_LINE_SPACING:
        if (a.n != 6 && a.n != 8) {
            return -1;
        }
        eight_lpi_ = a.n == 8;
        if (!in_graphics_) {
            text_spacing();
        }
        return 0;
    case PRN_BOLD_ON:
    case PRN_BOLD_OFF:
        emit(ESC);
        emit(fn == PRN_BOLD_ON ? 'E' : 'F');
        return 0;
    case PRN_WIDE_ON:
    case PRN_WIDE_OFF:
        emit(ESC);
        emit('W');
        emit(fn == PRN_WIDE_ON ? 1 : 0);
        return 0;
    case PRN_MARK_ON:
    case PRN_MARK_OFF:
        emit(ESC);
        emit('-');
        emit(fn == PRN_MARK_ON ? 1 : 0);
        return 0;
    case PRN_QUOTE_BEGIN:
    case PRN_QUOTE_END:
        emit(ESC);
        emit(fn == PRN_QUOTE_BEGIN ? '4' : '5');
        return 0;
    default:
        return std::nullopt;
    }
}

// Bit-image lines: graphics mode, columns, skips and rules.
std::optional<std::int32_t> EscpEngine::graphics_call(int fn, const PrnArgs& a) {
    switch (fn) {
    case PRN_GFX_BEGIN:
        if (!in_graphics_) {
            in_graphics_ = true;
            emit(ESC);
            emit('3');
            emit(static_cast<std::uint8_t>(8 * feed_unit() / setup_.vres));
        }
        return 0;
    case PRN_GFX_END:
        if (in_graphics_) {
            in_graphics_ = false;
            text_spacing();
        }
        return 0;
    case PRN_GFX_BYTES:
        if (a.n > 0 && a.data != nullptr) {
            start_line_output(true);
            bit_image(a.n, a.data, 0);
        }
        return 0;
    case PRN_GFX_SKIP:
        start_line_output(true);
        bit_image(a.n, nullptr, 0);
        return 0;
    case PRN_GFX_RULE:
    case PRN_GFX_RULE_DOTS: {
        const int dots = fn == PRN_GFX_RULE ? a.n * 10 * setup_.hres / setup_.cell_cpi10 : a.n;
        start_line_output(true);
        bit_image(dots, nullptr, static_cast<std::uint8_t>(a.m));
        return 0;
    }
    default:
        return std::nullopt;
    }
}

// Raster pages: their passes at the mode's resolution.
std::optional<std::int32_t> EscpEngine::raster_call(int fn, const PrnArgs& a) {
    switch (fn) {
    case PRN_RASTER_BEGIN:
        if (setup_.modes.empty()) {
            return -1;
        }
        raster_mode_ = std::clamp(a.n, 0, static_cast<int>(setup_.modes.size()) - 1);
        if (!at_line_start_) {
            emit('\r');
            at_line_start_ = true;
        }
        return 0;
    case PRN_RASTER_LINES:
        if (raster_mode_ < 0 || a.data == nullptr) {
            return -1;
        }
        raster_pass(a.data);
        return 0;
    case PRN_RASTER_END:
        if (raster_mode_ < 0) {
            return -1;
        }
        raster_mode_ = -1;
        return 0;
    default:
        return std::nullopt;
    }
}

std::int32_t EscpEngine::call(int fn, const PrnArgs& a) {
    if (const auto done = session_call(fn)) {
        return *done;
    }
    // Outside a driver session there is no printer stream: state changes, but no bytes.
    if (!in_session_) {
        if (fn == PRN_GFX_BEGIN) {
            return 1;
        }
        if (fn == PRN_COLOUR || fn == PRN_PALETTE) {
            return -1;
        }
        return printer_function_name(fn) != nullptr ? 0 : -1;
    }
    for (auto part : {&EscpEngine::text_call, &EscpEngine::style_call, &EscpEngine::graphics_call,
                      &EscpEngine::raster_call}) {
        if (const auto done = (this->*part)(fn, a)) {
            return *done;
        }
    }
    return -1; // no colour, no palette
}

} // namespace

std::unique_ptr<Engine> make_escp_engine(EscpModel model, const EngineSetup& setup,
                                         PrinterRawPut out) {
    if (eight_dot_density(setup.hres) < 0 || setup.cell_cpi10 <= 0 || setup.planes != 1 ||
        setup.colour) {
        return nullptr;
    }
    const int unit = model == EscpModel::Pins9 ? 216 : 180;
    if (setup.vres <= 0 || (8 * unit) % setup.vres != 0 || 8 * unit / setup.vres > 255) {
        return nullptr;
    }
    auto engine = std::make_unique<EscpEngine>(model, setup, std::move(out));
    for (const PrinterGraphicsMode& mode : setup.modes) {
        const bool pins_ok =
            mode.lines_per_pass == 8 || (model == EscpModel::Pins24 && mode.lines_per_pass == 24);
        if (!pins_ok || engine->pass_density(mode) < 0 || mode.vdpi == 0 ||
            (mode.lines_per_pass * unit) % mode.vdpi != 0 ||
            mode.lines_per_pass * unit / mode.vdpi > 255 || mode.dots_per_line == 0) {
            return nullptr;
        }
    }
    return engine;
}

} // namespace qrv::printers

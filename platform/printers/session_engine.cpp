/*
 * Sorts driver calls into groups and keeps the state they share: whether a session is open, the
 * margin, the line spacing and the graphics and raster modes. call asks session_call first,
 * answers from offline_answer outside a session, and otherwise tries the text, style, graphics and
 * raster groups in turn. A group returns an empty optional for a function that is not its own,
 * while -1 is a real answer that ends the search. The marks themselves are left to hooks such as
 * put_char, put_columns and raster_pass.
 */
#include "platform/printers/session_engine.h"

#include <algorithm>

namespace qrv::printers {
namespace {

struct StyleSwitch {
    int fn;
    TypeStyle style;
    bool on;
};
// Each style has a pair of functions, on and off, so style_call can handle all of them with one
// loop.
constexpr StyleSwitch kStyleSwitches[] = {
    {PRN_BOLD_ON, TypeStyle::bold, true},      {PRN_BOLD_OFF, TypeStyle::bold, false},
    {PRN_WIDE_ON, TypeStyle::wide, true},      {PRN_WIDE_OFF, TypeStyle::wide, false},
    {PRN_MARK_ON, TypeStyle::mark, true},      {PRN_MARK_OFF, TypeStyle::mark, false},
    {PRN_QUOTE_BEGIN, TypeStyle::quote, true}, {PRN_QUOTE_END, TypeStyle::quote, false},
};

} // namespace

// Reset and the session's bounds: the state changes always, the printer hears of it only inside
// a session; an aborted job skips PRN_END_DOC, so the session's end also ends the job.
std::optional<std::int32_t> SessionEngine::session_call(int fn) {
    switch (fn) {
    case PRN_RESET:
        // A reset leaves in_session_ alone, so a job can reset the printer and go on within the
        // same session.
        reset_printer();
        margin_ = 0;
        at_line_start_ = true;
        eight_lpi_ = false;
        in_graphics_ = false;
        raster_mode_ = -1;
        return 0;
    case PRN_BEGIN_SESSION:
        in_session_ = true;
        return 0;
    case PRN_END_SESSION:
        // After a PRN_END_DOC this runs end_job a second time, so end_job must cope with a job
        // that has already ended. A repeated PRN_END_SESSION does not reach it, as the flag is
        // cleared below.
        if (in_session_) {
            end_job();
        }
        in_session_ = false;
        return 0;
    case PRN_END_DOC:
        if (in_session_) {
            end_job();
        }
        return 0;
    case PRN_WORK_SIZE:
        return 0;
    default:
        return std::nullopt;
    }
}

// What a printer outside a session answers: no graphics, and whether it could do the rest.
std::int32_t SessionEngine::offline_answer(int fn) const {
    switch (fn) {
    case PRN_GFX_BEGIN:
        // Graphics are refused with 1, the same answer graphics_call gives when the setup has
        // none; -1 is kept for functions the printer cannot perform.
        return 1;
    case PRN_COLOUR:
    case PRN_PALETTE:
        return setup_.colour ? 0 : -1;
    case PRN_RASTER_BEGIN:
    case PRN_RASTER_LINES:
    case PRN_RASTER_END:
        return setup_.modes.empty() ? -1 : 0;
    default:
        // A known function number is answered with 0 although nothing is done.
        return printer_function_name(fn) != nullptr ? 0 : -1;
    }
}

// Characters, line ends and tabs.
std::optional<std::int32_t> SessionEngine::text_call(int fn, const PrnArgs& a) {
    switch (fn) {
    case PRN_PUTC:
        put_char(static_cast<std::uint8_t>(a.n));
        return 0;
    case PRN_NEWLINE:
        new_line();
        return 0;
    case PRN_CR:
        carriage_return();
        return 0;
    case PRN_TAB:
        // The column counts from the margin, and a negative one is taken as 0: margin 5 and column
        // 10 give 15. Marking the line as begun records that the margin is already included.
        tab(margin_ + std::max(0, a.n));
        at_line_start_ = false;
        return 0;
    default:
        return std::nullopt;
    }
}

// Margin, pitch, line spacing, the type styles, colour and palette.
std::optional<std::int32_t> SessionEngine::style_call(int fn, const PrnArgs& a) {
    for (const StyleSwitch& s : kStyleSwitches) {
        if (s.fn == fn) {
            set_type_style(s.style, s.on);
            return 0;
        }
    }
    switch (fn) {
    case PRN_LEFT_MARGIN:
        margin_ = std::max(0, a.n);
        return 0;
    case PRN_SET_PITCH:
        if (a.n < 0 || a.n > 2) {
            return -1;
        }
        set_pitch(a.n);
        return 0;
    case PRN_LINE_SPACING:
        if (a.n != 6 && a.n != 8) {
            return -1;
        }
        // The hook gets no argument, so the flag has to hold the new spacing before it is called.
        eight_lpi_ = a.n == 8;
        line_spacing_changed();
        return 0;
    case PRN_COLOUR:
        if (!setup_.colour) {
            return -1;
        }
        // Only the low three bits count, which keeps the colour within 0-7: 9 becomes 1.
        set_colour(a.n & 7);
        return 0;
    case PRN_PALETTE:
        if (!setup_.colour) {
            return -1;
        }
        set_palette(a.n, a.data);
        return 0;
    default:
        return std::nullopt;
    }
}

// Bit-image lines: graphics mode, columns, skips and rules.
std::optional<std::int32_t> SessionEngine::graphics_call(int fn, const PrnArgs& a) {
    switch (fn) {
    case PRN_GFX_BEGIN:
        if (!setup_.graphics) {
            return 1;
        }
        // A second begin within an open line is accepted but does not start the line again.
        if (!in_graphics_) {
            in_graphics_ = true;
            graphics_line_begun();
        }
        return 0;
    case PRN_GFX_END: {
        // The hook runs even when no line was open and is told so by was_open, which has to be
        // saved before the flag is cleared.
        const bool was_open = in_graphics_;
        in_graphics_ = false;
        graphics_line_ended(was_open);
        return 0;
    }
    case PRN_GFX_BYTES:
        // put_columns takes null data to mean a rule made of the pattern byte, so a null pointer
        // must be stopped here or it would be treated as a rule with pattern 0.
        if (a.n > 0 && a.data != nullptr) {
            put_columns(a.n, a.data, 0);
        }
        return 0;
    case PRN_GFX_SKIP:
        skip_dots(a.n);
        return 0;
    case PRN_GFX_RULE:
        put_columns(cell_dots(a.n), nullptr, static_cast<std::uint8_t>(a.m));
        return 0;
    case PRN_GFX_RULE_DOTS:
        put_columns(a.n, nullptr, static_cast<std::uint8_t>(a.m));
        return 0;
    default:
        return std::nullopt;
    }
}

// Raster pages: a mode of the table (a quality above the table takes its last), then passes.
std::optional<std::int32_t> SessionEngine::raster_call(int fn, const PrnArgs& a) {
    switch (fn) {
    case PRN_RASTER_BEGIN:
        // An empty table must be refused before the clamp, whose upper bound would be -1 and lie
        // below the lower one. With three modes, 7 becomes 2 and -3 becomes 0.
        if (setup_.modes.empty()) {
            return -1;
        }
        raster_page_begun();
        raster_mode_ = std::clamp(a.n, 0, static_cast<int>(setup_.modes.size()) - 1);
        return 0;
    case PRN_RASTER_LINES:
        // A mode of -1 means that no raster page is open, so passes before PRN_RASTER_BEGIN or
        // after PRN_RASTER_END are refused.
        if (raster_mode_ < 0 || a.data == nullptr) {
            return -1;
        }
        raster_pass(setup_.modes[static_cast<std::size_t>(raster_mode_)], a.data);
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

std::int32_t SessionEngine::call(int fn, const PrnArgs& a) {
    // This group comes before the session check because PRN_BEGIN_SESSION has to work while no
    // session is open.
    if (const auto done = session_call(fn)) {
        return *done;
    }
    // Outside a driver session there is no printer stream: nothing reaches the printer.
    if (!in_session_) {
        return offline_answer(fn);
    }
    for (auto part : {&SessionEngine::text_call, &SessionEngine::style_call,
                      &SessionEngine::graphics_call, &SessionEngine::raster_call}) {
        if (const auto done = (this->*part)(fn, a)) {
            return *done;
        }
    }
    return -1;
}

} // namespace qrv::printers

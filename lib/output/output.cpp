/*
 * Produces a report on a printer, a named device or the screen, and supplies the character, page
 * and rule output that reports are written with. out_produce frames a job: it opens the device or
 * takes a capture buffer, runs the report protected against breaks and traps, then closes and
 * restores what it changed. The text functions end in putc_to, which hands each character to the
 * printer driver, the open stream or the capture buffer. Where a character goes is decided by
 * g_out_stream, s_printer_stream and s_capture, which out_produce sets before the report runs and
 * clears afterwards.
 */
#include "lib/output/output.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <vector>

#include "lib/bios/heap_budget.h"
#include "lib/bios/keyboard.h"
#include "lib/bios/video.h"
#include "lib/config/client_config.h"
#include "lib/help/help_viewer.h"
#include "lib/printer/printer_gate.h"
#include "lib/store/store.h"
#include "lib/text/txt_util.h"
#include "lib/trap/brk.h"
#include "lib/trap/exh.h"
#include "lib/trap/trap.h"
#include "lib/window/message_box.h"
#include "lib/window/window_text.h"

namespace qrv {

// The four names below are references into this record, so a change through either spelling is
// seen by both.
OutputState g_output_state;
OutputStream*& g_out_stream = g_output_state.out_stream;
int& g_out_line = g_output_state.out_line;
int& g_out_page = g_output_state.out_page;
int& g_out_notice = g_output_state.out_notice;
const char* const kOutNoticeLine = "*** Printing was stopped on this page ***";

namespace {

// Wiring the program (or a test) installs: how the screen capture is shown, where today's date
// comes from.
ScreenViewer s_viewer;
std::function<OutDate()> s_date_source;

// A job's working records: each job opens the device stream afresh, points the printer stream at
// it or at nothing, and takes and gives back the capture buffer; nothing is carried from one job
// to the next.
OutputStream s_device;                    // the stream a job opens
// Either null or the address of s_device. putc_to compares with it: an equal stream goes through
// the driver, another one gets its bytes directly.
OutputStream* s_printer_stream = nullptr; // characters through the driver's PRN_PUTC

// The screen capture: the buffer and the write position; inactive when not capturing.
struct Capture {
    // The buffer keeps its size from capture_alloc to capture_free, because that size is what
    // heap_give hands back. pos never exceeds it.
    std::vector<char> buffer;
    std::size_t pos = 0;
    bool active = false;
};
Capture s_capture;

// The "Printing ..." box of a job, closed when the job ends.
std::uint16_t s_box_colour = 0;
Window s_printing_box{1, 0, 10, 4, 40, &s_box_colour, nullptr, nullptr, FRAME_DOUBLE};
constexpr const char* kStopText = "Press Ctrl-Break to Stop.";

// Every value other than the screen and LPT1 counts as a named device.
std::uint16_t destination() {
    const std::uint16_t d = g_config.output_dest;
    return d == OUT_DEST_SCREEN || d == OUT_DEST_LPT1 ? d : OUT_DEST_NAMED;
}

void flush_out() {
    if (g_out_stream != nullptr) {
        g_out_stream->flush();
    }
}

// Writing and capturing are separate steps. During a screen job g_out_stream is null, so a null
// stream skips the first step and still matches in the second. Text sent to some other stream is
// not captured.
void putc_to(OutputStream* stream, char ch) {
    if (stream != nullptr) {
        if (stream == s_printer_stream) {
            prn_call(PRN_PUTC, static_cast<std::uint8_t>(ch));
        } else {
            stream->put(static_cast<std::uint8_t>(ch));
        }
    }
    if (stream == g_out_stream && s_capture.active) {
        // Line ends are stored as a bare '\n'.
        if (ch == '\r') {
            return;
        }
        if (s_capture.pos < s_capture.buffer.size()) {
            // The browser reads anchors (0x15), links (0x80, 0x81) and the end (0xFF) out of the
            // text: a report's own bytes of those values are shown as '?'.
            const auto byte = static_cast<std::uint8_t>(ch);
            const bool markup = byte == 0x15 || byte == 0x80 || byte == 0x81 || byte == 0xFF;
            s_capture.buffer[s_capture.pos++] = markup ? '?' : ch;
        } else {
            // This also switches capturing off, so the message appears once and the rest of the
            // report is dropped while it runs on.
            out_capture_full("All available memory in use.");
        }
    }
}

OutDate today() {
    if (s_date_source) {
        return s_date_source();
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The C library counts years from 1900 and months from 0, so 124 and 2 become 2024 and 3.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// Allocates the capture buffer: the first size, then smaller ones down to the floor.
bool capture_alloc() {
    std::size_t size = kCaptureFirst;
    for (;;) {
        if (heap_take(size)) {
            s_capture.buffer.assign(size, '\0');
            s_capture.pos = 0;
            return true;
        }
        // The next size is checked before it is tried, so the loop ends without asking for less
        // than the floor.
        if (size - kCaptureStep < kCaptureFloor) {
            return false; // the last try was the smallest above the floor
        }
        size -= kCaptureStep;
    }
}

void capture_free() {
    // An empty buffer means that nothing is held, so a second call gives nothing back twice;
    // out_produce relies on this after showing a report.
    if (!s_capture.buffer.empty()) {
        heap_give(s_capture.buffer.size());
    }
    s_capture.buffer = {};
    s_capture.pos = 0;
    s_capture.active = false;
}

void progress_line(int row, const char* text) {
    win_goto(row, 2);
    win_puts(text);
}

} // namespace

void out_set_screen_viewer(ScreenViewer viewer) {
    s_viewer = std::move(viewer);
}

void out_set_date_source(std::function<OutDate()> source) {
    s_date_source = std::move(source);
}

int out_vprintf(OutputStream* stream, std::string_view format, std::span<const FmtArg> args) {
    // The formatter emits one character at a time, so formatted text takes the same path to
    // driver, stream or capture as out_putc.
    return txt_vformat([stream](char ch) { putc_to(stream, ch); }, format, args);
}

void out_putc(char ch) {
    putc_to(g_out_stream, ch);
}

// Does not count the line. g_out_line moves in out_newlines, so code that depends on the page
// position has to use that one.
void out_newline() {
    out_putc('\r');
    out_putc('\n');
}

void out_spaces(int n) {
    for (int i = 0; i < n; ++i) {
        out_putc(' ');
    }
}

// Breaks are polled before the first line and after each one, so a long run of blank lines can be
// stopped. On the screen a request for 10 lines gives 2, and g_out_line grows by the 2 written.
// With n of 0 or less it still polls and flushes.
void out_newlines(int n) {
    brk_poll();
    flush_out();
    if (destination() == OUT_DEST_SCREEN) {
        n = std::min(n, 2);
    }
    for (int i = 0; i < n; ++i) {
        out_newline();
        brk_poll();
        flush_out();
        ++g_out_line;
    }
}

void out_end_page() {
    prn_call(PRN_GFX_END);
    if (g_out_notice) {
        out_newlines(std::max(1, 61 - g_out_line));
        out_spaces(4);
        prn_set_pitch(2);
        out_printf("%s", kOutNoticeLine);
        prn_set_pitch(0);
        // Cleared after printing, so that the notice appears on one page.
        g_out_notice = 0;
    }
    if (destination() != OUT_DEST_SCREEN) {
        out_putc('\r');
        out_putc('\f');
    } else {
        out_newline();
    }
    flush_out();
    ++g_out_page;
    g_out_line = 0;
}

void out_capture_full(const char* text) {
    msg_show(text, "Partial output will follow.", "Press any key to continue.");
    kbd_get_key();
    msg_close();
    // The report is not stopped here; its later characters simply find capturing off.
    s_capture.active = false;
}

// Leading spaces are skipped and an empty name means LPT1. Any name but "con", in either case,
// goes through the printer driver; the console gets its bytes directly, so s_printer_stream stays
// null. On failure it returns -1 without having set g_out_stream.
int out_open_device() {
    std::string_view name = config_text(g_config.output_name);
    while (!name.empty() && name.front() == ' ') {
        name.remove_prefix(1);
    }
    if (name.empty()) {
        name = "LPT1";
    }
    s_printer_stream = nullptr;
    if (!txt_equal_nocase(name, "con")) {
        if (!s_device.open_append(name)) {
            msg_error("Cannot open output file:", 1);
            return -1;
        }
        g_out_stream = &s_device;
        s_printer_stream = &s_device;
        return 0;
    }
    if (!s_device.open_append("CON")) {
        store_fatal(50);
        return -1;
    }
    g_out_stream = &s_device;
    return 0;
}

int out_open_lpt1() {
    s_printer_stream = nullptr;
    if (!s_device.open_append("LPT1")) {
        msg_error("Cannot open output file:", 1);
        return -1;
    }
    g_out_stream = &s_device;
    // With an older driver version the stream is still used, but characters are written to it
    // directly.
    if (g_prn_version > 4) {
        s_printer_stream = &s_device;
    }
    return 0;
}

void out_close_device() {
    s_printer_stream = nullptr;
    // Without an open stream there is nothing to close, so the call may be repeated.
    if (g_out_stream != nullptr) {
        g_out_stream->close();
        g_out_stream = nullptr;
    }
}

void out_discard_pending() {
    if (g_out_stream != nullptr) {
        g_out_stream->discard_pending();
    }
}

// While the box is open, a call replaces its first line and nothing else. Otherwise the box is
// sized to the longer of the two lines and centred: for "Printing ..." the stop text wins with 25
// characters, giving width 31 and column (80 - 31) / 2 = 24.
void out_printing_box(const char* text) {
    const std::string_view t = text ? text : "";
    if (win_is_open(&s_printing_box)) {
        win_goto(1, 3);
        win_puts(t);
        return;
    }
    win_free(&s_printing_box);
    const int longest = static_cast<int>(std::max(t.size(), std::string_view(kStopText).size()));
    s_printing_box.width = longest + 6;
    s_printing_box.left = (80 - s_printing_box.width) / 2;
    // The window refers to this variable by address, so it is set before opening.
    s_box_colour = g_config.colour_popup;
    if (win_open(&s_printing_box) != WIN_OK) {
        return;
    }
    win_goto(1, 3);
    // 0x80 is the blink bit. The whole line is given the attribute first, then the cursor goes
    // back to its start for the text.
    vid_set_cells_attr(longest, static_cast<std::uint8_t>(s_box_colour | 0x80));
    win_goto(1, 3);
    win_puts(t);
    win_goto(2, 3);
    win_puts(kStopText);
}

void out_printing_box_close() {
    // win_close takes the top window, so the box is closed only when it is that one.
    if (win_top() == &s_printing_box) {
        win_close();
        win_free(&s_printing_box);
    }
}

void win_close_to_depth(int n) {
    while (win_depth() > std::max(n, 0)) {
        // The top window is remembered before closing, since win_top names another one afterwards.
        // A failed close ends the loop, which would otherwise never reach the depth.
        Window* top = win_top();
        if (top == nullptr || win_close() != WIN_OK) {
            break;
        }
        if (top->type != WIN_TYPE_BACKDROP && top->type != WIN_TYPE_MESSAGE) {
            win_free(top);
        }
    }
}

// An answer of 0 means that the driver drew the rule. With any other answer nothing was drawn, and
// the caller has to make the rule from characters.
int prn_gfx_rule_line(int characters, int style) {
    const std::int32_t answer = prn_gfx_begin();
    if (answer == 0) {
        prn_gfx_rule(characters, style);
        prn_gfx_end();
    }
    return answer;
}

namespace {

void bold_rule(int n, int style) {
    if (prn_gfx_rule_line(n, style) != 0) {
        // The arguments are used in order: the function that turns bold on, the length of the
        // rule, and the function that turns bold off.
        out_printf("%!%*p-%!", FmtFn{[] { prn_bold_on(); }}, n, FmtFn{[] { prn_bold_off(); }});
    }
}

} // namespace

void prn_rule(int n) {
    if (prn_gfx_rule_line(n, 8) != 0) {
        out_printf("%*p-", n);
    }
}

void prn_rule_style3(int n) {
    bold_rule(n, 3);
}

void prn_rule_double(int n) {
    if (prn_gfx_rule_line(n, 24) != 0) {
        out_printf("%*p=", n);
    }
}

void prn_rule_double_line() {
    // The line is ended here just in the character case, when the driver has refused the graphic
    // rule.
    if (prn_gfx_rule_line(80, 24) != 0) {
        prn_rule_double(80);
        out_newlines(1);
    }
}

void prn_rule_style192(int n) {
    bold_rule(n, 192);
}

void prn_rule_line() {
    prn_rule(80);
}

void prn_rule_style128(int n) {
    bold_rule(n, 128);
}

OutDate out_today() {
    return today();
}

void out_print_date() {
    const OutDate d = today();
    out_printf("%s", txt_long_date(d.year, d.month, d.day));
}

// The destination, window depth and exit-handler depth are recorded first, because a report may be
// cut off at any point by a break or a trap, and the clean-up at the end goes back to these marks.
void out_produce(const ReportFn& report) {
    const std::uint16_t saved_dest = g_config.output_dest;
    const int depth = win_depth();
    const int exit_depth = exh_depth();
    vid_set_cursor_shape(CURSOR_HIDDEN);
    bool aborted = false;
    bool opened = false;
    {
        TrapScope outer;
        if (destination() != OUT_DEST_SCREEN) {
            const int rc = trap_protect([&] {
                const int open =
                    destination() == OUT_DEST_LPT1 ? out_open_lpt1() : out_open_device();
                if (open != 0) {
                    return;
                }
                // Set after a successful open, so that the clean-up does not touch a device which
                // was never opened.
                opened = true;
                if (s_printer_stream != nullptr) {
                    // A named device that goes through the driver is treated as LPT1 for the rest
                    // of the job, so the next lines begin a driver session for it. The user's
                    // setting returns at the end.
                    g_config.output_dest = OUT_DEST_LPT1;
                }
                prn_set_stream(s_printer_stream);
                prn_call(destination() == OUT_DEST_LPT1 ? PRN_BEGIN_SESSION : PRN_END_SESSION);
                prn_reset();
                out_printing_box("Printing ...");
                if (brk_run_protected(report, false) != 0) {
                    g_out_notice = 0;
                    out_end_page();
                    g_out_notice = 1;
                }
                win_close_to_depth(depth);
                prn_reset();
                prn_call(PRN_END_DOC);
            });
            aborted = rc != 0;
            // Protected separately, so that the session is also ended after a trap in the job.
            trap_protect([] { prn_end_session(); });
        } else {
            // The stream must be null here: that is how putc_to recognises the report's text as
            // the text to capture.
            g_out_stream = nullptr;
            s_printer_stream = nullptr;
            prn_set_stream(nullptr);
            win_progress_open();
            if (!capture_alloc()) {
                progress_line(1, "Can't allocate output memory.");
                progress_line(3, "Press any key to return to input.");
                kbd_get_key();
            } else {
                progress_line(1, "Producing output for screen.");
                progress_line(3, "Please wait . . .");
                s_capture.active = true;
                int broken = 0;
                const int rc = trap_protect([&] { broken = brk_run_protected(report, false); });
                aborted = rc != 0;
                s_capture.active = false;
                // Closes what the report left open, but keeps up to two windows above the entry
                // depth until the final clean-up.
                win_close_to_depth(depth + 2);
                if (!broken && !aborted) {
                    // Two bytes of the buffer are held back, so a full one of n bytes shows n - 2
                    // characters. putc_to has replaced the report's own 0xFF bytes, so the one
                    // appended here is the sole end mark.
                    const std::size_t end = std::min(s_capture.pos, s_capture.buffer.size() - 2);
                    std::string text(s_capture.buffer.data(), end);
                    text.push_back('\xFF');
                    // The text has been copied, so the buffer is given back before the viewer runs
                    // and its memory is available to it.
                    capture_free();
                    if (s_viewer) {
                        s_viewer("Screen Output", text);
                    } else {
                        help::help_set_browse_text(
                            std::vector<std::uint8_t>(text.begin(), text.end()));
                        help::help_show(nullptr, "", "Screen Output", -1);
                    }
                }
            }
            // Covers a break or trap in the report and a failed allocation. After a shown report
            // the buffer is already empty.
            capture_free();
        }
    }
    exh_run_to(exit_depth);
    if (opened) {
        if (aborted) {
            // Has to come before the close, which still has the stream to work on; afterwards
            // g_out_stream is null.
            out_discard_pending();
        }
        trap_protect([] { out_close_device(); });
    }
    // Repeated here because a trap during the close could have left the stream pointers set.
    prn_set_stream(nullptr);
    g_out_stream = nullptr;
    s_printer_stream = nullptr;
    win_close_to_depth(depth);
    g_config.output_dest = saved_dest;
    g_last_key = 0;
    vid_set_cursor_shape(g_mono ? 0x0C0D : 0x0607);
}

} // namespace qrv

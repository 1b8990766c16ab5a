// The output producer: runs a report function against the configured destination (a printer
// port, a named port or file, the console, or the screen, where the report is captured and then
// browsed), and the line, page and rule primitives that reports write with.
//
// A report function writes only through out_printf, out_println and out_newlines (and the rule
// and date helpers); the destination, the driver session, Ctrl-Break, the page end after a
// cancelled job and the exit handlers a job registered belong to out_produce.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "lib/output/output_stream.h"
#include "lib/text/txt_format.h"
#include "lib/window/window.h"

namespace qrv {

// OutputDest codes (ClientConfig output destination); any other value counts as OUT_DEST_NAMED.
inline constexpr std::uint16_t OUT_DEST_SCREEN = 0;
inline constexpr std::uint16_t OUT_DEST_LPT1 = 1;
inline constexpr std::uint16_t OUT_DEST_NAMED = 3;

using ReportFn = std::function<void()>;

// The producer's state: the current output stream (null while the screen capture runs, and
// outside a job), the lines written on the current page and the pages ended, and the flag set
// after a cancelled print job (the next page end prints the notice line).
struct OutputState {
    OutputStream* out_stream = nullptr;
    int out_line = 0;
    int out_page = 0;
    int out_notice = 0;

    // The state at program start; test fixtures call it before each case.
    void reset() { *this = OutputState{}; }
};
extern OutputState g_output_state;
// The names the reports and the library use, each a member of g_output_state.
extern OutputStream*& g_out_stream;
extern int& g_out_line;
extern int& g_out_page;
extern int& g_out_notice;
// The notice line printed after a cancelled job (at most 49 characters).
extern const char* const kOutNoticeLine;

// The capture buffer's sizes: the first try, the step down, the floor.
inline constexpr std::size_t kCaptureFirst = 65504;
inline constexpr std::size_t kCaptureStep = 655;
inline constexpr std::size_t kCaptureFloor = 10240;

// How captured screen output is shown: by default the help viewer's browser; tests set their own.
// The text ends with the byte 0xFF.
using ScreenViewer = std::function<void(const char* title, std::string_view text)>;
void out_set_screen_viewer(ScreenViewer viewer);

// Today's date for the printed date (the console's wall clock when the program sets it).
struct OutDate {
    int year;
    int month; // 1-12
    int day;
};
void out_set_date_source(std::function<OutDate()> source);
// Today's date from that source (the host's local date without one).
OutDate out_today();

void out_produce(const ReportFn& report);

int out_vprintf(OutputStream* stream, std::string_view format, std::span<const FmtArg> args);
template <typename... Args>
int out_fprintf(OutputStream* stream, std::string_view format, Args&&... args) {
    const FmtArg list[] = {FmtArg(std::forward<Args>(args))..., FmtArg(0)};
    return out_vprintf(stream, format, std::span<const FmtArg>(list, sizeof...(Args)));
}
template <typename... Args>
int out_printf(std::string_view format, Args&&... args) {
    const FmtArg list[] = {FmtArg(std::forward<Args>(args))..., FmtArg(0)};
    return out_vprintf(g_out_stream, format, std::span<const FmtArg>(list, sizeof...(Args)));
}
void out_newlines(int n);
template <typename... Args>
int out_println(std::string_view format, Args&&... args) {
    const int n = out_printf(format, std::forward<Args>(args)...);
    out_newlines(1);
    return n;
}

void out_putc(char ch);
void out_newline();
void out_spaces(int n);
void out_end_page();
void out_capture_full(const char* text);

int out_open_device();
int out_open_lpt1();
void out_close_device();
void out_discard_pending();

void out_printing_box(const char* text);
void out_printing_box_close();
void win_close_to_depth(int n);

// Rules: printer graphics when the driver has them, else text.
int prn_gfx_rule_line(int characters, int style);
void prn_rule(int n);
void prn_rule_style3(int n);
void prn_rule_double(int n);
void prn_rule_double_line();
void prn_rule_style192(int n);
void prn_rule_line();
void prn_rule_style128(int n);

void out_print_date();

} // namespace qrv

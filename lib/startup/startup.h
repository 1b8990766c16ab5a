// Library start-up, shutdown and chaining for the programs that link the library.
//
// A program runs, in its own order (see its main): brk_install, lib_screen_init, the critical
// error handler (crit_install), its recovery point, path_program_dir, sys_startup; at the end
// sys_shutdown and sys_chain. Exit codes: 0 normal end, 2 the program to chain to cannot be
// started, 3 the run time's abort.
#pragma once

#include "lib/startup/exec_switches.h"
#include "lib/startup/program_dirs.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qrv {

// The start-up module's state: the attribute of the cell at row 12, column 79 when the program
// started (the screen is cleared with it at start-up and at shutdown), and the data file search
// that startup_set_data_search put in place of the template search (empty for that search).
struct StartupState {
    std::uint8_t screen_attr = 0x07;
    DataSearchFn data_search;

    // The state at program start; test fixtures call it before and after each case.
    void reset() { *this = StartupState{}; }
};
extern StartupState g_startup_state;
// The name the library and the programs use, a member of g_startup_state.
extern std::uint8_t& g_screen_attr;

// True when the resident menu shell started this program (the variable QRVMENU is set): the
// screen is then left as the shell showed it.
bool shell_present();

// Ctrl-Break handling on and lib_screen_exit registered to run at exit.
void lib_brk_install();
// The library screen: monochrome test, default colours, the normal cursor shape, the message
// box's save buffer. Without memory for it: says so, waits for a key, ends with exit code 3.
void lib_screen_init();
// Frees the message box's buffer, sets the cursor shape for the adapter, puts the default
// Ctrl-Break handling back. Safe to run twice.
void lib_screen_exit();
// Installs crit_handler as the DOS hard-error handler.
void crit_install();

// Start-up proper: text mode, the screen attribute, the screen cleared unless the shell started
// the program, the data directory, DATA.QRV, the floating-point checks.
void sys_startup();
// Shutdown: the screen cleared, the store saved under its own recovery point (an abort abandons
// the save), lib_screen_exit.
void sys_shutdown();

// How a program hands over to the next.
enum class ChainStyle {
    // Exit processing first, then the change of drive and directory (ACE_OUT).
    exit_processing_first,
    // The change of drive and directory first, exit processing only after it succeeded
    // (TSAXPRNT, TSAX).
    change_directory_first,
    // No change of directory; when the program cannot be started the end is still normal (RTV).
    no_directory_change,
};

// Ends the program: exit code 0 when `program` is empty; otherwise the cursor hidden, the
// program's drive and directory made current (exit code 2 when that fails), the exit processing
// run, and the program started in place of this one with `argv` (exit code 2 when it cannot be,
// 0 for no_directory_change).
[[noreturn]] void sys_chain(const std::string& program, const std::vector<std::string>& argv,
                            ChainStyle style);

// How a program says that it refuses to hand over.
enum class ChainNotice {
    // A message box and a key (the programs with the library screen).
    message_box,
    // Nothing shown (the graphics show, which has no text windows).
    silent,
};

// Ends the program by handing over to the program a chaining request names, with ExecArgs as
// its arguments (sys_chain above). An ExecPath longer than kExecPathMax is refused with exit
// code 2.
[[noreturn]] void sys_chain(const ExecRequest& request, ChainStyle style, ChainNotice notice);

} // namespace qrv

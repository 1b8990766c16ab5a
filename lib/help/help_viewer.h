// The hypertext help viewer and the screen-output browser.
//
// help_show opens a topic of a help file in a framed full-screen window. The reader scrolls,
// moves a selection between the topic's links (Tab, Shift-Tab) and follows one (Enter) into a
// nested window one row lower and one column further right than its parent, which Z zooms to
// full size. In browse mode the same window shows report text the output producer captured, under
// the title "Screen Output". The viewer is modal: it returns after Esc at the first level or an
// error, with the screen as it found it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/help/help_files.h"

namespace qrv::help {

// help_browse results.
inline constexpr int kBrowseDone = 0;
inline constexpr int kBrowseNotFound = 1;
inline constexpr int kBrowseNoMemory = 2;
inline constexpr int kBrowseNoFile = 3;

// Nested help windows stop at this depth: each level takes a row and a column from the text
// rectangle, and deeper windows would leave too little room to read.
inline constexpr int kMaxHelpLevel = 12;

// Where a help file is looked for: fills `out` with the path to open and returns whether the
// file exists there. The default (also after an empty locator) is path_find_help: the directory
// where help was first found in this run, the search "EQWCBA", then the user is asked once.
using HelpLocator = std::function<bool(const std::string& file, std::string& out)>;

// The viewer's state: the program's own help file, the locator and opener a test may install
// (empty: the defaults), the browse flag and the captured text for the next help_show, and the
// error text of the help file that could not be opened.
struct HelpViewerState {
    std::string program_file;
    HelpLocator locator;
    HelpOpener opener;
    bool browse = false;
    std::vector<std::uint8_t> browse_text;
    std::string open_error;

    // The state at program start; test fixtures call it before and after each case. The menus'
    // name of the help file, when it is this program file, becomes empty with it.
    void reset();
};
extern HelpViewerState g_help_viewer_state;

// The program's own help file ("RIRERU.DUD" in ace_out, "0R90ODE.ZAZ" in tsaxprnt, "TSAX.HLP" in
// tsax), searched after the file a caller names.
void help_set_program_file(std::string_view name);
const std::string& help_program_file();

// Makes `name` the program's help file and installs the viewer as the help of menus and lists.
void help_install(std::string_view name);

// Installs a locator (empty: the default).
void help_set_locator(HelpLocator locator);
// How help files are opened; the default opens DOS paths read-only. Tests open host files.
void help_set_opener(HelpOpener opener);
std::unique_ptr<HelpSource> help_open_dos_file(const std::string& path, std::string* error);

// Browse mode for the next help_show: the captured report text (up to its 0xFF end byte).
void help_set_browse_text(std::vector<std::uint8_t> text);

// Shows the topic of `file` (null: the program's help file) opened at `anchor` (-1: the top);
// shows every error itself and sets g_last_key to 0.
void help_show(const char* file, std::string_view topic, std::string_view title, int anchor);
// help_show with the program's help file and no anchor.
void help_show_default(std::string_view topic, std::string_view title);

// The engine under help_show: the files in order (in browse mode the first is skipped and the
// captured text is shown). Returns one of the kBrowse results.
int help_browse(std::string_view topic, std::string_view title, int anchor,
                const std::vector<std::string>& files);

// The viewer's message box: two lines, closed by any key.
void help_message(std::string_view line1, std::string_view line2);
// The edge beep: 750 Hz for 3/100 s, 1000 Hz for 2/100 s, then the type-ahead is discarded.
void help_beep_edge();

} // namespace qrv::help

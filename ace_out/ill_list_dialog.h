// The illustration lists the agent chooses files from: a full-screen dialog around the library's
// file picker whose lines show the main figures of each illustration, the single-choice and the
// multi-select frame, the keys they share, the life and long-term-care selection lists and the
// read-only view of a life illustration's values.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "lib/menu/pick_list.h"
#include "lib/path/file_picker.h"
#include "lib/window/window.h"
#include "lib/window/window_text.h"
#include "source/illustration/fixed_text.h"
#include "source/illustration/ltc_illustration.h"
#include "source/illustration/policy_illustration.h"

namespace qrv {

// Geometry every shown illustration list uses.
inline constexpr std::uint8_t kIllListTop = 5;
inline constexpr std::uint8_t kIllListColumn = 2;
inline constexpr std::uint8_t kIllListRows = 13;
inline constexpr std::uint8_t kIllListWidth = 76;

// The empty entries' texts (76 characters).
extern const char* const kIllExitEntry;
extern const char* const kIllCreateEntry;

// The illustration the list filters and the value view load into.
extern PolicyIllustration g_ill_scratch;
// The directory the list's header shows (row 1), set by the dialogs.
extern std::string g_ill_list_dir;
// Set by F2 in a list: the dialog asks for another directory and shows the list again.
extern bool g_ill_new_dir;
// Set while a dialog whose empty entry is an action of its own (creating an illustration) runs:
// a directory without illustrations then shows that entry alone instead of the message box.
extern bool g_ill_offer_empty;

using IllDrawFn = void (*)();
// The F10 process function of a multi-select list: non-zero when it changed anything.
using IllProcessFn = std::function<int(PickNode* list)>;

// The dialog window (rows 0 to 22, 80 columns, no border).
extern Window g_ill_dialog_window;

// The single-choice dialog: 1 with `directory` (drive and directory, trailing backslash) and
// `name` (file name with extension) set when a file was chosen, 0 otherwise.
int ill_pick_file(const PickDesc* desc, std::string& directory, std::string& name, const char* what,
                  IllDrawFn header, IllDrawFn keybar);
// The multi-select frame: F10 in the list hands it to `process`. Returns the last result of
// `process` (0 when it never ran).
int ill_pick_files_multi(const PickDesc* desc, std::string& directory, const char* what,
                         IllDrawFn header, IllDrawFn keybar, IllProcessFn process);
// The directory line (row 1), the title bar and the column headings (rows 3 and 4).
void ill_list_header(const char* text, const ScreenItem* items, const char* title);
// The column headings and underlines of the life lists.
extern const ScreenItem kIllLifeHeadings[];
void ill_life_underlines();
// The header of a list of life illustrations under `title`: directory line, headings, underlines.
void ill_life_list_header(const char* title);
// Enter selects, F2 asks for a new directory, F9 views the entry's values.
ListAction ill_list_common_keys(void* list, int index);
// The key handler of a list with help: reads a key; F1 shows `topic` with no current form and
// draws the header and key bar again; every other key goes to `others`.
ListAction ill_list_keys_with_help(void* list, int index, const char* topic, IllDrawFn header,
                                   IllDrawFn keybar, ListAction (*others)(void*, int));
// Asks for another directory with the directory picker; 1 with `directory` replaced.
int ill_ask_directory(const char* what, std::string& directory);

// The box of a directory without illustrations, over the dialog cleared to its header and key
// bar: true when the agent asks for another directory (Enter), false on Esc.
bool ill_ask_after_nothing_found(IllDrawFn header, IllDrawFn keybar);

// Oldest first by file date, then file time: > 0 when `a` belongs after `b`.
int ill_oldest_compare(const PickNode* a, const PickNode* b);

// The life policy selection list.
int ill_life_list_entry(PickNode* node);
ListAction ill_life_list_keys(void* list, int index);
int ill_life_list_compare(const PickNode* a, const PickNode* b);
void ill_life_list_count();
// The long-term-care selection list (keeps files of g_ill_ltc_age only).
extern std::int16_t g_ill_ltc_age;
int ill_ltc_list_entry(PickNode* node);
ListAction ill_ltc_list_keys(void* list, int index);
int ill_ltc_list_compare(const PickNode* a, const PickNode* b);
void ill_ltc_list_count();
// The life line text of an illustration.
std::string ill_life_line(const PolicyIllustration& ill);

// Marks or clears a node: bit PICK_MARKED and the two mark characters of its line text.
void ill_mark_entry(PickNode* node, bool mark);
// The keys of a multi-select list.
ListAction ill_multi_keys(void* list, int index);

// "Life Policy Selection" over the illustration's Directory; 1 when a file was loaded (with
// Directory and FileName set).
int ill_choose_life(PolicyIllustration& ill);
// The case's long-term-care illustration and where it came from.
struct LtcChoice {
    LtcIllustration& ltc;
    FixedText<64>& directory;
    FixedText<13>& file_name;
    std::int16_t life_age; // the life illustration's issue age
};
// "Illustration Selection" over the LTC directory; 1 when a file was loaded.
int ill_choose_ltc(const LtcChoice& choice);

} // namespace qrv

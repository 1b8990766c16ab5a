#pragma once
// Finding the suite's files: search templates (strings of location letters tried in order), the
// path helpers they use, and the help-file search.
//
// Location letters: A the floppy the program was started from, B the other floppy, C "?:\VORAND"
// (hard-disk start only), E the program directory, Q and T the directories named by the
// variables QRV and TOLVERN, U ask the user, W the current directory (hard-disk start only).
// Any other letter is skipped.

#include "lib/window/window.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

namespace qrv {

// A search template: a NUL-terminated string of location letters, tried left to right.
using SearchTemplate = const char*;

// The prompt of the U letter: called in the open prompt window with what is sought and the
// current directory.
using PathPrompt = std::function<void(const char* what, const char* current)>;
void path_ask_prompt(const char* what, const char* current);

// The path module's state: the directory of the running program ("C:\DIR\", upper case, ending
// with a backslash) and the drive flags computed from it (bit 0 started from a floppy, bit 1 from
// a hard disk, bits 3-7 the first usable drive from C: on), both set by start-up; the directory
// where a help file was first found in this run and whether the user may still be asked for it;
// the prompt and the picker's start directory for the next path_search only; the prompt window
// of the U letter.
struct PathState {
    std::string program_dir;
    uint8_t drive_flags = 0;
    std::string help_dir;
    int help_ask = 1;
    PathPrompt prompt = path_ask_prompt;
    std::string start_dir;
    Window prompt_window{4, 0, 0, 5, 51, nullptr, nullptr, nullptr, FRAME_DOUBLE};

    // The state at program start (the prompt window closed); test fixtures call it before each
    // case.
    void reset() { *this = PathState{}; }
};
extern PathState g_path_state;
// The names the library and the programs use, each a member of g_path_state.
extern std::string& g_program_dir;
extern uint8_t& g_drive_flags;
extern std::string& g_help_dir;
extern int& g_help_ask;

// Makes a full path in place (drive, colon, backslash, directories, name): the current drive
// added when missing, a relative path put after that drive's current directory, "." dropped,
// ".." removing the component before it. Returns 1 when ".." climbs above the root, else 0.
int path_full(std::string& path);
// The drive's current directory (drive 1 = A:) without drive and leading backslash; returns 0 or
// the DOS error, which also becomes the run time's error number.
int path_getcwd(int drive, std::string& out);
// Looks for the file along the directories each variable lists (after the current directory);
// returns the directory (full, ending with a backslash) where it is, or nothing.
std::optional<std::string> path_search_env(const std::string& file,
                                           std::initializer_list<const char*> variables);
// 1 when the drive answers; letters other than A and B always do.
int path_floppy_ready(char letter);
// The drives ZORURUZAD lists (A = bit 0); 0 when it is unset.
uint32_t path_env_drive_mask();
// The drives the user may choose: path_env_drive_mask when non-zero, else the existing drives
// from C: on plus the floppy drives.
uint32_t dir_drive_mask();
// Free bytes of the drive (1 = A:), -1 when DOS refuses.
int32_t path_free_space(int drive);

// Looks for file along the template. Returns 1 when found: out is then the full path of the
// directory, ending with a backslash. On failure out holds the last directory a letter tested
// (or its previous content when no letter wrote to it).
int path_search(std::string& out, const std::string& file, const char* what, SearchTemplate tmpl,
                const char* current);

// path_search from the template's letter at index letter; on success letter is the index of the
// letter that found the file.
int path_search_from(std::string& out, const std::string& file, const char* what,
                     SearchTemplate tmpl, const char* current, size_t& letter);

// The older search of the biography editor: only W (the current directory, whatever the start
// drive), C ("?:\VORAND" on the program's drive when that is C: or later, else C:\VORAND when it
// exists and is writable), Q and E; every other letter is skipped and nobody is asked.
int path_search_restricted(std::string& out, const std::string& file, SearchTemplate tmpl);

// Settings for the next path_search only (each path_search puts the defaults back when it
// returns): the prompt, and the directory the picker of the U letter starts in.
void path_set_prompt(PathPrompt prompt);
void path_set_start_dir(const std::string& dir);

// Finds a help file: in the remembered help directory, along "EQWCBA", and once per run by
// asking. out is the file's full path; 1 when the file exists there.
int path_find_help(const std::string& file, std::string& out);

} // namespace qrv

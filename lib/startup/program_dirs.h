// Computing the program directory, the drive flags and the data directory at start-up.
//
// g_program_dir and g_drive_flags are the path module's (lib/path/path_search.h, PathState),
// g_data_dir the store's (lib/store/store.h). Here the program directory is at most 79
// characters and the data directory at most 259: a path longer than its field is refused (the
// program says so and ends with exit code 3); it is never cut into a different path.
#pragma once

#include "lib/path/path_search.h" // g_program_dir, g_drive_flags

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace qrv {

inline constexpr std::size_t kProgramDirMax = 79;
inline constexpr std::size_t kDataDirMax = 259;

// The drive flags for a program directory and a usable-drive mask (A: = bit 0).
std::uint8_t drive_flags_for(char program_letter, std::uint32_t usable_mask);
// Computes g_drive_flags from g_program_dir and the usable drives.
void path_drive_flags();

// Computes g_program_dir and g_drive_flags. `file_name` is the program's own DOS file name
// ("ACE_OUT.EXE"); `program_path` is argument 0: a DOS path when a program of the suite started
// this one, otherwise the running program's own file stands in for it; with neither, the
// current directory.
void path_program_dir(const std::string& file_name, const std::string& program_path);

// How the data file is searched for: returns the directory where "data.qrv" was found (full,
// ending with a backslash). `last_tried` receives the last directory the search tested (empty
// when none). Default: the library's template search with "QECABW".
using DataSearchFn = std::function<std::optional<std::string>(std::string& last_tried)>;
void startup_set_data_search(DataSearchFn search);

// Computes g_data_dir: the variable QRV; else where the search finds "data.qrv"; else, after a
// hard-disk start, "?:\VORAND" on the program's drive or (created) on the first hard drive, or
// that drive's root; else (floppy start) the last place the search tried or the program
// directory. The result ends with a backslash, is a full path and upper case.
void path_data_dir();

// Makes the drive and directory of a program path current: 1 on success, 0 on failure (also for
// a path without a drive letter). A program in a root directory keeps its backslash.
int dir_chdir_to_path(const std::string& program_path);

// Shows that a path does not fit its field and ends the program (exit code 3).
[[noreturn]] void startup_path_too_long(const char* what, const std::string& path);

} // namespace qrv

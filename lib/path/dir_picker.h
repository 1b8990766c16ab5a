#pragma once
// The drive menu, the directory picker and the directory helpers they use.

#include "lib/window/window.h"

#include <optional>
#include <string>
#include <vector>

namespace qrv {

// The drive menu. On a choice the path becomes the drive letter and a colon. Returns 0 chosen,
// 1 Esc, 2 window error, 3 no drives.
int dir_pick_drive(std::string& path);

// The directory picker, starting at path (changed in place; the chosen path ends with a
// backslash). Returns 0 chosen, 1 cancelled in the drive menu, 2 or 3 window error.
int path_pick_dir(std::string& path);

// Cuts the last directory from a path (C:\A\B\ becomes C:\A\, giving B). A path of three
// characters or less, or one whose third character is not a backslash, becomes empty (nothing
// given back).
std::optional<std::string> dir_path_up(std::string& path);

// 1 when the directory (no trailing backslash) holds a subdirectory whose name does not begin
// with '.'.
int dir_has_subdirs(const std::string& dir);

// The entries of the directory (ending with a backslash) that a search with the attribute finds
// (0: normal files only), without names beginning with '.', and with the attribute given only
// those that have one of its bits; sorted by name without regard to case. count is the number
// of names, or -1 when a critical error abandoned the scan. When memory runs out the names so far
// are kept and the user is told.
std::vector<std::string> dir_list_entries(uint8_t attrib, const std::string& path, int& count);

// Lists the files of dir + names[index] in the file list window; with none, says so.
void dir_list_files(const std::string& dir, const std::vector<std::string>& names, int index);

// The pickers' windows: the drive menu (its height follows the number of drives), the directory
// picker and the file list of F9 (its height follows the number of files).
struct DirPickerState {
    Window drive_window{0x10, 4, 4, 0, 20, nullptr, nullptr, nullptr, FRAME_DOUBLE};
    Window dir_window{0x10, 6, 4, 21, 68, nullptr, nullptr, nullptr, FRAME_DOUBLE};
    Window file_list_window{0x10, 63, 4, 0, 16, nullptr, nullptr, nullptr, FRAME_DOUBLE};

    // The state at program start (every window closed); test fixtures call it before each case.
    void reset() { *this = DirPickerState{}; }
};
extern DirPickerState g_dir_picker_state;

} // namespace qrv

// The three operations on the agent's presentation library (the graphics kit's library format,
// platform/gfx/library.h): add or replace members, extract members, set the description.
//
// A library is never half-written: the new library is written beside the old one under the
// library's name with the extension ".$$$", committed to disk, and then renamed over the old
// one in one step. A failure at any point leaves the old library as it was.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace bio {

// The identification text of a library this program creates.
inline constexpr const char* kLibraryText = "Agent presentation library";

// Result codes besides the DOS error numbers.
inline constexpr int kLibSizeMismatch = 1; // the bytes written differ from the directory
inline constexpr int kLibShort = 5;        // short read or write
inline constexpr int kLibNoMemory = 12;
inline constexpr int kLibSeek = -1;
inline constexpr int kLibNotALibrary = 13; // an existing file of that name is no library

// The backup name of a library: the file name's extension replaced by ".BAK", or ".BAK"
// appended; the directory part never changes.
std::string libfile_backup_name(const std::string& library_path);
// The name the new library is written under before it replaces the old one.
std::string libfile_temp_name(const std::string& library_path);

struct LibUpdateHooks {
    // Called after the member files were found and before anything is written (tests use it).
    std::function<void()> after_scan;
};

// Adds the member files (in the current directory) to the library, replacing members of the
// same name and keeping the others behind them; creates the library when it does not exist.
// With keep_backup the old library stays as the backup file. Returns 0 or an error code.
int libfile_update(const std::string& library_path, bool keep_backup,
                   const std::vector<std::string>& members, const LibUpdateHooks& hooks = {});

// Writes each named member into a file of that name in the current directory; names the library
// does not hold are skipped. Returns 0 or an error code (stops at the first error).
int libfile_extract(const std::string& library_path, const std::vector<std::string>& members);

// Puts at most 39 characters of the text into the library's description. Returns 0, 1 on a
// short write, -1 on a short header, or the DOS error when the library cannot be opened.
int libfile_set_description(const std::string& library_path, const std::string& text);

} // namespace bio

// The three operations on the agent's presentation library (the graphics kit's library format,
// platform/gfx/library.h): add or replace members, extract members, set the description.
//
// A library is never half-written: the new library is written beside the old one under the
// library's name with the extension ".$$$", committed to disk, and then renamed over the old
// one in one step. A failure at any point leaves the old library as it was.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace qrv::bio {

// The identification text of a library this program creates.
inline constexpr const char* kLibraryText = "Agent presentation library";

// Result codes besides the DOS error numbers.
inline constexpr int kLibSizeMismatch = 1; // the bytes written differ from the directory
inline constexpr int kLibShort = 5;        // short read or write
inline constexpr int kLibNoMemory = 12;
inline constexpr int kLibSeek = -1;
inline constexpr int kLibNotALibrary = 13; // an existing file of that name is no library

// The library's directory as this program reads and writes it (little-endian).
//
// `LibFileHeader`, 128 bytes: magic CA01h, a 50-byte identification text, `HeaderWord` (64 in a
// new library), the 40-byte description (the agent's name), `EntryCount`, 32 reserved bytes.
// An existing library's header is kept byte for byte apart from `EntryCount` and the
// description. Behind it `EntryCount` entries of `LibFileEntry`, 26 bytes each: 0, the 12-byte
// name ("NAME    .EXT"), 0, offset, size, DOS date and time.
inline constexpr std::size_t kHeaderWordAt = 52;
inline constexpr std::size_t kDescriptionAt = 54;
inline constexpr std::size_t kDescriptionField = 40;
inline constexpr std::size_t kEntryCountAt = 94;
inline constexpr std::size_t kEntryNameSize = 12;

struct LibFileHeader {
    std::array<std::uint8_t, 128> bytes{}; // as read (or as made for a new library)

    std::uint16_t HeaderWord() const;
    std::uint16_t EntryCount() const;
    void set_entry_count(std::uint16_t count);
};

struct LibFileEntry {
    std::string Name; // 12 characters
    std::uint32_t Offset = 0;
    std::uint32_t Size = 0;
    std::uint16_t Date = 0;
    std::uint16_t Time = 0;
};

// The header of a new library: magic, kLibraryText, HeaderWord 64, the rest zero.
LibFileHeader new_library_header();
// Reads the header and directory at the start of a library file: 0, kLibShort when the file
// ends inside them, kLibNotALibrary when the magic is wrong.
int read_library_directory(std::span<const std::uint8_t> file, LibFileHeader& header,
                           std::vector<LibFileEntry>& entries);
// The 26 bytes of an entry.
void encode_library_entry(const LibFileEntry& e, std::span<std::uint8_t> out);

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

} // namespace qrv::bio

// Directory operations, current directories, attributes.
#pragma once

#include "platform/dos/dos_find.h" // Attribute

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qrv::dos {

// The drive's current directory without the drive and the leading '\' ("" at the root),
// upper case as DOS keeps it. Nothing (error 15) for a drive that does not exist.
std::optional<std::string> getcwd(int drive);
// Makes the directory current on its drive (the current drive when the path names none); the
// current drive itself does not change. Error 3 when it does not exist.
bool chdir(std::string_view dos_path);

// Error 5 (run-time 13) when the name exists, 3 when the parent is missing.
bool mkdir(std::string_view dos_path);
// Error 5 when the directory is not empty, 16 when it is a current directory, 3 when missing.
bool rmdir(std::string_view dos_path);
// Deletes a file. Error 2 when missing, 5 for a directory or a read-only file.
bool remove(std::string_view dos_path);
// Renames or moves a file or directory on one drive. Error 17 across drives, 5 when the new name
// exists, 2/3 when the old one is missing.
bool rename(std::string_view from, std::string_view to);

// True when a file, directory or device of that name exists.
bool exists(std::string_view dos_path);
// Attributes (DOS 4300h): directory 0x10, read-only 0x01 (not writable on the host), archive
// 0x20 for files, hidden 0x02 for host names starting with '.'. Nothing when missing.
std::optional<std::uint8_t> get_attributes(std::string_view dos_path);
// Sets or clears read-only (the host's write permission); the other bits are accepted and not
// kept. Error 5 for the directory bit or a volume label.
bool set_attributes(std::string_view dos_path, std::uint8_t attrib);

} // namespace qrv::dos

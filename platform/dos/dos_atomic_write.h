// One way to rewrite a file: the whole new contents go to a temporary file beside it, are
// synced, and are renamed over the old file in one step, so that an interruption at any moment
// leaves the old file or the new one whole, never a part.
//
// The temporary is created with O_CREAT | O_EXCL | O_NOFOLLOW: a name that already exists (a
// leftover of a killed run, another program's temporary, a planted link) is never opened, and
// the next of the numbered names (NAME.~tmp, NAME.~tmp0 ... NAME.~tmp99) is tried instead, so
// a link can neither redirect the write nor end up in the file's place.
//
// Modes: a new file gets 0666 less the umask, as any host program's file; a rewritten one keeps
// its mode. A file without any write bit is the DOS read-only attribute: it is never rewritten
// (EACCES), not even when the program runs as root.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qrv::dos {

inline constexpr const char* kTempSuffix = ".~tmp";
inline constexpr int kTempNumbers = 100;

struct AtomicWrite {
    // The temporary's first name; empty: the file's name followed by kTempSuffix.
    std::string temp_path;
    // False: a file of that name is never replaced (EEXIST); the new file appears under it only
    // when the name is free.
    bool replace = true;
    // Called before each piece written, before the sync and before the rename (tests stop the
    // program there).
    std::function<void()> step;
};

// Writes the bytes as the whole new contents of the host file. Returns 0, or the host errno
// with the old file (if any) as it was and no temporary left behind.
int write_atomically(const std::string& host_path, std::span<const std::uint8_t> bytes,
                     const AtomicWrite& how = {});
int write_atomically(const std::string& host_path, std::string_view bytes,
                     const AtomicWrite& how = {});

// The same on a DOS path (a new name is created as spelled); false with last_error() set.
bool write_file_atomically(std::string_view dos_path, std::span<const std::uint8_t> bytes,
                           const AtomicWrite& how = {});

// Renames a file unless the new name already exists (a hard link, then the old name goes; where
// the file system has no links, a check and a rename). Returns 0 or the host errno.
int rename_no_replace(const std::string& from, const std::string& to);

// Every name a temporary of `temp_path` may have: the name itself and its numbered variants.
std::vector<std::string> temp_names(const std::string& temp_path);
// Removes the leftover temporaries of `temp_path` by those exact names (files and links, never
// a directory). Returns how many were removed.
int remove_temp_leftovers(const std::string& temp_path);

} // namespace qrv::dos

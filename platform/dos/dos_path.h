// DOS paths: full paths and their translation to host paths and back.
//
// A DOS path is "D:\DIR\NAME.EXT"; '/' is taken as '\' as DOS does. Every component is matched
// against the host directory without regard to case (a host name, or its short alias, see
// dos_name.h); a name that does not exist yet is created as the program spells it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qrv::dos {

struct FullPath {
    std::string path;        // "D:\A\B" (a trailing '\' of the input is kept; a root is "D:\")
    bool above_root = false; // ".." climbed above the root (the path stops at the root)
    bool bad_drive = false;  // the drive letter is no letter; path is then empty
};

// Makes a full path: the current drive added when there is none, a relative path put after that
// drive's current directory, "." dropped, ".." removing the component before it; '/' becomes
// '\'; the drive letter is upper-cased and the rest keeps its case.
FullPath full_path(std::string_view path);

// The drive number of a path's "X:" prefix (A = 0), or -1 when it has none.
int path_drive(std::string_view path);

// The host path of an existing file or directory (nothing, with last_error() set, when it does
// not exist: error 2 for the last component, 3 for a directory on the way, 15 for a bad drive,
// 21 after a not-ready drive's critical error).
std::optional<std::string> host_path(std::string_view dos_path);

// The host path to create: as host_path() for an existing name; for a new one the host
// directory (which must exist) followed by the last component as spelled. Device names are
// refused with error 5.
struct HostTarget {
    std::string path;
    bool exists = false;
};
std::optional<HostTarget> host_target(std::string_view dos_path);

// The DOS path of a host path (absolute, or relative to the host's current directory): the
// drive whose root holds it most closely, then each component's DOS name (upper case, or the
// short alias). Nothing when no drive holds it or a component does not exist.
std::optional<std::string> dos_path_from_host(std::string_view host);

// A path typed on a command line: a host path when it holds '/' and no '\' or drive prefix
// (shown as its DOS path), otherwise a DOS path, made full. Nothing when a host path cannot be
// shown on any drive.
std::optional<std::string> command_line_path(std::string_view arg);

// The running program's own file as a DOS path (upper case), e.g. "D:\OPT\SUITE\ACE_OUT".
std::optional<std::string> program_path();

} // namespace qrv::dos

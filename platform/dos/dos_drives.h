// The drive table of the virtual DOS and the per-drive state that goes with it.
//
// Drives are numbered from 0 for A: throughout this layer. A: and B: always exist but are not
// ready unless mapped; the floppy drives installed (the equipment word) are the ones the table
// maps. C: is the home directory and D: the host root unless QRVDRIVES ("C=/srv/agent;D=/")
// replaces the table. Each drive has its own current directory; one drive is current.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace qrv::dos {

constexpr int drive_count_max = 26;

struct DriveConfig {
    std::map<int, std::string> roots; // drive number -> absolute host directory
    std::string data_dir;             // DOS path of the data directory (for device fallbacks)
};

// The table as QRVDRIVES and HOME give it (the default when QRVDRIVES is unset or holds no
// valid entry). Entries are "L=host path" separated by ';'; the letter may be followed by ':';
// relative host paths are taken from the host's current directory.
DriveConfig config_from_environment();

// Replaces the drive table and resets every drive's current directory to its root; the current
// drive becomes the one whose root holds the host's current directory most closely (C: when none
// does, or the first mapped drive), with that directory current on it.
void configure(const DriveConfig& config);

// configure(config_from_environment()). Runs on first use of the layer.
void reset_from_environment();

// The library's data directory (a DOS path); device fallbacks such as LPT1.PRN go there.
void set_data_directory(const std::string& dos_dir);
std::string data_directory();

// True for A:, B: and every mapped drive.
bool drive_exists(int drive);
// The host directory of a mapped drive, or nothing (A:/B: unmapped, letters not in the table).
std::optional<std::string> drive_root(int drive);
// 1 + the highest existing drive number (LASTDRIVE).
int logical_drive_count();
// Bit n set for every existing drive (A: = bit 0).
std::uint32_t present_drive_mask();

// ZORURUZAD, upper-cased: every character whose code minus 65, as an unsigned byte, is below
// 32 sets that bit. 0 when unset.
std::uint32_t env_drive_mask();
// env_drive_mask() when non-zero, else present_drive_mask().
std::uint32_t usable_drive_mask();

// The number of floppy drives installed, as the equipment word reports it: 2 when the table maps
// B:, 1 when it maps only A:, else 0.
int floppy_drive_count();

// A: and B: answer when they are mapped to an existing host directory; other letters always
// answer. Never prompts.
bool floppy_ready(char letter);

int current_drive();
// Makes an existing drive current; false (and error 15) for any other number.
bool set_current_drive(int drive);

// Free bytes of the drive as DOS reports them, clamped to 0x7FFFFFFF; -1 when the drive does
// not exist or is not ready.
std::int32_t free_space(int drive);
// The clamp free_space() applies to the host's count of free bytes.
std::int32_t clamp_free_space(std::uint64_t host_bytes);

} // namespace qrv::dos

// Shared internals of the virtual DOS (not for use outside platform/dos).
#pragma once

#include "platform/dos/dos_error.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qrv::dos::detail {

// ---- last error -------------------------------------------------------------------------
void set_error(const Error& e);
void clear_error();
// Set the error and return false (for `return fail(...)` in bool functions).
bool fail(const Error& e);
bool fail_code(std::uint16_t code, std::uint8_t locus = 0);
bool fail_host(int host_errno, bool directory_part = false);

// Asks the critical-error handler; false (and the error set) when the answer is fail.
bool ask_retry(const CriticalError& ce);
// True for host errors that DOS reports through the critical-error handler (EROFS, EIO).
bool is_critical_host_errno(int host_errno);
// Asks about a host error on a disk drive; true to retry, false with the error set.
bool ask_retry_host(int host_errno, int drive);

// ---- drive state ------------------------------------------------------------------------
struct DriveState {
    bool present = false;
    std::optional<std::string> root; // host directory, no trailing '/' except for "/"
    std::string cwd;                 // DOS components below the root, joined by '\'
};

struct State {
    bool initialised = false;
    std::array<DriveState, 26> drives;
    int current = 2;
    std::string data_dir;
};

State& state();

// The drive's host root when it exists as a directory; otherwise the "drive not ready"
// critical error is asked (retry loops); nothing, with error 21 (15 for no such drive), when
// the answer is fail.
std::optional<std::string> ready_root(int drive);

// Makes the host's current directory follow the current DOS directory (quietly; keeps the
// last error).
void sync_host_cwd();

// ---- host directories ------------------------------------------------------------------
struct NameEntry {
    std::string host_name;
    std::string short_name;
};

// The names of a host directory (without "." and ".."), sorted by host name, with their DOS
// names. False with the host errno in err when it cannot be read.
bool list_names(const std::string& host_dir, std::vector<NameEntry>& out, int& err);

// The entry a DOS component names: the host name byte for byte, else the DOS name, else the
// host name without regard to case.
const NameEntry* match_component(const std::vector<NameEntry>& entries, std::string_view comp);

// DOS attributes of a host entry from its stat data.
struct stat_view {
    bool is_dir = false;
    bool is_regular = false;
    bool writable = true;
};
std::uint8_t attributes_of(const stat_view& st, std::string_view host_name);
// Writable as DOS sees it: some write permission bit set and the host lets us write.
bool host_writable(const std::string& host_path, unsigned mode);
// Reads them from the host (follows links); nothing when stat fails.
std::optional<std::uint8_t> host_attributes(const std::string& host_path,
                                            std::string_view host_name);

std::string join_host(const std::string& dir, std::string_view name);
// Host path without "." and "..", absolute (relative ones are taken from the host's current
// directory), no trailing '/'.
std::string normal_host_path(std::string_view host);

// ---- path resolution -------------------------------------------------------------------
struct Resolved {
    int drive = 0;
    std::string host; // host path (of the parent + spelled name when it does not exist)
    std::string dos;  // canonical DOS path: "C:\DIR\NAME", short names, upper case
    bool exists = false;
    std::string device;         // set when the last component is a device name
    std::string last_host_name; // host name of the last component ("" for a root)
};

enum class Want { existing, creatable };

// Resolves a DOS path. For Want::creatable a missing last component is accepted (its parent
// must exist). Sets the error on failure.
// With device_names false a last component such as "LPT1.PRN" is an ordinary file name.
std::optional<Resolved> resolve(std::string_view dos_path, Want want, bool device_names = true);

// Splits "X:\A\B" (a full path) into its components below the root.
std::vector<std::string> split_components(std::string_view full);
// Splits text at '\' (no drive prefix is looked for); empty parts are dropped.
std::vector<std::string> split_parts(std::string_view text);

} // namespace qrv::dos::detail

// The record store DATA.QRV: a chain of tagged records in the data directory, the shared
// configuration first, an 11-byte terminator (u16 0, u16 0, "QRVENDF") last.
//
// The store never deletes a user's file. A file found damaged (at start-up, or by codes 204-207
// and 303-305) is renamed to DATA.BAK, an older DATA.BAK to DATA.BA1, and a new file is built.
// A write that fails (a full disk: codes 201-203, 300-302, 310-311) leaves DATA.QRV as it was on
// disk. A file that exists but cannot be written (read-only, or locked by another running
// program) is left alone. In both cases the error is shown and the program ends with exit code
// 3. Every change reaches the disk whole (see store_file.h).
//
// Error codes (store_fatal): below 100 the program goes on; from 100 the data file is closed and
// the program ends with exit code 3.
#pragma once

#include "lib/store/store_file.h"
#include "lib/store/store_record.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace qrv {

// The store's state: the data directory (DOS path, upper case, ending with a backslash, set at
// start-up), the data file's DOS path (data_dir + "DATA.QRV") and the open data file (open only
// inside store_open, store_save and the driver installation).
struct StoreState {
    std::string data_dir;
    std::string store_path;
    StoreFile store_handle;

    // The state at program start (the data file closed, its lock released); test fixtures call
    // it before and after each case.
    void reset() {
        store_handle.close();
        *this = StoreState{};
    }
};
extern StoreState g_store_state;
// The names the library and the programs use, each a member of g_store_state.
extern std::string& g_data_dir;
extern std::string& g_store_path;
extern StoreFile& g_store_handle;

inline constexpr std::string_view kStoreFileName = "DATA.QRV";
inline constexpr std::string_view kStoreBackupName = "DATA.BAK";
inline constexpr std::string_view kStoreOlderBackupName = "DATA.BA1";
inline constexpr std::string_view kStoreEndTag = "QRVENDF";

// The program's hooks, called while the data file is open.
struct StoreAppHooks {
    // Loads or creates the program's record (store_load_or_create); `drive` is the data file's
    // drive with 1 = A:.
    std::function<void(int drive, StoreFile& file)> load;
    // Writes the program's record back in place (store_rewrite).
    std::function<void(StoreFile& file)> save;
};
void store_set_app_hooks(StoreAppHooks hooks);

// Today's month (1-12) and year, for the record headers. Default: the host's local date.
using StoreTodayFn = std::function<std::pair<std::uint16_t, std::uint16_t>()>;
void store_set_today(StoreTodayFn today);

// Where a DOS path lives on the host (default: the virtual DOS layer). Empty when the directory
// does not exist.
using StoreResolveFn = std::function<std::string(const std::string& dos_path)>;
void store_set_resolver(StoreResolveFn resolve);

// Start-up: opens or rebuilds the file, reads ClientConfig into g_config, calls the load hook,
// closes the file.
void store_open();
// Writes a new file holding a fresh ClientConfig (also put in g_config) and the terminator.
void store_create();
// Walks the chain from offset 0: 1 sound, 0 damaged.
int store_check_chain();
// Offset of the record with the 7-character tag, the file positioned there; -1 when absent, the
// file positioned at the terminator.
std::int32_t store_find(std::string_view tag);
// Writes `record` (header included) over the record with the tag, in place; nothing when the
// record is absent. For the programs' save hooks.
void store_rewrite(StoreFile& file, std::string_view tag, std::span<const std::uint8_t> record);
// Removes the record; 1 deleted, 0 absent.
int store_delete(std::string_view tag);
// Loads the record into `buffer` (header included), or appends a new one built from the
// buffer's contents with the given total length, second word and tag. Returns 1 when the record
// was newly written, 0 when it was loaded. The buffer's month and year become today's.
int store_load_or_create(std::string_view tag, std::span<std::uint8_t> buffer, std::uint16_t total,
                         std::uint16_t second, int drive);
// Exit: writes ClientConfig, checks the chain, calls the save hook, closes the file.
void store_save();
// The numbered error box. Returns only for codes below 100.
void store_fatal(int code);

// For other users of the data file (the printer driver installation): opens it for work; false
// (g_rt_errno set) when it cannot be opened for writing.
bool store_open_file();
// Writes the changes made since the file was opened (failure: store_fatal(code_on_failure)) and
// closes it.
void store_close(int code_on_failure);

} // namespace qrv

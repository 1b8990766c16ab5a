// The open data file.
//
// While DATA.QRV is open its bytes are held here and every seek, read and write works on them;
// a change reaches the disk only when `commit` writes the new bytes to a file beside the data
// file and renames it over the old one. An interruption at any moment therefore leaves either
// the old file or the new one whole. While the file is open the data directory is locked
// (advisory), so that two programs never change the file at once.
//
// Faults can be injected (tests): the n-th seek, read or write of the open file, the opening,
// the directory entry, the free space, and every step of a commit.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qrv {

// What a test may make fail. Counters are 1-based call numbers; 0 means never.
struct StoreFaults {
    int seek = 0;        // the n-th seek lands elsewhere
    int read = 0;        // the n-th read returns nothing
    int write = 0;       // the n-th write writes nothing
    bool open = false;   // the data file cannot be opened for writing (it exists, locked)
    bool stat = false;   // the directory entry cannot be read
    int commit_fail = 0; // the n-th commit fails (the disk refuses the new file)
    int interrupt = 0;   // the n-th step of all commits interrupts the program (StoreInterrupt)
    std::optional<std::int64_t> free_space; // the free space reported (negative: unreadable)
};

// Thrown at an injected interruption: stands for the machine stopping at that moment.
struct StoreInterrupt {};

void store_set_faults(const StoreFaults& faults);
const StoreFaults& store_faults();

// A data file larger than this is no data file of the suite (a real one stays far below): it is
// never read whole, and the store takes it for damaged.
inline constexpr std::size_t kStoreFileLimit = 1024 * 1024;

// The run-time error number of a data file that another program holds locked past the wait.
inline constexpr int kRtFileInUse = 33;
// How long opening waits for another program's lock on the data directory (default 5 s).
void store_set_lock_wait(std::chrono::milliseconds wait);

class StoreFile {
public:
    // Outcome of opening.
    enum class OpenResult { ok, missing, unwritable, failed, too_large };

    // Opens the data file at the host path: takes the lock (waiting for another program that
    // holds it, up to the lock wait), removes a leftover DATA.QRV.$$$ of a killed save, and reads
    // the bytes. `missing` when the file does not exist, `unwritable` when it exists but cannot
    // be written (read-only, or still locked by another running program: g_rt_errno is then
    // kRtFileInUse), `too_large` beyond kStoreFileLimit, `failed` for any other error.
    // g_rt_errno tells why.
    OpenResult open(const std::string& host_path);
    // Starts an empty file that does not exist on disk yet (taking the lock, or keeping the one
    // that open() kept after finding the file missing).
    bool start_new(const std::string& host_path);
    bool is_open() const { return open_; }
    // Drops the bytes and the lock without writing.
    void close();

    // DOS-style file operations on the bytes. A seek beyond the end is allowed; a write there
    // fills the gap with zeros.
    std::int64_t seek(std::int64_t offset);
    std::int64_t tell() const { return pos_; }
    std::int64_t size() const { return static_cast<std::int64_t>(bytes_.size()); }
    long read(void* buffer, std::size_t count);
    long write(const void* buffer, std::size_t count);
    void truncate_here();
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    bool dirty() const { return dirty_; }

    // Writes the bytes beside the file and renames them over it. False (g_rt_errno set, the old
    // file untouched) when the disk refuses.
    bool commit();

    const std::string& host_path() const { return host_path_; }

private:
    bool lock_directory();
    OpenResult read_locked();
    void unlock_directory();

    std::string host_path_;
    std::vector<std::uint8_t> bytes_;
    std::int64_t pos_ = 0;
    bool open_ = false;
    bool dirty_ = false;
    int lock_fd_ = -1;
};

// Host helpers the store uses around the open file.
// Renames `from` over `to` (replacing it). False with g_rt_errno set on failure.
bool store_host_replace(const std::string& from, const std::string& to);
// True when the host file exists.
bool store_host_exists(const std::string& path);

} // namespace qrv

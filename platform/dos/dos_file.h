// Files and devices opened by DOS path.
//
// A last component that is a device name (LPT1-LPT3, COM1, COM2, CON, NUL, also with an
// extension or a directory before it) opens the device: QRV_LPT1 ... QRV_COM2 name a host file,
// a device node, or "|program args" (the program started directly, its standard input the
// device's output, its standard output discarded). Unset: LPT1 is "|lp" when lp is on the PATH,
// else the file LPT1.PRN in the data directory; LPT2, LPT3, COM1 and COM2 go to LPT2.PRN ...
// COM2.PRN there. CON is the terminal, NUL discards; a full-screen program installs a console
// writer, and then what is written to CON goes to its screen as teletype output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <sys/types.h>

namespace qrv::dos {

enum class Access { read, write, read_write };

// Takes the bytes written to CON. Empty: CON writes go to the process's terminal.
using ConsoleWriter = std::function<void(std::string_view bytes)>;
// Installs the writer (empty removes it); returns the previous one.
ConsoleWriter set_console_writer(ConsoleWriter writer);

// An open handle; closes itself. Move-only.
class File {
public:
    File() = default;
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();

    explicit operator bool() const { return fd_ >= 0; }
    bool is_device() const { return device_; }
    int fd() const { return fd_; }

    // Bytes read (0 at the end), or -1 with last_error() set.
    long read(void* buffer, std::size_t count);
    // Bytes written (all of them unless the disk is full), or -1 with last_error() set. Any
    // failure of a device (a printer program that stopped reading, ENOSPC, EIO, a write that
    // takes nothing) is a write fault: the critical-error handler is asked, and a retry writes
    // the rest again.
    long write(const void* buffer, std::size_t count);
    // New position from the start, or -1 (whence: SEEK_SET, SEEK_CUR, SEEK_END).
    std::int64_t seek(std::int64_t offset, int whence);
    // Size in bytes (cut to 32 bits as DOS reports it), or -1.
    std::int64_t size();
    // Cuts or extends the file to the size (DOS writes of 0 bytes do this).
    bool truncate(std::int64_t length);
    // Closes (and for a program device waits for the program); false when output was lost (a
    // failed device write, or a printer program that did not end normally).
    bool close();

    // Used by the openers.
    File(int fd, bool device, pid_t child) : fd_(fd), device_(device), child_(child) {}
    // Marks the handle as the console: writes go to the installed console writer, if any.
    void set_console() { console_ = true; }

private:
    int fd_ = -1;
    bool device_ = false;
    pid_t child_ = -1;
    bool lost_ = false; // a device write failed: output was lost
    bool console_ = false;
};

// Opens an existing file or device (DOS 3Dh). Error 2/3 when missing, 5 for a directory or a
// read-only file opened for writing.
File open(std::string_view dos_path, Access access);
// Creates or truncates a file (DOS 3Ch), read/write; attr_read_only in attrib makes the new file
// read-only after this handle. Error 5 when the name is a directory or a read-only file.
File create(std::string_view dos_path, std::uint8_t attrib = 0);
// Creates a file that must not exist yet (DOS 5Bh); error 80 when it does.
File create_new(std::string_view dos_path, std::uint8_t attrib = 0);

} // namespace qrv::dos

/*
 * Copies a driver file into the data file as its driver record. The size, free space and memory
 * checks and the complete read of the image come before the store is opened, so a failure in them
 * returns a code with the data file untouched. From then on the old record is deleted, the new one
 * is written over the terminator, the terminator is written again and the store is closed. A
 * failed write goes to store_fatal instead of returning a code.
 */
#include "lib/printer/driver_install.h"

#include <cstdio>
#include <vector>

#include "lib/bios/heap_budget.h"
#include "lib/printer/printer_loader.h"
#include "lib/store/store.h"
#include "lib/trap/scope_exit.h"
#include "platform/dos/dos_drives.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/dos_path.h"

namespace qrv {
namespace {

// Wiring: what runs after a driver was installed (prn_set_after_install).
void (*s_after_install)() = nullptr;

// Free bytes of the data file's drive, -1 when they cannot be read.
std::int64_t data_drive_free() {
    // A free-space value set in the store's fault settings takes the place of the real query.
    if (const auto& injected = store_faults().free_space) {
        return *injected;
    }
    int drive = dos::path_drive(g_data_dir);
    // A data directory without a drive of its own lies on the current drive.
    if (drive < 0) {
        drive = dos::current_drive();
    }
    return dos::free_space(drive);
}

void write_or_fatal(const void* bytes, std::size_t count, int code) {
    if (g_store_handle.write(bytes, count) != static_cast<long>(count)) {
        store_fatal(code);
    }
}

} // namespace

int prn_install_driver(std::string_view dos_path) {
    dos::File file = dos::open(dos_path, dos::Access::read);
    if (!file) {
        return PRN_INSTALL_CANNOT_OPEN;
    }
    const std::int64_t size = file.size();
    if (size < 0) {
        return PRN_INSTALL_READ_ERROR;
    }
    // Header and image together must fit 16 bits. With the 15-byte header an image of 65520 bytes
    // gives 65535 and passes, one of 65521 is refused.
    if (size + static_cast<std::int64_t>(kRecordHeaderSize) > 0xFFFF) {
        return PRN_INSTALL_TOO_LARGE;
    }
    const std::int64_t free = data_drive_free();
    if (free < 0) {
        return PRN_INSTALL_READ_ERROR;
    }
    if (free < size + static_cast<std::int64_t>(kRecordHeaderSize)) {
        return PRN_INSTALL_NO_ROOM;
    }
    const auto image_size = static_cast<std::size_t>(size);
    if (!heap_take(image_size)) {
        return PRN_INSTALL_NO_MEMORY;
    }
    // Gives the bytes back to the heap budget on each return below, early ones included.
    const ScopeExit release([image_size] { heap_give(image_size); });
    std::vector<std::uint8_t> image(image_size);
    const long got = file.read(image.data(), image_size);
    file.close();
    if (got != static_cast<long>(image_size)) {
        return PRN_INSTALL_READ_ERROR;
    }

    if (!store_open_file()) {
        return PRN_INSTALL_READ_ERROR;
    }
    // The deletion has to come before the seek, because the append position is taken from the size
    // of the file at that moment.
    store_delete(kDriverTag);
    g_store_handle.seek(g_store_handle.size() - 11); // the terminator
    std::uint8_t head[kRecordHeaderSize];
    RecordHeader h;
    h.total = static_cast<std::uint16_t>(image_size + kRecordHeaderSize);
    h.second = static_cast<std::uint16_t>(image_size);
    h.set_tag(kDriverTag);
    encode_record_header(h, head);
    write_or_fatal(head, sizeof head, 153);
    write_or_fatal(image.data(), image.size(), 154);
    // These four zero bytes and the end tag restore the terminator that the new record has
    // overwritten.
    const std::uint8_t zeros[4] = {0, 0, 0, 0};
    write_or_fatal(zeros, sizeof zeros, 157);
    write_or_fatal(kStoreEndTag.data(), kStoreEndTag.size(), 158);
    store_close(154);

    // The store is closed by now, so the hook sees the finished installation.
    if (s_after_install != nullptr) {
        s_after_install();
    }
    return PRN_INSTALL_OK;
}

const char* prn_install_message(int result) {
    switch (result) {
    case PRN_INSTALL_OK:
        return "";
    case PRN_INSTALL_NO_MEMORY:
        return "INSTALLATION ERROR - Not Enough Memory.";
    case PRN_INSTALL_CANNOT_OPEN:
        return "INSTALLATION ERROR - Could not open driver file.";
    case PRN_INSTALL_READ_ERROR:
        return "INSTALLATION ERROR - Error reading driver file.";
    case PRN_INSTALL_NO_ROOM:
        return "INSTALLATION ERROR - Not enough room on disk.";
    // PRN_INSTALL_TOO_LARGE has no text of its own and ends here too.
    default:
        return "Error Installing Printer Driver.";
    }
}

void prn_set_after_install(void (*hook)()) {
    s_after_install = hook;
}

} // namespace qrv

/*
 * Gathers a report's bytes in a fixed buffer and writes them to the opened DOS file or device when
 * the buffer is full, on flush, or on close. A failed write marks the stream as failed, shows one
 * box and leaves through trap_abort, so the caller gets no return from it; file_ stays open until
 * close is called.
 */
#include "lib/output/output_stream.h"

#include "lib/bios/keyboard.h"
#include "lib/trap/crit.h"
#include "lib/trap/trap.h"
#include "lib/window/message_box.h"
#include "platform/dos/dos_error.h"

#include <cstdio>

namespace qrv {

bool OutputStream::open_append(std::string_view dos_path) {
    dos::File f = dos::open(dos_path, dos::Access::write);
    if (!f) {
        f = dos::create(dos_path);
    }
    if (!f) {
        return false;
    }
    if (!f.is_device()) {
        f.seek(0, SEEK_END);
    }
    file_ = std::move(f);
    used_ = 0;
    failed_ = false;
    reported_ = false;
    return true;
}

void OutputStream::write_failed() {
    // Both are set before the box and trap_abort, which does not return, so a later close has
    // nothing left to write.
    failed_ = true;
    used_ = 0;
    if (!reported_) {
        reported_ = true;
        // A device already had its critical-error dialog; a file says what DOS says.
        const int rt = dos::last_error().runtime_errno;
        const char* reason = file_.is_device() ? crit_error_text(10) // "Write fault"
                                               : err_dos_text(rt != 0 ? rt : 28);
        msg_show("Output not completed:", reason, nullptr);
        kbd_get_key();
        msg_close();
    }
    trap_abort();
}

bool OutputStream::put(std::uint8_t byte) {
    if (!file_) {
        return false;
    }
    if (used_ == buffer_.size() && !flush()) {
        return false;
    }
    buffer_[used_++] = byte;
    return true;
}

bool OutputStream::flush() {
    if (!file_) {
        return false;
    }
    std::size_t done = 0;
    while (done < used_) {
        const long n = file_.write(buffer_.data() + done, used_ - done);
        // A device may take part of the block: if it accepts 200 of 512 bytes, the loop goes on
        // with the other 312.
        if (n <= 0 || (n < static_cast<long>(used_ - done) && !file_.is_device())) {
            // A short count from a file: the disk is full.
            write_failed();
        }
        done += static_cast<std::size_t>(n);
    }
    used_ = 0;
    return true;
}

bool OutputStream::write_unbuffered(std::uint8_t byte) {
    if (!file_) {
        return false;
    }
    // This byte goes out ahead of whatever put still holds in the buffer, so the order is kept
    // only if the caller flushes first.
    if (file_.write(&byte, 1) != 1) {
        write_failed();
    }
    return true;
}

bool OutputStream::close() {
    if (!file_) {
        return true;
    }
    if (failed_) {
        used_ = 0;
    }
    const bool flushed = flush();
    const bool was_device = file_.is_device();
    const bool closed = file_.close();
    file_ = dos::File();
    if (!closed && !reported_) {
        reported_ = true;
        msg_show("Output not completed:",
                 was_device ? "the printer program reported an error." : crit_error_text(10),
                 nullptr);
        kbd_get_key();
        msg_close();
    }
    return flushed && closed && !failed_;
}

} // namespace qrv

#include "lib/output/output_stream.h"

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
    return true;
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
        if (n <= 0) {
            failed_ = true;
            used_ = 0;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    used_ = 0;
    return true;
}

bool OutputStream::write_unbuffered(std::uint8_t byte) {
    return file_ && file_.write(&byte, 1) == 1;
}

bool OutputStream::close() {
    if (!file_) {
        return true;
    }
    const bool flushed = flush();
    const bool closed = file_.close();
    file_ = dos::File();
    return flushed && closed && !failed_;
}

} // namespace qrv

/*
 * Turns the driver record of the data file into the gate's current driver. prn_load_driver opens a
 * source, drops the old driver and hands over to load_image, which finds the record, charges the
 * heap budget, reads and parses the image, builds an engine and installs it. A failure at one of
 * these steps ends with the built-in driver current. The checked variants add a message for memory
 * and read errors but stay silent when there is no driver.
 */
#include "lib/printer/printer_loader.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "lib/bios/heap_budget.h"
#include "lib/printer/driver_image.h"
#include "lib/printer/printer_gate.h"
#include "lib/store/store.h"
#include "lib/window/message_box.h"
#include "platform/dos/dos_file.h"

namespace qrv {

struct DataFileSource::Impl {
    dos::File file;
};

DataFileSource::DataFileSource(std::string dos_path) : path_(std::move(dos_path)) {}
DataFileSource::~DataFileSource() = default;

bool DataFileSource::open() {
    // A failed reopen leaves impl_ null, so find, seek and read then report failure instead of
    // using the earlier file.
    close();
    dos::File f = dos::open(path_, dos::Access::read);
    if (!f) {
        return false;
    }
    impl_ = std::make_unique<Impl>(Impl{std::move(f)});
    return true;
}

std::int64_t DataFileSource::find(std::string_view tag) {
    if (impl_ == nullptr) {
        return -1;
    }
    // The chain from offset 0: total length, second word, tag; a total of 0 is the terminator.
    std::int64_t offset = 0;
    // Bounds the walk to 65536 records, so a file that keeps supplying plausible headers still
    // ends with -1.
    for (int guard = 0; guard < 65536; ++guard) {
        std::uint8_t head[kRecordWalkSize];
        if (impl_->file.seek(offset, SEEK_SET) != offset ||
            impl_->file.read(head, sizeof head) != static_cast<long>(sizeof head)) {
            return -1;
        }
        const RecordHeader header = decode_record_header(head);
        const std::uint16_t total = header.total;
        const std::string_view record_tag = header.tag_view();
        if (total == 0 || record_tag.substr(0, 3) != "QRV") {
            return -1;
        }
        if (record_tag == tag) {
            // Reading the header moved the position; load_image reads from the record's start
            // straight after find, without a seek of its own.
            impl_->file.seek(offset, SEEK_SET);
            return offset;
        }
        if (total < kRecordWalkSize) {
            return -1; // a damaged chain would not advance
        }
        offset += total;
    }
    return -1;
}

bool DataFileSource::seek(std::int64_t offset) {
    return impl_ != nullptr && impl_->file.seek(offset, SEEK_SET) == offset;
}

std::size_t DataFileSource::read(std::uint8_t* buffer, std::size_t count) {
    if (impl_ == nullptr) {
        return 0;
    }
    const long n = impl_->file.read(buffer, count);
    // An error becomes 0 bytes, which callers detect as a short count.
    return n < 0 ? 0 : static_cast<std::size_t>(n);
}

void DataFileSource::close() {
    impl_.reset();
}

namespace {

void default_message(const char* text) {
    msg_error(text, 0);
}
// Wiring: how a load failure is told (prn_set_load_message).
void (*s_load_message)(const char*) = default_message;

// Closes the source on each way out of prn_load_driver. On success load_image has already closed
// it, so close must tolerate a second call.
struct SourceCloser {
    DriverRecordSource& source;
    ~SourceCloser() { source.close(); }
};

// Steps 2 to 6: the record read and made into an engine.
int load_image(DriverRecordSource& source) {
    const std::int64_t offset = source.find(kDriverTag);
    if (offset < 0) {
        return PRN_LOAD_NO_DRIVER;
    }
    std::uint8_t head[kRecordHeaderSize + kImageHeadSize];
    if (source.read(head, sizeof head) != sizeof head) {
        return PRN_LOAD_READ_ERROR;
    }
    const std::uint16_t total = get_u16(head, 0);
    // Keeps the subtraction below from wrapping and ensures that the image holds at least its
    // fixed head.
    if (total < sizeof head) {
        return PRN_LOAD_READ_ERROR;
    }
    const std::size_t image_size = total - kRecordHeaderSize;
    const PrinterDescriptor peek =
        decode_descriptor(std::span(head).subspan<kRecordHeaderSize + 3>());
    std::size_t memory = image_size;
    // The work size counts from version 6 on. An image of 5000 bytes with a work size of 8000
    // needs 8000, or 8024 with the 24 added below; at version 5 it needs 5000, or 5024.
    if (peek.version >= 6) {
        memory = std::max<std::size_t>(memory, peek.work_size);
    }
    // Goes back to the image's first byte, since the peek has already read past its head.
    if (!source.seek(offset + static_cast<std::int64_t>(kRecordHeaderSize))) {
        return PRN_LOAD_READ_ERROR;
    }
    if (!heap_take(memory + 24)) {
        return PRN_LOAD_NO_MEMORY;
    }
    // Gives the charge back on an early return. Once the engine is installed the gate owns the
    // same amount, and kept stops it from being returned twice.
    struct Budget {
        std::size_t bytes;
        bool kept = false;
        ~Budget() {
            if (!kept) {
                heap_give(bytes);
            }
        }
    } budget{memory + 24};
    std::vector<std::uint8_t> image(image_size);
    for (std::size_t at = 0; at < image_size;) {
        // The last piece may be shorter: 2500 bytes are read as 1024, 1024 and 452.
        const std::size_t piece = std::min<std::size_t>(1024, image_size - at);
        if (source.read(image.data() + at, piece) != piece) {
            return PRN_LOAD_READ_ERROR;
        }
        at += piece;
    }
    const auto parsed = parse_driver_image(image);
    if (!parsed) {
        return PRN_LOAD_READ_ERROR;
    }
    auto engine = printers::make_engine(
        parsed->engine, engine_setup(parsed->descriptor, parsed->settings), prn_raw_putc);
    if (!engine) {
        return PRN_LOAD_READ_ERROR;
    }
    source.close();
    prn_install_engine(std::move(engine), parsed->descriptor, parsed->texts.name, memory + 24);
    budget.kept = true;
    if (g_prn_version > 4) {
        prn_call(PRN_BEGIN_SESSION);
        // The engine must already be installed here, because the question goes through the gate. A
        // refusal leaves it current until prn_load_driver puts the built-in driver back.
        const std::int32_t refused = prn_call(PRN_WORK_SIZE, static_cast<std::int32_t>(memory));
        prn_call(PRN_END_SESSION);
        if (refused != 0) {
            return PRN_LOAD_NO_MEMORY;
        }
    }
    return PRN_LOAD_OK;
}

} // namespace

int prn_load_driver(DriverRecordSource& source) {
    if (!source.open()) {
        prn_install_default();
        return PRN_LOAD_NO_DRIVER;
    }
    SourceCloser closer{source};
    // Releasing the old driver before loading makes its heap bytes available to the new one.
    prn_install_default();
    const int result = load_image(source);
    if (result != PRN_LOAD_OK) {
        prn_install_default();
    }
    return result;
}

int prn_load_driver_checked(DriverRecordSource& source) {
    const int result = prn_load_driver(source);
    if (result == PRN_LOAD_NO_MEMORY) {
        s_load_message("Unable to allocate memory for printer driver.");
    } else if (result == PRN_LOAD_READ_ERROR) {
        s_load_message("Error reading printer driver.");
    }
    return result;
}

int prn_load_driver() {
    DataFileSource source(g_data_dir + std::string(kStoreFileName));
    return prn_load_driver(source);
}

int prn_load_driver_checked() {
    DataFileSource source(g_data_dir + std::string(kStoreFileName));
    return prn_load_driver_checked(source);
}

void prn_set_load_message(void (*show)(const char* text)) {
    // Null restores the default error box, so the pointer can be called without a check.
    s_load_message = show != nullptr ? show : default_message;
}

} // namespace qrv

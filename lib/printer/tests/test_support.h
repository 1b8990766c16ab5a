// Driver images, data files and output streams made by the tests.
#pragma once

#include <string>
#include <vector>

#include "lib/printer/driver_image.h"
#include "lib/printer/printer_gate.h"
#include "lib/printer/printer_loader.h"
#include "lib/store/store_record.h"
#include "platform/printers/engine.h"
#include "platform/printers/recording_engine.h"
#include "tests/support/suite_run.h"

namespace qrv::test {

// A version-9 descriptor of a bit-image printer of 120 by 72 dots per inch, `line_dots` dots
// across (960: an 8-inch line), with the pitches of 10, 12 and 17.1 characters per inch.
inline PrinterDescriptor bit_image_descriptor(std::string_view name = "",
                                              std::uint16_t line_dots = 960) {
    PrinterDescriptor d{};
    std::copy(name.begin(), name.end(), d.name.begin());
    d.graphics = 1;
    d.hres = 120;
    d.line_dots = line_dots;
    d.cell_cpi10 = 100;
    d.cpi10 = {100, 120, 171};
    d.columns = {80, 96, 136};
    d.version = 9;
    d.vres = 72;
    return d;
}

// The bit-image printer with three raster qualities, a page limit and its raster width.
inline PrinterDescriptor sample_descriptor() {
    PrinterDescriptor d = bit_image_descriptor("SAMPLE");
    d.raster_width_pt = 480;
    d.page_limit = 72;
    d.planes = 1;
    set_descriptor_modes(d, {{60, 72, 8, 400}, {120, 72, 8, 800}, {240, 72, 8, 1600}});
    return d;
}

// Makes the recording engine the driver of `d`; the engine, to read back what it recorded.
inline printers::RecordingEngine* install_recording_engine(const PrinterDescriptor& d,
                                                           std::string_view name = "Recorder",
                                                           std::size_t image_bytes = 0) {
    auto engine = printers::make_engine("record", engine_setup(d, ""), prn_raw_putc);
    auto* recorder = dynamic_cast<printers::RecordingEngine*>(engine.get());
    prn_install_engine(std::move(engine), d, std::string(name), image_bytes);
    return recorder;
}

inline PrinterDriverImage sample_driver(std::string engine = "record", std::string settings = "") {
    return PrinterDriverImage{sample_descriptor(),
                              {"Sample Printer", "First line of information", "Second line"},
                              std::move(engine),
                              std::move(settings)};
}

inline void append_record(std::vector<std::uint8_t>& file, std::string_view tag,
                          const std::vector<std::uint8_t>& body, std::uint16_t second) {
    std::uint8_t head[kRecordHeaderSize];
    RecordHeader h;
    h.total = static_cast<std::uint16_t>(kRecordHeaderSize + body.size());
    h.second = second;
    h.set_tag(tag);
    encode_record_header(h, head);
    file.insert(file.end(), head, head + kRecordHeaderSize);
    file.insert(file.end(), body.begin(), body.end());
}

// A data file: a configuration record, optionally another program record, the driver record
// when an image is given, and the terminator.
inline std::vector<std::uint8_t> data_file(const std::vector<std::uint8_t>* image) {
    std::vector<std::uint8_t> file;
    append_record(file, "QRVCLNT", std::vector<std::uint8_t>(869 - kRecordHeaderSize, 0), 691);
    append_record(file, "QRV0D90", std::vector<std::uint8_t>(52, 7), 52);
    if (image != nullptr) {
        append_record(file, kDriverTag, *image, static_cast<std::uint16_t>(image->size()));
    }
    const std::uint8_t end[11] = {0, 0, 0, 0, 'Q', 'R', 'V', 'E', 'N', 'D', 'F'};
    file.insert(file.end(), end, end + 11);
    return file;
}

// The bytes of a file generated into the suite directory, such as a driver image; the test fails
// naming it when it is not there.
inline std::vector<std::uint8_t> suite_bytes(const std::string& name) {
    const std::string bytes = test_support::read_file(test_support::suite_file(name));
    return {bytes.begin(), bytes.end()};
}

// The data file in memory, with a byte limit after which reads come up short.
class MemorySource final : public DriverRecordSource {
public:
    explicit MemorySource(std::vector<std::uint8_t> bytes, bool openable = true)
        : bytes_(std::move(bytes)), openable_(openable) {}
    bool open() override {
        opened_ = openable_;
        pos_ = 0;
        return opened_;
    }
    std::int64_t find(std::string_view tag) override {
        std::size_t at = 0;
        while (at + 11 <= bytes_.size()) {
            const std::uint16_t total = get_u16(bytes_, at);
            if (total == 0) {
                return -1;
            }
            if (std::string_view(reinterpret_cast<const char*>(bytes_.data() + at + 4), 7) == tag) {
                pos_ = at;
                return static_cast<std::int64_t>(at);
            }
            at += total;
        }
        return -1;
    }
    bool seek(std::int64_t offset) override {
        if (fail_seek_) {
            return false;
        }
        pos_ = static_cast<std::size_t>(offset);
        return true;
    }
    std::size_t read(std::uint8_t* buffer, std::size_t count) override {
        const std::size_t limit = std::min(bytes_.size(), read_limit_);
        const std::size_t n = pos_ >= limit ? 0 : std::min(count, limit - pos_);
        std::copy(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_),
                  bytes_.begin() + static_cast<std::ptrdiff_t>(pos_ + n), buffer);
        pos_ += n;
        return n;
    }
    void close() override {
        opened_ = false;
        ++closes_;
    }

    std::vector<std::uint8_t> bytes_;
    bool openable_;
    bool opened_ = false;
    bool fail_seek_ = false;
    std::size_t read_limit_ = static_cast<std::size_t>(-1);
    std::size_t pos_ = 0;
    int closes_ = 0;
};

// An output stream into a string.
class StringStream final : public PrinterStream {
public:
    bool put(std::uint8_t byte) override {
        if (fail) {
            return false;
        }
        buffered.push_back(static_cast<char>(byte));
        return true;
    }
    bool flush() override {
        written += buffered;
        buffered.clear();
        ++flushes;
        return !fail;
    }
    bool write_unbuffered(std::uint8_t byte) override {
        if (fail) {
            return false;
        }
        written.push_back(static_cast<char>(byte));
        ++unbuffered;
        return true;
    }
    std::string all() const { return written + buffered; }

    std::string buffered;
    std::string written;
    bool fail = false;
    int flushes = 0;
    int unbuffered = 0;
};

// Points the gate at a stream for one test and restores the built-in driver afterwards.
struct GateFixture {
    StringStream out;
    GateFixture() {
        g_printer_gate_state.reset();
        prn_set_stream(&out);
    }
    ~GateFixture() { g_printer_gate_state.reset(); }
};

} // namespace qrv::test

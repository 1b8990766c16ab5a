// The recording engine, for tests: every call is written to the output as one line of text
// ("PUTC 65 = 0"), and the page's bit images and raster passes are assembled into a picture of
// the sheet at the bit-image resolution. With "png=NAME" in the settings the pictures are also
// written as PNG files at each page end (NAME1.png, NAME2.png, ...), but only when the
// environment names a directory for them in QRV_PRINTER_RECORD_DIR, and only into that
// directory: a driver file cannot make the program write anywhere else. A NAME that is not a
// plain file name (a path, "..", control characters) gives page-1.png, page-2.png, ...
// Settings are "key=value" items separated by ';'; "max_work=N" makes it refuse a work size
// above N bytes.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/printers/page_engine.h"

namespace qrv::printers {

struct PageImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb; // width x height x 3, white paper
    std::array<std::uint8_t, 3> at(int x, int y) const;
};

// Writes an RGB PNG; false when the file cannot be written.
bool write_png(const std::string& path, const PageImage& image);

class RecordingEngine final : public PageEngine {
public:
    RecordingEngine(const EngineSetup& setup, PrinterRawPut out);
    std::int32_t call(int fn, const PrnArgs& args) override;

    const std::vector<PageImage>& pages() const { return pages_; }

private:
    void begin_document() override {}
    void end_document(int) override {}
    void begin_page(int page) override;
    void end_page(int page) override;
    void draw_text(const TextRun&) override {}
    void draw_band(const BitBand& band) override;
    void draw_raster(long x, long top, const PrinterGraphicsMode& mode,
                     const std::uint8_t* rows) override;
    void dot(long x, long y, const std::array<std::uint8_t, 3>& rgb);

    std::filesystem::path png_prefix_; // empty: no files
    long max_work_ = -1;
    std::vector<PageImage> pages_;
};

} // namespace qrv::printers

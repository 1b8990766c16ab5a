// Native printer engines: the code that stands behind a driver image. An engine is made from
// the numbers of the image's descriptor (so the reports' arithmetic and the printer agree) and
// the settings text of the image's signature, and writes its printer's bytes through the raw
// output routine.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printers/printer_function.h"

namespace qrv::printers {

// One graphics mode of the raster functions (one print quality).
struct PrinterGraphicsMode {
    std::uint16_t hdpi = 0;
    std::uint16_t vdpi = 0;
    std::uint8_t lines_per_pass = 0;
    std::uint16_t dots_per_line = 0;
};

// What an engine reads of its descriptor.
struct EngineSetup {
    bool graphics = false;
    int hres = 0;        // bit-image dots per inch, horizontally
    int line_dots = 0;   // dots in a full-width bit-image line
    int cell_cpi10 = 0;  // characters per ten inches of the graphics character cell
    bool colour = false; // colour printer
    int cpi10[3] = {0, 0, 0};
    int columns[3] = {0, 0, 0};
    int vres = 0; // bit-image dots per inch, vertically
    int raster_width_pt = 0;
    int page_limit = 0; // raster page length limit word
    int planes = 1;     // bits per dot of raster output: 1 or 4
    std::vector<PrinterGraphicsMode> modes;
    std::string settings; // the engine's own settings from the image signature
};

class Engine {
public:
    Engine(EngineSetup setup, PrinterRawPut out);
    virtual ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // One driver call; -1 for a function this printer cannot perform.
    virtual std::int32_t call(int fn, const PrnArgs& args) = 0;

    const EngineSetup& setup() const { return setup_; }

protected:
    void emit(std::uint8_t byte);
    void emit(std::string_view bytes);
    void emit_number(long value);
    // A number with one decimal given in tenths: 567 -> "56.7", 560 -> "56".
    void emit_tenths(long tenths);

    // Bytes per line of one raster pass in the given mode.
    std::size_t raster_line_bytes(const PrinterGraphicsMode& mode) const;

    EngineSetup setup_;

private:
    PrinterRawPut out_;
};

// Engine identifiers that images may name.
inline constexpr std::string_view kEngineText = "text";
inline constexpr std::string_view kEngineEscp9 = "escp9";
inline constexpr std::string_view kEngineEscp24 = "escp24";
inline constexpr std::string_view kEnginePcl5 = "pcl5";
inline constexpr std::string_view kEnginePostScript = "ps";
inline constexpr std::string_view kEngineRecorder = "record";

// Makes the engine an image names, or null when the name is unknown or the descriptor's numbers
// do not fit what that printer can do (the image then cannot be used).
std::unique_ptr<Engine> make_engine(std::string_view id, const EngineSetup& setup,
                                    PrinterRawPut out);

} // namespace qrv::printers

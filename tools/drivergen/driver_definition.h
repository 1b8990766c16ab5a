// Driver definitions: the text files in assets/drivers from which the .QRD images are made.
//
//   # comment
//   engine = escp9           the native engine
//   settings =               the engine's settings text
//   name = ...               the printer's name in the chooser
//   info1 = ... / info2 = ...  the two lines of "More Information"
//   short = EPSON9           the descriptor's name (up to 8 characters)
//   graphics, hres, line_dots, cell_cpi10, colour, version, vres, work_size, kind,
//   raster_width, page_limit, planes = number
//   cpi10 = p0 p1 p2         characters per ten inches per pitch
//   columns = p0 p1 p2       columns per line per pitch
//   mode = hdpi vdpi lines dots   one per print quality, in order (at most 9)
#pragma once

#include <string>
#include <string_view>

#include "lib/printer/driver_image.h"

namespace qrv::drivergen {

struct ParseResult {
    PrinterDriverImage driver;
    std::string error; // empty when the definition was read
};

ParseResult parse_definition(std::string_view text);

} // namespace qrv::drivergen

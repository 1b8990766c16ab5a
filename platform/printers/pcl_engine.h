// HP PCL 5 engine for monochrome laser printers: every mark placed at an absolute position in
// decipoints, text in the fixed-pitch Courier typeface, bit-image lines and raster passes as
// raster graphics (a set dot is black on the page).
#pragma once

#include <memory>

#include "platform/printers/engine.h"

namespace qrv::printers {

std::unique_ptr<Engine> make_pcl_engine(const EngineSetup& setup, PrinterRawPut out);

} // namespace qrv::printers

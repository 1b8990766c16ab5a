// PostScript engine for colour printers: a DSC-conforming document of letter-size pages, text
// in the Courier faces at the pitch's advance, bit-image lines as image masks, one per colour
// their combined passes give, raster passes as images (1 bit, a set bit white, or 4-bit colours
// of a 16-entry palette) in run lengths and base-85 text, which every Level 2 printer reads.
#pragma once

#include <memory>

#include "platform/printers/engine.h"

namespace qrv::printers {

std::unique_ptr<Engine> make_ps_engine(const EngineSetup& setup, PrinterRawPut out);

} // namespace qrv::printers

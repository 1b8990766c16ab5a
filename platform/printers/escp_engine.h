// Epson ESC/P engines: the 9-pin printers (bit images of 8 dots, 72 dots per inch vertically,
// line feeds in 1/216 inch) and the 24-pin ESC/P2 printers (24-dot raster passes at 180 dots
// per inch, line feeds in 1/180 inch). Text, pitch, bold, double width, underline for marks,
// italics for quotations, 8-dot bit-image lines, rules and raster pages.
#pragma once

#include <memory>

#include "platform/printers/engine.h"

namespace qrv::printers {

enum class EscpModel { Pins9, Pins24 };

// Null when the descriptor asks for densities the model cannot print.
std::unique_ptr<Engine> make_escp_engine(EscpModel model, const EngineSetup& setup,
                                         PrinterRawPut out);

} // namespace qrv::printers

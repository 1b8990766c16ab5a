// The plain text engine: the built-in driver's plain text as a loadable driver, for printers
// that take no control codes at all. It accepts a driver session and its work size and refuses
// everything plain text cannot show.
#pragma once

#include <memory>

#include "platform/printers/engine.h"

namespace qrv::printers {

std::unique_ptr<Engine> make_text_engine(const EngineSetup& setup, PrinterRawPut out);

} // namespace qrv::printers

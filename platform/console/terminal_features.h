// What the terminal in use can do, read from its terminfo description (TERM).
#pragma once

#include "platform/console/terminal_renderer.h"

namespace qrv::console {

// Falls back to the xterm sequences when TERM is unset or unknown.
TerminalFeatures terminal_features(int fd);

} // namespace qrv::console

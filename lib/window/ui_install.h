#pragma once
// Installs the message box and the key reader into the hooks through which the traps and the
// record store show their messages.

namespace qrv {

void win_install_ui_hooks();

} // namespace qrv

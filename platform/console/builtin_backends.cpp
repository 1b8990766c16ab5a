/*
 * Enters the terminal backend's factory under its display name, replacing any entry already there.
 */
#include "platform/console/builtin_backends.h"

#include "platform/console/terminal_backend.h"

namespace qrv::console {

void register_builtin_backends(std::map<std::string, BackendFactory, std::less<>>& factories) {
    factories["terminal"] = make_terminal_backend;
}

} // namespace qrv::console

// The backends built into the console library besides headless (the terminal); kept apart so
// that the registry does not depend on how each is made.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/console/backend.h"

namespace qrv::console {

void register_builtin_backends(std::map<std::string, BackendFactory, std::less<>>& factories);

} // namespace qrv::console

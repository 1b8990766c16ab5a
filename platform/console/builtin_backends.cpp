#include "platform/console/builtin_backends.h"

namespace qrv::console {

void register_builtin_backends(std::map<std::string, BackendFactory, std::less<>>& factories) {
    (void)factories; // the terminal backend joins here
}

} // namespace qrv::console

#include "platform/gfx/bytes.h"

#include "platform/dos/dos_atomic_write.h"

#include <fstream>
#include <iterator>

namespace qrv::gfx {

bool read_host_file(const std::string& path, std::vector<std::uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool write_host_file(const std::string& path, std::span<const std::uint8_t> data) {
    return dos::write_atomically(path, data) == 0;
}

} // namespace qrv::gfx

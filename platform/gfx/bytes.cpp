/*
 * Moves whole files between the host and byte vectors. The two readers differ in what they report:
 * one gives plain success or failure, the other a result code with a size limit; writing is handed
 * on to the atomic writer.
 */
#include "platform/gfx/bytes.h"

#include "platform/dos/dos_atomic_write.h"
#include "platform/gfx/result.h"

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

int read_kit_file(const std::string& path, std::vector<std::uint8_t>& out) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        return err_not_found;
    }
    const std::streamoff size = in.tellg();
    if (size < 0) {
        return err_not_found;
    }
    // Tested before the resize, so an oversized file never costs its own size in memory.
    if (static_cast<std::uint64_t>(size) > kKitFileLimit) {
        return err_bad_file;
    }
    in.seekg(0);
    out.resize(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(out.data()), size);
    // A short read counts as failure, and no partial data is left in out.
    if (in.gcount() != size) {
        out.clear();
        return err_not_found;
    }
    return ok;
}

bool write_host_file(const std::string& path, std::span<const std::uint8_t> data) {
    return dos::write_atomically(path, data) == 0;
}

} // namespace qrv::gfx

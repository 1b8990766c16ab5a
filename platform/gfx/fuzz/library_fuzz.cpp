// Fuzz target: the picture library reader. Every member of a library that opens lies inside it.
#include "platform/gfx/library.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qrv::gfx;
    Library lib;
    if (lib.parse(std::vector<std::uint8_t>(data, data + size)) != 0) {
        return 0;
    }
    for (const LibraryEntry& e : lib.entries()) {
        if (lib.data(e).size() != e.size || e.offset + std::size_t{e.size} > size) {
            std::abort();
        }
        const LibraryEntry* found = lib.find(e.file_name());
        if (found != nullptr && lib.member(e.file_name()).size() != found->size) {
            std::abort();
        }
    }
    return 0;
}

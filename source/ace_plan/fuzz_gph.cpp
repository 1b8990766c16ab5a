// Any file given to the picture decoder: no fault, bands never wider than the picture's line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "source/ace_plan/pictures.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qrv::ace::gph_decode(std::span<const std::uint8_t>(data, size),
                         [](const std::vector<std::uint8_t>& line, int width) {
                             if (width < 1 || static_cast<std::size_t>(width) > line.size()) {
                                 std::abort();
                             }
                         });
    return 0;
}

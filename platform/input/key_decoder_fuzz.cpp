// Terminal input is outside data: any bytes must decode without fault, a timeout must leave
// nothing held, and the words must not depend on how the bytes were cut into reads.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/input/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using qrv::input::KeyDecoder;
    using qrv::input::KeyWord;
    std::vector<KeyWord> whole;
    KeyDecoder a;
    a.feed(std::span<const std::uint8_t>(data, size), whole);
    a.timeout(whole);
    if (a.pending()) {
        std::abort();
    }
    std::vector<KeyWord> split;
    KeyDecoder b;
    const std::size_t cut = size == 0 ? 0 : data[0] % (size + 1);
    b.feed(std::span<const std::uint8_t>(data, cut), split);
    b.feed(std::span<const std::uint8_t>(data + cut, size - cut), split);
    b.timeout(split);
    if (split != whole) {
        std::abort();
    }
    return 0;
}

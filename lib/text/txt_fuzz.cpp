// Arbitrary formats and arbitrary quoted-token text: the formatter and the token reader never
// read or write out of bounds, never loop, and the counts they report match what they wrote.
#include "lib/text/txt_format.h"
#include "lib/text/txt_util.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qrv;
    const std::string input(reinterpret_cast<const char*>(data), size);

    int calls = 0;
    const FmtArg args[] = {FmtArg(-12345),
                           FmtArg(std::int64_t{4000000000}),
                           FmtArg("text"),
                           FmtArg(3.25),
                           FmtArg(FmtFn{[&] { ++calls; }}),
                           FmtArg(7),
                           FmtArg(-1.0e300),
                           FmtArg(""),
                           FmtArg(0)};
    std::string out;
    const int n = txt_vsprintf(out, input, args);
    if (n < 0 || static_cast<std::size_t>(n) != out.size() || calls > 9)
        std::abort();
    char small[16];
    const int m = txt_vsnprintf(small, sizeof small, input, args);
    if (m != n || std::strlen(small) > sizeof small - 1)
        std::abort();

    // The token reader over the same bytes as a C text.
    std::vector<char> text(input.begin(), input.end());
    text.push_back('\0');
    char token[9];
    int tokens = 0;
    for (const char* p = txt_next_quoted(token, text.data(), 8); p;
         p = txt_next_quoted(token, nullptr, 8)) {
        if (std::strlen(token) > 8 || ++tokens > static_cast<int>(size))
            std::abort();
    }
    std::string trimmed(text.data());
    txt_trim(trimmed);
    if (!trimmed.empty() && (static_cast<signed char>(trimmed.front()) <= 32 ||
                             static_cast<signed char>(trimmed.back()) <= 32))
        std::abort();
    return 0;
}
